#include <gtest/gtest.h>

#include "encrypt/FileList.h"
#include "platform/FileErrors.h"
#include "platform/NativePath.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
namespace fs = std::filesystem;
using orbel::test::ReadBytes;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;

TEST(FileList, EntriesAreTheLinesAndEmptyLinesStay) {
    TempFolder folder;
    WriteBytes(folder / "list.txt", "a.txt\r\n\r\nb\\c.obd\nlast");
    const std::vector<fs::path> entries = {"a.txt", "", "b\\c.obd", "last"};
    EXPECT_EQ(LoadFileList(folder / "list.txt"), entries);

    const std::vector<fs::path> saved = {folder / PathFromUtf8("日本.txt"), "plain.txt"};
    SaveFileList(folder / "saved.txt", saved);
    EXPECT_TRUE(ReadBytes(folder / "saved.txt").ends_with("\r\nplain.txt\r\n"));
    EXPECT_EQ(LoadFileList(folder / "saved.txt"), saved);
}

TEST(FileList, NulOrControlByteRefusesTheListNamingTheLine) {
    struct TCase {
        std::string bytes;
        std::string refusal;  // after "ファイルリスト PATH の "
    };
    using namespace std::string_literals;
    const TCase cases[] = {
        {"\0a\r\n"s, "1 行目に NUL 文字があるため読み込めません"},
        {"a\0\r\n"s, "1 行目に NUL 文字があるため読み込めません"},
        {"a\r\n\0b\r\n"s, "2 行目に NUL 文字があるため読み込めません"},
        {"a\r\n\r\nb\0"s, "3 行目に NUL 文字があるため読み込めません"},
        {"a\n\r\0"s, "3 行目に NUL 文字があるため読み込めません"},  // LF CR is two breaks
        {"a\r\nb\tc\r\n"s, "2 行目に制御文字があるため読み込めません"},
        {"a\r\n\x1b[2J\r\n"s, "2 行目に制御文字があるため読み込めません"},
        {"\x7f\r\nx\x01\r\n\0"s, "2 行目に制御文字があるため読み込めません"},  // DEL is no control byte here
    };
    TempFolder folder;
    const auto path = folder / "list.txt";
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        try {
            LoadFileList(path);
            ADD_FAILURE() << testing::PrintToString(c.bytes) << " was taken";
        } catch (const EFileListRefused& e) {
            EXPECT_EQ(e.Message(), "ファイルリスト " + path.string() + " の " + c.refusal)
                << testing::PrintToString(c.bytes);
        }
    }
}

// The list file is code page 932 text on every system, so that a list saved
// by one build loads in the other.
TEST(FileList, EntriesAreCodePage932OnEverySystem) {
    struct TCase {
        std::u16string name;
        std::string bytes;
    };
    const TCase cases[] = {
        {u"会話.txt", "\x89\xef\x98\x62.txt"},
        {u"人格\\テスト.txt", "\x90\x6c\x8a\x69\\\x83\x65\x83\x58\x83\x67.txt"},
        {u"①～.obd", "\x87\x40\x81\x60.obd"},
        {u"plain.txt", "plain.txt"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const fs::path name = PathFromText(c.name);
        SaveFileList(folder / "saved.txt", {name, name});
        EXPECT_EQ(ReadBytes(folder / "saved.txt"), c.bytes + "\r\n" + c.bytes + "\r\n") << c.bytes;
        WriteBytes(folder / "written.txt", c.bytes + "\r\n");
        EXPECT_EQ(LoadFileList(folder / "written.txt"), std::vector<fs::path>{name}) << c.bytes;
    }
}

// A name the list cannot hold as itself refuses the whole save: the message
// names the file, and the list file already there keeps its bytes.
TEST(FileList, SaveRefusesANameThatWouldNotLoadBackAsItselfAndWritesNothing) {
    struct TCase {
        std::u16string name;
        std::string refusal;  // after "ファイル NAME "
    };
    const TCase cases[] = {
        {u"victim\nb.txt", "の名前に改行などの制御文字があるため、ファイルリストに保存できません"},
        {u"victim\rb.txt", "の名前に改行などの制御文字があるため、ファイルリストに保存できません"},
        {u"tab\t.txt", "の名前に改行などの制御文字があるため、ファイルリストに保存できません"},
        {u"한.txt", "の名前の文字 U+D55C は Shift_JIS で表せないため、ファイルリストに保存できません"},
        {u"絵\U0001F600.txt", "の名前の文字 U+1F600 は Shift_JIS で表せないため、ファイルリストに保存できません"},
        // A byte that is no character: on POSIX a name that is not UTF-8,
        // on Windows half a surrogate pair.
        {u"a\xDCFF.txt", "の名前に文字として読めないバイトがあるため、ファイルリストに保存できません"},
    };
    TempFolder folder;
    const fs::path list = folder / "list.txt";
    for (const auto& c : cases) {
        WriteBytes(list, "old.txt\r\n");
        const fs::path name = folder / PathFromText(c.name);
        try {
            SaveFileList(list, {folder / "first.txt", name, folder / "last.txt"});
            ADD_FAILURE() << PathToUtf8(name) << " was saved";
        } catch (const EFileListRefused& e) {
            EXPECT_EQ(e.Message(), "ファイル " + DisplayPath(name) + " " + c.refusal);
        }
        EXPECT_EQ(ReadBytes(list), "old.txt\r\n") << DisplayPath(name);
    }
}
