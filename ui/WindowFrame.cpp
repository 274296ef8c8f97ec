#include "ui/WindowFrame.h"

#include <QEvent>
#include <QMargins>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/SystemFrame.h"

namespace orbel {

namespace {

// The frame as the system measures it, where it does (Windows), in the
// window's own pixels.
std::optional<QMargins> SystemFrame(const QWindow& platform) {
    const std::optional<TFrameWidths> frame = SystemFrameWidths(platform.winId());
    if (!frame) return std::nullopt;
    const qreal scale = platform.devicePixelRatio();
    const auto logical = [scale](int pixels) { return static_cast<int>(std::lround(pixels / scale)); };
    return QMargins(logical(frame->left), logical(frame->top), logical(frame->right), logical(frame->bottom));
}

// The platform window's frame: the system's where it measures one, else
// the platform window's (QWidget::frameGeometry keeps the frame it saw first
// until the widget next moves, which framing need not do).
QMargins FrameWidths(const QWidget& window) {
    const QWindow* platform = window.windowHandle();
    if (platform && platform->handle())
        if (const std::optional<QMargins> system = SystemFrame(*platform)) return *system;
    const QMargins frame = platform ? platform->frameMargins() : QMargins();
    // While the window manager takes the window, Qt can see it half framed.
    const bool whole = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return whole ? frame : QMargins();
}

// The window manager frames a window when it is mapped, and Qt sends no
// event when it learns the frame: the frame is looked at every few
// milliseconds after the window is shown until it has one, for a second at
// most (without a window manager it never has one), and then whenever the
// window is exposed, moved or resized.
class TFrameWatch : public QObject {
public:
    TFrameWatch(QWidget* window, std::function<void()> changed)
        : QObject(window), window_(window), changed_(std::move(changed)) {
        window->installEventFilter(this);
        poll_.setInterval(kPollInterval);
        connect(&poll_, &QTimer::timeout, this, [this] {
            LookAtFrame();
            if (!frame_.isNull() || ++polls_ == kPolls) poll_.stop();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                // The platform window exists once the widget is shown; exposure
                // is an event of the platform window only.
                if (QWindow* platform = window_->windowHandle(); platform && platform != platform_) {
                    platform_ = platform;
                    platform->installEventFilter(this);
                }
                polls_ = 0;
                poll_.start();
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Expose:
                LookAtFrame();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void LookAtFrame() {
        const QMargins frame = FrameWidths(*window_);
        if (frame == frame_) return;
        frame_ = frame;
        changed_();
    }

    static constexpr int kPollInterval = 10;
    static constexpr int kPolls = 100;

    QWidget* window_;
    QWindow* platform_ = nullptr;
    QTimer poll_;
    int polls_ = 0;
    std::function<void()> changed_;
    QMargins frame_;
};

}  // namespace

QSize OuterSize(const QWidget& window) {
    const QMargins frame = FrameWidths(window);
    return window.size().grownBy(frame);
}

QRect OuterRect(const QWidget& window) {
    const QMargins frame = FrameWidths(window);
    return window.geometry().marginsAdded(frame);
}

void MoveFrameTo(QWidget* window, QPoint place) {
    QWindow* platform = window->windowHandle();
    if (!platform) {
        window->move(place);
    } else if (const std::optional<QMargins> system = platform->handle() ? SystemFrame(*platform) : std::nullopt) {
        platform->setPosition(place + QPoint(system->left(), system->top()));
    } else {
        platform->setFramePosition(place);
    }
}

void PlaceFrameAt(QWidget* window, QPoint place) {
    window->move(place);
    OnFrameChange(window, [window, place, placed = false]() mutable {
        const QWindow* platform = window->windowHandle();
        if (placed || !platform || !platform->handle() || !SystemFrame(*platform)) return;
        placed = true;
        // After the show has run its course, which puts the window where Qt
        // last placed it.
        QTimer::singleShot(0, window, [window, place] { MoveFrameTo(window, place); });
    });
}

void OnFrameChange(QWidget* window, std::function<void()> changed) {
    new TFrameWatch(window, std::move(changed));
}

void SetOuterSizes(QWidget* window, QSize outer, QSize smallest) {
    window->setMinimumSize(smallest);
    window->resize(outer);
    // The frame takes its room from the inside; the outer size stays.
    OnFrameChange(window, [window, smallest, frame = QSize(0, 0)]() mutable {
        const QSize thickness = OuterSize(*window) - window->size();
        window->setMinimumSize(smallest - thickness);
        window->resize(window->size() + frame - thickness);
        frame = thickness;
    });
}

QPoint PlaceInside(QPoint wished, QSize outer, const QRect& area) {
    const int x = std::max(area.left(), std::min(wished.x(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(wished.y(), area.top() + area.height() - outer.height()));
    return {x, y};
}

}  // namespace orbel
