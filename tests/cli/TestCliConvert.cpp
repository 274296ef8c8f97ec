#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Personality.h"
#include "Process.h"
#include "TempFolder.h"

using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// A personality in <temp>/in whose outputs go to <temp>/prog.
class CliConvertTest : public testing::Test {
protected:
    TempFolder temp;
    fs::path in = temp / "in";
    fs::path prog = temp / "prog";

    void SetUp() override {
        fs::create_directories(in / "sample");
        fs::create_directories(prog);
        WriteBytes(in / "sample.txt", Crlf(BasicFileLines("sample")));
        WriteBytes(in / "sample" / "talk.txt", Sjis("{topic}{$x} pic.gif\n"));
    }

    TProcessResult Convert(std::vector<std::string> options, const std::string& input = {}) {
        std::vector<std::string> args = {"convert", "--program-folder", prog.string()};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back((in / "sample.txt").string());
        return RunProgram(ORBEL_CLI, args, input);
    }
};

}  // namespace

TEST_F(CliConvertTest, YesWritesEverythingAndLogsToStandardOutput) {
    const TProcessResult r = Convert({"--yes"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::string folder = (in / "sample").string() + "/";
    std::string expected = "Open: " + folder + "talk.txt ...\nLine0: \n廃止されたタグ{Topic}\n";
    for (const char* name : {"a1", "a2", "b1", "b2", "c1", "c2"}) expected += "NotFound: " + folder + name + ".txt\n";
    expected +=
        "書き込みが終了しました。後はReferenceを参考にして修正してください\n画像ファイルは自分で移してください(汗)\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), Sjis("{topic}{$:x} pic.bmp\r\n"));
    EXPECT_EQ(ReadBytes(prog / "sample" / "a1.obd"), "");
    EXPECT_TRUE(fs::exists(prog / "sample.obc"));

    EXPECT_EQ(Convert({"--yes", "--keep-gif"}).exitStatus, 0);
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), Sjis("{topic}{$:x} pic.gif\r\n"));
}

TEST_F(CliConvertTest, WithoutTerminalOrYesNothingIsWritten) {
    const TProcessResult r = Convert({}, "y\n");
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_TRUE(fs::is_empty(prog));
}

TEST_F(CliConvertTest, ErrorsAndRefusalsExitWithOne) {
    fs::remove(in / "sample.txt");
    TProcessResult r = Convert({"--yes"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "ファイル " + (in / "sample.txt").string() + " は開けません.\n");

    WriteBytes(in / "sample.txt", "too\r\nshort\r\n");
    r = Convert({"--yes"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "人格基本ファイルの行数が足りません\n");
    EXPECT_TRUE(fs::is_empty(prog));
}

TEST(CliUsage, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> usageErrors = {
        {},
        {"frobnicate"},
        {"convert"},
        {"convert", "a", "b"},
        {"convert", "--bogus", "a"},
        {"convert", "a", "--program-folder"},
    };
    for (const auto& args : usageErrors) {
        const TProcessResult r = RunProgram(ORBEL_CLI, args);
        EXPECT_EQ(r.exitStatus, 2) << testing::PrintToString(args);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.out, "");
    }
    const TProcessResult version = RunProgram(ORBEL_CLI, {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "Orbel Utilities ver2.11.00\n");
    for (const auto& args : {std::vector<std::string>{"--help"}, {"convert", "--help"}}) {
        const TProcessResult help = RunProgram(ORBEL_CLI, args);
        EXPECT_EQ(help.exitStatus, 0);
        EXPECT_NE(help.out.find("orbel convert [--yes] [--keep-gif] [--program-folder DIR] BASIC_FILE"),
                  std::string::npos);
    }
}

// The manual page documents every option that a command's usage text
// declares, under the name the parser takes.
TEST(CliUsage, ManualPageNamesEveryDeclaredOption) {
    const std::string manual = ReadBytes(ORBEL_MANUAL_PAGE);
    for (const char* command : {"convert", "encrypt", "decrypt", "layout", "join"}) {
        std::istringstream usage(RunProgram(ORBEL_CLI, {command, "--help"}).out);
        int options = 0;
        for (std::string line; std::getline(usage, line);) {
            if (!line.starts_with("  --")) continue;
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            std::string roff;  // the name as the page spells it, each hyphen escaped
            for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(manual.find(roff), std::string::npos) << command << " " << name;
            ++options;
        }
        EXPECT_GT(options, 0) << command;
    }
}

namespace {

// The program copied into a folder of its own, as an installed or a portable
// copy lies, with its settings in a configuration folder of the test's. It
// runs without root, so that a read-only folder is one to it.
class CliProgramFolderTest : public CliConvertTest {
protected:
    fs::path bin = temp / "bin";
    fs::path config = temp / "config";
    fs::path settings = config / "orbel-utilities" / "settings";
    fs::path chosen = temp / "chosen";
    fs::path given = temp / "given";

    void SetUp() override {
        CliConvertTest::SetUp();
        fs::permissions(temp.Path(), fs::perms(0755));
        for (const fs::path& folder : {bin, settings.parent_path(), chosen, given}) fs::create_directories(folder);
        fs::copy_file(ORBEL_CLI, bin / "orbel");
        for (const fs::path& folder : {bin, config, settings.parent_path(), chosen, given, prog})
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0) << folder;
            }
    }

    TProcessResult Run(bool exeWritable, std::vector<std::string> options) {
        fs::permissions(bin, exeWritable ? fs::perms(0755) : fs::perms(0555));
        std::vector<std::string> args = {"convert", "--yes"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back((in / "sample.txt").string());
        return RunProgram((bin / "orbel").string(), args, {},
                          {.environment = {"XDG_CONFIG_HOME=" + config.string()}, .unprivileged = true});
    }

    // The folders that received a control file.
    std::vector<fs::path> Written() const {
        std::vector<fs::path> folders;
        for (const fs::path& folder : {bin, chosen, given, prog})
            if (fs::exists(folder / "sample.obc") && fs::exists(folder / "sample" / "talk.obd"))
                folders.push_back(folder);
        return folders;
    }
};

}  // namespace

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
    const std::map<TWhere, std::vector<fs::path>> folders = {
        {kNowhere, {}}, {kExecutable, {bin}}, {kChosen, {chosen}}, {kGiven, {given}}};
    const std::map<TSettingsFile, std::string> files = {
        {kValid, "# where conversions go\nprogram-folder=" + chosen.string() + "\n"},
        {kDamagedAroundFolder, "not a setting\r\nprogram-folder=" + chosen.string() + "\r\n"},
        {kDamagedOnly, "not a setting\nprogram-folder=relative/folder\n"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        for (const fs::path& folder : {bin, chosen, given, prog}) fs::remove_all(folder / "sample");
        for (const fs::path& folder : {bin, chosen, given, prog}) fs::remove(folder / "sample.obc");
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
            EXPECT_EQ(ReadBytes(settings), files.at(test.file));
        }
        EXPECT_EQ(fs::exists(settings), test.file != kNone);
    }
}
