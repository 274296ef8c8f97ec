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
    ~TWorkerThread();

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
    void Run();
    // Waits until the job handed last is done, and takes what it threw.
    std::exception_ptr WaitForOutcome();

    std::mutex mutex_;
    // A flag under the lock rather than a stop token's wait: with several
    // workers a batch, one test run in six hung at a join under Wine with
    // the stop token's wait, none in fourteen with the flag.
    std::condition_variable changed_;
    std::function<void()> job_;  // handed, not yet taken
    bool running_ = false;       // handed and not yet done
    std::exception_ptr error_;
    bool stopping_ = false;  // the thread is to end once no job is handed
    std::thread thread_;
};

}  // namespace orbel
