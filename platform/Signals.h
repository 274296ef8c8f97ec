#pragma once
// Ending on an interrupt without leaving work behind: SIGINT, SIGTERM, SIGHUP
// and SIGQUIT (on Windows the console's Ctrl-C, Ctrl-Break and closing)
// remove the temporary files the process has open, then end it as the signal
// alone would have, with the same status. Its locks end with the process.
// Each system has its own implementation file.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace orbel {

// Installs the handlers. Called once at start-up, before any temporary is
// made.
void RemoveTemporariesOnInterrupt();

// A temporary file for the handlers to remove: `folder` the folder handle
// its name is relative to (kNoFolderHandle for a name relative to the
// current folder, or a whole path), `file` its open handle (on Windows
// INVALID_HANDLE_VALUE for one that is not held open). The note lasts
// until ForgetTemporary. A process holds few temporaries at once; beyond a
// fixed number they go unnoted (the next run in their folder removes them).
inline constexpr std::intptr_t kNoFolderHandle = -1;
int NoteTemporary(std::intptr_t folder, const std::filesystem::path& name, std::intptr_t file);
// Takes back a note of NoteTemporary; -1 (no note) is ignored.
void ForgetTemporary(int note);

// Keeps the interrupts off the calling thread for good: the first call of a
// worker thread, so that they reach the threads that take them (on POSIX a
// signal goes to any thread that does not block it). Nothing on Windows,
// whose interrupts arrive on a thread of their own.
void BlockInterruptsOnThisThread();

// Runs `work` with the interrupts held back (delivered once it returns or
// throws), so that what it does is never cut in half by one: a temporary
// made and noted as one, or the renames of a commit. On POSIX the signals
// are blocked on this thread, and one another thread takes meanwhile ends
// the process only when the last such step is done; on Windows, whose interrupts arrive on a
// thread of their own, the handler waits until `work` is done, and once it
// has begun no further `work` starts. `work` is to be short: it never
// syncs, and it may be nested.
void WithInterruptsDeferred(const std::function<void()>& work);

}  // namespace orbel
