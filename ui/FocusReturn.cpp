#include "ui/FocusReturn.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTimer>

namespace orbel {

namespace {

bool CanTakeFocus(const QWidget& control, Qt::FocusPolicy policy) {
    return control.isEnabled() && control.isVisible() && (control.focusPolicy() & policy) == policy;
}

// The page `control` lies on: its ancestor that is a page of a page control
// (a child of its stack), or the window itself.
QWidget* PageOf(QWidget& control) {
    for (QWidget* widget = &control; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (qobject_cast<QStackedWidget*>(widget->parentWidget())) return widget;
    return control.window();
}

// The first control on `page` in the window's tab order that can take the
// focus now; null when there is none.
QWidget* FirstControlOf(QWidget& page) {
    QWidget* window = page.window();
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain())
        if (page.isAncestorOf(widget) && CanTakeFocus(*widget, Qt::TabFocus)) return widget;
    return nullptr;
}

void Activate(QWidget& window) {
    QWidget* active = QApplication::activeWindow();
    if (window.isVisible() && (!active || active == &window) && !QApplication::activeModalWidget())
        window.activateWindow();
}

}  // namespace

TFocusReturn::TFocusReturn(QWidget* window) : window_(window), focus_(window ? window->focusWidget() : nullptr) {}

TFocusReturn::~TFocusReturn() {
    if (!window_ || !window_->isVisible()) return;
    // Asked for even when Qt still counts the window active: the system
    // takes the activation from it only as the dialog's window goes, which
    // may be after the dialog has returned. Asked once more when the events
    // of its going have been handled; never while another window of the
    // program (a box over it) is active.
    Activate(*window_);
    QTimer::singleShot(0, window_, [window = window_] { Activate(*window); });
    if (!focus_) return;
    QWidget* control = CanTakeFocus(*focus_, Qt::ClickFocus) ? focus_.data() : FirstControlOf(*PageOf(*focus_));
    if (control && control != window_->focusWidget()) control->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* PromptOwner(QWidget* owner) {
    return owner ? owner : QApplication::activeWindow();
}

}  // namespace orbel
