#include "ui/BackgroundWork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

#include "ui/FocusReturn.h"

namespace orbel {

namespace {

// Input a user gives: what could start a command or change the work's
// input. Painting, hovering and the wheel still reach the window.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
    }
}

// The window while work runs: its commands refuse input, closing is refused,
// a busy cursor shows; all undone when the work ends, however it ends, and
// the keyboard given back.
class TBusyWindow : public QObject {
public:
    TBusyWindow(QWidget& window, const QWidgetList& commands, const std::function<void()>& stop)
        : window_(window), stop_(stop), focusReturn_(&window) {
        for (QWidget* command : commands) commands_ << command;
        window.setCursor(Qt::BusyCursor);
        window.installEventFilter(this);
        // Ahead of every widget's own handling, shortcuts and access keys
        // included.
        qApp->installEventFilter(this);
    }

    ~TBusyWindow() override {
        qApp->removeEventFilter(this);
        window_.removeEventFilter(this);
        window_.unsetCursor();
    }

    TBusyWindow(const TBusyWindow&) = delete;
    TBusyWindow& operator=(const TBusyWindow&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Close) {
            if (stop_ && !closeAsked_) stop_();
            closeAsked_ = closeAsked_ || stop_;
            event->ignore();
            return true;
        }
        // Taken and dropped: an input left unaccepted would travel on to the
        // window, whose Enter presses the page's default button.
        if (IsUserInput(event->type()) && InCommands(watched)) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

    // Whether the window is to close now that the work has stopped.
    bool CloseAsked() const { return closeAsked_; }

private:
    bool InCommands(QObject* object) const {
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        return std::ranges::any_of(commands_, [widget](const QPointer<QWidget>& command) {
            return command && (command == widget || command->isAncestorOf(widget));
        });
    }

    QWidget& window_;
    QList<QPointer<QWidget>> commands_;
    const std::function<void()>& stop_;
    bool closeAsked_ = false;
    // Gives the keyboard back after the destructor's body has undone the rest.
    const TFocusReturn focusReturn_;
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
