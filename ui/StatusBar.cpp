#include "ui/StatusBar.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace orbel {

namespace {

// The panels are placed by hand rather than added as status bar items: items
// sit inside the bar's own margins, which would make the bar taller than 19.
constexpr int kPanelGap = 2;
constexpr int kGripWidth = 18;

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), panel1_(new QLabel(this)) {
    setFixedHeight(kHeight);
    setSizeGripEnabled(true);
    panel1_->setIndent(2);
    panel1_->setTextFormat(Qt::PlainText);
}

void TStatusBar::SetPanelText(const QString& text) {
    panel1_->setText(text);
    // Drawn at once: a text that the next one follows soon is still seen.
    panel1_->repaint();
}

QString TStatusBar::PanelText() const {
    return panel1_->text();
}

QRect TStatusBar::Panel1Rect() const {
    return panel1_->geometry();
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    const int left = kPanel0Width + kPanelGap;
    panel1_->setGeometry(left, 0, std::max(0, event->size().width() - left - kGripWidth), kHeight);
}

}  // namespace orbel
