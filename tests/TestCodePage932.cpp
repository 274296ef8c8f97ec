#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include "tests/support/AnsiTestText.h"
#include "text/CodePage932.h"
#include "text/Exception.h"

using namespace orbel;
using orbel::test::operator""_cp932;

namespace {

struct Mapping {
    TAnsiView bytes;
    char16_t unit;
};

// Microsoft's table at the places where converters commonly differ.
const Mapping kBothWays[] = {
    {"\0"_cp932, 0x0000},       {"\x1A"_cp932, 0x001A},     {"\x1C"_cp932, 0x001C},     {"\x5C"_cp932, 0x005C},
    {"\x7E"_cp932, 0x007E},     {"\x7F"_cp932, 0x007F},     {"\x80"_cp932, 0x0080},     {"\xA0"_cp932, 0xF8F0},
    {"\xA1"_cp932, 0xFF61},     {"\xDF"_cp932, 0xFF9F},     {"\xFD"_cp932, 0xF8F1},     {"\xFE"_cp932, 0xF8F2},
    {"\xFF"_cp932, 0xF8F3},     {"\x81\x5C"_cp932, 0x2015}, {"\x81\x5F"_cp932, 0xFF3C}, {"\x81\x60"_cp932, 0xFF5E},
    {"\x81\x7C"_cp932, 0xFF0D}, {"\x81\x91"_cp932, 0xFFE0}, {"\x81\x92"_cp932, 0xFFE1}, {"\x81\xCA"_cp932, 0xFFE2},
    {"\x87\x54"_cp932, 0x2160}, {"\xFA\x5C"_cp932, 0x7E8A}, {"\xF0\x40"_cp932, 0xE000}, {"\xF9\xFC"_cp932, 0xE757},
    {"\x83\x5C"_cp932, 0x30BD},
};

// Codes that decode to a character whose preferred code is another one.
const Mapping kDecodeOnly[] = {
    {"\xED\x40"_cp932, 0x7E8A},  // NEC-selected IBM extension; the IBM extension is preferred
    {"\xFA\x4A"_cp932, 0x2160},  // IBM extension; NEC row 13 is preferred
    {"\xEE\xF9"_cp932, 0xFFE2},  // JIS X 0208 is preferred
};

}  // namespace

TEST(CodePage932, FollowsMicrosoftTable) {
    for (const auto& m : kBothWays) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(m.unit));
        EXPECT_EQ(Cp932ToUnicode(m.bytes), std::u16string(1, m.unit));
        EXPECT_EQ(UnicodeToCp932(std::u16string(1, m.unit)), m.bytes);
    }
    for (const auto& m : kDecodeOnly) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(m.unit));
        EXPECT_EQ(Cp932ToUnicode(m.bytes), std::u16string(1, m.unit));
        EXPECT_NE(UnicodeToCp932(std::u16string(1, m.unit)), m.bytes);
    }
    const std::u16string userDefined = Cp932ToUnicode("\xF0\x40\xF0\x7E\xF0\x80\xF1\x40"_cp932);
    EXPECT_EQ(userDefined, (std::u16string{0xE000, 0xE03E, 0xE03F, 0xE0BC}));
}

TEST(CodePage932, InvalidBytesComeBackByteForByte) {
    // Lone lead bytes, unmapped pairs, a lead byte at the end, a lead before an invalid trail.
    const TAnsiView invalid[] = {"\x81"_cp932, "a\x85\x40z"_cp932, "\x82\x7F"_cp932, "\x81\x22"_cp932,
                                 "\xEF\xFC\x81\x81\xFC"_cp932};
    for (const TAnsiView bytes : invalid) {
        const std::u16string text = Cp932ToUnicode(bytes);
        EXPECT_EQ(UnicodeToCp932(text), bytes);
    }
    EXPECT_EQ(Cp932ToUnicode("\x85\x40"_cp932), (std::u16string{0xDC85, u'@'}));

    // Any bytes but the lead bytes of rows that duplicate characters of other
    // rows (0x87, 0xED, 0xEE, 0xFA..0xFC): those encode to the preferred code.
    std::mt19937 random(932);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes(random() % 40, '\0');
        const auto duplicateRow = [](unsigned char b) { return b == 0x87 || b == 0xED || b == 0xEE || b >= 0xFA; };
        for (char& b : bytes) {
            do b = static_cast<char>(random());
            while (duplicateRow(static_cast<unsigned char>(b)) && static_cast<unsigned char>(b) <= 0xFC);
        }
        const TAnsiView text = TAnsiView::FromBytes(bytes);
        ASSERT_EQ(UnicodeToCp932(Cp932ToUnicode(text)), text);
    }
}

// Runs of ASCII are decoded 16 bytes at a time. The same bytes decoded a
// piece at a time, each piece ending at an ASCII byte (which never pairs
// with the byte after it), take none of those blocks: the two must agree
// at every length of run and every place a run starts and ends, next to
// lead bytes, double-byte characters and invalid bytes.
TEST(CodePage932, AsciiRunsDecodeAsByteForByte) {
    std::mt19937 random(16);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        while (bytes.size() < random() % 120) {
            const size_t run = random() % 40;
            for (size_t k = 0; k < run; ++k) bytes += static_cast<char>(random() % 0x80);
            for (size_t k = random() % 4; k > 0; --k) bytes += static_cast<char>(0x80 + random() % 0x80);
        }
        std::u16string pieceByPiece;
        for (size_t start = 0, i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80 && i + 1 < bytes.size()) continue;
            pieceByPiece += Cp932ToUnicode(TAnsiView::FromBytes(std::string_view(bytes).substr(start, i + 1 - start)));
            start = i + 1;
        }
        ASSERT_EQ(Cp932ToUnicode(TAnsiView::FromBytes(bytes)), pieceByPiece) << testing::PrintToString(bytes);
    }
}

TEST(CodePage932, DuplicateCodesKeepTheirCharacters) {
    std::mt19937 random(31);
    const auto escaped = [](char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; };
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(random() % 12, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        const std::u16string text = Cp932ToUnicode(TAnsiView::FromBytes(bytes));
        if (std::any_of(text.begin(), text.end(), escaped)) continue;  // valid text only
        ASSERT_EQ(Cp932ToUnicode(UnicodeToCp932(text)), text) << testing::PrintToString(bytes);
    }
}

TEST(CodePage932, EveryValidCodeRoundTrips) {
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string text = Cp932ToUnicode(TAnsiView::FromBytes(code));
            if (text.size() != 1) continue;  // unmapped: two escaped units
            const std::u16string again = Cp932ToUnicode(UnicodeToCp932(text));
            ASSERT_EQ(again, text) << std::hex << lead << trail;
        }
    }
}

TEST(CodePage932, MissingCharacterIsReportedNotReplaced) {
    const std::pair<std::u16string, size_t> missing[] = {
        {u"a\u00E9b", 1}, {u"\U0001F600", 0}, {u"ab\u20AC", 2}, {u"\xDC41", 0}};
    for (const auto& [text, index] : missing) {
        EXPECT_THROW(UnicodeToCp932(text), EEncodingError);
        EXPECT_EQ(FindUnencodable(text), index);
    }
    try {
        UnicodeToCp932(u"x\u00E9");
        FAIL();
    } catch (const EEncodingError& e) {
        EXPECT_STREQ(e.what(), "文字 U+00E9 は Shift_JIS で表せません");
    }
    EXPECT_EQ(FindUnencodable(u"日本語ｶﾅ"), std::nullopt);
}

TEST(CodePage932, AnsiTextReachesTheUserAsUtf8) {
    EXPECT_EQ(AnsiToUtf8("\x93\xFA\x96\x7B\x83\x5C\x81\x5F"_cp932), "日本ソ＼");
    EXPECT_EQ(AnsiToUtf8("ok"), "ok");
    EXPECT_EQ(AnsiToUtf8("\x81"_cp932), "\x81") << "an invalid byte stays itself";
}

// ANSI text and UTF-8 do not turn into each other unnoticed: each way
// across is a call that names it.
static_assert(!std::is_convertible_v<TAnsiView, std::string_view>);
static_assert(!std::is_convertible_v<TAnsiText, std::string>);
static_assert(!std::is_convertible_v<std::string_view, TAnsiView>);
static_assert(!std::is_convertible_v<std::string, TAnsiText>);
static_assert(!std::is_constructible_v<TAnsiView, std::string_view>);
static_assert(!std::is_constructible_v<std::string, TAnsiView>);
static_assert(!std::is_constructible_v<std::string_view, TAnsiText>);
