/*
 * Starts a program with forkpty, so the child's standard streams are a pseudo-terminal and the
 * parent keeps its other end in terminal_. Everything read from that end builds up in printed_
 * through ReadSome. WaitFor searches printed_ and reads more, Type writes keys, and Finish drains
 * the output until the program closes the terminal and then reaps it. If Finish is never called,
 * the destructor kills the program.
 */
#include "tests/support/posix/TerminalProgram.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/posix/ExecProgram.h"

namespace fs = std::filesystem;

namespace orbel::test {

namespace {

[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& args,
                            const fs::path& workingFolder) {
    const rlimit noCore{0, 0};
    // The exit code 126 for a failed setup matches the other test children.
    if (::setrlimit(RLIMIT_CORE, &noCore) != 0 || ::chdir(workingFolder.c_str()) != 0) ::_exit(126);
    ExecProgram(program, args);
}

}  // namespace

TTerminalProgram::TTerminalProgram(const std::string& program, const std::vector<std::string>& args,
                                   const fs::path& workingFolder) {
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ == 0) ExecChild(program, args, workingFolder);
}

TTerminalProgram::~TTerminalProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
}

bool TTerminalProgram::ReadSome(int milliseconds) {
    pollfd ready{terminal_, POLLIN, 0};
    // A timeout or failed poll counts as "not ended", leaving the deadline to WaitFor.
    if (::poll(&ready, 1, milliseconds) <= 0) return true;
    char block[4096];
    const ssize_t got = ::read(terminal_, block, sizeof block);
    // A read of 0 bytes also counts as the end.
    if (got <= 0) return false;  // EIO once the program has closed the terminal
    printed_.append(block, static_cast<size_t>(got));
    return true;
}

bool TTerminalProgram::WaitFor(std::string_view text) {
    // printed_ is searched before any read, so text already seen returns true at once. Each read
    // waits at most 100 ms, so failure comes about 10 to 10.1 seconds after the call.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (printed_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end || !ReadSome(100)) return false;
    }
    return true;
}

void TTerminalProgram::Type(std::string_view keys) {
    [[maybe_unused]] const ssize_t written = ::write(terminal_, keys.data(), keys.size());
}

termios TTerminalProgram::Settings() const {
    termios settings{};
    ::tcgetattr(terminal_, &settings);
    return settings;
}

TProcessResult TTerminalProgram::Finish() {
    // Reading ends once the program has closed the terminal, by ending or by
    // its alarm.
    while (ReadSome(1000)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Reaped: the destructor must not kill or wait on this id.
    pid_ = -1;
    TProcessResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Everything read since the start, including what WaitFor already searched.
    result.out = printed_;
    return result;
}

}  // namespace orbel::test
