#include <gtest/gtest.h>

#include <random>

#include "convert/LineConverter.h"
#include "reference/ConvertLineReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/TempFolder.h"
#include "text/CodePage932.h"

using namespace orbel;
using orbel::test::Ansi;

namespace {

// Lines built at random from the pieces the conversion looks at: the tags
// and notices spelled in any case and width, record marks and wildcards,
// double-byte characters whose second byte is "\", "{" or "}", the table's
// duplicate codes and bytes that are no valid text.
class TRandomLine {
public:
    // With `plainRuns`, runs of up to 40 plain ASCII characters stand
    // between the pieces, so that the marks fall anywhere in the blocks of
    // 16 bytes that the converter skips whole.
    explicit TRandomLine(unsigned seed, bool plainRuns = false) : random_(seed), plainRuns_(plainRuns) {}

    std::string Next() {
        std::string line = Pick(2) == 0 ? "\"" : "";
        for (size_t k = Pick(14); k > 0; --k) {
            line += Piece();
            if (plainRuns_) line += PlainRun();
        }
        return line;
    }

private:
    size_t Pick(size_t n) { return random_() % n; }

    std::string PlainRun() {
        static const std::string_view plain = "abcXYZ 09:;=.,!\"'-~^|";
        std::string run(Pick(41), ' ');
        for (char& c : run) c = plain[Pick(plain.size())];
        return run;
    }

    // One character of a tag: as written, or in the other case, or full width.
    std::string TagCharacter(char16_t c) {
        char16_t unit = c;
        if (c >= u'A' && c <= u'Z' && Pick(2)) unit = c + (u'a' - u'A');
        if (c >= u'a' && c <= u'z' && Pick(2)) unit = c - (u'a' - u'A');
        if (unit > 0x20 && unit < 0x7F && unit != u'\\' && Pick(3) == 0) unit += 0xFF01 - 0x21;
        return std::string(UnicodeToCp932(std::u16string(1, unit)).Bytes());
    }

    std::string Tag() {
        static const std::u16string_view names[] = {u"{…}",      u"{SSound:",   u"{$",     u"{RandomB",
                                                    u"{RandomV", u"{AutoStudy", u"{Topic", u"{Like"};
        std::string tag;
        for (char16_t c : names[Pick(std::size(names))]) tag += TagCharacter(c);
        return tag;
    }

    std::string Piece() {
        static const std::string pieces[] = {
            "\"",       "\"\"",     ",",        " ",        "\t",       "?",    ".",        "[",
            "]",        "!",        "(",        ")",        "+",        "*",    "\\",       "}",
            "{",        ":",        "x",        "[?]",      "[.]",      "[!",   "\x81\x48",  // ？
            "\x81\x69", "\x81\x6A", "\x81\x7B", "\x81\x96",                                  // （ ） ＋ ＊
            "\x81\x6F", "\x81\x70",                                                          // ｛ ｝
            "\x83\x5C", "\x83\x7B", "\x83\x7D", "\x95\x5C",                                  // ソ ボ マ 表
            "\xED\x40", "\xFA\x5C", "\x87\x40", "\xFA\x40", "\xFA\x52",                      // duplicates
            "\x82\xA0", "\xB1",                                                              // あ, half-width ｱ
            "\x81",     "\x83",     "\x88",     "\x85\x40", "\xFD",     "\x80", "\xA0",     std::string(1, '\0'),
        };
        switch (Pick(4)) {
            case 0:
                return Tag();
            case 1:
                return std::string(1, static_cast<char>(Pick(256)));
            default:
                return pieces[Pick(std::size(pieces))];
        }
    }

    std::mt19937 random_;
    bool plainRuns_;
};

// Whether the converter's `result` for the line `bytes` is the reference's
// `expected`: its line and its notes.
testing::AssertionResult SameAsReference(const TConvertedLine& result, const TConvertedLine& expected,
                                         const std::string& bytes) {
    if (result.line == expected.line && result.warnings == expected.warnings) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "for " << testing::PrintToString(bytes) << ": line "
                                       << testing::PrintToString(result.line) << " against "
                                       << testing::PrintToString(expected.line) << ", notes "
                                       << testing::PrintToString(result.warnings) << " against "
                                       << testing::PrintToString(expected.warnings);
}

// The converter and the reference give the same line and notes for each of
// `rounds` lines of the generator, and so does the converter into one
// result reused from line to line, as a run converts.
void ExpectReferenceOn(TRandomLine& lines, int rounds) {
    TLineConverter converter;
    TConvertedLine reused;
    for (int round = 0; round < rounds; ++round) {
        const std::string bytes = lines.Next();
        const TAnsiView line = TAnsiView::FromBytes(bytes);
        const TConvertedLine expected = ConvertLineReference(line);
        ASSERT_TRUE(SameAsReference(converter.ConvertLine(line), expected, bytes));
        converter.ConvertLine(line, reused);
        ASSERT_TRUE(SameAsReference(reused, expected, bytes));
    }
}

}  // namespace

TEST(ConvertLine, EqualsReferenceOnRandomLines) {
    TRandomLine lines(932);
    ExpectReferenceOn(lines, 200000);
}

// Between runs of plain ASCII, which the converter passes over 16 bytes at
// a time, every mark is still found.
TEST(ConvertLine, EqualsReferenceBetweenLongPlainRuns) {
    TRandomLine lines(33, true);
    ExpectReferenceOn(lines, 50000);
}

// Each byte value, and each byte value followed by "}", at each place of a
// plain run across two blocks, in a script line and in a record's pattern
// field: the block search stops where the characters need it.
TEST(ConvertLine, EqualsReferenceForEveryByteAtEveryPlace) {
    TLineConverter converter;
    for (int b = 0; b < 256; ++b) {
        for (size_t at = 0; at < 36; ++at) {
            for (const std::string_view after : {"", "}"}) {
                std::string run(36, 'a');
                run.replace(at, 1, std::string(1, static_cast<char>(b)) + std::string(after));
                for (const std::string& bytes : {run, "\"" + run + "\",\"x\""}) {
                    const TAnsiView line = TAnsiView::FromBytes(bytes);
                    ASSERT_TRUE(SameAsReference(converter.ConvertLine(line), ConvertLineReference(line), bytes));
                }
            }
        }
    }
}

// Every pair of bytes, as a character or not: at the line's start, across
// two blocks of the search, after runs of bytes that may each be a lead
// byte or a second byte (so that the converter must find where the
// character that holds a byte it stops at starts), and in a pattern field.
TEST(ConvertLine, EqualsReferenceForEveryPairOfBytes) {
    const std::string before[] = {
        "", std::string(15, 'a'), "\x88\x88\x88", "\x88\x88\x88\x88", "\x85\x88\x85", "\x81\x81\x81\x81\x81"};
    TLineConverter converter;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            for (const std::string& start : before) {
                const std::string run = start + pair + "a}";
                for (const std::string& bytes : {run, "\"" + run + "\",\"x\""}) {
                    const TAnsiView line = TAnsiView::FromBytes(bytes);
                    ASSERT_TRUE(SameAsReference(converter.ConvertLine(line), ConvertLineReference(line), bytes));
                }
            }
        }
    }
}

// Second bytes that have the value of a mark are part of their character.
TEST(ConvertLine, ReadsSecondBytesAsPartOfTheirCharacter) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x83{$x}", "\x83{$x}"},                        // ボ then "$x}": no tag, braces balanced by the "}"
        {"{\x83\x5C$", "{\x83\x5C$"},                    // ソ between the brace and "$"
        {"\"\x83\x5C?\",\"x\"", "\"\x83\x5C.\",\"x\""},  // ソ's second byte is not doubled as a backslash
        {"\"\x95\x5C[?]\",\"x\"", "\"\x95\x5C\\?\",\"x\""},
        {"\"\x83[!\",\"x\"", "\"\x83[!\",\"x\""},  // ゼ then "!": no "[!" to rewrite
        {"\xED\x40", "\xFA\x5C"},                  // a duplicate code comes out in its preferred form
    };
    TLineConverter converter;
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const TAnsiView in = TAnsiView::FromBytes(bytes);
        const TAnsiView out = TAnsiView::FromBytes(expected);
        EXPECT_EQ(converter.ConvertLine(in).line, out);
        EXPECT_EQ(ConvertLineReference(in).line, out);
    }
}

TEST(ConvertLine, NotesBracesOnlyWhenTheAsciiBracesDiffer) {
    const std::pair<std::string, bool> cases[] = {
        {"\x83{", false},                            // ボ: no brace at all
        {"{\x83}", true},                            // "{" then マ: the "}" is マ's second byte
        {"\x81\x6F{$}", false},                      // ｛ is not counted
        {std::string("\"{a\",\"b\"\0}", 10), true},  // the rebuild drops the "}" after the NUL
        {"\"{a\",\"b}\"", false},
    };
    TLineConverter converter;
    for (const auto& [bytes, unbalanced] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const TAnsiView in = TAnsiView::FromBytes(bytes);
        const TAnsiText note = Ansi("\r\n{} の数が合っていません");
        EXPECT_EQ(converter.ConvertLine(in).warnings == note, unbalanced);
        EXPECT_EQ(ConvertLineReference(in).warnings == note, unbalanced);
    }
}
