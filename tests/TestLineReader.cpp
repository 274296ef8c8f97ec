#include <gtest/gtest.h>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "tests/support/TempFolder.h"
#include "text/LineBreaks.h"
#include "text/LineList.h"

using namespace orbel;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

TEST(LineReader, ReadsTheLinesSplitLinesGives) {
    TempFolder folder;
    const size_t block = size_t{1} << 16;
    const std::string texts[] = {
        "",
        "a",
        "a\r\n",
        "a\r\nb\r\n",
        "a\r\nb\r",
        "a\r\nb",
        "a\r\nb\nc\rd",
        "a\n\rb",
        "\r\n\r\n",
        "\n",
        std::string("a\r\nb\0c\r\nd", 9),
        std::string("\0x", 2),
        std::string("a\n\0", 3),
        std::string(block - 1, 'x') + "\r\ny",      // the CR ends a block, its LF starts the next
        std::string(block - 1, 'x') + "\r\r\n",     // a CR, then CR LF across the block's end
        std::string(3 * block + 5, 'z') + "\nend",  // a line over several blocks
        std::string(block, 'x') + std::string("\0", 1),
    };
    for (const std::string& text : texts) {
        WriteBytes(folder / "in.txt", text);
        TLineReader reader(folder / "in.txt", kInputLimit);
        TLineList lines;
        for (TAnsiText line; reader.Next(line);) lines.push_back(line);
        const TLineText expected = SplitLines(text);
        EXPECT_EQ(lines, expected.lines) << testing::PrintToString(text.substr(0, 20));
        EXPECT_EQ(reader.CutAtNul(), expected.cutAtNul) << testing::PrintToString(text.substr(0, 20));
        if (!expected.cutAtNul) {
            EXPECT_EQ(reader.BreaksAreCrLf(), JoinLines(expected.lines) == text)
                << testing::PrintToString(text.substr(0, 20));
        }
    }

    // A file of known size past the limit is refused when opened; one of
    // unknown size, once a line passes it.
    WriteBytes(folder / "in.txt", "1234\n12345\n");
    try {
        TLineReader reader(folder / "in.txt", 10);
        ADD_FAILURE() << "a file over the limit was opened";
    } catch (const ETooLarge& e) {
        EXPECT_EQ(e.Message(), "ファイル " + (folder / "in.txt").string() + " が大きすぎます (10 バイトを超えます)");
    }
    TLineReader reader("/proc/self/maps", 16);
    TAnsiText line;
    try {
        reader.Next(line);
        ADD_FAILURE() << "a line over the limit was read";
    } catch (const ETooLarge& e) {
        EXPECT_EQ(e.Message(), "ファイル /proc/self/maps の行が大きすぎます (16 バイトを超えます)");
    }
    EXPECT_THROW(TLineReader(folder / "missing.txt", kInputLimit), EFOpenError);
    EXPECT_THROW(TLineReader(folder.Path(), kInputLimit), EFOpenError);
}

// What ended each line, known as soon as the line is given: a CR's LF is
// looked for then, also across the end of a block.
TEST(LineReader, SaysWhatEndedEachLine) {
    using enum TLineBreak;
    const size_t block = size_t{1} << 16;
    const std::pair<std::string, std::vector<TLineBreak>> cases[] = {
        {"a\r\nb\nc\rd", {CrLf, Lf, Cr, End}},
        {"a\r\n", {CrLf}},
        {"a\r", {Cr}},
        {"a\n\rb\r\n", {Lf, Cr, CrLf}},
        {"\r\n\r\n", {CrLf, CrLf}},
        {std::string("a\r\nb\0c", 6), {CrLf, Nul}},
        {std::string(block - 1, 'x') + "\r\ny", {CrLf, End}},
        {std::string(block - 1, 'x') + "\ry", {Cr, End}},
        {std::string(block - 1, 'x') + "\r", {Cr}},
    };
    TempFolder folder;
    for (const auto& [text, expected] : cases) {
        WriteBytes(folder / "in.txt", text);
        TLineReader reader(folder / "in.txt", kInputLimit);
        std::vector<TLineBreak> breaks;
        for (TAnsiText line; reader.Next(line);) breaks.push_back(reader.LastBreak());
        EXPECT_EQ(breaks, expected) << testing::PrintToString(text.substr(0, 12));
    }
}
