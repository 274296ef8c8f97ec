#pragma once
// What the title bar of a window says.
#include <QString>

class QWidget;

namespace orbel::test {

// On X11 the window's _NET_WM_NAME, the caption the window manager draws,
// as xprop reads it from the X server; elsewhere the window's title.
QString ShownCaption(const QWidget& window);

}  // namespace orbel::test
