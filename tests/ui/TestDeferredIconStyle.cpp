// The application's style hands some icons out unread; once drawn they must
// be the style's own, at the widget's size on a screen of any scale.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/QtPrinters.h"
#include "ui/DeferredIconStyle.h"

namespace orbel::test {
namespace {

// A style whose warning icon has sizes from 16 to 128 pixels, each its own
// colour, so that a pixmap of another size than the style's own shows.
class TManySizesStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which != SP_MessageBoxWarning) return QProxyStyle::standardIcon(which, option, widget);
        QIcon icon;
        for (const int side : {16, 32, 64, 128}) {
            QPixmap pixmap(side, side);
            pixmap.fill(QColor::fromHsv(side, 255, 255));
            icon.addPixmap(pixmap);
        }
        return icon;
    }
};

TEST(DeferredIconStyle, DeferredIconsGiveTheStylesOwnPixmapsAtEveryScale) {
    TDeferredIconStyle manySizes(new TManySizesStyle);
    struct TCase {
        const char* style;
        const QProxyStyle* deferring;
        QStyle::StandardPixmap which;
    };
    const auto* application = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(application, nullptr);
    const std::vector<TCase> cases = {
        {"application's", application, QStyle::SP_MessageBoxCritical},
        {"application's", application, QStyle::SP_MessageBoxWarning},
        {"application's", application, QStyle::SP_MessageBoxInformation},
        {"application's", application, QStyle::SP_ToolBarHorizontalExtensionButton},
        {"application's", application, QStyle::SP_ToolBarVerticalExtensionButton},
        {"many sizes", &manySizes, QStyle::SP_MessageBoxWarning},
    };
    for (const TCase& icon : cases) {
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << icon.style << " icon " << icon.which << " at scale " << scale);
            const QPixmap deferred = icon.deferring->standardIcon(icon.which).pixmap(QSize(32, 32), scale);
            const QPixmap own = icon.deferring->baseStyle()->standardIcon(icon.which).pixmap(QSize(32, 32), scale);
            ASSERT_FALSE(own.isNull());
            EXPECT_EQ(deferred.size(), own.size());
            EXPECT_EQ(deferred.devicePixelRatio(), own.devicePixelRatio());
            EXPECT_EQ(deferred.toImage(), own.toImage());
        }
    }
}

}  // namespace
}  // namespace orbel::test
