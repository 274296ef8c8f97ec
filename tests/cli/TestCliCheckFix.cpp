// `orbel check --fix`: the check's mechanical fixes made in place through
// the encryption batch's commit, on a copy of the sick personality.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "check/LineCheck.h"
#include "convert/LineConverter.h"
#include "core/Crypt.h"
#include "platform/NativePath.h"
#include "reference/ProcessListReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/SickPersonality.h"
#include "tests/support/TempFolder.h"
#include "text/CodePage932.h"
#include "text/LineList.h"
#include "text/Unicode.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// The lines of a text whose every line ends in CR LF.
std::vector<std::string> SplitCrlf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF: " << text.substr(at);
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The findings as "file:line:column code", paths relative to `folder`.
std::multiset<std::string> JsonFindings(const fs::path& folder, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"check", "--format=json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(folder.string());
    const TProcessResult r = RunProgram(ORBEL_CLI, args);
    EXPECT_EQ(r.exitStatus, 1) << r.out << r.err;
    std::multiset<std::string> found;
    const nlohmann::json document = nlohmann::json::parse(r.out);
    for (const auto& f : document["findings"]) {
        const fs::path path = PathFromUtf8(f["path"].get<std::string>());
        found.insert(path.lexically_relative(folder).generic_string() + ":" +
                     std::to_string(f["line"].is_null() ? 0 : f["line"].get<size_t>()) + ":" +
                     std::to_string(f["column"].is_null() ? 0 : f["column"].get<size_t>()) + " " +
                     f["code"].get<std::string>());
    }
    return found;
}

std::string Key(const TPlanted& p) {
    return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + " " + p.code;
}

// The findings of the sick personality that --fix mends: with `gif`, the
// ".gif" names too.
bool HasFix(const TPlanted& p, bool gif) {
    static const std::set<std::string> codes = {"old-spelling", "pattern-trailing-backslash", "byte-order-mark",
                                                "line-break"};
    return codes.contains(p.code) || (gif && p.code == "gif-image");
}

class CliCheckFixTest : public testing::Test {
protected:
    TempFolder temp;
    void SetUp() override { WriteSickPersonality(temp.Path()); }

    TProcessResult Fix(std::vector<std::string> options) {
        std::vector<std::string> args = {"check", "--fix"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(temp.Path().string());
        return RunProgram(ORBEL_CLI, args);
    }
};

}  // namespace

// After --fix (with and without --fix-gif), the check gives exactly the
// sick personality's findings that have no mechanical fix; each changed file
// has a .bak holding its bytes as they were, and the others are untouched.
TEST_F(CliCheckFixTest, OnlyFindingsWithoutAFixRemain) {
    for (const bool gif : {false, true}) {
        SCOPED_TRACE(gif ? "--fix-gif" : "--fix");
        fs::remove_all(temp.Path());
        fs::create_directories(temp.Path());
        WriteSickPersonality(temp.Path());
        const TSnapshot before = Snapshot(temp.Path());
        const TProcessResult r = Fix(gif ? std::vector<std::string>{"--fix-gif"} : std::vector<std::string>{});
        EXPECT_EQ(r.exitStatus, 1) << r.out << r.err;  // errors without a fix remain
        EXPECT_EQ(r.err, "");
        std::multiset<std::string> expected;
        std::set<std::string> changed;
        for (const TPlanted& p : SickFindings()) {
            if (!HasFix(p, gif))
                expected.insert(Key(p));
            else
                changed.insert(p.file);
        }
        EXPECT_EQ(JsonFindings(temp.Path()), expected);
        const TSnapshot after = Snapshot(temp.Path());
        for (const auto& [name, bytes] : before) {
            const fs::path backup = fs::path(name).replace_extension(".bak");
            if (changed.contains(fs::path(name).generic_string())) {
                EXPECT_NE(after.at(name), bytes) << name;
                EXPECT_EQ(after.at(backup.string()), bytes) << name;
                const std::string shown = (temp / name).string();
                EXPECT_NE(r.out.find(shown + ": "), std::string::npos) << shown << "\n" << r.out;
            } else {
                EXPECT_EQ(after.at(name), bytes) << name;
                EXPECT_FALSE(after.contains(backup.string())) << name;
            }
        }
        // Nothing else was left behind: the backups, and no temporary or kept file.
        EXPECT_EQ(after.size(), before.size() + changed.size()) << r.out;
    }
}

// The fixed talk.obd is the planted text with exactly the edits made, every
// break CR LF; the other bytes of its lines, stray ones included, are kept.
TEST_F(CliCheckFixTest, FixedLinesKeepEverythingButTheirEdits) {
    ASSERT_EQ(Fix({"--fix-gif"}).exitStatus, 1);
    std::vector<std::string> lines;
    for (const TSickLine& line : SickTalkLines()) lines.push_back(line.bytes);
    lines[4] = "{SoundS:a.wav}";
    lines[9] = "\"abc\\\\\",\"reply\"";
    lines[12] = "{Image:face.bmp}";
    EXPECT_EQ(ReadBytes(temp / "sick" / "talk.obd"), Crlf(lines));
    EXPECT_EQ(ReadBytes(temp / "sick" / "a2.obd"), "hello\r\n");
    EXPECT_EQ(ReadBytes(temp / "sick" / "lf.obd"), "a\r\nb\r\nc\r\n");
    const std::string third = ReadBytes(temp / "third.obc");
    EXPECT_TRUE(third.starts_with("version\r\n")) << third;
    EXPECT_NE(third.find("\r\nt.bmp\r\n"), std::string::npos) << third;
}

// An enciphered file is fixed only with its key: then it stays enciphered
// under the same header line and deciphers to the fixed text.
TEST_F(CliCheckFixTest, EncipheredFileIsFixedOnlyWithItsKey) {
    const fs::path file = temp / "enc.obd";
    // "ポ" is 0x83 0x7C: its second byte is "|".
    TLineList lines = {"{SSound:a.wav}", TAnsiText::FromBytes("plain \x83|")};
    TCrypt encipher(TCryptMode::Encipher);
    encipher.SetKey(TAnsiView::FromBytes(kSickKey));
    ProcessListReference(encipher, lines);
    const std::string original = JoinLines(lines);
    WriteBytes(file, original);
    WriteBytes(temp / "key.txt", std::string(kSickKey) + "\n");

    const TProcessResult none = RunProgram(ORBEL_CLI, {"check", "--fix", file.string()});
    EXPECT_EQ(none.exitStatus, 0) << none.out << none.err;
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_FALSE(fs::exists(temp / "enc.bak"));

    const TProcessResult keyed =
        RunProgram(ORBEL_CLI, {"check", "--fix", "--key-file", (temp / "key.txt").string(), file.string()});
    EXPECT_EQ(keyed.exitStatus, 0) << keyed.out << keyed.err;
    EXPECT_EQ(ReadBytes(temp / "enc.bak"), original);
    const std::vector<std::string> fixed = SplitCrlf(ReadBytes(file));
    ASSERT_EQ(fixed.size(), 3u);
    EXPECT_EQ(fixed[0], BytesOf(lines[0]));
    TCrypt decipher(TCryptMode::Decipher);
    decipher.SetKey(TAnsiView::FromBytes(kSickKey));
    EXPECT_EQ(decipher.TransformText(TAnsiView::FromBytes(fixed[1])).Bytes(), "{SoundS:a.wav}");
    EXPECT_EQ(decipher.TransformText(TAnsiView::FromBytes(fixed[2])).Bytes(), "plain \x83|");
}

// A refusal or a failure at the first file to fix ends --fix with 1 before
// anything changes: every file, and no backup, as it was.
TEST_F(CliCheckFixTest, RefusalLeavesEverythingAsItWas) {
    struct Case {
        std::string what;
        void (*plant)(const fs::path& file, const fs::path& backup);
        std::string named;  // in the message
    };
    const Case cases[] = {
        {"a read-only file",
         [](const fs::path& file, const fs::path&) { fs::permissions(file, fs::perms::owner_read); }, "talk.obd"},
        {"a folder at the backup's name", [](const fs::path&, const fs::path& backup) { fs::create_directory(backup); },
         "talk.bak"},
#ifndef _WIN32
        // Windows makes links only with a privilege the tests do not have.
        {"a link at the backup's name",
         [](const fs::path&, const fs::path& backup) { fs::create_symlink("elsewhere", backup); }, "talk.bak"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (fs::exists(temp / "sick" / "talk.obd"))
            fs::permissions(temp / "sick" / "talk.obd", fs::perms::owner_read | fs::perms::owner_write);
        fs::remove_all(temp.Path());
        fs::create_directories(temp.Path());
        WriteSickPersonality(temp.Path());
        // talk.obd is the first file with a fix.
        c.plant(temp / "sick" / "talk.obd", temp / "sick" / "talk.bak");
        const TSnapshot before = Snapshot(temp.Path());
        const TProcessResult r = Fix({});
        EXPECT_EQ(r.exitStatus, 1) << r.out;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
    fs::permissions(temp / "sick" / "talk.obd", fs::perms::owner_read | fs::perms::owner_write);
}

// For random lines whose only findings are 2.00 spellings, the line --fix
// writes is the line the converter's tag replacement makes of it.
TEST(CliCheckFix, FixOfOldSpellingsIsTheConvertersReplacement) {
    const std::vector<std::string> openers = {
        "{$",         "{RandomB", "{RandomV", "{SSound:", "{ssound:", Sjis("{…}"), Sjis("｛ｒａｎｄｏｍｖ"),
        Sjis("｛＄"), "{RANDOMB", "{",        "{Face",
    };
    const std::vector<std::string> fillers = {"", "a", "3", " x", Sjis("ポ"), "|", "{$", "b}{"};
    const std::vector<std::string> between = {"", " ", "hello ", Sjis("こんにちは"), "}{RandomV"};
    std::mt19937 random(4711);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::uniform_int_distribution<size_t> length(1, 5);
    std::vector<std::string> lines;
    std::vector<std::string> converted;
    TLineConverter converter;
    while (lines.size() < 2000) {
        std::string line = "x";  // never a record, whose patterns the converter also rewrites
        for (size_t k = length(random); k > 0; --k) line += pick(between) + pick(openers) + pick(fillers) + "}";
        const auto findings = check::CheckDataLine(Cp932ToUnicode(TAnsiView::FromBytes(line)));
        if (findings.empty() || !std::ranges::all_of(findings, [](const check::TLineFinding& f) {
                return f.kind->code == std::string_view("old-spelling");
            }))
            continue;
        lines.push_back(line);
        converted.emplace_back(converter.ConvertLine(TAnsiView::FromBytes(line)).line.Bytes());
    }
    TempFolder temp;
    const fs::path file = temp / "random.obd";
    WriteBytes(file, Crlf(lines));
    const TProcessResult r = RunProgram(ORBEL_CLI, {"check", "--fix", file.string()});
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> fixed = SplitCrlf(ReadBytes(file));
    ASSERT_EQ(fixed.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(fixed[i], converted[i]) << lines[i];
    EXPECT_EQ(ReadBytes(temp / "random.bak"), Crlf(lines));
}
