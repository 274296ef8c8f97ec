/*
 * Reads files line by line through TInputLines and checks the result against the in-memory
 * SplitLines. It also checks both ways of treating a NUL byte, and the per-line size limit and its
 * message. Files are written to a temporary folder for each test.
 */
#include <gtest/gtest.h>

#include "cli/InputText.h"
#include "platform/FileErrors.h"
#include "tests/support/TempFolder.h"
#include "text/LineList.h"

using namespace orbel;
using namespace orbel::cli;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;

namespace {

// Collects lines until Next reports no more, then calls ThrowIfFailed, so a failure the reader
// kept is still raised after the loop ends.
std::vector<std::string> AllLines(const std::string& file, std::uintmax_t limit, TNulByte nul) {
    TInputLines input(&file, limit, nul);
    std::vector<std::string> lines;
    std::string line;
    while (input.Next(line)) lines.push_back(line);
    input.ThrowIfFailed();
    return lines;
}

}  // namespace

// Read line by line, a file splits as a line list splits it in memory.
TEST(InputText, SplitsAsLineListsSplit) {
    using namespace std::string_literals;
    // The texts cover bare CR and LF, a CR at the very end, NUL in the middle and at the start, a
    // UTF-8 byte order mark, and a code page 932 character whose second byte is 0x5C.
    const std::string texts[] = {"",         "a",        "a\r\n",         "a\r\nb\nc\rd", "a\n\rb",
                                 "\r\n\r\n", "\r\r\n\n", "a\0b\r\nc"s,    "\0"s,          "a\r\n\0\r\n"s,
                                 "\r",       "x\r\n\r",  "\xEF\xBB\xBFx", "\x83\x5C\n"};
    TempFolder folder;
    const std::string file = (folder / "in.txt").string();
    for (const auto& text : texts) {
        WriteBytes(file, text);
        std::vector<std::string> expected;
        // SplitLines is the reference; its lines are turned into byte strings so they compare with
        // what is read from the file.
        for (const TAnsiView line : SplitLines(text).lines) expected.emplace_back(line.Bytes());
        EXPECT_EQ(AllLines(file, kInputLimit, TNulByte::EndsText), expected) << testing::PrintToString(text);
    }
}

TEST(InputText, NulIsPartOfTheLineWhenItDoesNotEndTheText) {
    TempFolder folder;
    const std::string file = (folder / "in.txt").string();
    // Eight bytes: NUL, "k", CR LF, "next"; the length is given so the leading NUL is kept.
    WriteBytes(file, std::string("\0k\r\nnext", 8));
    EXPECT_EQ(AllLines(file, 10, TNulByte::PartOfLine), (std::vector<std::string>{std::string("\0k", 2), "next"}));
}

TEST(InputText, LineLongerThanTheLimitIsRefusedNamingIt) {
    TempFolder folder;
    const std::string file = (folder / "in.txt").string();
    WriteBytes(file, "1234\r\n12345\r\n123456\r\n");
    try {
        AllLines(file, 5, TNulByte::EndsText);
        FAIL();
    } catch (const ETooLarge& e) {
        EXPECT_EQ(e.Message(), "ファイル " + file + " の 3 行目が大きすぎます (5 バイトを超えます)");
    }
    const std::string missing = (folder / "missing.txt").string();
    // A missing file fails as soon as the reader is made, before any Next.
    EXPECT_THROW(TInputLines(&missing, 5, TNulByte::EndsText), EFOpenError);
}
