#pragma once
// Long work (a conversion, an encryption batch) runs on a thread of its own,
// so that the window keeps painting while it runs. Everything the work asks
// of the window (status texts, log entries, dialogs, boxes) is done on the
// window's thread, one call at a time in the order the work makes them, the
// work waiting for each to finish.
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace orbel {

// Runs `call` on the thread of `context` and returns its result; what it
// throws is thrown here. On that thread itself it is called at once.
template <class Call>
std::invoke_result_t<Call&> OnThreadOf(QObject* context, Call&& call) {
    using TResult = std::invoke_result_t<Call&>;
    if (QThread::currentThread() == context->thread()) return call();
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<TResult>, bool, TResult>> result;
    QMetaObject::invokeMethod(
        context,
        [&] {
            try {
                if constexpr (std::is_void_v<TResult>) {
                    call();
                    result.emplace(true);
                } else {
                    result.emplace(call());
                }
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<TResult>) return std::move(*result);
}

// Runs `work` on a thread of its own and returns when it ends, throwing what
// it threw. Meanwhile the calling thread's event loop runs: `window` paints
// and answers OnThreadOf, but its `commands` (and every control in them)
// refuse every click, key and drop, it refuses to close and shows a busy
// cursor, so that no click or key can start other work or change this one.
// The commands are not disabled, which would grey the whole window while
// the work's boxes are up and take the focus from the control that had it;
// they look as they did, and the keyboard comes back where it was.
// Work that can be stopped gives `stop`: closing the window then calls it,
// and the window closes once the work has ended.
void RunAside(QWidget& window, const QWidgetList& commands, const std::function<void()>& work,
              const std::function<void()>& stop = {});

}  // namespace orbel
