/*
 * Tests TLinkedCopy, which puts the source's data under a temporary name in the target's folder.
 * Only Commit replaces the target with it, and a copy destroyed without Commit removes the
 * temporary name. On one file system the target becomes a hard link to the source; across file
 * systems the data are copied with the source's permissions. A name the TWriteRules refuse, or a
 * missing source, throws EFCreateError.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using orbel::test::EntriesIn;
using orbel::test::ReadBytes;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

TEST(LinkedCopy, TheSameDataUnderASecondNameOrACopy) {
    TempFolder folder;
    const fs::path source = folder / "a.txt";
    WriteBytes(source, "data\n");
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteBytes(folder / "a.bak", "older backup");
    {
        TLinkedCopy copy(source, folder / "a.bak");
        EXPECT_EQ(ReadBytes(folder / "a.bak"), "older backup") << "the target changes only on Commit";
        // The third entry is the temporary name.
        EXPECT_EQ(EntriesIn(folder.Path()), 3u);
    }
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    TLinkedCopy(source, folder / "a.bak").Commit();
    EXPECT_TRUE(fs::equivalent(source, folder / "a.bak")) << "linked, not copied";
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    // Once more over the very same file: no temporary name stays behind.
    TLinkedCopy(source, folder / "a.bak").Commit();
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "data\n");

    // A link at a name the rules refuse, and a source that is missing.
    fs::create_symlink("a.txt", folder / "link.bak");
    TWriteRules noLinks;
    noLinks.followLink = false;
    EXPECT_THROW(TLinkedCopy(source, folder / "link.bak", noLinks), EFCreateError);
    EXPECT_THROW(TLinkedCopy(folder / "missing.txt", folder / "m.bak"), EFCreateError);
    // The entries are a.txt, a.bak and link.bak; neither failed copy left a temporary name.
    EXPECT_EQ(EntriesIn(folder.Path()), 3u);

    // Across file systems no hard link can be made: the data are copied, with
    // the source's permissions.
    struct stat here {};
    struct stat shm {};
    // The cross-device case needs /dev/shm on another device than the temporary folder.
    if (::stat(folder.Path().string().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path other = fs::path("/dev/shm") / ("orbel-test-" + std::to_string(::getpid()) + ".txt");
    WriteBytes(other, "elsewhere");
    fs::permissions(other, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    TLinkedCopy(other, folder / "b.bak").Commit();
    EXPECT_EQ(ReadBytes(folder / "b.bak"), "elsewhere");
    EXPECT_EQ(fs::status(folder / "b.bak").permissions(), fs::status(other).permissions());
    // The entries are a.txt, a.bak, link.bak and b.bak.
    EXPECT_EQ(EntriesIn(folder.Path()), 4u);
    fs::remove(other);
}
