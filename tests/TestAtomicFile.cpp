/*
 * Checks that TAtomicFile writes into a temporary beside the target, replaces the target only on
 * Commit, and removes the temporary when it is destroyed uncommitted.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/FileIO.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using orbel::test::EntriesIn;
using orbel::test::ReadBytes;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

TEST(AtomicFile, TheTargetChangesOnlyOnCommit) {
    TempFolder folder;
    const fs::path target = folder / "out.txt";
    WriteBytes(target, "old");
    {
        TAtomicFile file(target);
        file.WriteLine("a");
        file.Write(std::string(3 << 20, 'b'));  // past the block: written at once
        file.WriteLine("");
        EXPECT_EQ(ReadBytes(target), "old");
        EXPECT_EQ(EntriesIn(folder.Path()), 2u) << "the temporary beside the target";
    }
    EXPECT_EQ(ReadBytes(target), "old") << "destroyed without Commit";
    // Only the old target remains, so the temporary was removed.
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    TAtomicFile file(target);
    file.WriteLine("a");
    file.Write(std::string(3 << 20, 'b'));
    file.WriteLine("");
    file.Commit();
    // WriteLine ends each line with CR LF; 3 << 20 is 3 MiB of "b".
    EXPECT_EQ(ReadBytes(target), "a\r\n" + std::string(3 << 20, 'b') + "\r\n");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    // A target whose folder is made later: the temporary waits in a held
    // folder, and takes its name in the held folder made meanwhile.
    const std::optional<TFolderHandle> waiting = TFolderHandle::Open(folder.Path());
    ASSERT_TRUE(waiting);
    // The third argument is the held folder where the temporary waits, since "new" does not exist
    // yet.
    TAtomicFile later(folder / "new" / "out.txt", {}, &*waiting);
    later.Write("x");
    const std::optional<TFolderHandle> made = waiting->Sub("new", TIfMissing::Make);
    ASSERT_TRUE(made);
    later.Commit(*made);
    EXPECT_EQ(ReadBytes(folder / "new" / "out.txt"), "x");
    // The two entries are out.txt and the folder "new"; no temporary is left.
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}
