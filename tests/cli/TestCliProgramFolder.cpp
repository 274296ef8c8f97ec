// The program folder rules of a copy of orbel in a folder of its own, with
// POSIX permission bits and without root.
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "tests/cli/CliConvertTest.h"

using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// The program copied into a folder of its own, as an installed or a portable
// copy lies, with its settings in a configuration folder of the test's. It
// runs without root, so that a read-only folder is one to it.
class CliProgramFolderTest : public CliConvertTest {
protected:
    // The program is copied here, so its own folder is a writable or a read-only executable
    // folder.
    fs::path bin = temp / "bin";
    fs::path config = temp / "config";
    // XDG_CONFIG_HOME is set to config in Run, so the program reads its settings from this path.
    fs::path settings = config / "orbel-utilities" / "settings";
    // Named by the settings file; given below is named by --program-folder.
    fs::path chosen = temp / "chosen";
    fs::path given = temp / "given";

    void SetUp() override {
        CliConvertTest::SetUp();
        // The temporary folder is opened to everyone, so a run under another account can still
        // reach the folders inside it.
        fs::permissions(temp.Path(), fs::perms(0755));
        // settings.parent_path() is config/orbel-utilities; creating it also creates config.
        for (const fs::path& folder : {bin, settings.parent_path(), chosen, given}) fs::create_directories(folder);
        fs::copy_file(ORBEL_CLI, bin / "orbel");
        // Only when the test itself runs as root are these folders handed to owner and group
        // 65534; the ASSERT stops SetUp at the first chown that fails and names its folder.
        for (const fs::path& folder : {bin, config, settings.parent_path(), chosen, given, prog})
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0) << folder;
            }
    }

    // exeWritable chooses 0755 or 0555 for bin on every run, so a case never inherits the
    // permissions of the case before it.
    TProcessResult Run(bool exeWritable, std::vector<std::string> options) {
        fs::permissions(bin, exeWritable ? fs::perms(0755) : fs::perms(0555));
        std::vector<std::string> args = {"convert", "--yes"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back((in / "sample.txt").string());
        // The XDG variable sends the settings lookup into this test's config folder and not the
        // user's own.
        return RunProgram((bin / "orbel").string(), args, {},
                          {.environment = {"XDG_CONFIG_HOME=" + config.string()}, .unprivileged = true});
    }

    // The folders that received a control file.
    std::vector<fs::path> Written() const {
        std::vector<fs::path> folders;
        // A folder counts only when it holds both sample.obc and sample/talk.obd. The fixed order
        // matters because the result is compared with a list of one folder or of none.
        for (const fs::path& folder : {bin, chosen, given, prog})
            if (fs::exists(folder / "sample.obc") && fs::exists(folder / "sample" / "talk.obd"))
                folders.push_back(folder);
        return folders;
    }
};

}  // namespace

// By the cases, --program-folder wins even over a writable executable folder. Without it a
// writable executable folder is used and the settings file goes unread, so its damaged line draws
// no warning. Otherwise the program uses the setting, and with none it exits 2.
TEST_F(CliProgramFolderTest, WritableExecutableFolderOrElseTheOptionOrElseTheSetting) {
    enum TSettingsFile { kNone, kValid, kDamagedAroundFolder, kDamagedOnly };
    enum TWhere { kNowhere, kExecutable, kChosen, kGiven };
    struct TCase {
        const char* name;
        bool exeWritable;
        TSettingsFile file;
        bool option;
        int exitStatus;
        TWhere where;
        // Pieces that must each appear in standard error; an empty list requires standard error to
        // be empty.
        std::vector<std::string> errorParts;
    };
    const std::string line1 = "の 1 行目は「名前=値」ではありません。無視します";
    const std::vector<TCase> cases = {
        {"portable copy, setting unread", true, kDamagedAroundFolder, false, 0, kExecutable, {}},
        {"portable copy, option", true, kNone, true, 0, kGiven, {}},
        {"read-only, no setting", false, kNone, false, 2, kNowhere, {"--program-folder DIR", "program-folder=DIR"}},
        {"read-only, setting", false, kValid, false, 0, kChosen, {}},
        {"read-only, option over setting", false, kValid, true, 0, kGiven, {}},
        {"read-only, option without setting", false, kNone, true, 0, kGiven, {}},
        {"read-only, damaged line ignored", false, kDamagedAroundFolder, false, 0, kChosen, {line1}},
        {"read-only, nothing usable",
         false,
         kDamagedOnly,
         false,
         2,
         kNowhere,
         {line1, "の 2 行目のフォルダは絶対パスではありません。無視します", "--program-folder DIR"}},
    };
    // The folders Written() must report for each expected place; kNowhere expects none at all.
    const std::map<TWhere, std::vector<fs::path>> folders = {
        {kNowhere, {}}, {kExecutable, {bin}}, {kChosen, {chosen}}, {kGiven, {given}}};
    // kValid shows that a comment line is taken silently. kDamagedAroundFolder has a bad first
    // line and CR LF breaks. kDamagedOnly has a relative folder that is refused.
    const std::map<TSettingsFile, std::string> files = {
        {kValid, "# where conversions go\nprogram-folder=" + chosen.string() + "\n"},
        {kDamagedAroundFolder, "not a setting\r\nprogram-folder=" + chosen.string() + "\r\n"},
        {kDamagedOnly, "not a setting\nprogram-folder=relative/folder\n"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Earlier output is cleared from every folder, so Written() sees only what this case
        // wrote.
        for (const fs::path& folder : {bin, chosen, given, prog}) fs::remove_all(folder / "sample");
        for (const fs::path& folder : {bin, chosen, given, prog}) fs::remove(folder / "sample.obc");
        // The settings file is removed, then rewritten only for cases that have one.
        fs::remove(settings);
        if (test.file != kNone) WriteBytes(settings, files.at(test.file));

        std::vector<std::string> options;
        if (test.option) options = {"--program-folder", given.string()};
        const TProcessResult r = Run(test.exeWritable, options);

        EXPECT_EQ(r.exitStatus, test.exitStatus) << r.err;
        EXPECT_EQ(Written(), folders.at(test.where));
        for (const std::string& part : test.errorParts) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        if (test.errorParts.empty()) {
            EXPECT_EQ(r.err, "");
        }
        if (test.file != kNone) {
            // The program only reads the settings file; it must not rewrite it.
            EXPECT_EQ(ReadBytes(settings), files.at(test.file));
        }
        EXPECT_EQ(fs::exists(settings), test.file != kNone);
    }
}

// The help names the settings file the program reads, by the same rule:
// XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
TEST(CliSettingsHelp, HelpNamesTheSettingsFileOfThisUser) {
    // Each case is an environment for the run and the settings path its help must name.
    const struct {
        std::vector<std::string> environment;
        std::string file;
    } cases[] = {
        {{"XDG_CONFIG_HOME=/srv/人格/config", "HOME=/home/taro"}, "/srv/人格/config/orbel-utilities/settings"},
        {{"XDG_CONFIG_HOME=", "HOME=/home/taro"}, "/home/taro/.config/orbel-utilities/settings"},
        {{"XDG_CONFIG_HOME=relative/config", "HOME=/home/hanako"}, "/home/hanako/.config/orbel-utilities/settings"},
    };
    for (const auto& c : cases) {
        // Only the help is run, so no folder is needed and the environment alone decides the path.
        const TProcessResult help = RunProgram(ORBEL_CLI, {"--help"}, {}, {.environment = c.environment});
        EXPECT_EQ(help.exitStatus, 0);
        // The first variable is printed when the check fails, so the failing case shows which
        // XDG_CONFIG_HOME it used.
        EXPECT_NE(help.out.find("ウィンドウと共通の設定ファイル (program-folder=DIR): " + c.file + "\n"),
                  std::string::npos)
            << c.environment[0] << "\n"
            << help.out;
    }
}
