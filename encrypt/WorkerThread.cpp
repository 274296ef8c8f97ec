/*
 * Runs handed jobs on one thread that starts with the first Start and lives until destruction.
 * Start sets job_ and running_ under mutex_; Run takes the job, runs it without the lock, then
 * stores its exception and clears running_. Wait, Finish and Done read that outcome, and changed_
 * wakes either side.
 */
#include "encrypt/WorkerThread.h"

#include <utility>

#include "platform/Signals.h"

namespace orbel {

TWorkerThread::~TWorkerThread() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so Run's wait cannot miss it between its check and its sleep.
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
}

void TWorkerThread::Start(std::function<void()> job) {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    const std::lock_guard lock(mutex_);
    job_ = std::move(job);
    running_ = true;
    changed_.notify_all();
}

void TWorkerThread::Wait() {
    if (const std::exception_ptr error = WaitForOutcome()) std::rethrow_exception(error);
}

void TWorkerThread::Finish() noexcept {
    (void)WaitForOutcome();
}

std::exception_ptr TWorkerThread::WaitForOutcome() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !running_; });
    // Clearing error_ means a second Wait after the same job returns without throwing.
    return std::exchange(error_, nullptr);
}

bool TWorkerThread::Done() {
    const std::lock_guard lock(mutex_);
    return !running_;
}

void TWorkerThread::Run() {
    BlockInterruptsOnThisThread();
    std::unique_lock lock(mutex_);
    for (;;) {
        // A job handed before the stop still runs.
        changed_.wait(lock, [this] { return job_ || stopping_; });
        if (!job_) return;
        const std::function<void()> job = std::exchange(job_, nullptr);
        // Unlocked while the job runs, so Done can poll without blocking.
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace orbel
