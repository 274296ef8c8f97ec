#include "Terminal.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>

#include "Unicode.h"

namespace orbel {

namespace {

// A standard stream the process was started without (closed, or a program
// started with no console) is replaced by the NUL device opened in the other
// direction, so every use fails.
void HoldClosedStream(int fd) {
    if (::_get_osfhandle(fd) < 0) ::_wopen(L"NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
}

UINT savedInputCodePage = 0;
UINT savedOutputCodePage = 0;

// The console is the user's after the program ends: its code pages go back.
void RestoreConsoleCodePages() {
    if (savedInputCodePage != 0) ::SetConsoleCP(savedInputCodePage);
    if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
}

// Messages are UTF-8; a console shows them right, and a key typed there
// arrives as UTF-8, only with its code pages set to UTF-8.
void UseUtf8Console() {
    savedInputCodePage = ::GetConsoleCP();
    savedOutputCodePage = ::GetConsoleOutputCP();
    if (savedInputCodePage == 0 && savedOutputCodePage == 0) return;  // no console
    ::SetConsoleCP(CP_UTF8);
    ::SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreConsoleCodePages);
}

// Standard input when it is a console, or null when it is a file, a pipe or
// the NUL device (GetConsoleMode fails for all of them).
HANDLE ConsoleInput() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    return input != INVALID_HANDLE_VALUE && input != nullptr && ::GetConsoleMode(input, &mode) ? input : nullptr;
}

// Echo off while the object lives, when standard input is a console.
class TEchoOff {
public:
    TEchoOff() : console_(ConsoleInput()) {
        if (!console_ || !::GetConsoleMode(console_, &saved_)) {
            console_ = nullptr;
            return;
        }
        ::SetConsoleMode(console_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    ~TEchoOff() {
        if (console_) ::SetConsoleMode(console_, saved_);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    HANDLE console_;
    DWORD saved_ = 0;
};

}  // namespace

void GuardStandardStreams() {
    for (const int fd : {0, 1, 2}) HoldClosedStream(fd);
    for (const int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
    UseUtf8Console();
}

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int k = 1; k < count; ++k)
        args.push_back(
            Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide[k]), std::wcslen(wide[k]))));
    ::LocalFree(wide);
    return args;
}

int WriteStandardOutput(const char* bytes, std::size_t count) {
    while (count > 0) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30));
        const int written = ::_write(1, bytes, chunk);
        if (written <= 0) return written < 0 ? errno : EIO;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

int CloseStandardOutput() {
    return ::_close(1) == 0 ? 0 : errno;
}

bool StdinIsTerminal() {
    return ConsoleInput() != nullptr;
}

void WithoutEcho(const std::function<void()>& read) {
    const TEchoOff echoOff;
    read();
}

}  // namespace orbel
