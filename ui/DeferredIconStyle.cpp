#include "ui/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace orbel {

namespace {

// A style's standard icon, asked for the first time it is needed. The style
// may be gone by then (the application's style replaced): the icon is empty.
class TStyleIconEngine : public QIconEngine {
public:
    TStyleIconEngine(QStyle::StandardPixmap which, const QStyle* style) : which_(which), style_(style) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    // `size` is in device pixels, the icon's pixmap takes it in the widget's.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TStyleIconEngine(which_, style_); }

private:
    const QIcon& Icon() {
        if (!icon_) icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    QStyle::StandardPixmap which_;
    QPointer<const QStyle> style_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon TDeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    switch (which) {
        case SP_ToolBarHorizontalExtensionButton:
        case SP_ToolBarVerticalExtensionButton:
        case SP_MessageBoxCritical:
        case SP_MessageBoxWarning:
        case SP_MessageBoxInformation:
            return QIcon(new TStyleIconEngine(which, baseStyle()));
        default:
            break;
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace orbel
