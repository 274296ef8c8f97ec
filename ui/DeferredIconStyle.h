#pragma once
// The application's style, unchanged but for one thing: some icons are
// asked for when their widget is made, long before they are drawn, and the
// style reads them from the desktop's icon theme and from image files,
// loading every image format plugin on the way. The menu bar's extension
// button shows only when the menus do not fit the window, and the
// Dr.Mallow list's error, warning and information icons only beside a
// finding; reading them would be a cost of the first frame. This style
// hands those icons out unread: the style's own icon is read when one is
// first drawn.
#include <QProxyStyle>

namespace orbel {

class TDeferredIconStyle : public QProxyStyle {
public:
    // Over the application's default style, or over `base`, which it owns.
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace orbel
