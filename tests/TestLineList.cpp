/*
 * Tests the line list and the file functions around it. SplitLines breaks byte text at CR LF, LF
 * or CR, stops at the first NUL and reports the cut. HasControlByte is held against the plain
 * rule. TLineList is edited in place. SaveLines writes CR LF after each line and leaves no file
 * behind but its target. Loads and saves throw EFOpenError, EFCreateError or ETooLarge with their
 * Japanese messages, and reads stop at a byte limit: before reading when the size is known, while
 * reading when it is not.
 */
#include <gtest/gtest.h>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "reference/LineListEdits.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using orbel::test::operator""_cp932;
using orbel::test::ReadBytes;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

TEST(LineList, SplitsAtEveryKindOfBreak) {
    struct Case {
        std::string text;
        TLineList lines;
    };
    // A break that ends the text adds no empty line, so "a\r\n" is one line and "\r\n\r\n" is two
    // empty ones; the byte-order mark and a 0x5C trail byte stay as bytes of the line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {"\r\n\r\n", {"", ""}},
        {"\xEF\xBB\xBFx\n", {"\xEF\xBB\xBFx"_cp932}},  // a byte-order mark is kept
        {"\x83\x5C\n", {"\x83\x5C"_cp932}},            // 0x5C as a second byte is text
    };
    for (const auto& c : cases) {
        const TLineText text = SplitLines(c.text);
        EXPECT_EQ(text.lines, c.lines) << testing::PrintToString(c.text);
        // None of these texts holds a NUL, so no cut may be reported.
        EXPECT_FALSE(text.cutAtNul);
    }
}

// The control-byte check takes 16 bytes at a time: each byte value at each
// place of texts up to three blocks long, last byte and block edges
// included, is judged as the plain rule (a byte below 32) judges it.
TEST(LineList, HasControlByteJudgesEveryByteAtEveryPlace) {
    for (std::size_t size = 1; size <= 48; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (int b = 0; b < 256; ++b) {
                // The filler is space, 32, the smallest byte the rule passes, so only the byte
                // placed at the given position can be judged a control byte; sizes 1 to 48 cover
                // one, two and three blocks, each with a partial tail.
                std::string text(size, '\x20');
                text[at] = static_cast<char>(b);
                EXPECT_EQ(HasControlByte(TAnsiView::FromBytes(text)), b < 32)
                    << "byte " << b << " at " << at << " of " << size;
            }
        }
    }
    EXPECT_FALSE(HasControlByte(TAnsiView::FromBytes("")));
    // 0xFF is negative as a signed char, so this checks that bytes are compared as unsigned
    // values.
    EXPECT_FALSE(HasControlByte(TAnsiView::FromBytes(std::string(64, '\xFF'))));
}

TEST(LineList, NulEndsTheTextAndIsReported) {
    // The length 9 is given because the literal's NUL would otherwise end the string; "b" before
    // the NUL is kept, and "c" and "d" after it are dropped.
    const TLineText text = SplitLines(std::string("a\r\nb\0c\r\nd", 9));
    EXPECT_EQ(text.lines, (TLineList{"a", "b"}));
    EXPECT_TRUE(text.cutAtNul);
}

TEST(LineList, EditsKeepEveryOtherLine) {
    TLineList lines = {"ab", "", "cde"};
    PushFront(lines, "head");
    EXPECT_EQ(lines, (TLineList{"head", "ab", "", "cde"}));
    // After PushFront, index 3 is "cde"; the span writes into the stored line, and the change
    // outlives the PopFront that follows.
    std::span<char> bytes = lines.Bytes(3);
    bytes[0] = 'X';
    PopFront(lines);
    EXPECT_EQ(lines, (TLineList{"ab", "", "Xde"}));
    lines.push_back("f");
    EXPECT_EQ(std::vector<TAnsiView>(lines.begin(), lines.end()), (std::vector<TAnsiView>{"ab", "", "Xde", "f"}));
    // Only the line bytes are counted, 2 + 0 + 3 + 1 = 6, with no breaks.
    EXPECT_EQ(lines.TextSize(), 6u);
    // Lists compare line by line, not as their joined bytes.
    EXPECT_NE(lines, (TLineList{"a", "b", "Xde", "f"})) << "the same bytes split elsewhere are other lines";
    PopFront(lines);
    PopFront(lines);
    PopFront(lines);
    PopFront(lines);
    EXPECT_TRUE(lines.empty());
}

TEST(LineList, WritesCrLfAfterEveryLine) {
    TempFolder folder;
    SaveLines(folder / "out.txt", {"a", "", "b"});
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "a\r\n\r\nb\r\n");
    // An empty list gives an empty file, not a lone CR LF.
    SaveLines(folder / "out.txt", {});
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "");
    WriteBytes(folder / "in.txt", "x\ny\rz");
    EXPECT_EQ(LoadLines(folder / "in.txt").lines, (TLineList{"x", "y", "z"}));
    // The two entries are out.txt and in.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
        << "no temporary file may be left behind";
}

TEST(LineList, FileErrorsCarryTheirMessages) {
    TempFolder folder;
    const fs::path missing = folder / "missing.txt";
    fs::create_directory(folder / "dir");
    try {
        LoadLines(missing);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + missing.string() + " は開けません");
    }
    // A folder cannot be opened as a file either.
    EXPECT_THROW(LoadLines(folder / "dir"), EFOpenError);

    const fs::path noFolder = folder / "nowhere" / "out.txt";
    try {
        SaveLines(noFolder, {"a"});
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + noFolder.string() + " を作成できません");
    }
    EXPECT_THROW(SaveLines(folder / "dir", {"a"}), EFCreateError);
    // A failed save over a folder leaves the folder in place.
    EXPECT_TRUE(fs::is_directory(folder / "dir"));
}

TEST(LineList, ReadOnlyTargetIsLeftAsItWas) {
    TempFolder folder;
    const fs::path target = folder / "ro.txt";
    WriteBytes(target, "original");
    // With no write permission for anyone, the save must fail and leave the old bytes.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(SaveLines(target, {"new"}), EFCreateError);
    EXPECT_EQ(ReadBytes(target), "original");
}

TEST(LineList, ReplacingKeepsPermissionsAndFollowsLinks) {
    TempFolder folder;
    const fs::path target = folder / "data.txt";
    WriteBytes(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink("data.txt", folder / "link.txt");
    // Writing through the link changes the file it points at; the link stays a link, and the
    // target keeps its permissions, others_read included.
    WriteFileAtomically(folder / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST(LineList, ReadsAreBoundedAndStopAtTheFirstNul) {
    TempFolder folder;
    WriteBytes(folder / "16.txt", std::string(16, 'x'));
    EXPECT_EQ(ReadFileBytes(folder / "16.txt", 16), std::string(16, 'x'));
    struct Case {
        fs::path path;
        std::uintmax_t limit;
    };
    const Case tooLarge[] = {
        {folder / "16.txt", 15},  // size known: refused before reading
        {"/proc/self/maps", 16},  // no size: refused once read past the limit
        {"/proc/self/pagemap", 1 << 20},
    };
    for (const auto& c : tooLarge) {
        try {
            ReadFileBytes(c.path, c.limit);
            ADD_FAILURE() << c.path << " was read whole";
        } catch (const ETooLarge& e) {
            EXPECT_EQ(e.Message(), "ファイル " + c.path.string() + " が大きすぎます (" + std::to_string(c.limit) +
                                       " バイトを超えます)");
        }
    }
    // The same file fits under a 1 MiB limit.
    EXPECT_FALSE(ReadFileBytes("/proc/self/maps", 1 << 20).empty());

    // A NUL early in a long file: the line list reads one block, not the file.
    std::string bytes(1 << 20, 'a');
    bytes[10] = '\0';
    WriteBytes(folder / "nul.txt", bytes);
    // ReadFileBytes reads on past the NUL; ReadFileUpToNul stops earlier but keeps every byte
    // through the NUL at index 10.
    EXPECT_EQ(ReadFileBytes(folder / "nul.txt"), bytes);
    EXPECT_LT(ReadFileUpToNul(folder / "nul.txt").size(), bytes.size());
    EXPECT_EQ(ReadFileUpToNul(folder / "nul.txt").substr(0, 11), bytes.substr(0, 11));
    // Where ReadFileBytes refused pagemap at 1 MiB, LoadLines stops at a NUL in its data and
    // reports the cut.
    const TLineText text = LoadLines("/proc/self/pagemap");
    EXPECT_TRUE(text.cutAtNul);
}
