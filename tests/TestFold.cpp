/*
 * Tests that Fold maps full-width and lower-case units to half-width upper-case ones, one unit for
 * one, leaving kana and kanji alone; that FoldTable changes exactly 121 UTF-16 units; that
 * FoldReplaceAll matches through folded copies but splices into the original text; and that
 * ReplaceAll matches exactly.
 */
#include <gtest/gtest.h>

#include "core/Fold.h"
#include "core/TextReplace.h"

using namespace orbel;

TEST(Fold, MapsWidthAndCaseOneUnitToOne) {
    EXPECT_EQ(Fold(u"ａｂｃ\u3000１"), u"ABC 1");
    EXPECT_EQ(Fold(u"AZ09かな漢字ｶﾅ"), u"AZ09かな漢字ｶﾅ");
    EXPECT_EQ(Fold(u""), u"");
    EXPECT_EQ(Fold(u"\u201D\u2019\uFFE5\uFFE3｛｝｜"), u"\"'\\~{}|");
    // Not in the table: full-width quotation mark, apostrophe, reverse solidus, tilde.
    EXPECT_EQ(Fold(u"\uFF02\uFF07\uFF3C\uFF5E"), u"\uFF02\uFF07\uFF3C\uFF5E");
    EXPECT_EQ(Fold(u"！＠［｀"), u"!@[`");
}

TEST(Fold, EveryTableEntry) {
    int folded = 0;
    // The counter is char32_t so the loop can end after 0xFFFF; a char16_t counter would wrap to 0
    // and never stop.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (FoldTable(static_cast<char16_t>(c)) != c) ++folded;
    EXPECT_EQ(folded, 121);
}

TEST(FoldReplaceAll, MatchesThroughFoldedCopies) {
    struct Case {
        std::u16string text, pattern, replacement, result;
    };
    // Matches do not overlap: in "aaa" the pattern "aa" matches at 0, the search resumes at 2, and
    // the result is "ba".
    const Case cases[] = {
        {u"{ssound:a}{ＳＳｏｕｎｄ:b}", u"{SSound:", u"{SoundS:", u"{SoundS:a}{SoundS:b}"},
        {u"ａ{$x}", u"{$", u"{$:", u"ａ{$:x}"},
        {u"{RandomB x}", u"{RandomB", u"{RandomB:", u"{RandomB: x}"},
        {u"{RandomB:x}", u"{RandomB", u"{RandomB:", u"{RandomB::x}"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"Keep Case xX", u"X", u"-", u"Keep Case --"},
        {u"abc", u"", u"z", u"abc"},
        {u"", u"a", u"z", u""},
        {u"ab", u"b", u"bb", u"abb"},  // the replacement is not scanned again
    };
    for (const auto& c : cases) EXPECT_EQ(FoldReplaceAll(c.text, c.pattern, c.replacement), c.result);
}

TEST(ReplaceAll, IsExact) {
    EXPECT_EQ(ReplaceAll(u"a*A*ａ", u"*", u".*"), u"a.*A.*ａ");
    EXPECT_EQ(ReplaceAll(u"\\\\", u"\\", u"\\\\"), u"\\\\\\\\");
    // No folding here, so "X" does not match "x".
    EXPECT_EQ(ReplaceAll(u"xyx", u"X", u"z"), u"xyx");
}
