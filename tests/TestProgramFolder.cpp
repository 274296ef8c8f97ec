#include <gtest/gtest.h>

#include <optional>

#include "settings/ProgramFolder.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"
#include "text/Exception.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// A copy whose executable's folder is writable is portable: it writes
// there, and never reads the settings file, even one that names a folder.
TEST(ProgramFolder, AWritableExecutableFolderIsTheFolderAndTheSettingsAreNotRead) {
    TempFolder temp;
    const fs::path settings = temp / "settings";
    SaveProgramFolder(settings, temp / "chosen");
    const TProgramFolder folder = TProgramFolder::ForExecutable(temp.Path(), settings);
    EXPECT_FALSE(folder.IsUserChoice());
    EXPECT_EQ(folder.Folder(), temp.Path());
    EXPECT_EQ(folder.SettingsFile(), std::nullopt);
    EXPECT_EQ(folder.SettingsProblems(), "");
}

// One whose executable's folder cannot be written into is installed: the
// folder is the user's choice, read from the settings file with its
// problems, and nothing while none is saved.
TEST(ProgramFolder, AnInstalledCopyTakesTheSavedChoiceWithTheFilesProblems) {
    TempFolder temp;
    const fs::path unwritable = temp / "missing" / "bin";
    const fs::path settings = temp / "settings";
    struct TCase {
        const char* what;
        std::optional<std::string> bytes;  // the settings file, or none
        bool chosen;
        bool problems;
    };
    const TCase cases[] = {
        {"no settings file", std::nullopt, false, false},
        {"a saved folder", "", true, false},
        {"a saved folder and a damaged line", "junk\n", true, true},
        {"only a damaged line", "junk\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(settings);
        if (c.chosen) SaveProgramFolder(settings, temp / "chosen");
        if (c.bytes) WriteBytes(settings, (c.chosen ? ReadBytes(settings) : "") + *c.bytes);
        const TProgramFolder folder = TProgramFolder::ForExecutable(unwritable, settings);
        EXPECT_TRUE(folder.IsUserChoice());
        EXPECT_EQ(folder.SettingsFile(), settings);
        EXPECT_EQ(folder.Folder(), c.chosen ? std::optional<fs::path>(temp / "chosen") : std::nullopt);
        EXPECT_EQ(folder.SettingsProblems().empty(), !c.problems) << folder.SettingsProblems();
    }
}

// A choice is saved for the next run; with no settings file to save it in
// it holds for this run and the author is told it will not be kept.
TEST(ProgramFolder, AChoiceIsKeptForTheNextRunWhereASettingsFileCanHoldIt) {
    TempFolder temp;
    const fs::path unwritable = temp / "missing" / "bin";
    const fs::path settings = temp / "config" / "settings";
    TProgramFolder first = TProgramFolder::ForExecutable(unwritable, settings);
    first.Choose(temp / "chosen");
    EXPECT_EQ(first.Folder(), temp / "chosen");
    EXPECT_EQ(TProgramFolder::ForExecutable(unwritable, settings).Folder(), temp / "chosen");

    TProgramFolder nowhere = TProgramFolder::ForExecutable(unwritable, std::nullopt);
    EXPECT_EQ(nowhere.Folder(), std::nullopt);
    try {
        nowhere.Choose(temp / "other");
        ADD_FAILURE() << "a choice with no settings file to keep it";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "設定を保存するフォルダがありません (ホームフォルダが見つかりません)");
    }
    EXPECT_EQ(nowhere.Folder(), temp / "other");
}

}  // namespace
