#pragma once
// Top-level windows as a window manager frames them. The frame is known only
// once the manager has taken the window, after it is shown; without a window
// manager there is none, and a window's outer size is its inside size. On
// Windows the frame is the one the system measures (SystemFrame.h).
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace orbel {

// `window`'s size with its frame.
QSize OuterSize(const QWidget& window);

// `window`'s place and size with its frame.
QRect OuterRect(const QWidget& window);

// Moves `window`'s frame corner to `place` by the frame as it is now (a
// widget's own move goes by the frame it knew when it last moved).
void MoveFrameTo(QWidget* window, QPoint place);

// Puts the frame corner of a window not yet shown at `place`. Where the
// system measures a frame that Qt knows only in part (Windows), the window
// is put there again once it is shown and its frame is known.
void PlaceFrameAt(QWidget* window, QPoint place);

// Runs `changed` whenever the widths of `window`'s frame change: once the
// window manager has framed the shown window, and again if it frames it anew.
void OnFrameChange(QWidget* window, std::function<void()> changed);

// Gives `window` the outer size `outer` and the smallest outer size
// `smallest`, frame included, whatever frame it gets. The inside is `outer`
// until a frame is known.
void SetOuterSizes(QWidget* window, QSize outer, QSize smallest);

// Where a window of outer size `outer` wished at `wished` goes so that it
// lies inside `area`: moved as little as needed, and with its top left corner
// in the area when it is larger than the area.
QPoint PlaceInside(QPoint wished, QSize outer, const QRect& area);

}  // namespace orbel
