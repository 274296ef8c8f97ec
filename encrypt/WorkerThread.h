#pragma once
// One job at a time on a thread of its own that takes no interrupt (they
// reach the threads that handle them, Signals.h): the encryption batch syncs
// files' data on several of them while it reads and writes the next files.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace orbel {

class TWorkerThread {
public:
    TWorkerThread() = default;
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;
    // Destroyed, it lets the job handed run to its end, then joins the
    // thread.
    ~TWorkerThread() = default;

    // Hands `job` to the thread, started with the first job. Called only
    // when no job runs: before the first, or once Wait has returned.
    void Start(std::function<void()> job);
    // Waits until the job handed last is done, and throws what it threw.
    // Returns at once when none was handed.
    void Wait();
    // The same, dropping what it threw: for a job whose failure would come
    // after another already on its way.
    void Finish() noexcept;
    // Whether the job handed last is done, so that Wait would not wait.
    bool Done();

private:
    void Run(const std::stop_token& stop);
    // Waits until the job handed last is done, and takes what it threw.
    std::exception_ptr WaitForOutcome();

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::function<void()> job_;  // handed, not yet taken
    bool running_ = false;       // handed and not yet done
    std::exception_ptr error_;
    // Last, so that it is joined before the state it reads goes.
    std::jthread thread_;
};

}  // namespace orbel
