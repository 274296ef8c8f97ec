#pragma once
// A captioned group of choices of which exactly one is chosen, addressed by
// position; the items share the group's height evenly. The caption sits on
// the frame's top line.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace orbel {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    // The position of the chosen item, or -1 when none is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* group_;
};

}  // namespace orbel
