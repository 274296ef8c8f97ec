#include <gtest/gtest.h>

#include <random>

#include "convert/ConversionRules.h"
#include "core/Fold.h"
#include "reference/ConvertLineReference.h"
#include "tests/support/AnsiTestText.h"
#include "text/CodePage932.h"

using namespace orbel;
using orbel::test::Ansi;
using orbel::test::operator""_cp932;
using namespace std::literals;

namespace {

const std::string kWithdrawnAutoStudy = "\r\n廃止されたタグ{AutoStudy}";
const std::string kWithdrawnTopic = "\r\n廃止されたタグ{Topic}";
const std::string kChangedLike = "\r\n仕様が変更されたタグ{Like}";
const std::string kBraces = "\r\n{} の数が合っていません";

struct Case {
    std::string in, out, notes;  // UTF-8 here; the converter sees code page 932
};

const Case kCases[] = {
    {"hello {RandomB 3}", "hello {RandomB: 3}", ""},
    {"{ｓｓｏｕｎｄ:a.wav}", "{SoundS:a.wav}", ""},
    {"{$name}", "{$:name}", ""},
    {"{autostudy} {topic}", "{autostudy} {topic}", kWithdrawnAutoStudy + kWithdrawnTopic},
    {"{Like x", "{Like x", kChangedLike + kBraces},
    {"\"*こんにちは?\",\"やあ\"", "\".*こんにちは.\",\"やあ\"", ""},
    {"\"(a+b)\",\"x\",\"y\"", "\"\\(a\\+b\\)\",\"x\",\"y\"", ""},
    {"\"[?]\",\"[!abc]\"", "\"\\?\",\"[!abc]\"", ""},
    {"\"a\",\"b\",\"c\",\"d\"", "\"a\",\"b\",\"c\",\"d\"", ""},
    {"x,\"a\"", "x,\"a\"", ""},
    {"}{", "}{", ""},
    {"\"a\",\"bc", "\"a\",\"bc\"", ""},
    {"{…}{RandomV x}", "{...}{RandomV: x}", ""},
    {"{ＬＩＫＥ}{TOPIC}{AutoStudy}{", "{ＬＩＫＥ}{TOPIC}{AutoStudy}{",
     kWithdrawnAutoStudy + kWithdrawnTopic + kChangedLike + kBraces},
    {"\"＊？\",\"x\"", "\"＊？\",\"x\"", ""},  // full-width wildcards are text
    {"\"[？]（＋）\\\",\"x\"", "\"\\?\\(\\+\\)\\\\\",\"x\"", ""},
    {"\"[?？]\",\"x\"", "\"\\?\",\"x\"", ""},
    {"", "", ""},
    {"｛ｒａｎｄｏｍｂ 2｝", "{RandomB: 2｝", kBraces},                        // a full-width brace opens a tag too
    {"{$a}{ＳＳｏｕｎｄ:b}{$c}", "{$:a}{SoundS:b}{$:c}", ""},                  // every match of every tag
    {"\"*{$x}*\",\"{RandomV a|b}\"", "\".*{$:x}.*\",\"{RandomV: a|b}\"", ""},  // tags first, then the patterns
};

}  // namespace

TEST(ConvertLineReference, RewritesTagsPatternsAndNotes) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.in);
        const TConvertedLine result = ConvertLineReference(Ansi(c.in));
        EXPECT_EQ(result.line, Ansi(c.out));
        EXPECT_EQ(result.warnings, Ansi(c.notes));
    }
}

TEST(ConvertLineReference, SecondRunConvertsAgain) {
    const TAnsiText once = ConvertLineReference("{$a}{RandomB x}\"*\",\"y\"").line;
    EXPECT_EQ(once, "{$:a}{RandomB: x}\"*\",\"y\""_cp932);  // not a record: first character is "{"
    EXPECT_EQ(ConvertLineReference(once).line, "{$::a}{RandomB:: x}\"*\",\"y\""_cp932);
    EXPECT_EQ(ConvertLineReference(ConvertLineReference("\"*\",\"y\"").line).line, "\"..*\",\"y\""_cp932);
}

// The tag replacements, one FoldReplaceAll after another, as the converter
// must apply them however it finds the tags.
TEST(ConvertLineReference, ReplacesTagsAsFoldReplaceAllInOrder) {
    const std::u16string pieces[] = {u"{",
                                     u"｛",
                                     u"}",
                                     u"…",
                                     u"SSound:",
                                     u"ｓｓｏｕｎｄ：",
                                     u"sound",
                                     u"$",
                                     u"＄",
                                     u"RandomB",
                                     u"ｒａｎｄｏｍｖ",
                                     u"RANDOM",
                                     u"B",
                                     u":",
                                     u"x ",
                                     u"あ",
                                     u"\"\""};
    const std::pair<std::u16string, std::u16string> tags[] = {{u"{…}", u"{...}"},
                                                              {u"{SSound:", u"{SoundS:"},
                                                              {u"{$", u"{$:"},
                                                              {u"{RandomB", u"{RandomB:"},
                                                              {u"{RandomV", u"{RandomV:"}};
    std::mt19937 random(211);
    for (int round = 0; round < 20000; ++round) {
        std::u16string line = u"x";  // not a record, so only the tags change
        for (int k = static_cast<int>(random() % 12); k > 0; --k) line += pieces[random() % std::size(pieces)];
        std::u16string expected = line;
        for (const auto& [pattern, replacement] : tags) expected = FoldReplaceAll(expected, pattern, replacement);
        ASSERT_EQ(ConvertLineReference(UnicodeToCp932(line)).line, UnicodeToCp932(expected));
    }
}

TEST(ConvertLineReference, KeepsBytesThatAreNotValidText) {
    const TAnsiView line = "abc\x85\x40 \x81"_cp932;
    EXPECT_EQ(ConvertLineReference(line).line, line);
}

TEST(ConvertRecordLineReference, ParsesCommaText) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"  \"a\" , \"b\"", u"  \"a\" , \"b\""},            // not a record: does not start with a quotation mark
        {u"\"a\" , \"b\"  ", u"\"a\",\"b\""},                // spaces between fields are not kept
        {u"\"a\"\"b\",\"c\"", u"\"a\"b\",\"c\""},            // a doubled mark stands for one and is not doubled again
        {u"\"a\",,\"c\"", u"\"a\",\"\",\"c\""},              // a comma after a comma gives an empty field
        {u"\"a\",\"b\",", u"\"a\",\"b\""},                   // a comma at the end gives none
        {u"\"a\"x,\"c\"", u"\"a\",\"x\",\"c\""},             // an unquoted field after a quoted one
        {u"\"a\"x y,\"c\"", u"\"a\"x y,\"c\""},              // unquoted fields end at blanks: four fields
        {u"\"*\"", u"\"*\""},                                // one field: unchanged
        {u"\"a\",b\0c,d"s, u"\"a\",\"b\""},                  // a NUL outside quotes ends the fields
        {u"\"a\"\0,\"b\",\"c\""s, u"\"a\"\0,\"b\",\"c\""s},  // one field before the NUL: unchanged
        {u"\"a\0b\",\"c\""s, u"\"a\0b\",\"c\""s},            // a NUL inside quotes is field text
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ConvertRecordLineReference(in), out);
}

TEST(BracesUnbalanced, CountsOnlyAsciiBraces) {
    EXPECT_FALSE(BracesUnbalanced(u"}{"));
    EXPECT_FALSE(BracesUnbalanced(u"{a}｛"));
    EXPECT_TRUE(BracesUnbalanced(u"{{}"));
}

// A record's fields are read where they stand in the line, each doubled
// mark of a quoted field standing for one, and that field alone copied.
TEST(RecordFields, ViewTheLineAndUnescapeOnlyDoubledMarks) {
    const std::u16string line = u"\"a*b\", \"say \"\"hi\"\"\" ,c";
    const TRecord record = RecordFields(line);
    ASSERT_EQ(record.fields.size(), 3u);
    const std::u16string_view texts[] = {u"a*b", u"say \"hi\"", u"c"};
    const size_t starts[] = {1, 8, 21};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(record.fields[k].text, texts[k]) << k;
        EXPECT_EQ(record.fields[k].start, starts[k]) << k;
        EXPECT_EQ(record.fields[k].quoted, k < 2) << k;
    }
    const auto inLine = [&](std::u16string_view text) {
        return text.data() >= line.data() && text.data() + text.size() <= line.data() + line.size();
    };
    EXPECT_TRUE(inLine(record.fields[0].text));
    EXPECT_FALSE(inLine(record.fields[1].text));
    EXPECT_TRUE(inLine(record.fields[2].text));
    EXPECT_EQ(record.unescaped.size(), 1u);
    EXPECT_TRUE(RecordFields(u"\"only one\"").fields.empty());
    EXPECT_TRUE(RecordFields(u"\"\"\"unclosed").fields.empty());
}

// A record kept from line to line reads each line as a new one would: no
// field or copy of an earlier line is left in it, whatever that line was.
TEST(RecordFields, AKeptRecordReadsEachLineAsANewOne) {
    const std::u16string lines[] = {
        u"\"say \"\"hi\"\"\",\"b\",\"c\"", u"plain text",    u"\"a\",\"b\"", u"\"only one\"", u"\"x\"\"y\", z", u"",
        u"\"1\",\"2\",\"3\",\"4\"",        u"\"a*b\", \"c\""};
    TRecord kept;
    for (const std::u16string& line : lines) {
        RecordFields(line, kept);
        const TRecord fresh = RecordFields(line);
        ASSERT_EQ(kept.fields.size(), fresh.fields.size()) << testing::PrintToString(line);
        for (size_t k = 0; k < fresh.fields.size(); ++k) {
            EXPECT_EQ(kept.fields[k].text, fresh.fields[k].text);
            EXPECT_EQ(kept.fields[k].start, fresh.fields[k].start);
            EXPECT_EQ(kept.fields[k].quoted, fresh.fields[k].quoted);
        }
        EXPECT_EQ(kept.unescaped, fresh.unescaped);
    }
}
