// A library preloaded into a Qt program (LD_PRELOAD) that ends it once its
// first window has been exposed and painted, so that the time from start to
// the first shown frame can be measured from outside, the same way for every
// program. The program itself is not changed.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

namespace {

class TFirstFrameWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // A widget window paints and flushes its backing store while it handles
    // its first expose event; the quit is queued to run after that. What the
    // program queued meanwhile for after its first frame (the window's icon)
    // would still run in the same pass over the queue, and be counted: it is
    // dropped, so every program ends at its first frame.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && !quitting_) {
                quitting_ = true;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [] {
                        QCoreApplication::removePostedEvents(nullptr);
                        QCoreApplication::quit();
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    bool quitting_ = false;
};

void WatchFirstFrame() {
    QCoreApplication::instance()->installEventFilter(new TFirstFrameWatcher(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstFrame)
