#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "check/LineCheck.h"
#include "convert/ConversionTables.h"
#include "convert/LineConverter.h"
#include "reference/LineCheckReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/TempFolder.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

using namespace orbel;
using namespace orbel::check;
using orbel::test::Sjis;

namespace {

struct TExpected {
    size_t column;
    std::string code;
    bool operator==(const TExpected&) const = default;
};

void PrintTo(const TExpected& e, std::ostream* out) {
    *out << e.code << "@" << e.column;
}

std::u16string Decoded(std::string_view bytes) {
    return Cp932ToUnicode(TAnsiView::FromBytes(bytes));
}

std::vector<TExpected> Found(std::string_view bytes) {
    std::vector<TExpected> found;
    for (const TLineFinding& f : CheckDataLine(Decoded(bytes))) found.push_back({f.column, std::string(f.kind->code)});
    return found;
}

}  // namespace

// Each row: a line of a 2.11 data file (code page 932) and its findings in
// column order; columns count characters, a double-byte one as one.
TEST(LineCheck, FindsEachProblemAtItsColumn) {
    struct Case {
        std::string line;
        std::vector<TExpected> expected;
    };
    const Case cases[] = {
        {"hello {RandomB: 3} {$:name} {SoundS:a.wav}", {}},
        {Sjis("\".*こんにちは.\",\"やあ\""), {}},
        {"{$name}", {{1, "old-spelling"}}},
        {Sjis("｛ｒａｎｄｏｍｂ 3｝"), {{1, "old-spelling"}}},
        {Sjis("{ａ｝"), {{1, "brace-count"}}},
        {"{RandomV}", {{1, "old-spelling"}}},
        {"{ssound:a.wav}", {{1, "old-spelling"}}},
        {Sjis("{…}"), {{1, "old-spelling"}}},
        {"{$::name}", {{1, "twice-converted-spelling"}}},
        {"x{randomv::1}", {{2, "twice-converted-spelling"}}},
        // A leading "..*" is also one conversion of "?*": no finding by itself.
        {"\"..*a\",\"b\"", {}},
        {"\"a\",\"..*b\"", {}},
        {"\"a\",\"..*b\",\"c\"", {}},
        {Sjis("ポ{Topic}"), {{2, "tag-withdrawn"}}},
        {Sjis("｛ＡｕｔｏＳｔｕｄｙ｝"), {{1, "tag-withdrawn"}}},
        {"{like}{LIKE}", {{1, "tag-changed"}, {7, "tag-changed"}}},
        {"{$x} {AutoStudy}", {{1, "old-spelling"}, {6, "tag-withdrawn"}}},
        {"}}{", {{1, "brace-count"}}},
        {"{}}{{", {{4, "brace-count"}}},
        {"{{a}", {{1, "brace-count"}}},
        {"{a}{b", {{4, "brace-count"}}},
        {"a}b{", {{4, "brace-unclosed"}}},
        {Sjis("{ポ}"), {}},
        {"\"a\"\"(b\",\"c\"", {{5, "pattern-unclosed-paren"}}},
        {"\"x\", (b,\"c\"", {{6, "pattern-unclosed-paren"}}},
        {"  \"x\", (b,\"c\"", {}},
        {"\"(a\",\"b\",\"c\",\"d\"", {}},
        {"(abc", {}},
        {"\"*a\",\"(b\",\"c\"", {{2, "pattern-wildcard"}, {7, "pattern-unclosed-paren"}}},
        {"a.GIF b.gifx c.gif)", {{2, "gif-image"}, {8, "gif-image"}, {15, "gif-image"}}},
        {"abc\x81", {{4, "not-cp932"}}},
        {"a\x81 b\x81 ", {{2, "not-cp932"}}},
        {"a\x1b"
         "b\tc",
         {{2, "control-byte"}}},
        {"a\x7F", {{2, "control-byte"}}},
        {"\x80", {{1, "not-cp932"}}},
        {"ab\xA0", {{3, "not-cp932"}}},
        {"\xFD", {{1, "not-cp932"}}},
        {"\xFE", {{1, "not-cp932"}}},
        {"x\xFF", {{2, "not-cp932"}}},
        {"\"(ab)?c\",\"d\"", {}},
        {"\"[ab]?c\",\"d\"", {}},
        {"\"*a*b.*\",\"c\"", {{2, "pattern-wildcard"}, {4, "pattern-wildcard"}}},
        {"\"a\"b\",\"c\"", {{3, "record-quote"}}},
        {"\"a\" , \"b\"", {}},
        {"\"a\"\"b\",\"c\"", {}},
        {"\"a\",\"b", {{5, "record-quote"}}},
        {"x\"y", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.line), c.expected) << testing::PrintToString(c.line);
}

namespace {

// The converter's notes of a line as the kinds the check reports for them:
// the note text of each tag, and the brace note.
std::set<std::string> ConverterNotes(const TConvertedLine& converted) {
    std::set<std::string> notes;
    const std::string warnings(AnsiToUtf8(converted.warnings));
    for (const auto& notice : conversion::kNotices)
        if (warnings.find(Utf16ToUtf8(notice.note)) != std::string::npos) notes.insert(Utf16ToUtf8(notice.note));
    if (warnings.find(Utf16ToUtf8(conversion::kBraceNote)) != std::string::npos) notes.insert("braces");
    return notes;
}

std::set<std::string> CheckNotes(TAnsiView converted) {
    std::set<std::string> notes;
    for (const TLineFinding& f : CheckDataLine(Cp932ToUnicode(converted))) {
        if (f.kind->code == "tag-withdrawn" || f.kind->code == "tag-changed") notes.insert(f.values.at(0));
        if (f.kind->code == "brace-count") notes.insert("braces");
    }
    return notes;
}

}  // namespace

// For 2.00 lines made of the pieces that matter to tags, braces and
// records, the check of the converted line reports a withdrawn or changed
// tag or the brace count exactly when the converter noted it.
TEST(LineCheck, ReportsWhatTheConverterNotedOnItsOutput) {
    const std::vector<std::string> pieces = {
        "{AutoStudy", "{topic}", Sjis("｛ｌｉｋｅ"), "{Like", "{",   "}",     "\"",     "\",\"", ",",
        " ",          "a",       Sjis("ポ"),         "*",     "?",   "(",     ")",      "{$",    "{RandomB",
        "{SSound:",   "|",       Sjis("（"),         "[!",    "[?]", "{AUTO", "STUDY}",
    };
    std::mt19937 random(2411);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<size_t> length(0, 8);
    size_t noted = 0;
    TLineConverter converter;
    for (int n = 0; n < 20000; ++n) {
        std::string line;
        for (size_t k = length(random); k > 0; --k) line += pieces[piece(random)];
        const TConvertedLine converted = converter.ConvertLine(TAnsiView::FromBytes(line));
        const std::set<std::string> expected = ConverterNotes(converted);
        noted += !expected.empty();
        ASSERT_EQ(CheckNotes(converted.line), expected) << testing::PrintToString(line);
    }
    // The lines are not all alike: both kinds occur often.
    EXPECT_GT(noted, 5000u);
    EXPECT_LT(noted, 19000u);
}

namespace {

std::vector<TLineEdit> Edits(std::string_view bytes) {
    std::vector<TLineEdit> edits;
    for (const TLineFinding& f : CheckDataLine(Decoded(bytes)))
        edits.insert(edits.end(), f.edits.begin(), f.edits.end());
    return edits;
}

// The line with the edits made, the last first so that columns hold.
std::u16string Edited(std::u16string text, std::vector<TLineEdit> edits) {
    std::ranges::sort(edits, std::greater{}, &TLineEdit::column);
    for (const TLineEdit& e : edits) text.replace(e.column - 1, e.length, Utf8ToUtf16(e.text));
    return text;
}

}  // namespace

// The findings that have a mechanical fix carry it as edits of the line.
TEST(LineCheck, MechanicalFixesAreEdits) {
    struct Case {
        std::string line;
        std::vector<TLineEdit> edits;
    };
    const Case cases[] = {
        {"{$name} {RandomB 3}", {{1, 2, "{$:"}, {9, 8, "{RandomB:"}}},
        {Sjis("ポ｛ｓｓｏｕｎｄ:a}"), {{2, 8, "{SoundS:"}}},
        {Sjis("{…}"), {{1, 3, "{...}"}}},
        {"\"ab\\\",\"c\"", {{4, 0, "\\"}}},
        {"\"a\"\"b\\\",\"c\"", {{6, 0, "\\"}}},
        {"face.GIF x.gif", {{5, 4, ".bmp"}, {11, 4, ".bmp"}}},
        {"{AutoStudy} {x", {}},
        {"\"*a\",\"b\"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Edits(c.line), c.edits) << testing::PrintToString(c.line);
}

// For random lines whose only findings are 2.00 spellings, making the
// findings' edits gives the line the converter's tag replacement gives.
TEST(LineCheck, OldSpellingEditsAreTheConvertersReplacement) {
    const std::vector<std::string> openers = {
        "{$",         "{RandomB", "{RandomV", "{SSound:", "{ssound:", Sjis("{…}"), Sjis("｛ｒａｎｄｏｍｖ"),
        Sjis("｛＄"), "{RANDOMB", "{",        "{Face",
    };
    const std::vector<std::string> fillers = {"", "a", "3", " x", Sjis("ポ"), "|", "{$", "b}{"};
    const std::vector<std::string> between = {"", " ", "hello ", Sjis("こんにちは"), "}{RandomV"};
    std::mt19937 random(3111);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::uniform_int_distribution<size_t> length(1, 5);
    size_t compared = 0;
    TLineConverter converter;
    for (int n = 0; n < 20000; ++n) {
        std::string line = "x";  // never a record, whose patterns the converter also rewrites
        for (size_t k = length(random); k > 0; --k) line += pick(between) + pick(openers) + pick(fillers) + "}";
        const std::vector<TLineFinding> findings = CheckDataLine(Decoded(line));
        const bool onlyOld = std::ranges::all_of(
            findings, [](const TLineFinding& f) { return f.kind->code == std::string_view("old-spelling"); });
        if (findings.empty() || !onlyOld) continue;
        ++compared;
        const TConvertedLine converted = converter.ConvertLine(TAnsiView::FromBytes(line));
        ASSERT_EQ(Utf16ToUtf8(Edited(Decoded(line), Edits(line))), Utf16ToUtf8(Cp932ToUnicode(converted.line)))
            << testing::PrintToString(line);
    }
    // A good share of the lines have a 2.00 spelling and nothing else.
    EXPECT_GT(compared, 3000u);
}

namespace {

// Decoded lines built at random from what the rules look at: tags and
// notices of both spellings and a second conversion's, in any case and
// width, braces, record marks and wildcards, ".gif" names, stray bytes and
// control characters, between runs of plain text.
class TRandomCheckLine {
public:
    explicit TRandomCheckLine(unsigned seed) : random_(seed) {}

    std::u16string Next() {
        std::u16string line = Pick(2) == 0 ? u"\"" : u"";
        for (size_t k = Pick(16); k > 0; --k) line += Piece();
        return line;
    }

private:
    size_t Pick(size_t n) { return random_() % n; }

    // A tag as written, or with each letter in the other case or full width.
    std::u16string Tag() {
        static const std::u16string_view tags[] = {
            u"{…}",      u"{...}",     u"{SSound:",   u"{SoundS:",  u"{SoundS:S",  u"{$",     u"{$:",   u"{$::",
            u"{RandomB", u"{RandomB:", u"{RandomB::", u"{RandomV:", u"{AutoStudy", u"{Topic", u"{Like", u"{RandomV::"};
        std::u16string tag(tags[Pick(std::size(tags))]);
        for (char16_t& c : tag) {
            if (c >= u'A' && c <= u'Z' && Pick(2)) c += u'a' - u'A';
            if (c > 0x20 && c < 0x7F && Pick(4) == 0) c += 0xFF01 - 0x21;
        }
        return tag;
    }

    std::u16string Piece() {
        static const std::u16string_view pieces[] = {
            u"\"",  u"\"\"", u",",      u" ",      u"　",   u"\t",     u"\x7F",   u"\x01",   u"?",     u"*",
            u"..*", u".",    u"[",      u"]",      u"[!",   u"^",      u"(",      u")",      u"+",     u"|",
            u"\\",  u"{",    u"}",      u"｛",     u"｝",   u".gif",   u".GIF",   u".Gif_",  u".gifx", u"ａ",
            u"あ",  u"表",   u"\xDC81", u"\xDCFD", u"\x80", u"\xF8F0", u"\xF8F3", u"a.gif ",
        };
        switch (Pick(5)) {
            case 0:
                return Tag();
            case 1:
                return std::u16string(Pick(12), u"abcXYZ019 "[Pick(10)]);
            default:
                return std::u16string(pieces[Pick(std::size(pieces))]);
        }
    }

    std::mt19937 random_;
};

std::string Shown(const TLineCheck& check) {
    std::string shown = check.twiceConvertedPattern ? "twice-pattern\n" : "";
    for (const TLineFinding& f : check.findings) {
        shown += std::string(f.kind->code) + "@" + std::to_string(f.column);
        for (const std::string& value : f.values) shown += " [" + value + "]";
        for (const TLineEdit& e : f.edits)
            shown += " edit " + std::to_string(e.column) + "+" + std::to_string(e.length) + "=" + e.text;
        shown += "\n";
    }
    return shown;
}

}  // namespace

// The one walk over a line gives what the rules give one after another:
// the same findings in the same order, with the same values and edits.
TEST(LineCheck, EqualsReferenceOnRandomLines) {
    TRandomCheckLine lines(33);
    for (int round = 0; round < 100000; ++round) {
        const std::u16string line = lines.Next();
        ASSERT_EQ(Shown(CheckLine(line)), Shown(CheckLineReference(line))) << Utf16ToUtf8(line);
    }
}

// Every code unit alone and after each kind of line start: the character
// marks the walk stops at are those the rules look at.
TEST(LineCheck, EqualsReferenceForEveryCodeUnit) {
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<char16_t>(code);
        for (const std::u16string& line : {std::u16string(1, c), u"\"a" + std::u16string(1, c) + u"\",\"b\"",
                                           u"{x" + std::u16string(1, c) + u"gif}", u"{" + std::u16string(1, c)}) {
            ASSERT_EQ(Shown(CheckLine(line)), Shown(CheckLineReference(line))) << static_cast<unsigned>(code);
        }
    }
}

namespace {

// What the walk over a line's bytes gives, beside what the rules give on
// the line decoded, with the length in characters the file's last column
// is counted from.
std::string ShownForBytes(std::string_view bytes) {
    const TLineCheck check = CheckLine(TAnsiView::FromBytes(bytes));
    return Shown(check) + "characters " + std::to_string(check.characters);
}

std::string ShownOfDecoded(std::string_view bytes) {
    const std::u16string line = Decoded(bytes);
    return Shown(CheckLineReference(line)) + "characters " + std::to_string(line.size());
}

// Byte lines built at random from what trips a walk over bytes: lead bytes
// before the ASCII marks a trail byte can be ("{", "}", "\", "["), lead bytes
// with no trail, full-width braces, stray bytes, quotation marks, commas and
// wildcards, between runs of plain ASCII and double-byte text long enough
// for the block search.
class TRandomByteLine {
public:
    explicit TRandomByteLine(unsigned seed) : random_(seed) {}

    std::string Next() {
        std::string line = Pick(2) == 0 ? "\"" : "";
        for (size_t k = Pick(24); k > 0; --k) line += Piece();
        return line;
    }

private:
    size_t Pick(size_t n) { return random_() % n; }

    std::string Piece() {
        static const std::string pieces[] = {
            "{",        "}",        "\"",       "\"\"",     ",",        " ",          "\t",    ".gif",
            "*",        "..*",      "?",        "\\",       "[",        "(",          ")",     "+",
            "\x81\x6F", "\x81\x70", "\x83\x7B", "\x83\x7D", "\x83\x5C", "\x83\x5B",   "\x81",  "\x85",
            "\xE0",     "\xFC",     "\x80",     "\xA0",     "\xFD",     "\xFF",       "\xB1",  "\x7F",
            "{$",       "{$:",      "{$::",     "{RandomB", "{SSound:", "{AutoStudy", "{like", "\x81\x6Flike",
        };
        switch (Pick(6)) {
            case 0:
                return std::string(Pick(40), "abc XYZ019"[Pick(10)]);
            case 1: {
                // Characters whose trail byte is "\", "|", "{" or "}" among others.
                static const std::string wide = Sjis("あ表ポソ十ｻｼ｛｝") + "\x83\x7B\x83\x7D";
                std::string text;
                for (size_t k = Pick(20); k > 0; --k) text += wide.substr(2 * Pick(wide.size() / 2), 2);
                return text;
            }
            case 2:
                return std::string(1, static_cast<char>(Pick(256)));
            default:
                return pieces[Pick(std::size(pieces))];
        }
    }

    std::mt19937 random_;
};

}  // namespace

// The walk over a line's bytes finds what the rules find in the decoded
// line, at the same columns: on the random decoded lines above encoded, and
// on random byte lines.
TEST(LineCheck, BytesEqualReferenceOnRandomLines) {
    TRandomCheckLine lines(34);
    for (int round = 0; round < 50000; ++round) {
        const std::u16string line = lines.Next();
        const std::string bytes(UnicodeToCp932(line).Bytes());
        ASSERT_EQ(ShownForBytes(bytes), ShownOfDecoded(bytes)) << Utf16ToUtf8(line);
    }
    TRandomByteLine byteLines(35);
    for (int round = 0; round < 100000; ++round) {
        const std::string bytes = byteLines.Next();
        ASSERT_EQ(ShownForBytes(bytes), ShownOfDecoded(bytes)) << testing::PrintToString(bytes);
    }
}

// Every pair of bytes alone and after each kind of line start, and every
// byte at the end of a line: a trail byte is never read as the character
// of its own value, nor a lead byte without its trail as a lead.
TEST(LineCheck, BytesEqualReferenceForEveryBytePair) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const std::string pair = {static_cast<char>(first), static_cast<char>(second)};
            for (const std::string& line : {pair, "\"a" + pair + "\",\"b\"", "{x" + pair + "gif}", "{" + pair,
                                            pair + "{$", "a" + pair.substr(0, 1)}) {
                ASSERT_EQ(ShownForBytes(line), ShownOfDecoded(line)) << testing::PrintToString(line);
            }
        }
    }
}
