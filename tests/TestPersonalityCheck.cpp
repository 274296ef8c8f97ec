#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <stdexcept>

#include "check/FileEncoding.h"
#include "check/LineDecoder.h"
#include "check/PersonalityCheck.h"
#include "convert/ConversionRun.h"
#include "core/Crypt.h"
#include "platform/NativePath.h"
#include "reference/ProcessListReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/FakeConversionHost.h"
#include "tests/support/SickPersonality.h"
#include "tests/support/TempFolder.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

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
    std::vector<TFileOutcome> files;
    void FileDone(const TFileOutcome& outcome) override { files.push_back(outcome); }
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
    TCrypt crypt(TCryptMode::Encipher);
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
        // "..*" alone is also one conversion of "?*"; beside a tag's sign it counts.
        {{"\"..*a\",\"b\"", "\"..*c\",\"d\"", "plain"}, {}},
        {{"{$::a}", "\"..*b\",\"c\"", "\"..*d\",\"e\"", "plain", "plain"},
         {{"t.obd", 0, 0, "converted-twice", "warning"}}},
        {{"{$::a}", "\"..*b\",\"c\"", "plain", "plain", "plain"},
         {{"t.obd", 1, 1, "twice-converted-spelling", "warning"}}},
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

namespace {

const TFinding& Only(const TRecordingSink& sink, std::string_view code) {
    const auto found = std::ranges::find_if(sink.findings, [&](const TFinding& f) { return f.kind->code == code; });
    EXPECT_EQ(std::ranges::count_if(sink.findings, [&](const TFinding& f) { return f.kind->code == code; }), 1) << code;
    if (found == sink.findings.end()) throw std::runtime_error("no " + std::string(code));
    return *found;
}

}  // namespace

// A file saved in another encoding is one finding; none of its bytes is
// reported, and UTF-8 lines are still checked as text. Code page 932 text
// that happens to hold a NUL or half-width katakana is not taken for one.
TEST(PersonalityCheck, WrongEncodingIsOneFindingPerFile) {
    const std::string japanese = "\xE3\x81\x93\xE3\x82\x93{x}\r\n";  // "こん{x}" in UTF-8
    struct Case {
        std::string bytes;
        std::vector<TPlanted> expected;
        std::string message;  // the encoding the message names
    };
    const Case cases[] = {
        {std::string("\xFF\xFE{\0x\0}\0", 8), {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-16 (リトル"},
        {std::string("\xFE\xFF\0{\0x\0}", 8), {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-16 (ビッグ"},
        {std::string("{\0x\0}\0\r\0\n\0", 10), {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-16 (リトル"},
        {std::string("\0{\0x\0}\0\r\0\n", 10), {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-16 (ビッグ"},
        {std::string("B\x30\x42\x30{\0\r\0\n\0", 10), {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-16"},
        {japanese, {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-8 で"},
        {"\xEF\xBB\xBF" + japanese, {{"t.obd", 0, 0, "wrong-encoding", "error"}}, "UTF-8 で"},
        {"\xE3\x81\x93{$x}\r\n",
         {{"t.obd", 0, 0, "wrong-encoding", "error"}, {"t.obd", 1, 2, "old-spelling", "warning"}},
         "UTF-8 で"},
        {"\xEF\xBB\xBFplain\r\n", {{"t.obd", 1, 1, "byte-order-mark", "warning"}}, ""},
        {std::string("fine\r\nbad\0rest\r\n", 16), {{"t.obd", 2, 4, "nul-byte", "error"}}, ""},
        {Sjis("ﾃｽﾄ {x} こんにちは\r\n"), {}, ""},
        {"\xC3\xBD\r\n", {}, ""},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        WriteBytes(temp / "t.obd", c.bytes);
        const TRecordingSink sink = Check({temp / "t.obd"});
        EXPECT_EQ(Planted(sink, temp.Path()), Sorted(c.expected)) << testing::PrintToString(c.bytes);
        if (!c.message.empty()) {
            EXPECT_NE(Only(sink, "wrong-encoding").message.find(c.message), std::string::npos);
        }
    }
}

// A byte-order mark is one finding, whose fix removes it as line 1's first
// character; the control file's keys after it are read.
TEST(PersonalityCheck, ByteOrderMarkIsOneFindingWithItsFix) {
    TempFolder temp;
    WriteBytes(temp / "t.obd", "\xEF\xBB\xBF{$x}\r\n");
    const TRecordingSink data = Check({temp / "t.obd"});
    EXPECT_EQ(Planted(data, temp.Path()),
              Sorted({{"t.obd", 1, 1, "byte-order-mark", "warning"}, {"t.obd", 1, 2, "old-spelling", "warning"}}));
    EXPECT_EQ(Only(data, "byte-order-mark").fix.edits, std::vector<TEdit>({{1, 1, 1, ""}}));
    EXPECT_EQ(Only(data, "old-spelling").fix.edits, std::vector<TEdit>({{1, 2, 2, "{$:"}}));

    WriteBytes(temp / "c.obc", "\xEF\xBB\xBF" + Crlf({"version", "211", "name", "C", "folder", "."}));
    const TRecordingSink control = Check({temp / "c.obc"});
    EXPECT_EQ(Only(control, "byte-order-mark").fix.edits, std::vector<TEdit>({{1, 1, 1, ""}}));
    for (const TFinding& f : control.findings) {
        EXPECT_NE(f.kind->code, "control-key-unknown") << f.message;
        EXPECT_EQ(f.message.find("version"), std::string::npos) << f.message;
    }
}

// The breaks that are not CR LF are one finding for the file, at the
// first, counting the lines; its fix writes every break as CR LF.
TEST(PersonalityCheck, LineBreaksAreOneFindingPerFile) {
    TempFolder temp;
    WriteBytes(temp / "t.obd", "a\r\nbc\nd\ne\rf\r\ng\n");
    const TRecordingSink sink = Check({temp / "t.obd"});
    EXPECT_EQ(Planted(sink, temp.Path()), Sorted({{"t.obd", 2, 3, "line-break", "warning"}}));
    const TFinding& f = Only(sink, "line-break");
    EXPECT_NE(f.message.find("3 行が LF、1 行が CR"), std::string::npos) << f.message;
    EXPECT_TRUE(f.fix.lineBreaksToCrLf);
}

// Enciphered twice: with the key, line 2 deciphered is itself a header,
// said once; without one, the file's one note. Neither is looked into.
TEST(PersonalityCheck, EncipheredTwiceIsOneFinding) {
    TempFolder temp;
    WriteSickPersonality(temp.Path());
    const fs::path twice = temp / "sick" / "twice.obd";
    const TRecordingSink keyed = Check({twice}, Ansi(kSickKey));
    EXPECT_EQ(Planted(keyed, temp.Path()), Sorted({{"sick/twice.obd", 2, 1, "enciphered-twice", "error"}}));
    const TRecordingSink none = Check({twice});
    EXPECT_EQ(Planted(none, temp.Path()), Sorted({{"sick/twice.obd", 1, 1, "enciphered", "note"}}));
    for (const TRecordingSink* sink : {&keyed, &none}) {
        ASSERT_EQ(sink->files.size(), 1u);
        EXPECT_EQ(sink->files[0].status, TFileStatus::Enciphered);
    }
}

// Every file looked at is told once with how far it was looked into.
TEST(PersonalityCheck, EachFileIsToldWithItsStatus) {
    TempFolder temp;
    WriteSickPersonality(temp.Path());
    const TRecordingSink sink = Check({temp.Path(), temp / "none.obd"});
    std::map<std::string, TFileStatus> statuses;
    for (const TFileOutcome& f : sink.files) {
        const std::string file = f.file.lexically_normal().lexically_relative(temp.Path()).generic_string();
        EXPECT_TRUE(statuses.emplace(file, f.status).second) << file;
        EXPECT_EQ(f.message.empty(), f.status != TFileStatus::Unreadable) << file;
    }
    EXPECT_EQ(statuses.at("sick/b1.obd"), TFileStatus::Enciphered);
    EXPECT_EQ(statuses.at("sick/talk.obd"), TFileStatus::Checked);
    EXPECT_EQ(statuses.at("outside.obd"), TFileStatus::Checked);
    EXPECT_EQ(statuses.at("none.obd"), TFileStatus::Unreadable);
    EXPECT_EQ(statuses.size(), 14u);
}

#ifndef _WIN32
// A data folder found only in another letter case is one note for the
// folder, not one for each file in it.
TEST(PersonalityCheck, NameCaseOfTheFolderIsOneNote) {
    TempFolder temp;
    fs::create_directories(temp / "Data");
    WriteBytes(temp / "c.obc", Crlf({"version",
                                     "211",
                                     "name",
                                     "C",
                                     "folder",
                                     "data",
                                     "defaultbitmap",
                                     "c.bmp",
                                     "transparentbitmap",
                                     "false",
                                     "data02",
                                     "a.obd",
                                     "dataa1",
                                     "B.obd",
                                     "dataa2",
                                     "c.obd",
                                     "datab1",
                                     "d.obd",
                                     "datab2",
                                     "e.obd",
                                     "datac1",
                                     "f.obd",
                                     "datac2",
                                     "g.obd"}));
    for (const char* name : {"a.obd", "b.obd", "c.obd", "d.obd", "e.obd", "f.obd", "g.obd"})
        WriteBytes(temp / "Data" / name, Crlf({"fine"}));
    EXPECT_EQ(Planted(Check({temp / "c.obc"}), temp.Path()),
              Sorted({{"c.obc", 6, 1, "name-case", "note"}, {"c.obc", 14, 1, "name-case", "note"}}));
}
#endif

// A line longer than the blocks it is read in is decoded across them: a
// character cut at a block's end is one character, in code page 932 and
// in UTF-8, and columns count on past it.
TEST(PersonalityCheck, LongLinesAreDecodedAcrossBlocks) {
    std::string sjis = "a";
    for (int i = 0; i < 40000; ++i) sjis += Sjis("ポ");
    std::string utf8 = "b";
    for (int i = 0; i < 30000; ++i) utf8 += "\xE3\x81\x93";  // "こ"
    struct Case {
        std::string bytes;
        std::vector<TPlanted> expected;
    };
    const Case cases[] = {
        {sjis + "{x\r\n", {{"t.obd", 1, 40002, "brace-count", "error"}}},
        {"z" + sjis + "\x81\r\n", {{"t.obd", 1, 40003, "not-cp932", "error"}}},
        {utf8 + "{x\r\n", {{"t.obd", 0, 0, "wrong-encoding", "error"}, {"t.obd", 1, 30002, "brace-count", "error"}}},
        {"c" + utf8 + "{x\r\n",
         {{"t.obd", 0, 0, "wrong-encoding", "error"}, {"t.obd", 1, 30003, "brace-count", "error"}}},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        WriteBytes(temp / "t.obd", c.bytes);
        EXPECT_EQ(Planted(Check({temp / "t.obd"}), temp.Path()), Sorted(c.expected)) << c.bytes.size();
    }
}

// A line handed over in pieces is read as the whole line is, wherever the
// pieces are cut: a UTF-8 line decodes as the whole line does, cut inside a
// character of two, three or four bytes, after a byte no UTF-8 holds, or
// before a character left unfinished; a code page 932 line keeps its bytes
// whole, cut inside a double-byte character, after a lead byte whose next
// byte makes no character with it, or between two lead bytes.
TEST(PersonalityCheck, LinePiecesReadAsTheWholeLine) {
    const auto eachCut = [](const std::string& line,
                            const std::function<void(std::span<const std::string_view>)>& read) {
        for (size_t first = 0; first <= line.size(); ++first) {
            for (size_t second = first; second <= line.size(); ++second) {
                const std::string_view whole(line);
                const std::string_view pieces[] = {whole.substr(0, first), whole.substr(first, second - first),
                                                   whole.substr(second)};
                read(pieces);
            }
        }
    };
    const std::string utf8Lines[] = {
        "a\xC3\xA9z", "\xE3\x81\x82\xE3\x81\x84", "\xF0\x9F\x98\x80x", "x\xE3\x81", "\x81\xE3\x81\x82",
        "\xC3",       "\xE3\x81\xC3\xA9",         "\xED\xA0\x80",      "a\xF0\x9F",
    };
    TLineDecoder utf8(TFileEncoding::Utf8, 64);
    for (const std::string& line : utf8Lines) {
        eachCut(line, [&](std::span<const std::string_view> pieces) {
            utf8.Start(false);
            for (const std::string_view piece : pieces) utf8.Take(TAnsiView::FromBytes(piece));
            utf8.Finish();
            ASSERT_EQ(utf8.Text(), Utf8ToUtf16(line)) << testing::PrintToString(line);
            ASSERT_EQ(utf8.Bytes().Bytes(), line);
        });
    }
    const std::string sjisLines[] = {
        "a\x83\x7Bz",   "\x81",         "\x81\x20",     "\x81\x81\x40",     "\x83\x83",
        "\xFD\x81\x7F", "x\x81\x81",    "\x85\x40\x85", "\x82\xA0\x82\xA2", std::string{'\x81', '\0', '\x81'},
        "\xA0\x81\xFC", "\x88\x9F\x88",
    };
    TLineDecoder sjis(TFileEncoding::Cp932, 64);
    for (const std::string& line : sjisLines) {
        eachCut(line, [&](std::span<const std::string_view> pieces) {
            sjis.Start(false);
            for (const std::string_view piece : pieces) sjis.Take(TAnsiView::FromBytes(piece));
            sjis.Finish();
            ASSERT_EQ(sjis.Bytes().Bytes(), line) << testing::PrintToString(line);
            ASSERT_TRUE(sjis.BytesWhole());
            ASSERT_TRUE(sjis.Text().empty());
        });
    }
}

// UTF-8 is told from the whole sample, whatever piece of it a character,
// an invalid byte or the sample's end falls in: characters of three bytes
// across every place of a piece's end, a byte no UTF-8 holds far into the
// sample, and a last character cut by the file's end or by the sample's.
TEST(FileEncoding, Utf8IsToldAcrossTheSample) {
    const std::string wide = "\xE3\x81\x82";  // "あ"
    for (size_t shift = 0; shift < 3; ++shift) {
        std::string text(shift, 'a');
        while (text.size() < 20000) text += wide;
        EXPECT_EQ(GuessEncoding(text, false), TFileEncoding::Utf8) << shift;
        EXPECT_EQ(GuessEncoding(text + "\x81", false), TFileEncoding::Cp932) << shift;
        std::string broken = text;
        broken[9000 + shift] = '\x81';
        EXPECT_EQ(GuessEncoding(broken, false), TFileEncoding::Cp932) << shift;
        const std::string cutShort = text + wide.substr(0, 2);
        EXPECT_EQ(GuessEncoding(cutShort, false), TFileEncoding::Cp932) << shift;
        EXPECT_EQ(GuessEncoding(cutShort, true), TFileEncoding::Utf8) << shift;
    }
    std::string twoByte;
    while (twoByte.size() < 10000) twoByte += "\xC3\xA9";  // "é"
    EXPECT_EQ(GuessEncoding(twoByte, false), TFileEncoding::Cp932);
    EXPECT_EQ(GuessEncoding(twoByte + wide, false), TFileEncoding::Utf8);
}
