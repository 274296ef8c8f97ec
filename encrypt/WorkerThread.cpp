#include "encrypt/WorkerThread.h"

#include <utility>

#include "platform/Signals.h"

namespace orbel {

void TWorkerThread::Start(std::function<void()> job) {
    if (!thread_.joinable()) thread_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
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
    return std::exchange(error_, nullptr);
}

bool TWorkerThread::Done() {
    const std::lock_guard lock(mutex_);
    return !running_;
}

void TWorkerThread::Run(const std::stop_token& stop) {
    BlockInterruptsOnThisThread();
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return static_cast<bool>(job_); })) {
        const std::function<void()> job = std::exchange(job_, nullptr);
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
