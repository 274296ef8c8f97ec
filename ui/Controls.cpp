#include "ui/Controls.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>

namespace orbel {

QPushButton* MakeButton(QWidget* page, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, page);
    button->setGeometry(place);
    button->setAutoDefault(true);
    return button;
}

// The OK glyph, a green check mark, is painted rather than taken from the
// style: the style looks it up in the desktop's icon theme first, which
// brings in every image format plugin before the first frame. The icon
// greys it itself for a disabled button.
void AddOkGlyph(QPushButton* button) {
    constexpr int kSide = 16;
    QPixmap glyph(kSide, kSide);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x21, 0x96, 0x2F), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    painter.end();
    button->setIcon(QIcon(glyph));
}

QLabel* MakeLabel(QWidget* page, const QString& caption, const QRect& place, QWidget* buddy) {
    auto* label = new QLabel(caption, page);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(QRect(place.topLeft(), label->sizeHint().expandedTo(place.size())));
    return label;
}

}  // namespace orbel
