#include <gtest/gtest.h>

#include "FileList.h"
#include "NativePath.h"
#include "TempFolder.h"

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
