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

void RemoveNotedTemporaries() {
    for (TNote& note : notes)
        if (note.state.load(std::memory_order_acquire) == kReady) ::unlinkat(note.folder, note.name, 0);
}

// The signal then ends the process as it would have without this handler:
// raised again with the default action, it is delivered once this returns.
extern "C" void OnInterrupt(int signal) {
    const int savedErrno = errno;
    RemoveNotedTemporaries();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
}

}  // namespace

void RemoveTemporariesOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : kInterrupts) sigaddset(&action.sa_mask, signal);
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

void WithInterruptsDeferred(const std::function<void()>& work) {
    // The mask is put back however `work` ends, an exception included.
    class TBlocked {
    public:
        TBlocked() {
            sigset_t interrupts;
            sigemptyset(&interrupts);
            for (const int signal : kInterrupts) sigaddset(&interrupts, signal);
            ::pthread_sigmask(SIG_BLOCK, &interrupts, &before_);
        }
        ~TBlocked() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
        TBlocked(const TBlocked&) = delete;
        TBlocked& operator=(const TBlocked&) = delete;

    private:
        sigset_t before_{};
    };
    const TBlocked blocked;
    work();
}

}  // namespace orbel
