#include "Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace orbel {

QPushButton* MakeButton(QWidget* page, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, page);
    button->setGeometry(place);
    button->setAutoDefault(true);
    return button;
}

void AddOkGlyph(QPushButton* button) {
    button->setIcon(button->style()->standardIcon(QStyle::SP_DialogApplyButton, nullptr, button));
}

QLabel* MakeLabel(QWidget* page, const QString& caption, const QRect& place, QWidget* buddy) {
    auto* label = new QLabel(caption, page);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(QRect(place.topLeft(), label->sizeHint().expandedTo(place.size())));
    return label;
}

}  // namespace orbel
