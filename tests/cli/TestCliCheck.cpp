#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/SickPersonality.h"
#include "tests/support/TempFolder.h"

using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line the text output gives for a planted finding.
std::string TextLine(const TPlanted& p, const fs::path& shownFolder) {
    const std::string path = (shownFolder / fs::path(p.file).make_preferred()).string();
    std::string line = path + ":";
    if (p.line != 0) line += std::to_string(p.line) + ":" + std::to_string(p.column) + ":";
    return line + " " + p.severity + ": ";
}

class CliCheckTest : public testing::Test {
protected:
    TempFolder temp;
    void SetUp() override { WriteSickPersonality(temp.Path()); }
};

}  // namespace

// Each planted problem is one line, PATH:LINE:COLUMN: severity: message
// [code], with the path as given; then the counts; status 1.
TEST_F(CliCheckTest, TextOutputHasOneLinePerPlantedProblem) {
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", temp.Path().string()});
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    const std::vector<TPlanted> planted = SickFindings();
    ASSERT_EQ(lines.size(), planted.size() + 1) << r.out;
    for (const TPlanted& p : planted) {
        const std::string start = TextLine(p, temp.Path());
        const std::string end = " [" + p.code + "]";
        const auto matches = std::ranges::count_if(
            lines, [&](const std::string& line) { return line.starts_with(start) && line.ends_with(end); });
        EXPECT_EQ(matches, 1) << start << "…" << end << "\n" << r.out;
    }
    size_t errors = 0;
    size_t warnings = 0;
    size_t notes = 0;
    for (const TPlanted& p : planted) (p.severity == "error" ? errors : p.severity == "warning" ? warnings : notes)++;
    EXPECT_EQ(lines.back(), "エラー " + std::to_string(errors) + " 件、警告 " + std::to_string(warnings) +
                                " 件、注意 " + std::to_string(notes) + " 件 (7 ファイル)");
}

// One JSON array of objects with the documented members; jq reads it.
TEST_F(CliCheckTest, JsonOutputIsOneDocument) {
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", "--format", "json", temp.Path().string()});
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    const nlohmann::json document = nlohmann::json::parse(r.out);
    ASSERT_TRUE(document.is_array());
    std::vector<TPlanted> found;
    for (const auto& f : document) {
        ASSERT_EQ(f.size(), 6u) << f;
        const std::string file =
            fs::path(f.at("path").get<std::string>()).lexically_relative(temp.Path()).generic_string();
        const size_t line = f.at("line").is_null() ? 0 : f.at("line").get<size_t>();
        const size_t column = f.at("column").is_null() ? 0 : f.at("column").get<size_t>();
        EXPECT_FALSE(f.at("message").get<std::string>().empty());
        found.push_back({file, line, column, f.at("code"), f.at("severity")});
    }
    std::vector<TPlanted> planted = SickFindings();
    std::ranges::sort(found);
    std::ranges::sort(planted);
    EXPECT_EQ(found, planted);
#ifdef _WIN32
    GTEST_SKIP() << "jq is a program of the build machine; the Linux build runs it on this output";
#else
    const fs::path out = temp / "out.json";
    WriteBytes(out, r.out);
    const TProcessResult jq =
        RunProgram("/usr/bin/jq", {"-r", ".[] | select(.code == \"tag-withdrawn\") | .line", out.string()});
    EXPECT_EQ(jq.exitStatus, 0) << jq.err;
    EXPECT_EQ(jq.out, "3\n");
    const TProcessResult types =
        RunProgram("/usr/bin/jq", {"-e",
                                   "all(.[]; (.path|type) == \"string\" and (.line|type) != \"string\" and "
                                   "(.severity|IN(\"error\",\"warning\",\"note\")))",
                                   out.string()});
    EXPECT_EQ(types.exitStatus, 0) << types.out << types.err;
#endif
}

// With the key, the enciphered file is looked into; its plain lines are clean.
TEST_F(CliCheckTest, KeyFileOpensEncipheredFiles) {
    WriteBytes(temp / "key.txt", std::string(kSickKey) + "\n");
    const fs::path file = temp / "sick" / "b1.obd";
    const TProcessResult none = RunProgram(ORBEL_CLI, {"check", file.string()});
    EXPECT_EQ(none.exitStatus, 0) << none.out;
    EXPECT_NE(none.out.find("[enciphered]"), std::string::npos) << none.out;
    const TProcessResult keyed =
        RunProgram(ORBEL_CLI, {"check", "--key-file", (temp / "key.txt").string(), file.string()});
    EXPECT_EQ(keyed.exitStatus, 0) << keyed.out << keyed.err;
    EXPECT_EQ(Lines(keyed.out), std::vector<std::string>{"エラー 0 件、警告 0 件、注意 0 件 (1 ファイル)"});
    const TProcessResult piped = RunProgram(ORBEL_CLI, {"check", "--key-file", "-", file.string()}, "wrong\n");
    EXPECT_NE(piped.out.find("[wrong-key]"), std::string::npos) << piped.out;
}

// A file that cannot be read is named on standard error and ends with 2;
// the files after it are checked all the same.
TEST_F(CliCheckTest, UnreadableFileAndUsageErrors) {
    const fs::path talk = temp / "sick" / "talk.obd";
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", (temp / "none.obd").string(), talk.string()});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("none.obd"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.out).size(), SickTalkLines().size() + 1) << r.out;

    const std::vector<std::string> usages[] = {
        {"check"},
        {"check", "--format", "xml", talk.string()},
        {"check", "--nothing", talk.string()},
        {"check", "--key-file", (temp / "nokey").string(), talk.string()},
    };
    for (const auto& args : usages) {
        const TProcessResult u = RunProgram(ORBEL_CLI, args);
        EXPECT_NE(u.exitStatus, 0) << args.size();
        EXPECT_NE(u.exitStatus, 1) << u.err;
        EXPECT_EQ(u.out, "") << u.out;
    }
}

// The converted worked example reports nothing, whether its folder or its
// control file is named.
TEST(CliCheck, ConvertedWorkedExampleReportsNothing) {
    TempFolder temp;
    const fs::path in = temp / "in";
    const fs::path prog = temp / "prog";
    fs::create_directories(in / "sample");
    fs::create_directories(prog);
    std::vector<std::string> basic = BasicFileLines("sample\\");
    basic[1] = "  Sample  ";
    basic[9] = "c2.dat";
    WriteBytes(in / "sample.txt", Crlf(basic));
    for (const char* name : {"talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt", "c2.dat"})
        WriteBytes(in / "sample" / name, Crlf({"{$name} {RandomB 3}", Sjis("\"*こんにちは?\",\"やあ\""), "pic.gif"}));
    const TProcessResult converted =
        RunProgram(ORBEL_CLI, {"convert", "--yes", "--program-folder", prog.string(), (in / "sample.txt").string()});
    ASSERT_EQ(converted.exitStatus, 0) << converted.err;
    for (const fs::path& path : {prog, prog / "sample.obc"}) {
        const TProcessResult r = RunProgram(ORBEL_CLI, {"check", path.string()});
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "エラー 0 件、警告 0 件、注意 0 件 (8 ファイル)\n");
        const TProcessResult json = RunProgram(ORBEL_CLI, {"check", "--format", "json", path.string()});
        EXPECT_EQ(json.out, "[]\n");
    }
}
