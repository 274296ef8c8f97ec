#pragma once
// The command line's process and terminal services: arguments as UTF-8,
// standard streams that carry bytes unchanged, whether a person is at the
// keyboard, and typing without echo. Each system has its own implementation
// file.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orbel {

// Makes the standard streams safe and byte-exact before any file is opened:
// a closed one is replaced by a handle that fails every use, so no file the
// program opens takes its place and receives text meant for the terminal; a
// reader that has gone away makes writes fail instead of ending the program
// unreported. On Windows the streams are also put in binary mode (no CR
// before LF, no stop at byte 0x1A) and the console's code pages set to
// UTF-8 until the program ends; when standard error is a console, std::cerr
// writes there as WriteStandardOutput writes to one. Call once at start-up.
void GuardStandardStreams();

// The program's arguments after its name, in UTF-8 whatever the system's
// code page (on Windows read from the wide command line, not from argv).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes every byte to standard output, unbuffered; 0, or the error number
// of the failure. A Windows console takes characters, not bytes: there the
// UTF-8 is written as UTF-16 with WriteConsoleW, and a character whose bytes
// are split between two calls is held until it is whole. Files and pipes get
// the bytes as they are.
int WriteStandardOutput(const char* bytes, std::size_t count);

// Closes standard output, so that a failure the system reports only then
// (a full disk behind a redirection) is seen; 0 or the error number. Bytes
// still held for a console go out first.
int CloseStandardOutput();

// True when standard input is a terminal someone types into: on Windows a
// real console, so the NUL device and a pipe are not.
bool StdinIsTerminal();

// Runs `read` with the terminal's echo turned off when standard input is a
// terminal, and turns it back on after, also when `read` throws.
void WithoutEcho(const std::function<void()>& read);

// What ReadConsoleLine found.
enum class TConsoleLine {
    Read,          // a line is in `line`
    AtEnd,         // the end of input (Ctrl+Z on a Windows console), or reading failed
    StdinIsBytes,  // nothing read: standard input hands over bytes, to be read as they are
};

// Reads a line typed at a console that hands over characters rather than
// bytes (a Windows console, read with ReadConsoleW whatever its code page):
// `line` gets it in UTF-8 without its line break, with the console's echo as
// it is set (see WithoutEcho). A line longer than `limit` bytes comes back
// cut to `limit` + 1 bytes, so the caller can refuse it without holding all
// of it. A POSIX terminal, a file and a pipe hand over bytes (StdinIsBytes).
TConsoleLine ReadConsoleLine(std::string& line, std::size_t limit);

}  // namespace orbel
