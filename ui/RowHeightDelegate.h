#pragma once
// A list's rows of one fixed height.
#include <QStyledItemDelegate>

namespace orbel {

// List rows one line of the page's font high.
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    TRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int height_;
};

}  // namespace orbel
