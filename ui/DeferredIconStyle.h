#pragma once
// The application's style, unchanged but for one thing: the menu bar asks
// the style for its extension button's icons as it is made, and the style
// reads them from image files, loading every image format plugin on the
// way. That is a cost of the first frame for a button that shows only when
// the menus do not fit the window. This style hands those icons out unread:
// the style's own icon is read when one is first drawn.
#include <QProxyStyle>

namespace orbel {

class TDeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace orbel
