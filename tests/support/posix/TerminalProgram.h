#pragma once
// Runs a program on a pseudo-terminal, as if a person had started it from a
// terminal: its standard streams are the terminal, so it asks and hides what
// is typed as it would for a person, and keys such as Ctrl-C reach it as
// the terminal's signals.
#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Process.h"

namespace orbel::test {

class TTerminalProgram {
public:
    // The program runs in `workingFolder` and writes no core file. A
    // program still running after 30 seconds is ended by a signal.
    TTerminalProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workingFolder);
    ~TTerminalProgram();
    TTerminalProgram(const TTerminalProgram&) = delete;
    TTerminalProgram& operator=(const TTerminalProgram&) = delete;

    pid_t Pid() const { return pid_; }

    // Reads what the program prints until `text` has appeared: false when
    // it ends or 10 seconds pass first.
    bool WaitFor(std::string_view text);
    // Sends the bytes as keys typed on the terminal.
    void Type(std::string_view keys);
    // The terminal's settings as they are now.
    termios Settings() const;

    // Waits for the program to end; `out` holds all it printed, `err` stays
    // empty (both streams are the terminal).
    TProcessResult Finish();

private:
    // Reads what is there within the time; false at the end of the output.
    bool ReadSome(int milliseconds);

    int terminal_ = -1;
    pid_t pid_ = -1;
    std::string printed_;
};

}  // namespace orbel::test
