#include "platform/Terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace orbel {

namespace {

bool IsClosed(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// Open in the other direction than the stream is used, so that every read or
// write on it fails with EBADF as on a closed descriptor.
void HoldClosedStream(int fd) {
    if (IsClosed(fd)) ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

// The signals that end the program from the keyboard or from outside. The
// echo must come back before any of them ends it.
constexpr std::array kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// What a signal handler restores: the settings from before the echo went
// off, and each signal's handling from before the prompt.
termios settingsToRestore{};
std::array<struct sigaction, kEndingSignals.size()> handlingBefore{};

// Puts the echo back, then hands the signal on to its handling from before
// (the removal of temporaries, or the default action that ends the
// program): raised again, it is delivered once this returns.
extern "C" void RestoreEchoAndGoOn(int signal) {
    const int savedErrno = errno;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &settingsToRestore);
    for (size_t k = 0; k < kEndingSignals.size(); ++k)
        if (kEndingSignals[k] == signal) ::sigaction(signal, &handlingBefore[k], nullptr);
    ::raise(signal);
    errno = savedErrno;
}

// Echo off while the object lives, when standard input is a terminal; a
// signal that ends the program meanwhile turns it back on first.
class TEchoOff {
public:
    TEchoOff() : terminal_(::tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!terminal_) return;
        settingsToRestore = saved_;
        RestoreOnSignals();
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~TEchoOff() {
        if (!terminal_) return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        for (size_t k = 0; k < kEndingSignals.size(); ++k) ::sigaction(kEndingSignals[k], &handlingBefore[k], nullptr);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    // A signal the program ignores (started under nohup) stays ignored.
    static void RestoreOnSignals() {
        struct sigaction restore {};
        restore.sa_handler = RestoreEchoAndGoOn;
        sigemptyset(&restore.sa_mask);
        for (const int signal : kEndingSignals) sigaddset(&restore.sa_mask, signal);
        for (size_t k = 0; k < kEndingSignals.size(); ++k) {
            ::sigaction(kEndingSignals[k], nullptr, &handlingBefore[k]);
            if (handlingBefore[k].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[k], &restore, nullptr);
        }
    }

    termios saved_{};
    bool terminal_;
};

}  // namespace

void GuardStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) HoldClosedStream(fd);
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

int WriteStandardOutput(const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

int CloseStandardOutput() {
    return ::close(STDOUT_FILENO) == 0 ? 0 : errno;
}

bool StdinIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

void WithoutEcho(const std::function<void()>& read) {
    const TEchoOff echoOff;
    read();
}

}  // namespace orbel
