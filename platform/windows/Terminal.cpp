#include "platform/Terminal.h"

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
#include <iostream>
#include <streambuf>
#include <string_view>

#include "text/Unicode.h"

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

// What the program reads from a console as bytes (an answer, names typed
// at it) arrives as UTF-8, and bytes that reach it otherwise (the C
// runtime's own messages) show right, only with its code pages set to UTF-8.
// The program's own text goes to a console as characters (WriteConsoleText).
void UseUtf8Console() {
    savedInputCodePage = ::GetConsoleCP();
    savedOutputCodePage = ::GetConsoleOutputCP();
    if (savedInputCodePage == 0 && savedOutputCodePage == 0) return;  // no console
    ::SetConsoleCP(CP_UTF8);
    ::SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreConsoleCodePages);
}

// The handle when it is a console, or null when it is a file, a pipe or the
// NUL device (GetConsoleMode fails for all of them).
HANDLE ConsoleBehind(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

HANDLE ConsoleInput() {
    return ConsoleBehind(::GetStdHandle(STD_INPUT_HANDLE));
}

// The console behind a C runtime descriptor, which is what the program
// writes to.
HANDLE ConsoleOf(int fd) {
    return ConsoleBehind(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

// How many bytes the UTF-8 character that starts with `lead` has; 1 for a
// byte that starts none.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The length of the bytes before a character that is not yet whole: a lead
// byte among the last three whose continuation bytes have not all come.
// What follows is held back, so that a character split between two writes
// is converted once whole instead of as two broken halves.
std::size_t WholeCharactersLength(std::string_view bytes) {
    const std::size_t end = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, end); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[end - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead lies further back
        return back < CharacterLength(byte) ? end - back : end;
    }
    return end;
}

// Writes UTF-16 to a console, in pieces the console takes at once, never
// between the two halves of a surrogate pair.
bool WriteConsoleUnits(HANDLE console, std::u16string_view text) {
    constexpr std::size_t kPiece = 8192;
    while (!text.empty()) {
        std::size_t count = std::min(text.size(), kPiece);
        if (count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] < 0xDC00) --count;
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(count), &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(std::min<std::size_t>(written, count));
    }
    return true;
}

// UTF-8 for a console, which takes characters: converted by the lossless
// UTF-8 rules (never through a code page) a slice at a time, so memory stays
// bounded whatever the size of the text; `held` carries a character not yet
// whole from one call to the next.
bool WriteConsoleText(HANDLE console, std::string& held, std::string_view bytes) {
    constexpr std::size_t kSlice = 1 << 15;
    do {
        const std::size_t take = std::min(bytes.size(), kSlice);
        held.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        const std::size_t whole = WholeCharactersLength(held);
        if (!WriteConsoleUnits(console, Utf8ToUtf16(std::string_view(held).substr(0, whole)))) return false;
        held.erase(0, whole);
    } while (!bytes.empty());
    return true;
}

// Writes out the bytes of a character that never became whole.
bool WriteHeldBytes(HANDLE console, std::string& held) {
    const bool written = WriteConsoleUnits(console, Utf8ToUtf16(held));
    held.clear();
    return written;
}

std::string heldForStandardOutput;

// std::cerr when standard error is a console: each write goes out at once,
// as standard error's are, converted as WriteConsoleText converts.
class TConsoleErrorBuffer : public std::streambuf {
public:
    explicit TConsoleErrorBuffer(HANDLE console) : console_(console) {}

protected:
    int overflow(int c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return WriteConsoleText(console_, held_, std::string_view(&byte, 1)) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        return WriteConsoleText(console_, held_, std::string_view(bytes, static_cast<std::size_t>(count))) ? count : 0;
    }

private:
    HANDLE console_;
    std::string held_;
};

// Lives until the process ends, past the last use of std::cerr.
void WriteErrorsToConsole() {
    const HANDLE console = ConsoleOf(2);
    if (console) std::cerr.rdbuf(new TConsoleErrorBuffer(console));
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
    WriteErrorsToConsole();
}

std::vector<std::string> CommandLineArguments(int /*argc*/, char** /*argv*/) {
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
    if (const HANDLE console = ConsoleOf(1))
        return WriteConsoleText(console, heldForStandardOutput, std::string_view(bytes, count)) ? 0 : EIO;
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
    const HANDLE console = ConsoleOf(1);
    if (console && !heldForStandardOutput.empty() && !WriteHeldBytes(console, heldForStandardOutput)) return EIO;
    return ::_close(1) == 0 ? 0 : errno;
}

bool StdinIsTerminal() {
    return ConsoleInput() != nullptr;
}

void WithoutEcho(const std::function<void()>& read) {
    const TEchoOff echoOff;
    read();
}

// The console hands over a line when Enter is pressed, ending in CR LF, in
// as many reads as its length takes. A line that starts with Ctrl+Z is the
// end of input, as the C runtime reads a console. Past the limit, units are
// read but no longer kept.
TConsoleLine ReadConsoleLine(std::string& line, std::size_t limit) {
    line.clear();
    const HANDLE console = ConsoleInput();
    if (!console) return TConsoleLine::StdinIsBytes;
    std::u16string typed;
    wchar_t units[256];
    for (;;) {
        DWORD count = 0;
        if (!::ReadConsoleW(console, units, static_cast<DWORD>(std::size(units)), &count, nullptr) || count == 0)
            return TConsoleLine::AtEnd;
        for (DWORD k = 0; k < count; ++k) {
            const auto unit = static_cast<char16_t>(units[k]);
            if (unit == u'\n') {
                if (!typed.empty() && typed[0] == u'\x1A') return TConsoleLine::AtEnd;
                line = Utf16ToUtf8(typed);
                if (line.size() > limit) line.resize(limit + 1);
                return TConsoleLine::Read;
            }
            if (unit != u'\r' && typed.size() <= limit) typed.push_back(unit);
        }
    }
}

}  // namespace orbel
