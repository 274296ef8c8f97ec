#include <gtest/gtest.h>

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
        std::string basic;
        for (const char* line : {"h", "Sample", "sample", "talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt",
                                 "c2.txt", "sample.bmp"})
            basic += std::string(line) + "\r\n";
        WriteBytes(in / "sample.txt", basic);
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
