#include "Terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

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

// Echo off while the object lives, when standard input is a terminal.
class TEchoOff {
public:
    TEchoOff() : terminal_(::tcgetattr(STDIN_FILENO, &saved_) == 0) {
        if (!terminal_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~TEchoOff() {
        if (terminal_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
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
