// The command line on a Windows console: what it writes there shows as the
// characters meant, what is typed there arrives as UTF-8, and files and
// pipes still get bytes. The tests make a console of their own
// (AllocConsole), fill its input with key events and read its screen back;
// Wine gives a process a console only on a display, so they run under
// scripts/window-session.
// clang-format off
#include <windows.h>
// clang-format on
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "platform/FileErrors.h"
#include "platform/Terminal.h"
#include "tests/support/TempFolder.h"
#include "text/Unicode.h"

using namespace orbel;
using namespace orbel::cli;

namespace {

HANDLE OpenConsoleBuffer(const wchar_t* name) {
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         0, nullptr);
}

// A C runtime descriptor pointed elsewhere while the object lives, then back
// where it was (the test program's own output goes to CTest).
class TRedirectedDescriptor {
public:
    TRedirectedDescriptor(int fd, int target) : fd_(fd), saved_(::_dup(fd)) { ::_dup2(target, fd); }
    ~TRedirectedDescriptor() {
        ::_dup2(saved_, fd_);
        ::_close(saved_);
    }
    TRedirectedDescriptor(const TRedirectedDescriptor&) = delete;
    TRedirectedDescriptor& operator=(const TRedirectedDescriptor&) = delete;

private:
    int fd_;
    int saved_;
};

// Standard input taken from `handle` while the object lives, both as the
// system's handle and as the C runtime's descriptor 0, as a program started
// with it finds them.
class TStandardInput {
public:
    explicit TStandardInput(HANDLE handle)
        : savedHandle_(::GetStdHandle(STD_INPUT_HANDLE)),
          descriptor_(HandleDescriptor(handle)),
          redirected_(0, descriptor_) {
        ::SetStdHandle(STD_INPUT_HANDLE, handle);
    }
    ~TStandardInput() { ::SetStdHandle(STD_INPUT_HANDLE, savedHandle_); }
    TStandardInput(const TStandardInput&) = delete;
    TStandardInput& operator=(const TStandardInput&) = delete;

private:
    // A descriptor of its own for the handle, which stays the caller's.
    static int HandleDescriptor(HANDLE handle) {
        HANDLE copy = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
        return ::_open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_RDONLY | _O_BINARY);
    }

    HANDLE savedHandle_;
    int descriptor_;
    TRedirectedDescriptor redirected_;
};

class ConsoleTest : public testing::Test {
protected:
    // One console for the whole program; standard error stays on it, as
    // the program's start-up finds it when it is run from a console.
    static void SetUpTestSuite() {
        ::FreeConsole();
        ASSERT_TRUE(::AllocConsole()) << "no console: run the test on a display (scripts/window-session)";
        screen_ = OpenConsoleBuffer(L"CONOUT$");
        keyboard_ = OpenConsoleBuffer(L"CONIN$");
        ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
        ASSERT_NE(keyboard_, INVALID_HANDLE_VALUE);
        screenFd_ = ::_wopen(L"CONOUT$", _O_RDWR | _O_BINARY);
        ASSERT_GE(screenFd_, 0);
        ::_dup2(screenFd_, 2);
        GuardStandardStreams();
    }

    void SetUp() override {
        ASSERT_NE(screen_, nullptr) << "the console was not made";
        ClearScreen();
        ::FlushConsoleInputBuffer(keyboard_);
    }

    static void ClearScreen() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ASSERT_TRUE(::GetConsoleScreenBufferInfo(screen_, &info));
        DWORD filled = 0;
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        ::FillConsoleOutputCharacterW(screen_, L' ', cells, COORD{0, 0}, &filled);
        ::SetConsoleCursorPosition(screen_, COORD{0, 0});
    }

    // The first rows of the screen in UTF-8, each without its trailing
    // blanks, LF between them, blank rows at the end left out.
    static std::string Screen() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(screen_, &info);
        const auto width = static_cast<std::size_t>(info.dwSize.X);
        std::u16string cells(width * 4, u' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen_, reinterpret_cast<wchar_t*>(cells.data()),
                                      static_cast<DWORD>(cells.size()), COORD{0, 0}, &read);
        std::u16string rows;
        for (std::size_t start = 0; start < cells.size(); start += width) {
            std::u16string row = cells.substr(start, width);
            row.erase(row.find_last_not_of(u' ') + 1);
            rows += row + u'\n';
        }
        rows.erase(rows.find_last_not_of(u'\n') + 1);
        return Utf16ToUtf8(rows);
    }

    // Key presses at the console, each character one key; '\r' is Enter.
    static void Type(const std::u16string& keys) {
        std::vector<INPUT_RECORD> records;
        for (const char16_t key : keys) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent.bKeyDown = TRUE;
            record.Event.KeyEvent.wRepeatCount = 1;
            record.Event.KeyEvent.wVirtualKeyCode = key == u'\r' ? VK_RETURN : 0;
            record.Event.KeyEvent.uChar.UnicodeChar = static_cast<wchar_t>(key);
            records.push_back(record);
        }
        DWORD written = 0;
        ASSERT_TRUE(::WriteConsoleInputW(keyboard_, records.data(), static_cast<DWORD>(records.size()), &written));
        ASSERT_EQ(written, records.size());
    }

    static inline HANDLE screen_ = nullptr;
    static inline HANDLE keyboard_ = nullptr;
    static inline int screenFd_ = -1;
};

// Texts as the command line prints them: Japanese messages and names, a
// character outside the BMP (a surrogate pair on the console), line breaks.
const std::vector<std::string> kTexts = {
    "鍵です ok",
    "ファイル C:\\人格\\会話.txt は開けません",
    "😀 と ｶﾀｶﾅ ①",
    "一行目\n二行目",
};

// What the console shows after one way of writing the text; the test's own
// output goes to CTest again before anything is compared.
struct TShown {
    std::string how;
    bool written;
    std::string screen;
};

TEST_F(ConsoleTest, StandardOutputShowsTheCharactersWhereverTheWritesSplitThem) {
    for (const std::string& text : kTexts) {
        std::vector<TShown> shown;
        {
            const TRedirectedDescriptor toConsole(1, screenFd_);
            for (std::size_t split = 0; split <= text.size(); ++split) {
                ClearScreen();
                const bool written = WriteStandardOutput(text.data(), split) == 0 &&
                                     WriteStandardOutput(text.data() + split, text.size() - split) == 0;
                shown.push_back({"split after byte " + std::to_string(split), written, Screen()});
            }
            ClearScreen();
            bool written = true;
            for (const char& byte : text) written = WriteStandardOutput(&byte, 1) == 0 && written;
            shown.push_back({"one byte at a time", written, Screen()});
        }
        for (const TShown& s : shown) {
            EXPECT_TRUE(s.written) << s.how;
            EXPECT_EQ(s.screen, text) << s.how;
        }
    }
}

// A byte that is no UTF-8 takes one cell, and what follows it is whole; a
// character cut short at the end still goes out when the output closes.
TEST_F(ConsoleTest, BytesThatAreNoCharacterTakeACellEach) {
    const struct {
        std::string bytes;
        std::string before;
        std::string after;
        std::size_t brokenCells;
    } cases[] = {
        {"ab\xFF"
         "cd",
         "ab", "cd", 1},
        {"鍵\x80\x80です", "鍵", "です", 2},
        {"ab\xE3\x81", "ab", "", 2},
    };
    for (const auto& c : cases) {
        ClearScreen();
        int written = -1;
        int closed = -1;
        {
            const int screen = ::_dup(screenFd_);
            const TRedirectedDescriptor toConsole(1, screen);
            ::_close(screen);
            written = WriteStandardOutput(c.bytes.data(), c.bytes.size());
            closed = CloseStandardOutput();
        }
        EXPECT_EQ(written, 0);
        EXPECT_EQ(closed, 0);
        const std::u16string shown = Utf8ToUtf16(Screen());
        const std::u16string before = Utf8ToUtf16(c.before);
        const std::u16string after = Utf8ToUtf16(c.after);
        ASSERT_EQ(shown.size(), before.size() + c.brokenCells + after.size()) << c.before;
        EXPECT_EQ(shown.substr(0, before.size()), before);
        EXPECT_EQ(shown.substr(before.size() + c.brokenCells), after);
    }
}

// Redirected output is the program's bytes exactly, UTF-8 or not.
TEST_F(ConsoleTest, FilesAndPipesGetTheBytesAsTheyAre) {
    const std::string bytes = "鍵です\r\n\xFF\x82\xA0 😀" + std::string(1, '\0') + "\xE3\x81";
    const orbel::test::TempFolder folder;
    const std::filesystem::path file = folder / "out.txt";
    bool toFileWritten = true;
    {
        const int fd = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, 0600);
        ASSERT_GE(fd, 0);
        const TRedirectedDescriptor toFile(1, fd);
        ::_close(fd);
        for (std::size_t k = 0; k < bytes.size(); k += 3)
            toFileWritten =
                WriteStandardOutput(bytes.data() + k, std::min<std::size_t>(3, bytes.size() - k)) == 0 && toFileWritten;
    }
    EXPECT_TRUE(toFileWritten);
    EXPECT_EQ(orbel::test::ReadBytes(file), bytes);

    int pipe[2];
    ASSERT_EQ(::_pipe(pipe, 4096, _O_BINARY), 0);
    int toPipe = -1;
    {
        const TRedirectedDescriptor redirected(1, pipe[1]);
        ::_close(pipe[1]);
        toPipe = WriteStandardOutput(bytes.data(), bytes.size());
    }
    EXPECT_EQ(toPipe, 0);
    std::string received(bytes.size() + 1, '\0');
    const int got = ::_read(pipe[0], received.data(), static_cast<unsigned>(received.size()));
    ::_close(pipe[0]);
    ASSERT_GE(got, 0);
    received.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(Screen(), "");
}

// Messages on standard error come whole to the console, also when a stream
// hands them over a byte at a time.
TEST_F(ConsoleTest, StandardErrorShowsTheCharacters) {
    for (const std::string& text : kTexts) {
        ClearScreen();
        std::cerr << text << std::flush;
        EXPECT_EQ(Screen(), text);
        ClearScreen();
        for (const char byte : text) std::cerr.put(byte);
        EXPECT_EQ(Screen(), text) << "one byte at a time";
        EXPECT_TRUE(std::cerr.good());
    }
    ClearScreen();
    ReportError("ファイル 人格.txt は開けません");
    EXPECT_EQ(Screen(), "ファイル 人格.txt は開けません.");
}

TEST_F(ConsoleTest, TypedLinesArriveAsUtf8) {
    const TStandardInput fromConsole(keyboard_);
    const struct {
        std::u16string keys;
        std::string line;
    } cases[] = {
        {u"ひみつkey\r", "ひみつkey"},
        {u"😀 ｶﾀｶﾅ\r", "😀 ｶﾀｶﾅ"},
        {u"\r", ""},
        {u"a\\b c\r", "a\\b c"},
    };
    for (const auto& c : cases) {
        Type(c.keys);
        std::string line = "left over";
        EXPECT_EQ(ReadConsoleLine(line, 4096), TConsoleLine::Read);
        EXPECT_EQ(line, c.line);
    }
}

// Ctrl+Z at the start of a line ends the input, as the console's own
// programs take it.
TEST_F(ConsoleTest, CtrlZEndsTheInput) {
    const TStandardInput fromConsole(keyboard_);
    Type(u"\x1A\r");
    std::string line;
    EXPECT_EQ(ReadConsoleLine(line, 4096), TConsoleLine::AtEnd);
    EXPECT_EQ(line, "");
}

// A line past the limit comes back longer than the limit, no longer than
// one byte past it, and the rest of it is not left for the next read.
TEST_F(ConsoleTest, ALineLongerThanTheLimitIsCutAndConsumed) {
    const TStandardInput fromConsole(keyboard_);
    const struct {
        std::u16string keys;
        std::size_t limit;
    } cases[] = {
        {u"abcdefghij", 4},
        {u"鍵鍵鍵", 4},
        {std::u16string(2000, u'あ'), 4096},
    };
    for (const auto& c : cases) {
        Type(c.keys + u"\rok\r");
        std::string line;
        ASSERT_EQ(ReadConsoleLine(line, c.limit), TConsoleLine::Read);
        EXPECT_EQ(line.size(), c.limit + 1);
        ASSERT_EQ(ReadConsoleLine(line, c.limit), TConsoleLine::Read);
        EXPECT_EQ(line, "ok");
    }
}

TEST_F(ConsoleTest, StandardInputThatIsAFileIsReadAsBytes) {
    const orbel::test::TempFolder folder;
    orbel::test::WriteBytes(folder / "key.txt", "key\n");
    const HANDLE file =
        ::CreateFileW((folder / "key.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        const TStandardInput fromFile(file);
        std::string line = "left over";
        EXPECT_EQ(ReadConsoleLine(line, 4096), TConsoleLine::StdinIsBytes);
        EXPECT_EQ(line, "");
    }
    ::CloseHandle(file);
}

// The key prompt as a user at a console has it: the prompt shows, the key
// typed does not, and a key in Japanese arrives as typed.
TEST_F(ConsoleTest, TheKeyPromptReadsWithoutEcho) {
    const TStandardInput fromConsole(keyboard_);
    const struct {
        std::u16string keys;
        std::optional<std::string> key;
    } cases[] = {
        {u"ひみつkey\r", "ひみつkey"},
        {u"😀\r", "😀"},
        {u"\x1A\r", std::nullopt},
    };
    for (const auto& c : cases) {
        ClearScreen();
        Type(c.keys);
        EXPECT_EQ(ReadSecretLine("鍵: ", 4096), c.key);
        EXPECT_EQ(Screen(), "鍵:");
    }
    Type(u"鍵鍵\r");
    EXPECT_THROW(ReadSecretLine("鍵: ", 5), ETooLarge);
}

}  // namespace
