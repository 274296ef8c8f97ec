#include <gtest/gtest.h>

#include "platform/FileIO.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using orbel::test::EntriesIn;
using orbel::test::ReadBytes;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

// A file kept aside comes back under its name after another took it; with
// none kept, what took the name goes; released, no second name stays. One
// that cannot be put back stays kept under a name in the kept folder that
// says where it belongs, and the next run's recovery puts it back once its
// name is free, or names it while the name is taken.
TEST(KeptAside, PutsTheOldFileBackOrLetsItGoAndNeverLosesIt) {
    TempFolder folder;
    const fs::path name = folder / "a.bak";
    enum class TEnd { PutBack, Release, PutBackRefused };
    struct Case {
        const char* what;
        bool existed;
        TEnd end;
        const char* left;  // what the name holds afterwards, or nullptr for nothing
        bool kept;         // the old file stays kept
    };
    const Case cases[] = {
        {"put back", true, TEnd::PutBack, "the old backup", false},
        {"none kept, put back", false, TEnd::PutBack, nullptr, false},
        {"released", true, TEnd::Release, "the new backup", false},
        {"put back refused", true, TEnd::PutBackRefused, "the new backup", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(name);
        if (c.existed) WriteBytes(name, "the old backup");
        fs::path keptName;
        {
            TKeptAside kept(name);
            keptName = kept.KeptName();
            EXPECT_EQ(keptName.empty(), !c.existed);
            WriteFileAtomically(name, "the new backup");
            if (c.end == TEnd::Release) kept.Release();
            if (c.end == TEnd::PutBack) {
                EXPECT_TRUE(kept.PutBack(true));
            }
            if (c.end == TEnd::PutBackRefused) {
                SetRenameHook([&](const fs::path& to) { return to != name; });
                EXPECT_FALSE(kept.PutBack(true));
                EXPECT_EQ(kept.KeptName(), keptName);
            }
        }
        EXPECT_EQ(fs::exists(name) ? ReadBytes(name) : "<none>", c.left ? c.left : "<none>");
        EXPECT_EQ(fs::exists(keptName), c.kept);
        if (c.kept) {
            EXPECT_EQ(ReadBytes(keptName), "the old backup") << "never deleted";
            EXPECT_EQ(keptName.parent_path().filename(), ".orbel-kept");
            EXPECT_EQ(keptName.filename(), "a.bak") << "the kept name says where it belongs";
            SetRenameHook({});
            const std::vector<TKeptLeftover> taken = RecoverKeptFiles(folder.Path());
            ASSERT_EQ(taken.size(), 1u) << "named while its name holds the new backup";
            EXPECT_EQ(taken[0].kept, keptName);
            EXPECT_EQ(taken[0].from, name);
            fs::remove(name);
            EXPECT_TRUE(RecoverKeptFiles(folder.Path()).empty()) << "put back once its name is free";
            EXPECT_EQ(ReadBytes(name), "the old backup");
        }
        EXPECT_EQ(EntriesIn(folder.Path()), c.left || c.kept ? 1u : 0u) << "no kept folder stays";
    }
}
