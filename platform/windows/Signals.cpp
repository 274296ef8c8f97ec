// The console's interrupts on Windows: Ctrl-C, Ctrl-Break and closing the
// console window call the handler on a thread of their own. The handler
// first waits for any step run with the interrupts deferred, and from then
// on no such step starts, since the process is about to end. A temporary is
// open without sharing, so the handler closes it before deleting it; then
// the next handler, the system's, ends the process with its usual status.
#include "platform/Signals.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cwchar>

namespace orbel {

namespace {

enum TNoteState : int { kFree, kWriting, kReady };

struct TNote {
    std::atomic<int> state{kFree};
    HANDLE file = INVALID_HANDLE_VALUE;
    wchar_t path[MAX_PATH * 4] = {};
};

constexpr size_t kNoteCount = 32;
std::array<TNote, kNoteCount> notes;

// Held shared by every deferred step, and taken whole by the handler, which
// never gives it back.
SRWLOCK deferring = SRWLOCK_INIT;
// A step inside a step holds the lock once: a second shared hold could wait
// behind the handler's.
thread_local int deferredDepth = 0;

BOOL WINAPI OnConsoleInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    ::AcquireSRWLockExclusive(&deferring);
    for (TNote& note : notes) {
        int expected = kReady;
        if (!note.state.compare_exchange_strong(expected, kWriting)) continue;
        if (note.file != INVALID_HANDLE_VALUE) ::CloseHandle(note.file);
        ::DeleteFileW(note.path);
    }
    return FALSE;
}

}  // namespace

void RemoveTemporariesOnInterrupt() {
    ::SetConsoleCtrlHandler(OnConsoleInterrupt, TRUE);
}

int NoteTemporary(std::intptr_t /*folder*/, const std::filesystem::path& name, std::intptr_t file) {
    const std::wstring& path = name.native();
    if (path.size() >= std::size(TNote{}.path)) return -1;
    for (size_t k = 0; k < kNoteCount; ++k) {
        int expected = kFree;
        if (!notes[k].state.compare_exchange_strong(expected, kWriting)) continue;
        notes[k].file = reinterpret_cast<HANDLE>(file);
        std::wmemcpy(notes[k].path, path.c_str(), path.size() + 1);
        notes[k].state.store(kReady);
        return static_cast<int>(k);
    }
    return -1;
}

void ForgetTemporary(int note) {
    if (note >= 0 && static_cast<size_t>(note) < kNoteCount) notes[note].state.store(kFree);
}

void BlockInterruptsOnThisThread() {}

void WithInterruptsDeferred(const std::function<void()>& work) {
    // Let go however `work` ends, an exception included.
    class TDeferral {
    public:
        TDeferral() {
            if (deferredDepth++ == 0) ::AcquireSRWLockShared(&deferring);
        }
        ~TDeferral() {
            if (--deferredDepth == 0) ::ReleaseSRWLockShared(&deferring);
        }
        TDeferral(const TDeferral&) = delete;
        TDeferral& operator=(const TDeferral&) = delete;
    };
    const TDeferral deferral;
    work();
}

}  // namespace orbel
