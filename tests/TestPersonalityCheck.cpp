#include <gtest/gtest.h>

#include <algorithm>

#include "check/PersonalityCheck.h"
#include "convert/ConversionRun.h"
#include "core/Crypt.h"
#include "platform/NativePath.h"
#include "reference/ProcessListReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/FakeConversionHost.h"
#include "tests/support/SickPersonality.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::check;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

class TRecordingSink : public TFindingSink {
public:
    std::vector<TFinding> findings;
    std::vector<std::string> unreadable;
    void Report(const TFinding& finding) override { findings.push_back(finding); }
    void Unreadable(const std::string& message) override { unreadable.push_back(message); }
};

// The findings as planted entries, their paths relative to `folder`.
std::vector<TPlanted> Planted(const TRecordingSink& sink, const fs::path& folder) {
    std::vector<TPlanted> found;
    for (const TFinding& f : sink.findings) {
        const std::string file = PathFromUtf8(f.path).lexically_relative(folder).generic_string();
        found.push_back(
            {file, f.line, f.column, std::string(f.kind->code), std::string(SeverityName(f.kind->severity))});
    }
    std::ranges::sort(found);
    return found;
}

std::vector<TPlanted> Sorted(std::vector<TPlanted> planted) {
    std::ranges::sort(planted);
    return planted;
}

TRecordingSink Check(const std::vector<fs::path>& paths, std::optional<TAnsiText> key = std::nullopt) {
    TRecordingSink sink;
    TPersonalityCheck check(sink, std::move(key));
    for (const fs::path& path : paths) check.CheckPath(path);
    return sink;
}

}  // namespace

// Every planted problem is reported once, at its line and column, with its
// code and severity, and nothing else is; every message is filled.
TEST(PersonalityCheck, ReportsEachPlantedProblemOnce) {
    TempFolder temp;
    WriteSickPersonality(temp.Path());
    const TRecordingSink sink = Check({temp.Path()});
    EXPECT_EQ(sink.unreadable, std::vector<std::string>());
    EXPECT_EQ(Planted(sink, temp.Path()), Sorted(SickFindings()));
    for (const TFinding& f : sink.findings) {
        EXPECT_FALSE(f.message.empty()) << f.kind->code;
        EXPECT_EQ(f.message.find('%'), std::string::npos) << f.message;
    }
}

// A clean 2.00 personality, converted, gives nothing to report: the check
// holds the conversion's own output to be sound.
TEST(PersonalityCheck, ConvertedCleanPersonalityReportsNothing) {
    TempFolder temp;
    const fs::path in = temp / "in";
    const fs::path prog = temp / "prog";
    fs::create_directories(in / "sample");
    fs::create_directories(prog);
    WriteBytes(in / "sample.txt", Crlf(BasicFileLines("sample\\")));
    WriteBytes(in / "sample" / "talk.txt",
               Crlf({"hello {RandomB 3} {$name} {ssound:a.wav}", Sjis("\"*こんにちは?\",\"やあ\""),
                     "\"(a+b)\",\"x\",\"y\"", "\"[?]\",\"[!abc]\"", "{Image:face.gif}", "{RandomV x|y}"}));
    for (const char* name : {"a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt"})
        WriteBytes(in / "sample" / name, Crlf({Sjis("{$名前}さん、こんにちは"), "\"*\",\"any\""}));
    FakeConversionHost host;
    ASSERT_EQ(ConversionRun({.basicFile = in / "sample.txt", .programFolder = prog}, host),
              TConversionOutcome::Written);

    for (const fs::path& path : {prog, prog / "sample.obc"}) {
        const TRecordingSink sink = Check({path});
        EXPECT_EQ(sink.unreadable, std::vector<std::string>());
        EXPECT_EQ(Planted(sink, prog), std::vector<TPlanted>());
    }
}

// An enciphered file is checked deciphered with the right key, at its
// lines in the file; a wrong key, even one that shares its first bytes or
// that would decipher into valid text, is said once and stops that file.
TEST(PersonalityCheck, EncipheredFilesWithAKey) {
    TempFolder temp;
    TLineList lines = {"fine {$:x}", "{$old}", "a\x81 b"_cp932};
    lines.push_back(Ansi("ポ{Topic}"));
    TCrypt crypt(CryptMode::Encipher);
    crypt.SetKey(Ansi("正しい鍵"));
    ProcessListReference(crypt, lines);
    WriteBytes(temp / "e.obd", JoinLines(lines));
    struct Case {
        std::optional<TAnsiText> key;
        std::vector<TPlanted> expected;
    };
    const Case cases[] = {
        {Ansi("正しい鍵"),
         {{"e.obd", 3, 1, "old-spelling", "warning"},
          {"e.obd", 4, 2, "not-cp932", "error"},
          {"e.obd", 5, 2, "tag-withdrawn", "warning"}}},
        {Ansi("違う鍵"), {{"e.obd", 1, 1, "wrong-key", "error"}}},
        {Ansi("正しい"), {{"e.obd", 1, 1, "wrong-key", "error"}}},
        {std::nullopt, {{"e.obd", 1, 1, "enciphered", "note"}}},
    };
    for (const Case& c : cases) {
        const TRecordingSink sink = Check({temp / "e.obd"}, c.key);
        EXPECT_EQ(Planted(sink, temp.Path()), Sorted(c.expected));
    }
}

// Lines converted twice are reported one by one, unless most of the file's
// lines are, when one finding speaks for the file.
TEST(PersonalityCheck, FileConvertedTwiceIsOneFinding) {
    struct Case {
        std::vector<std::string_view> lines;
        std::vector<TPlanted> expected;
    };
    const Case cases[] = {
        {{"{$::a}", "plain", "{x"},
         {{"t.obd", 1, 1, "twice-converted-spelling", "warning"}, {"t.obd", 3, 1, "brace-count", "error"}}},
        {{"{$::a}", "\"..*b\",\"c\"", "plain"}, {{"t.obd", 0, 0, "converted-twice", "warning"}}},
        {{"{$::a}", "plain"}, {{"t.obd", 1, 1, "twice-converted-spelling", "warning"}}},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        WriteBytes(temp / "t.obd", Crlf(c.lines));
        EXPECT_EQ(Planted(Check({temp / "t.obd"}), temp.Path()), Sorted(c.expected));
    }
}

// A file that cannot be read is said, and the files after it are checked.
TEST(PersonalityCheck, UnreadableFileDoesNotStopTheOthers) {
    TempFolder temp;
    WriteBytes(temp / "t.obd", Crlf({"{AutoStudy}"}));
    fs::create_directories(temp / "empty");
    const TRecordingSink sink = Check({temp / "missing.obd", temp / "empty", temp / "t.obd"});
    ASSERT_EQ(sink.unreadable.size(), 2u);
    EXPECT_NE(sink.unreadable[0].find("missing.obd"), std::string::npos) << sink.unreadable[0];
    EXPECT_NE(sink.unreadable[1].find("empty"), std::string::npos) << sink.unreadable[1];
    EXPECT_EQ(Planted(sink, temp.Path()), std::vector<TPlanted>({{"t.obd", 1, 1, "tag-withdrawn", "warning"}}));
}
