#include <gtest/gtest.h>

#include <optional>
#include <system_error>

#include "platform/FolderHandle.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// Only a folder opens; a sub-folder is made only when asked, and a name
// that is missing, a file or a link gives nothing.
TEST(FolderHandle, OpensFoldersAndMakesASubFolderOnlyWhenAsked) {
    TempFolder temp;
    WriteBytes(temp / "file.txt", "x");
    EXPECT_EQ(TFolderHandle::Open(temp / "missing"), std::nullopt);
    EXPECT_EQ(TFolderHandle::Open(temp / "file.txt"), std::nullopt);
    const std::optional<TFolderHandle> top = TFolderHandle::Open(temp.Path());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Path(), temp.Path());

    EXPECT_EQ(top->Sub("sub", TIfMissing::Fail), std::nullopt);
    EXPECT_FALSE(fs::exists(temp / "sub"));
    const std::optional<TFolderHandle> sub = top->Sub("sub", TIfMissing::Make);
    ASSERT_TRUE(sub);
    EXPECT_TRUE(fs::is_directory(temp / "sub"));
    EXPECT_TRUE(top->Sub("sub", TIfMissing::Fail)) << "made once, found after";
    EXPECT_EQ(top->Sub("file.txt", TIfMissing::Make), std::nullopt);
    EXPECT_EQ(ReadBytes(temp / "file.txt"), "x");
}

#ifndef _WIN32
// A link is followed on the way to the folder opened, a name the user
// chose, but never taken for a sub-folder, which the program names itself.
TEST(FolderHandle, OpenFollowsALinkWhereSubRefusesOne) {
    TempFolder temp;
    fs::create_directory(temp / "real");
    fs::create_directory_symlink("real", temp / "link");
    EXPECT_TRUE(TFolderHandle::Open(temp / "link"));
    const std::optional<TFolderHandle> top = TFolderHandle::Open(temp.Path());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Sub("link", TIfMissing::Fail), std::nullopt);
    EXPECT_EQ(top->Sub("link", TIfMissing::Make), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(temp / "link")) << "the link is left as it was";
}
#endif

// The folder held is the one opened, whatever its name comes to lead to:
// on POSIX a folder made through it lands in it after it was renamed and
// another took its name; on Windows it cannot be renamed while held.
TEST(FolderHandle, TheFolderHeldIsTheOneOpened) {
    TempFolder temp;
    fs::create_directory(temp / "out");
    const std::optional<TFolderHandle> out = TFolderHandle::Open(temp / "out");
    ASSERT_TRUE(out);
    std::error_code ec;
    fs::rename(temp / "out", temp / "moved", ec);
#ifdef _WIN32
    EXPECT_TRUE(ec) << "a held folder cannot be renamed";
#else
    ASSERT_FALSE(ec) << ec.message();
    fs::create_directory(temp / "out");
    ASSERT_TRUE(out->Sub("made", TIfMissing::Make));
    EXPECT_TRUE(fs::is_directory(temp / "moved" / "made"));
    EXPECT_FALSE(fs::exists(temp / "out" / "made"));
#endif
}

}  // namespace
