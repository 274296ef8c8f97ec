#include <gtest/gtest.h>

#include <algorithm>

#include "core/Crypt.h"
#include "core/OrbelConfig.h"
#include "tests/support/AnsiTestText.h"

using namespace orbel;
using namespace orbel::test;

namespace {

// Every byte of the cipher's circle, 32..255.
TAnsiText Alphabet() {
    std::string bytes;
    for (int b = 32; b <= 255; ++b) bytes += static_cast<char>(b);
    return TAnsiText::FromBytes(bytes);
}

TAnsiText Reversed(TAnsiText text) {
    std::ranges::reverse(text.MutableBytes());
    return text;
}

TLineList Processed(CryptMode mode, TAnsiView key, TLineList lines) {
    TCrypt crypt(mode);
    crypt.SetKey(key);
    crypt.ProcessList(lines);
    return lines;
}

// The header worked out by hand from its definition: each key byte moved
// forward by (header key byte mod 20), wrapping from 255 on to 32.
TAnsiText ExpectedHeader(TAnsiView userKey) {
    std::string header = "encrypted";
    for (size_t i = 0; i < userKey.size(); ++i) {
        const int shift = static_cast<unsigned char>(kHeaderKey.Bytes()[i % kHeaderKey.size()]) % 20;
        int v = static_cast<unsigned char>(userKey.Bytes()[i]) + shift;
        if (v > 255) v -= 224;
        header += static_cast<char>(v);
    }
    return TAnsiText::FromBytes(header);
}

}  // namespace

TEST(Crypt, HeaderKeyIsThirteenAsciiLetters) {
    ASSERT_EQ(kHeaderKey.size(), 13u);
    for (const char c : kHeaderKey.Bytes()) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
}

TEST(Crypt, TransformCharWorkedValues) {
    struct Case {
        CryptMode mode;
        int in, shift, out;
    };
    const Case cases[] = {
        {kEncipher, 250, 19, 45}, {kDecipher, 45, 19, 250}, {kEncipher, 255, 1, 32},  {kDecipher, 32, 1, 255},
        {kEncipher, 32, 0, 32},   {kDecipher, 255, 0, 255}, {kEncipher, 100, 7, 107}, {kDecipher, 107, 7, 100},
        {2, 100, 7, 0},           {255, 250, 19, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " byte " << c.in << " shift " << c.shift);
        EXPECT_EQ(TCrypt(c.mode).TransformChar(static_cast<unsigned char>(c.in), static_cast<std::uint8_t>(c.shift)),
                  c.out);
    }
}

TEST(Crypt, EveryByteUnderEveryShiftRoundTrips) {
    const TCrypt encipher(kEncipher);
    const TCrypt decipher(kDecipher);
    for (int shift = 0; shift < 20; ++shift) {
        for (int b = 32; b <= 255; ++b) {
            const unsigned char e = encipher.TransformChar(static_cast<unsigned char>(b), shift);
            ASSERT_GE(e, 32) << b << " shift " << shift;
            ASSERT_EQ(decipher.TransformChar(e, shift), b) << "shift " << shift;
        }
    }
}

TEST(Crypt, TransformTextCyclesKeyAndRestartsEachLine) {
    TCrypt crypt(kEncipher);
    crypt.SetKey("AB");  // shifts 65 % 20 = 5 and 66 % 20 = 6
    EXPECT_EQ(crypt.TransformText("abcde"), "fhhjj"_cp932);
    EXPECT_EQ(crypt.TransformText("abc"), "fhh"_cp932);
    EXPECT_EQ(crypt.TransformText(""), ""_cp932);

    // A double-byte key gives one shift per byte: 0x8C % 20 = 0, 0xAE % 20 = 14.
    ASSERT_EQ(Ansi("鍵"), "\x8C\xAE"_cp932);
    crypt.SetKey(Ansi("鍵"));
    EXPECT_EQ(crypt.TransformText("aaaa"), "aoao"_cp932);

    // SetKey replaces the whole key, shorter or not.
    crypt.SetKey("A");
    EXPECT_EQ(crypt.TransformText("aaa"), "fff"_cp932);
}

TEST(Crypt, ListsRoundTripUnderSeveralKeys) {
    const TAnsiText keys[] = {
        TAnsiView(""),
        TAnsiView("a"),
        TAnsiView("Secret"),
        Ansi("鍵"),
        Ansi("日本語の鍵とkey"),
        "\xFF\xFE\x80 ~"_cp932,
        TAnsiText::FromBytes(std::string(37, 'z')),
    };
    const TLineList plain = {
        Alphabet(), Reversed(Alphabet()), "", TAnsiView::FromBytes(Alphabet().Bytes().substr(7)), Ansi("表示のテスト"),
        "x"};
    for (const auto& key : keys) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes");
        const TLineList enciphered = Processed(kEncipher, key, plain);
        ASSERT_EQ(enciphered.size(), plain.size() + 1);
        EXPECT_EQ(enciphered[0], ExpectedHeader(key));
        for (const auto& line : enciphered)
            for (const char c : line.Bytes()) ASSERT_GE(static_cast<unsigned char>(c), 32);
        EXPECT_EQ(Processed(kDecipher, key, enciphered), plain);
    }
}

TEST(Crypt, HeaderCarriesKeyUnderHeaderKey) {
    // Long enough to go round the header key, with bytes that wrap.
    const TAnsiView key = "The user key, 20 b\xFE\xFF"_cp932;
    const TLineList out = Processed(kEncipher, key, {"line"});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], ExpectedHeader(key));
    EXPECT_TRUE(out[0].starts_with("encrypted"));
    EXPECT_EQ(out[0].size(), 9 + key.size());
}

TEST(Crypt, ProcessListRestoresUserKeyAfterHeader) {
    TCrypt crypt(kEncipher);
    crypt.SetKey("AB");
    TLineList first = {"abc", "abc"};
    crypt.ProcessList(first);
    TLineList second = {"abc"};
    crypt.ProcessList(second);
    EXPECT_EQ(first, (TLineList{ExpectedHeader("AB"), "fhh", "fhh"}));
    EXPECT_EQ(second, (TLineList{ExpectedHeader("AB"), "fhh"}));
}

TEST(Crypt, ZeroShiftKeysLeaveLinesUnchanged) {
    const TLineList plain = {Alphabet(), "text"};
    const TAnsiView zeroShifts = "\x14\x28\x3C\x50\x64\x78\x8C\xA0\xB4\xC8\xDC\xF0"_cp932;  // 20, 40, ..., 240
    for (const TAnsiView key : {TAnsiView(), zeroShifts}) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes");
        const TLineList enciphered = Processed(kEncipher, key, plain);
        EXPECT_EQ(enciphered, (TLineList{ExpectedHeader(key), Alphabet(), "text"}));
        TCrypt decipher(kDecipher);
        decipher.SetKey(key);
        EXPECT_EQ(decipher.TransformText(Alphabet()), Alphabet());
    }
    EXPECT_EQ(Processed(kEncipher, "", {"a"})[0], "encrypted"_cp932);
}

TEST(Crypt, DecipherDropsFirstLineWhateverItHolds) {
    EXPECT_EQ(Processed(kDecipher, "", {"not a header", "b c"}), (TLineList{"b c"}));
    EXPECT_EQ(Processed(kDecipher, "AB", {"", "fhh"}), (TLineList{"abc"}));
    EXPECT_EQ(Processed(kDecipher, "AB", {"encrypted"}), TLineList{});
}

TEST(Crypt, EmptyListStaysEmpty) {
    for (const CryptMode mode : {kEncipher, kDecipher}) {
        EXPECT_EQ(Processed(mode, "key", {}), TLineList{}) << int(mode);
        EXPECT_EQ(Processed(mode, "", {}), TLineList{}) << int(mode);
    }
}

TEST(Crypt, OtherModeLeavesListAlone) {
    EXPECT_EQ(Processed(2, "key", {"a", "b"}), (TLineList{"a", "b"}));
}
