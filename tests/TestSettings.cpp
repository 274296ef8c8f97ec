/*
 * Checks the settings file from both sides. ReadSettings parses a file of name=value lines and
 * takes the last program-folder entry; it returns problems for each line it cannot use, listing
 * the first three and counting the rest, and drops a file whole when it is over 64 KiB or holds a
 * NUL byte. SaveProgramFolder rewrites only that entry, keeping every other line, and leaves a
 * file it cannot read or that is too large untouched. SettingsFilePath picks the file's place from
 * XDG_CONFIG_HOME and HOME, which the tests set through TScopedEnvironment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/FileErrors.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// The expected problems with each "@" replaced by the file's path.
std::string WithPath(std::string problems, const fs::path& file) {
    // Each pass replaces the first '@' left, so a message of two lines gets the path in both.
    for (size_t at; (at = problems.find('@')) != std::string::npos;) problems.replace(at, 1, file.string());
    return problems;
}

// A file over 64 KiB is not the small file the program writes: it is left
// out whole, however its lines look; one of junk lines gives a few
// messages, not one per line.
TEST(Settings, ReadTakesTheProgramFolderAndReportsEachLineItCannotUse) {
    // The limit is 65536 bytes. "At the size limit" is 19 bytes of entry, 65516 '#' and a break,
    // 65536 in all, and is read; "one byte past it" is 65537 and is dropped with no entry taken.
    constexpr size_t kLimit = size_t{64} * 1024;
    const std::string entry = "program-folder=/ok\n";
    std::string junk;
    // 5000 lines of five bytes is 25000 bytes, under the limit, so the file is parsed: three lines
    // are told and the other 4997 are only counted, and the entry after them still wins.
    for (int i = 0; i < 5000; ++i) junk += "junk\n";
    struct TCase {
        const char* name;
        std::string bytes;
        std::optional<fs::path> programFolder;
        std::string problems;  // "@" stands for the file's path
    };
    // The length 20 keeps the NUL inside the string literal, which would otherwise end it. In
    // "more bad lines" six lines fail (1, 2, 4, 5, 6, 7); the first three are told and 3 are
    // counted.
    const std::vector<TCase> cases = {
        {"empty", "", std::nullopt, ""},
        {"one entry", "program-folder=/home/u/orbel\n", "/home/u/orbel", ""},
        {"CR LF, no final break", "program-folder=/srv/o\r\nother=1", "/srv/o", ""},
        {"comments, blanks, other keys", "# mine\n\n  \t\nwindow=big\nprogram-folder=/a b/ひらがな\n", "/a b/ひらがな",
         ""},
        {"the last entry wins", "program-folder=/one\nprogram-folder=/two\n", "/two", ""},
        {"a value with =", "program-folder=/x=y\n", "/x=y", ""},
        {"junk beside a good entry", "junk\nprogram-folder=/ok\n=novalue\n", "/ok",
         "設定ファイル @ の 1 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ の 3 行目は「名前=値」ではありません。無視します"},
        {"relative folder", "program-folder=orbel\n", std::nullopt,
         "設定ファイル @ の 1 行目のフォルダは絶対パスではありません。無視します"},
        {"empty folder", "program-folder=\n", std::nullopt,
         "設定ファイル @ の 1 行目のフォルダは絶対パスではありません。無視します"},
        {"a NUL byte", std::string("program-folder=/a\0b\n", 20), std::nullopt,
         "設定ファイル @ は文字のファイルではありません。無視します"},
        {"three bad lines, each told", "a\nprogram-folder=rel\nc\nprogram-folder=/ok\n", "/ok",
         "設定ファイル @ の 1 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ の 2 行目のフォルダは絶対パスではありません。無視します\n"
         "設定ファイル @ の 3 行目は「名前=値」ではありません。無視します"},
        {"more bad lines, the rest counted", "a\nb\nprogram-folder=/ok\nc\nd\ne\nprogram-folder=x\n", "/ok",
         "設定ファイル @ の 1 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ の 2 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ の 4 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ にはほかにも問題のある行が 3 行あります。無視します"},
        {"at the size limit", entry + std::string(kLimit - entry.size() - 1, '#') + "\n", "/ok", ""},
        {"one byte past it", entry + std::string(kLimit - entry.size(), '#') + "\n", std::nullopt,
         "設定ファイル @ は大きすぎます (64 KiB を超えます)。無視します"},
        {"five thousand junk lines", junk + entry, "/ok",
         "設定ファイル @ の 1 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ の 2 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ の 3 行目は「名前=値」ではありません。無視します\n"
         "設定ファイル @ にはほかにも問題のある行が 4997 行あります。無視します"},
    };
    // One file serves every case; each WriteBytes replaces its whole content.
    TempFolder temp;
    const fs::path file = temp / "settings";
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(file, test.bytes);
        const TSettings settings = ReadSettings(file);
        EXPECT_EQ(settings.programFolder, test.programFolder);
        EXPECT_EQ(settings.problems, WithPath(test.problems, file));
    }
}

// A file that does not exist is the ordinary first run and gives no message, while a path that
// exists but cannot be read as a file is reported.
TEST(Settings, AMissingFileIsNoProblemAndAnUnreadableOneIsReported) {
    TempFolder temp;
    TSettings missing = ReadSettings(temp / "none" / "settings");
    EXPECT_EQ(missing.programFolder, std::nullopt);
    EXPECT_EQ(missing.problems, "");

    fs::create_directories(temp / "settings");  // a folder where the file should be
    const TSettings unreadable = ReadSettings(temp / "settings");
    EXPECT_EQ(unreadable.programFolder, std::nullopt);
    EXPECT_EQ(unreadable.problems, "設定ファイル " + (temp / "settings").string() + " は読めません。無視します");
}

// Saving turns CR LF into LF, ends the last line with a break, puts the entry where the first one
// stood and drops any later repeats.
TEST(Settings, SaveSetsTheOneEntryAndKeepsEveryOtherLine) {
    struct TCase {
        const char* name;
        std::optional<std::string> before;
        std::string after;
    };
    const std::vector<TCase> cases = {
        {"no file", std::nullopt, "program-folder=/new/ふぉるだ\n"},
        {"empty file", "", "program-folder=/new/ふぉるだ\n"},
        {"appended after other lines", "# mine\r\njunk", "# mine\njunk\nprogram-folder=/new/ふぉるだ\n"},
        {"replaced where it stands", "a=1\nprogram-folder=/old\nb=2\n", "a=1\nprogram-folder=/new/ふぉるだ\nb=2\n"},
        {"repeats dropped", "program-folder=/1\nx\nprogram-folder=/2\n", "program-folder=/new/ふぉるだ\nx\n"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder temp;
        // Only cases with a "before" make the parent folders, so "no file" shows that saving
        // creates the missing folders itself.
        const fs::path file = temp / "config" / "orbel-utilities" / "settings";
        if (test.before) {
            fs::create_directories(file.parent_path());
            WriteBytes(file, *test.before);
        }
        SaveProgramFolder(file, "/new/ふぉるだ");
        EXPECT_EQ(ReadBytes(file), test.after);
        // Reading back what was saved gives the same folder, non-ASCII name included.
        EXPECT_EQ(ReadSettings(file).programFolder, fs::path("/new/ふぉるだ"));
    }
}

// Saving a folder into a file too large to be a settings file would
// rewrite what the program did not write: it is left as it is.
TEST(Settings, SaveLeavesAFileTooLargeAlone) {
    TempFolder temp;
    // 19 bytes of entry, 65536 '#' and a break is 65556 bytes, past the limit that reading uses.
    const std::string large = "program-folder=/ok\n" + std::string(size_t{64} * 1024, '#') + "\n";
    WriteBytes(temp / "settings", large);
    EXPECT_THROW(SaveProgramFolder(temp / "settings", "/x"), ETooLarge);
    EXPECT_EQ(ReadBytes(temp / "settings"), large);
}

TEST(Settings, SaveLeavesAFileItCannotReadAlone) {
    TempFolder temp;
    fs::create_directories(temp / "settings" / "inside");
    // A folder with something inside sits at the file's path: saving fails on opening it and the
    // folder and its content remain.
    EXPECT_THROW(SaveProgramFolder(temp / "settings", "/x"), EFOpenError);
    EXPECT_TRUE(fs::is_directory(temp / "settings" / "inside"));
}

// Sets an environment variable for one scope, then restores it.
class TScopedEnvironment {
public:
    // The old value is copied into a std::string because a later setenv may overwrite the storage
    // that getenv's pointer refers to. name_ keeps the caller's pointer, so the name must outlive
    // the object; the tests pass string literals.
    TScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable is to be unset for the scope.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not set to an empty string.
    ~TScopedEnvironment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Settings, TheFileLiesInTheUsersConfigurationFolder) {
    struct TCase {
        const char* xdgConfigHome;
        const char* home;
        std::optional<fs::path> file;
    };
    // XDG_CONFIG_HOME is used only when it is set, not empty and absolute; in every other case the
    // file is under HOME/.config.
    const std::vector<TCase> cases = {
        {"/cfg", "/home/u", "/cfg/orbel-utilities/settings"},
        {nullptr, "/home/u", "/home/u/.config/orbel-utilities/settings"},
        {"", "/home/u", "/home/u/.config/orbel-utilities/settings"},
        {"relative/cfg", "/home/u", "/home/u/.config/orbel-utilities/settings"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.xdgConfigHome ? test.xdgConfigHome : "(unset)");
        // Declared before home, config is destroyed after it, so the two variables are restored in
        // the reverse order of setting.
        const TScopedEnvironment config("XDG_CONFIG_HOME", test.xdgConfigHome);
        const TScopedEnvironment home("HOME", test.home);
        EXPECT_EQ(SettingsFilePath(), test.file);
    }
}

}  // namespace
