#include "ui/BackgroundWork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace orbel {

namespace {

// The window while work runs: its commands disabled, closing refused, a busy
// cursor; all undone when the work ends, however it ends.
class TBusyWindow : public QObject {
public:
    TBusyWindow(QWidget& window, const QWidgetList& commands, const std::function<void()>& stop)
        : window_(window), focus_(QApplication::focusWidget()), stop_(stop) {
        for (QWidget* command : commands)
            if (command->isEnabled()) {
                command->setEnabled(false);
                disabled_ << command;
            }
        window.setCursor(Qt::BusyCursor);
        window.installEventFilter(this);
    }

    ~TBusyWindow() override {
        window_.removeEventFilter(this);
        window_.unsetCursor();
        for (QWidget* command : disabled_)
            if (command) command->setEnabled(true);
        if (focus_) focus_->setFocus(Qt::OtherFocusReason);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Close) {
            if (stop_ && !closeAsked_) stop_();
            closeAsked_ = closeAsked_ || stop_;
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

    // Whether the window is to close now that the work has stopped.
    bool CloseAsked() const { return closeAsked_; }

private:
    QWidget& window_;
    QList<QPointer<QWidget>> disabled_;
    QPointer<QWidget> focus_;
    const std::function<void()>& stop_;
    bool closeAsked_ = false;
};

}  // namespace

void RunAside(QWidget& window, const QWidgetList& commands, const std::function<void()>& work,
              const std::function<void()>& stop) {
    std::exception_ptr error;
    bool closeAsked = false;
    {
        TBusyWindow busy(window, commands, stop);
        QEventLoop loop;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
        }));
        // Emitted on the work's thread, so queued to this one: it cannot be
        // missed even when the work ends before the loop starts.
        bool ended = false;
        QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
            ended = true;
            loop.quit();
        });
        thread->start();
        // An application that quits ends every loop; the work must still end
        // first, since it may be waiting for this thread.
        while (!ended) loop.exec();
        thread->wait();
        closeAsked = busy.CloseAsked();
    }
    // Queued, so that the command that ran the work ends first.
    if (closeAsked) QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
    if (error) std::rethrow_exception(error);
}

}  // namespace orbel
