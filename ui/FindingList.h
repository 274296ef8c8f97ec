#pragma once
// The Dr.Mallow page's list of what a check found: a table model the
// findings are appended to in batches, a sort that keeps the order of
// finding until a column is chosen, and the view, where Enter opens a
// finding as a double-click does and Ctrl+C copies the selected ones.
#include <QAbstractTableModel>
#include <QIcon>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTreeView>

#include <array>
#include <functional>
#include <vector>

#include "check/Finding.h"

namespace orbel {

// A finding, or a file the check could not read (no kind; the message says
// which and why).
struct TFindingRow {
    check::TFinding finding;
    QString file;  // relative to the folder of what was chosen, where it lies inside it
};

class TFindingModel : public QAbstractTableModel {
public:
    enum TColumn { kPlace, kKind, kMessage, kCode, kColumnCount };

    explicit TFindingModel(QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Clear();
    void Append(std::vector<TFindingRow> rows);
    const TFindingRow& Row(int row) const { return rows_.at(row); }
    size_t Count(check::TSeverity severity) const { return counts_.at(static_cast<size_t>(severity)); }

private:
    std::vector<TFindingRow> rows_;
    std::array<size_t, 3> counts_{};
    std::array<QIcon, 3> icons_;  // the style's error, warning and information icons
};

// The place sorts by file, then line and column as numbers; the kind by
// seriousness; the others by their text.
class TFindingSort : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

class TFindingList : public QTreeView {
public:
    using TRowAction = std::function<void(const TFindingRow&)>;

    // `open` takes a row chosen with a double-click or Enter; `copy` the
    // selection when Ctrl+C is pressed.
    TFindingList(QWidget* parent, TRowAction open, std::function<void()> copy);

    TFindingModel& Findings() const { return *findings_; }
    // The rows in the order shown: all of them, or the selected ones.
    std::vector<const TFindingRow*> Rows(bool selectedOnly) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(const QModelIndex& index);

    TFindingModel* findings_;
    TRowAction open_;
    std::function<void()> copy_;
};

// A row's place as the list shows it: "file:line:column", or the file alone
// for a finding about a whole file.
QString PlaceText(const TFindingRow& row);

}  // namespace orbel
