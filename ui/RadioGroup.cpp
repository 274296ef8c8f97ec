#include "RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbel {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 2, 4);
    layout->setSpacing(0);
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        group_->addButton(button, group_->buttons().size());
        layout->addWidget(button, 1);
    }
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    group_->button(index)->setChecked(true);
}

QRadioButton* TRadioGroup::Item(int index) const {
    return static_cast<QRadioButton*>(group_->button(index));
}

}  // namespace orbel
