/*
 * Drives the convert command through the CliConvertTest fixture's Convert helper, with its in and
 * prog folders, and checks the exact log, the exit statuses and the files written. The CliUsage
 * tests cover the command line as a whole: usage errors, the version, the help text and the manual
 * page. The statuses checked are 0 for success, 1 for a basic file that cannot be opened or is too
 * short, 2 for usage errors, and 3 when no confirmation is given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "tests/cli/CliConvertTest.h"

using namespace orbel::test;
namespace fs = std::filesystem;

TEST_F(CliConvertTest, YesWritesEverythingAndLogsToStandardOutput) {
    const TProcessResult r = Convert({"--yes"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // The trailing empty component makes the folder string end in a separator, so file names are
    // joined to it by plain concatenation.
    const std::string folder = (in / "sample" / "").string();
    // Only talk.txt exists in the input folder, so the log opens it, reports its {Topic} tag at
    // Line0, and gives NotFound for each of the other six names.
    std::string expected = "Open: " + folder + "talk.txt ...\nLine0: \n廃止されたタグ{Topic}\n";
    for (const char* name : {"a1", "a2", "b1", "b2", "c1", "c2"}) expected += "NotFound: " + folder + name + ".txt\n";
    expected += "書き込み: " + (prog / "sample.obc").string() + " と " + (prog / "sample").string() + "\n";
    expected +=
        "書き込みが終了しました。後はReferenceを参考にして修正してください\n画像ファイルは自分で移してください(汗)\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    // By default the .gif name becomes .bmp; a1.obd, whose source is missing, is written empty.
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), Sjis("{topic}{$:x} pic.bmp\r\n"));
    EXPECT_EQ(ReadBytes(prog / "sample" / "a1.obd"), "");
    EXPECT_TRUE(fs::exists(prog / "sample.obc"));

    // With --keep-gif the image name stays pic.gif in the rewritten talk.obd.
    EXPECT_EQ(Convert({"--yes", "--keep-gif"}).exitStatus, 0);
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), Sjis("{topic}{$:x} pic.gif\r\n"));
}

TEST_F(CliConvertTest, WithoutTerminalOrYesNothingIsWritten) {
    // A 'y' on standard input is not taken as a confirmation without a terminal, so the status is
    // 3 and the program folder stays empty.
    const TProcessResult r = Convert({}, "y\n");
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_TRUE(fs::is_empty(prog));
}

TEST_F(CliConvertTest, ErrorsAndRefusalsExitWithOne) {
    fs::remove(in / "sample.txt");
    TProcessResult r = Convert({"--yes"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "ファイル " + (in / "sample.txt").string() + " は開けません.\n");

    // Two lines are too few for a basic file; this refusal goes to standard output, not to
    // standard error, and nothing is written.
    WriteBytes(in / "sample.txt", "too\r\nshort\r\n");
    r = Convert({"--yes"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "人格基本ファイルの行数が足りません\n");
    EXPECT_TRUE(fs::is_empty(prog));
}

TEST(CliUsage, UsageErrorsExitWithTwo) {
    // The cases are no command, an unknown command, a missing path, an extra path, an unknown
    // option, and an option missing its value.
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

// The help speaks Japanese, as every message does, and names the commands
// and options as the parser takes them: each command's summary and each
// option's help is Japanese text after the option's own name.
TEST(CliUsage, HelpIsJapaneseWithTheOptionNamesAsTheyAre) {
    // Any byte at or above 0x80 counts as non-ASCII, which is taken here to mean Japanese text.
    const auto japanese = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    const std::string help = RunProgram(ORBEL_CLI, {"--help"}).out;
    EXPECT_TRUE(help.starts_with("使い方: orbel COMMAND [OPTIONS] [ARGUMENTS]\n")) << help;
    for (const char* command : {"convert", "encrypt", "decrypt", "layout", "join", "check"}) {
        SCOPED_TRACE(command);
        std::istringstream usage(RunProgram(ORBEL_CLI, {command, "--help"}).out);
        std::string synopsis;
        std::string summary;
        std::getline(usage, synopsis);
        std::getline(usage, summary);
        EXPECT_TRUE(synopsis.starts_with(std::string("orbel ") + command + " ")) << synopsis;
        EXPECT_TRUE(japanese(summary)) << summary;
        for (std::string line; std::getline(usage, line);) {
            if (!line.starts_with("  --")) continue;
            // nameEnd is the first space after the two-space indent, so the split falls between
            // the option's name and its help text.
            const size_t nameEnd = line.find(' ', 2);
            EXPECT_TRUE(japanese(line.substr(nameEnd))) << line;
            EXPECT_FALSE(japanese(line.substr(0, nameEnd))) << line;
        }
    }
}

// The manual page documents every option that a command's usage text
// declares, under the name the parser takes.
TEST(CliUsage, ManualPageNamesEveryDeclaredOption) {
    const std::string manual = ReadBytes(ORBEL_MANUAL_PAGE);
    for (const char* command : {"convert", "encrypt", "decrypt", "layout", "join", "check"}) {
        std::istringstream usage(RunProgram(ORBEL_CLI, {command, "--help"}).out);
        int options = 0;
        for (std::string line; std::getline(usage, line);) {
            if (!line.starts_with("  --")) continue;
            // The name runs from column 2 to the next space, e.g. '--key-file', which is then
            // searched for as '\-\-key\-file'.
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            std::string roff;  // the name as the page spells it, each hyphen escaped
            for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(manual.find(roff), std::string::npos) << command << " " << name;
            ++options;
        }
        // A command whose usage listed no option lines would pass with nothing checked, so at
        // least one is required.
        EXPECT_GT(options, 0) << command;
    }
}
