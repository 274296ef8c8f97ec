// The interrupt handlers on POSIX. The notes live in fixed places, written
// before they are marked ready, so that a handler reads them without locks or
// allocation and calls only unlinkat, signal and raise, which are safe there.
#include "platform/Signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace orbel {

namespace {

enum TNoteState : int { kFree, kWriting, kReady };

struct TNote {
    std::atomic<int> state{kFree};
    int folder = AT_FDCWD;
    char name[PATH_MAX] = {};
};

constexpr size_t kNoteCount = 32;
std::array<TNote, kNoteCount> notes;

constexpr std::array kInterrupts = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t InterruptSet() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : kInterrupts) sigaddset(&interrupts, signal);
    return interrupts;
}

void RemoveNotedTemporaries() {
    for (TNote& note : notes)
        if (note.state.load(std::memory_order_acquire) == kReady) ::unlinkat(note.folder, note.name, 0);
}

// How many steps are running with interrupts held back, on any thread, or
// kEnding once an interrupt ends the process; and the signal that came
// while a step ran. A step blocks the signals on its own thread, but a signal
// sent to the process may be taken by another (the window's, while the work
// runs aside): the handler there then leaves the ending to the last step.
constexpr int kEnding = -1;
std::atomic<int> deferring{0};
std::atomic<int> pending{0};

// Removes the temporaries, then ends the process as the signal would have
// without the handler: raised again with the default action, it is
// delivered once the handler returns (at once, outside one).
void EndBy(int signal) {
    RemoveNotedTemporaries();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// True when this call is the one to end the process: no step runs and no
// other call has begun to end it.
bool TakeEnding() {
    int idle = 0;
    return deferring.compare_exchange_strong(idle, kEnding);
}

extern "C" void OnInterrupt(int signal) {
    const int savedErrno = errno;
    if (TakeEnding()) {
        EndBy(signal);
    } else if (deferring.load() > 0) {
        pending.store(signal);
        // The last step may have ended between the two looks, before the
        // signal was noted.
        if (TakeEnding()) EndBy(signal);
    }
    errno = savedErrno;
}

// A step begins, unless the process is ending: the thread then waits for the
// end, which the handler on another thread is bringing.
void EnterStep() {
    int steps = deferring.load();
    do {
        while (steps == kEnding) {
            ::pause();
            steps = deferring.load();
        }
    } while (!deferring.compare_exchange_weak(steps, steps + 1));
}

// The last step to end ends the process by a signal that came meanwhile.
void LeaveStep() {
    if (deferring.fetch_sub(1) != 1) return;
    if (const int signal = pending.load(); signal != 0 && TakeEnding()) EndBy(signal);
}

}  // namespace

void RemoveTemporariesOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_mask = InterruptSet();
    for (const int signal : kInterrupts) {
        struct sigaction old {};
        // A signal the process was started to ignore (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

int NoteTemporary(std::intptr_t folder, const std::filesystem::path& name, std::intptr_t /*file*/) {
    const std::string& bytes = name.native();
    if (bytes.size() >= PATH_MAX) return -1;
    for (size_t k = 0; k < kNoteCount; ++k) {
        int expected = kFree;
        if (!notes[k].state.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) continue;
        notes[k].folder = folder == kNoFolderHandle ? AT_FDCWD : static_cast<int>(folder);
        std::memcpy(notes[k].name, bytes.c_str(), bytes.size() + 1);
        notes[k].state.store(kReady, std::memory_order_release);
        return static_cast<int>(k);
    }
    return -1;
}

void ForgetTemporary(int note) {
    if (note >= 0 && static_cast<size_t>(note) < kNoteCount) notes[note].state.store(kFree, std::memory_order_release);
}

void BlockInterruptsOnThisThread() {
    const sigset_t interrupts = InterruptSet();
    ::pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
}

void WithInterruptsDeferred(const std::function<void()>& work) {
    // The mask is put back however `work` ends, an exception included.
    class TBlocked {
    public:
        TBlocked() {
            const sigset_t interrupts = InterruptSet();
            ::pthread_sigmask(SIG_BLOCK, &interrupts, &before_);
        }
        ~TBlocked() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
        TBlocked(const TBlocked&) = delete;
        TBlocked& operator=(const TBlocked&) = delete;

    private:
        sigset_t before_{};
    };
    // Left after the mask is put back, so that a signal raised then ends
    // the process at once.
    class TStep {
    public:
        TStep() { EnterStep(); }
        ~TStep() { LeaveStep(); }
        TStep(const TStep&) = delete;
        TStep& operator=(const TStep&) = delete;
    };
    const TStep step;
    const TBlocked blocked;
    work();
}

}  // namespace orbel
