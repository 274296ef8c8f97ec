#include "ui/RadioGroup.h"

#include <qdrawutil.h>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace orbel {

namespace {

// The caption stands this far from the group's left edge, with this much
// room on either side of its text.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;

}  // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 2, 4);
    layout->setSpacing(0);
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        group_->addButton(button, static_cast<int>(group_->buttons().size()));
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

// Qt's styles draw the caption above the frame; here the frame's top line
// runs through the middle of the caption, as on Windows, so the frame starts
// where the group does and not a caption's height lower.
void TRadioGroup::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    const QFontMetrics metrics(font());
    // An etched line, as Windows draws it; a style's group frame would keep
    // the room for a caption above itself.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true);

    const QSize text = metrics.size(Qt::TextShowMnemonic, title());
    const QRect caption(kCaptionLeft, 0, text.width() + 2 * kCaptionPadding, metrics.height());
    painter.fillRect(caption, palette().window());
    painter.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                         QPalette::WindowText);
}

}  // namespace orbel
