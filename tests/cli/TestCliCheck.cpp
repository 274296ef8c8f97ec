/*
 * Runs the orbel program's check command as a child process against the sick personality, which is
 * written into a fresh temporary folder. Its text and JSON reports are compared with the findings
 * that personality plants. Lines splits the captured output, and TextLine rebuilds the expected
 * start of each text finding, so every planted finding must match exactly one output line. Other
 * tests cover key files given by path, by standard input or with a byte-order mark, unreadable
 * files and usage errors, a freshly converted example that must report nothing, and file names
 * that JSON has to escape.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/SickPersonality.h"
#include "tests/support/TempFolder.h"
#include "text/Unicode.h"

using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// Splits on '\n' with getline, so a final line break adds no empty element and a CR before it
// stays in the line; empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line the text output gives for a planted finding.
std::string TextLine(const TPlanted& p, const fs::path& shownFolder) {
    // make_preferred turns the planted generic '/' separators into the platform's own, so the
    // expected path has the separators the native join of the given folder produces.
    const std::string path = (shownFolder / fs::path(p.file).make_preferred()).string();
    std::string line = path + ":";
    if (p.line != 0) line += std::to_string(p.line) + ":" + std::to_string(p.column) + ":";
    return line + " " + p.severity + ": ";
}

// Each test of this fixture starts from the sick personality freshly written into its own
// temporary folder.
class CliCheckTest : public testing::Test {
protected:
    TempFolder temp;
    void SetUp() override { WriteSickPersonality(temp.Path()); }
};

}  // namespace

// Each planted problem is one line, PATH:LINE:COLUMN: severity: message
// [code], with the path as given; then the counts; status 1.
TEST_F(CliCheckTest, TextOutputHasOneLinePerPlantedProblem) {
    // The folder is passed as given, so each printed path is that folder joined with the file's
    // relative path, which is what TextLine rebuilds.
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", temp.Path().string()});
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    const std::vector<TPlanted> planted = SickFindings();
    // The output has one line per planted finding plus the final counts line; a missing or extra
    // line fails here, before the per-finding search.
    ASSERT_EQ(lines.size(), planted.size() + 1) << r.out;
    for (const TPlanted& p : planted) {
        const std::string start = TextLine(p, temp.Path());
        const std::string end = " [" + p.code + "]";
        // Matching by prefix and suffix leaves the message free, while the path, position,
        // severity and code must appear together on exactly one line.
        const auto matches = std::ranges::count_if(
            lines, [&](const std::string& line) { return line.starts_with(start) && line.ends_with(end); });
        EXPECT_EQ(matches, 1) << start << "…" << end << "\n" << r.out;
    }
    size_t errors = 0;
    size_t warnings = 0;
    size_t notes = 0;
    // Any severity that is neither error nor warning is counted as a note.
    for (const TPlanted& p : planted) (p.severity == "error" ? errors : p.severity == "warning" ? warnings : notes)++;
    // The counts line gives the three totals and the files looked at; 13 is the sum of the 11
    // checked and 2 enciphered files that the JSON test counts in the same folder.
    EXPECT_EQ(lines.back(), "エラー " + std::to_string(errors) + " 件、警告 " + std::to_string(warnings) +
                                " 件、注意 " + std::to_string(notes) + " 件 (13 ファイル)");
    // Text and JSON alike are valid UTF-8.
    EXPECT_EQ(orbel::Utf16ToUtf8(orbel::Utf8ToUtf16(r.out)), r.out);
    EXPECT_EQ(orbel::Utf8ToUtf16(r.out).find_first_of(u"\xDC80\xDCBF\xDCEF\xDCFF"), std::u16string::npos);
}

// One JSON object: the format, the findings with the documented members
// and their fixes, each file with its status, and the counts; jq reads it.
TEST_F(CliCheckTest, JsonOutputIsOneDocument) {
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", "--format=json", temp.Path().string()});
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    // parse throws on anything but a single JSON value, so any text after the object fails the
    // test.
    const nlohmann::json document = nlohmann::json::parse(r.out);
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.at("format"), 2);
    std::vector<TPlanted> found;
    for (const auto& f : document.at("findings")) {
        // Seven members are expected: path, line, column, message, code, severity and fix, the
        // ones read here and by the jq queries below.
        ASSERT_EQ(f.size(), 7u) << f;
        // Normalising, taking the path relative to the temporary folder and using generic
        // separators gives the planted form, e.g. 'sick/talk.obd', on every platform.
        const std::string file = fs::path(f.at("path").get<std::string>())
                                     .lexically_normal()
                                     .lexically_relative(temp.Path())
                                     .generic_string();
        // A null line or column maps to 0, the value the planted list uses for a finding without a
        // position.
        const size_t line = f.at("line").is_null() ? 0 : f.at("line").get<size_t>();
        const size_t column = f.at("column").is_null() ? 0 : f.at("column").get<size_t>();
        EXPECT_FALSE(f.at("message").get<std::string>().empty());
        found.push_back({file, line, column, f.at("code"), f.at("severity")});
    }
    std::vector<TPlanted> planted = SickFindings();
    // Sorting both sides makes the comparison ignore output order while still counting duplicates.
    std::ranges::sort(found);
    std::ranges::sort(planted);
    EXPECT_EQ(found, planted);
    std::map<std::string, size_t> statuses;
    for (const auto& f : document.at("files")) ++statuses[f.at("status").get<std::string>()];
    // Eleven files are checked and two are reported enciphered because no key was given; no other
    // status may occur.
    EXPECT_EQ(statuses, (std::map<std::string, size_t>{{"checked", 11}, {"enciphered", 2}}));
    const nlohmann::json& summary = document.at("summary");
    // Only the sum is checked here; the split by severity is held by the text test's counts line.
    EXPECT_EQ(
        summary.at("errors").get<size_t>() + summary.at("warnings").get<size_t>() + summary.at("notes").get<size_t>(),
        planted.size());
    EXPECT_EQ(summary.at("enciphered"), 2);
    EXPECT_EQ(summary.at("unreadable"), 0);
#ifdef _WIN32
    GTEST_SKIP() << "jq is a program of the build machine; the Linux build runs it on this output";
#else
    const fs::path out = temp / "out.json";
    WriteBytes(out, r.out);
    // Only the tag-withdrawn finding's line is printed, raw, so the output must be exactly '3' and
    // a line break.
    const TProcessResult jq =
        RunProgram("/usr/bin/jq", {"-r", ".findings[] | select(.code == \"tag-withdrawn\") | .line", out.string()});
    EXPECT_EQ(jq.exitStatus, 0) << jq.err;
    EXPECT_EQ(jq.out, "3\n");
    // With -e, jq exits 0 only when the last output is neither false nor null. So the whole
    // expression must be true: every path is a string, no line is a string, severity is one of
    // three words, fix is null or has an edits array, and checked plus enciphered equals the
    // number of files.
    const TProcessResult types =
        RunProgram("/usr/bin/jq", {"-e",
                                   "all(.findings[]; (.path|type) == \"string\" and (.line|type) != \"string\" and "
                                   "(.severity|IN(\"error\",\"warning\",\"note\")) and "
                                   "(.fix == null or (.fix.edits|type) == \"array\")) and "
                                   "(.summary.checked + .summary.enciphered) == (.files|length)",
                                   out.string()});
    EXPECT_EQ(types.exitStatus, 0) << types.out << types.err;
    const TProcessResult fix =
        RunProgram("/usr/bin/jq", {"-c", ".findings[] | select(.code == \"old-spelling\") | .fix.edits", out.string()});
    EXPECT_EQ(fix.out, "[{\"line\":5,\"column\":1,\"length\":8,\"text\":\"{SoundS:\"}]\n") << fix.err;
#endif
}

// With the key, the enciphered file is looked into; its plain lines are clean.
TEST_F(CliCheckTest, KeyFileOpensEncipheredFiles) {
    WriteBytes(temp / "key.txt", std::string(kSickKey) + "\n");
    const fs::path file = temp / "sick" / "b1.obd";
    // Without a key the enciphered file is only reported as [enciphered], and that alone still
    // ends with status 0.
    const TProcessResult none = RunProgram(ORBEL_CLI, {"check", file.string()});
    EXPECT_EQ(none.exitStatus, 0) << none.out;
    EXPECT_NE(none.out.find("[enciphered]"), std::string::npos) << none.out;
    const TProcessResult keyed =
        RunProgram(ORBEL_CLI, {"check", "--key-file", (temp / "key.txt").string(), file.string()});
    EXPECT_EQ(keyed.exitStatus, 0) << keyed.out << keyed.err;
    // With the key, the deciphered lines give no findings, so the counts line is the only output.
    EXPECT_EQ(Lines(keyed.out), std::vector<std::string>{"エラー 0 件、警告 0 件、注意 0 件 (1 ファイル)"});
    // The '-' argument makes the key be read from standard input; a key that does not match is
    // reported as [wrong-key].
    const TProcessResult piped = RunProgram(ORBEL_CLI, {"check", "--key-file", "-", file.string()}, "wrong\n");
    EXPECT_NE(piped.out.find("[wrong-key]"), std::string::npos) << piped.out;
}

// A file that cannot be read is named on standard error and ends with 2;
// the files after it are checked all the same.
TEST_F(CliCheckTest, UnreadableFileAndUsageErrors) {
    const fs::path talk = temp / "sick" / "talk.obd";
    // The missing file comes first, so the test shows that checking goes on to talk.obd after it.
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", (temp / "none.obd").string(), talk.string()});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("none.obd"), std::string::npos) << r.err;
    const auto talkFindings =
        std::ranges::count_if(SickFindings(), [](const TPlanted& p) { return p.file == "sick/talk.obd"; });
    // Standard output holds talk.obd's planted findings plus the counts line; the missing file
    // adds no line there.
    EXPECT_EQ(Lines(r.out).size(), static_cast<size_t>(talkFindings) + 1) << r.out;
    const TProcessResult json =
        RunProgram(ORBEL_CLI, {"check", "--format", "json", (temp / "none.obd").string(), talk.string()});
    EXPECT_EQ(json.exitStatus, 2);
    const nlohmann::json document = nlohmann::json::parse(json.out);
    ASSERT_EQ(document.at("files").size(), 2u) << json.out;
    // The unreadable file is the first entry, in the order the paths were given.
    const nlohmann::json& unreadable = document.at("files").at(0);
    EXPECT_EQ(unreadable.at("status"), "unreadable");
    EXPECT_EQ(fs::path(unreadable.at("path").get<std::string>()), temp / "none.obd");
    EXPECT_NE(unreadable.at("message").get<std::string>().find("none.obd"), std::string::npos);
    EXPECT_EQ(document.at("summary").at("unreadable"), 1);

    // Each case is a usage error: no path, an unknown format in both spellings, a second --format,
    // unknown options with and without a value, and a key file that does not exist.
    const std::vector<std::string> usages[] = {
        {"check"},
        {"check", "--format", "xml", talk.string()},
        {"check", "--format=xml", talk.string()},
        {"check", "--format=json", "--format=text", talk.string()},
        {"check", "--nothing=1", talk.string()},
        {"check", "--nothing", talk.string()},
        {"check", "--key-file", (temp / "nokey").string(), talk.string()},
    };
    // Every case must have a status other than 0 and 1, so it is told apart from success and from
    // findings, and must write nothing to standard output.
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
    // Entries 1 and 9 of the basic file are overwritten before it is written, and the converted
    // result must still check clean.
    std::vector<std::string> basic = BasicFileLines("sample\\");
    basic[1] = "  Sample  ";
    basic[9] = "c2.dat";
    WriteBytes(in / "sample.txt", Crlf(basic));
    // The seven text files each hold the same three lines, the second passed through Sjis, joined
    // with CR LF breaks.
    for (const char* name : {"talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt", "c2.dat"})
        WriteBytes(in / "sample" / name, Crlf({"{$name} {RandomB 3}", Sjis("\"*こんにちは?\",\"やあ\""), "pic.gif"}));
    const TProcessResult converted =
        RunProgram(ORBEL_CLI, {"convert", "--yes", "--program-folder", prog.string(), (in / "sample.txt").string()});
    ASSERT_EQ(converted.exitStatus, 0) << converted.err;
    // Naming the program folder and naming the control file inside it must give the same result: 8
    // files checked and no findings, in both text and JSON.
    for (const fs::path& path : {prog, prog / "sample.obc"}) {
        const TProcessResult r = RunProgram(ORBEL_CLI, {"check", path.string()});
        EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "エラー 0 件、警告 0 件、注意 0 件 (8 ファイル)\n");
        const TProcessResult json = RunProgram(ORBEL_CLI, {"check", "--format", "json", path.string()});
        const nlohmann::json document = nlohmann::json::parse(json.out);
        EXPECT_EQ(document.at("findings"), nlohmann::json::array());
        EXPECT_EQ(document.at("summary").at("checked"), 8);
    }
}

#ifndef _WIN32
namespace {

// The name a JSON path stands for, by the escapes the README gives: "\\"
// for a backslash and "\xNN" for a byte that is no UTF-8.
std::string UnescapedPath(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
        } else if (text.at(i + 1) == '\\') {
            bytes += '\\';
            ++i;
        } else {
            EXPECT_EQ(text.at(i + 1), 'x') << text;
            // Adding 3 skips the 'x' and both digits, and the loop's own increment skips the
            // backslash.
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        }
    }
    return bytes;
}

}  // namespace
#endif

// Names with bytes that are no UTF-8, tabs, line breaks, ESC and the four
// characters "\x1b" come back from JSON distinct, each naming its file.
TEST(CliCheck, JsonPathsMapBackToTheNames) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows refuses control characters and backslashes in names, and keeps them as UTF-16";
#else
    TempFolder temp;
    // The names differ only in what JSON must escape: two invalid bytes, a tab, a newline, a raw
    // ESC against the four characters backslash, x, 1, b, and a doubled backslash.
    const std::vector<std::string> names = {"bad\xff.obd", "bad\xfe.obd",  "tab\t.obd",    "line\n.obd",
                                            "esc\x1b.obd", "esc\\x1b.obd", "back\\\\.obd", "ok.obd"};
    std::vector<std::string> args = {"check", "--format", "json"};
    for (size_t k = 0; k < names.size(); ++k) {
        // The finding's line tells the files apart: {Topic} on line k + 1.
        std::vector<std::string_view> lines(k, "fine");
        lines.emplace_back("{Topic}");
        WriteBytes(temp / names[k], Crlf(lines));
        args.push_back((temp / names[k]).string());
    }
    const TProcessResult r = RunProgram(ORBEL_CLI, args);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    const nlohmann::json document = nlohmann::json::parse(r.out);
    std::set<std::string> paths;
    for (const auto& f : document.at("findings")) {
        const std::string path = f.at("path");
        paths.insert(path);
        const fs::path file = UnescapedPath(path);
        // k is the index of the matching name, or names.size() when none matches, which the next
        // assertion rejects.
        const auto k = std::ranges::find(names, file.filename().string()) - names.begin();
        ASSERT_LT(static_cast<size_t>(k), names.size()) << path;
        EXPECT_EQ(file.parent_path(), temp.Path()) << path;
        EXPECT_EQ(f.at("line"), k + 1) << path;
    }
    // Eight distinct path strings show that no two names collapsed into the same escaped form.
    EXPECT_EQ(paths.size(), names.size());
    for (const auto& f : document.at("files"))
        EXPECT_TRUE(fs::exists(fs::path(UnescapedPath(f.at("path"))))) << f.at("path");
    const fs::path out = temp / "out.json";
    WriteBytes(out, r.out);
    const TProcessResult jq =
        RunProgram("/usr/bin/jq",
                   {"-e", "(.findings | map(.path) | unique | length) == 8 and .summary.checked == 8", out.string()});
    EXPECT_EQ(jq.exitStatus, 0) << jq.out << jq.err;
    // The text output shows the same names made visible, in valid UTF-8.
    args.erase(args.begin() + 1, args.begin() + 3);
    const std::string text = RunProgram(ORBEL_CLI, args).out;
    EXPECT_EQ(orbel::Utf16ToUtf8(orbel::Utf8ToUtf16(text)), text);
    // In text the invalid byte is shown as the four characters backslash, x, f, f, and the
    // finding's position is 1:1 because this is name 0.
    EXPECT_NE(text.find("bad\\xff.obd:1:1:"), std::string::npos) << text;
#endif
}

// A key file saved with a UTF-8 byte-order mark gives the key without it,
// to check as to encrypt and decrypt.
TEST_F(CliCheckTest, KeyFileWithAByteOrderMark) {
    // The key is written as the mark, the key and CR LF; both the mark and the CR must be dropped
    // for the key to match.
    WriteBytes(temp / "key.txt", "\xEF\xBB\xBF" + std::string(kSickKey) + "\r\n");
    const std::string key = (temp / "key.txt").string();
    const TProcessResult checked =
        RunProgram(ORBEL_CLI, {"check", "--key-file=" + key, (temp / "sick" / "b1.obd").string()});
    EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
    EXPECT_EQ(checked.out.find("[wrong-key]"), std::string::npos) << checked.out;
    // decrypt rewrites b1.obd in place with the same key file, and the expected plain text shows
    // the same key was read.
    const TProcessResult decrypted =
        RunProgram(ORBEL_CLI, {"decrypt", "--key-file", key, (temp / "sick" / "b1.obd").string()});
    EXPECT_EQ(decrypted.exitStatus, 0) << decrypted.out << decrypted.err;
    EXPECT_EQ(ReadBytes(temp / "sick" / "b1.obd"), Crlf({"plain {$:name}", "\"a.*\",\"b\""}));
}
