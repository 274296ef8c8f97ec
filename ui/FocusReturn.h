#pragma once
// The keyboard given back to the window after a dialog, a box or a long run,
// as a Windows user expects it: the window is active again and the control
// that had the focus has it again. Without this the system's dialogs, once
// closed, may leave no window active (keys go nowhere until a click), and a
// control the run made the focus leave keeps none.
#include <QPointer>
#include <QWidget>

namespace orbel {

class TFocusReturn {
public:
    // Notes `window`'s focus control; `window` may be null (nothing to give
    // back to).
    explicit TFocusReturn(QWidget* window);
    // Activates the window again when no window of the program is active,
    // and gives the focus back to the control noted, or, when that one cannot
    // take it now, to the first control of its page in tab order that can.
    ~TFocusReturn();

    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// The window a prompt belongs to: `owner` when there is one, else the
// program's active window.
QWidget* PromptOwner(QWidget* owner);

}  // namespace orbel
