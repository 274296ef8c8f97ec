/*
 * Checks the byte cipher of TCrypt against worked values and against ProcessListReference, which
 * transforms a whole list of lines in place. Each key byte gives a shift of its value mod 20, and
 * bytes move round a circle of the 224 values 32..255, with the key restarting at each line.
 * Enciphering a list puts a header line first: "encrypted" followed by the user key shifted under
 * kHeaderKey. Deciphering drops the first line. The single-line calls TransformText,
 * TransformPiece and HeaderLine must give, line for line, what the list rule gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/Crypt.h"
#include "core/OrbelConfig.h"
#include "reference/ProcessListReference.h"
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
    // The text is taken by value, so the caller's copy stays as it was and only the returned one
    // is reversed.
    std::ranges::reverse(text.MutableBytes());
    return text;
}

// Each call builds a fresh TCrypt, so no key or mode from an earlier call carries over, and the
// lines are a copy that ProcessListReference rewrites.
TLineList Processed(TCryptMode mode, TAnsiView key, TLineList lines) {
    TCrypt crypt(mode);
    crypt.SetKey(key);
    ProcessListReference(crypt, lines);
    return lines;
}

// The header worked out by hand from its definition: each key byte moved
// forward by (header key byte mod 20), wrapping from 255 on to 32.
TAnsiText ExpectedHeader(TAnsiView userKey) {
    std::string header = "encrypted";
    for (size_t i = 0; i < userKey.size(); ++i) {
        // The header key is reused from its start once the user key runs past it: with 13 bytes of
        // header key, user key byte 13 takes header key byte 0.
        const int shift = static_cast<unsigned char>(kHeaderKey.Bytes()[i % kHeaderKey.size()]) % 20;
        int v = static_cast<unsigned char>(userKey.Bytes()[i]) + shift;
        // Subtracting the circle's size of 224 maps 256..274 back onto 32..50; for example 255
        // with shift 1 gives 256, then 32. One subtraction is enough because the shift stays below
        // 20.
        if (v > 255) v -= 224;
        header += static_cast<char>(v);
    }
    return TAnsiText::FromBytes(header);
}

}  // namespace

TEST(Crypt, HeaderKeyIsThirteenAsciiLetters) {
    // ExpectedHeader's i % kHeaderKey.size() and the wrap test in HeaderCarriesKeyUnderHeaderKey
    // depend on this length of 13.
    ASSERT_EQ(kHeaderKey.size(), 13u);
    for (const char c : kHeaderKey.Bytes()) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
}

TEST(Crypt, TransformCharWorkedValues) {
    struct Case {
        TCryptMode mode;
        int in, shift, out;
    };
    // Encipher 250 by 19 gives 269, past 255, so 269 - 224 = 45. Decipher 45 by 19 gives 26, below
    // 32, so 26 + 224 = 250. A shift of 0 leaves both ends of the circle in place.
    const Case cases[] = {
        {TCryptMode::Encipher, 250, 19, 45}, {TCryptMode::Decipher, 45, 19, 250}, {TCryptMode::Encipher, 255, 1, 32},
        {TCryptMode::Decipher, 32, 1, 255},  {TCryptMode::Encipher, 32, 0, 32},   {TCryptMode::Decipher, 255, 0, 255},
        {TCryptMode::Encipher, 100, 7, 107}, {TCryptMode::Decipher, 107, 7, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " byte " << c.in << " shift " << c.shift);
        EXPECT_EQ(TCrypt(c.mode).TransformChar(static_cast<unsigned char>(c.in), static_cast<std::uint8_t>(c.shift)),
                  c.out);
    }
}

TEST(Crypt, EveryByteUnderEveryShiftRoundTrips) {
    const TCrypt encipher(TCryptMode::Encipher);
    const TCrypt decipher(TCryptMode::Decipher);
    // Shifts 0..19 are all the values a key byte mod 20 can take, and bytes 32..255 are the whole
    // circle.
    for (int shift = 0; shift < 20; ++shift) {
        for (int b = 32; b <= 255; ++b) {
            const unsigned char e = encipher.TransformChar(static_cast<unsigned char>(b), shift);
            ASSERT_GE(e, 32) << b << " shift " << shift;
            ASSERT_EQ(decipher.TransformChar(e, shift), b) << "shift " << shift;
        }
    }
}

TEST(Crypt, TransformTextCyclesKeyAndRestartsEachLine) {
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey("AB");  // shifts 65 % 20 = 5 and 66 % 20 = 6
    // 'a' (97) + 5 = 'f', 'b' + 6 = 'h', 'c' + 5 = 'h', 'd' + 6 = 'j', 'e' + 5 = 'j'.
    EXPECT_EQ(crypt.TransformText("abcde"), "fhhjj"_cp932);
    // A second call starts again at the first key byte instead of going on from where "abcde" left
    // the key.
    EXPECT_EQ(crypt.TransformText("abc"), "fhh"_cp932);
    EXPECT_EQ(crypt.TransformText(""), ""_cp932);

    // A double-byte key gives one shift per byte: 0x8C % 20 = 0, 0xAE % 20 = 14.
    ASSERT_EQ(Ansi("鍵"), "\x8C\xAE"_cp932);
    crypt.SetKey(Ansi("鍵"));
    // The shifts 0 and 14 alternate: 'a' stays 'a', then 'a' + 14 = 'o'.
    EXPECT_EQ(crypt.TransformText("aaaa"), "aoao"_cp932);

    // SetKey replaces the whole key, shorter or not.
    crypt.SetKey("A");
    // Every byte shifts by 5, so no byte of the earlier two-byte key is left over.
    EXPECT_EQ(crypt.TransformText("aaa"), "fff"_cp932);
}

namespace {

const std::vector<TAnsiText>& SeveralKeys() {
    // The keys cover an empty key, one byte, double-byte text, bytes at the top of the circle and
    // 37 bytes, which is long enough to wrap round the 13-byte header key. The vector is static,
    // so it is built once and shared by the tests.
    static const std::vector<TAnsiText> keys = {
        TAnsiView(""),
        TAnsiView("a"),
        TAnsiView("Secret"),
        Ansi("鍵"),
        Ansi("日本語の鍵とkey"),
        "\xFF\xFE\x80 ~"_cp932,
        TAnsiText::FromBytes(std::string(37, 'z')),
    };
    return keys;
}

const TLineList& SeveralLines() {
    static const TLineList plain = {
        Alphabet(), Reversed(Alphabet()), "", TAnsiView::FromBytes(Alphabet().Bytes().substr(7)), Ansi("表示のテスト"),
        "x"};
    return plain;
}

}  // namespace

TEST(Crypt, ListsRoundTripUnderSeveralKeys) {
    const TLineList& plain = SeveralLines();
    for (const auto& key : SeveralKeys()) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes");
        const TLineList enciphered = Processed(TCryptMode::Encipher, key, plain);
        ASSERT_EQ(enciphered.size(), plain.size() + 1);
        EXPECT_EQ(enciphered[0], ExpectedHeader(key));
        // The plain lines hold only circle bytes, so every enciphered byte, header included, must
        // stay at 32 or above.
        for (const auto& line : enciphered)
            for (const char c : line.Bytes()) ASSERT_GE(static_cast<unsigned char>(c), 32);
        // Deciphering drops the header and gives back exactly the plain lines.
        EXPECT_EQ(Processed(TCryptMode::Decipher, key, enciphered), plain);
    }
}

// The batch transforms a file a line at a time, with the header line written
// first or line 1 dropped: line for line what the list's rule gives.
TEST(Crypt, TransformTextAndHeaderLineGiveTheListsLines) {
    for (const auto& key : SeveralKeys()) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes");
        TCrypt encipher(TCryptMode::Encipher);
        TCrypt decipher(TCryptMode::Decipher);
        encipher.SetKey(key);
        decipher.SetKey(key);
        const TLineList enciphered = Processed(TCryptMode::Encipher, key, SeveralLines());
        const TLineList deciphered = Processed(TCryptMode::Decipher, key, enciphered);
        ASSERT_EQ(enciphered.size(), SeveralLines().size() + 1);
        ASSERT_EQ(deciphered.size(), SeveralLines().size());
        EXPECT_EQ(enciphered[0], encipher.HeaderLine());
        for (size_t i = 0; i < SeveralLines().size(); ++i) {
            TAnsiText inPlace = SeveralLines()[i];
            // The in-place overload and the value overload must agree with each other and with
            // list line i + 1, which is offset by the header.
            encipher.TransformText(inPlace.MutableBytes());
            EXPECT_EQ(inPlace, enciphered[i + 1]) << "line " << i;
            EXPECT_EQ(encipher.TransformText(SeveralLines()[i]), enciphered[i + 1]) << "line " << i;
            EXPECT_EQ(decipher.TransformText(enciphered[i + 1]), deciphered[i]) << "line " << i;
        }
    }
}

// The transform takes 16 bytes at a time and the rest one by one: lines of
// every length across three blocks, holding every byte value (those below 32
// too) at every place in turn, under keys shorter and longer than a block,
// are transformed as the list's rule transforms them, in both modes.
TEST(Crypt, TransformTextInBlocksGivesTheListsRule) {
    const std::size_t keySizes[] = {1, 2, 7, 15, 16, 17, 33};
    for (const std::size_t keySize : keySizes) {
        std::string keyBytes;
        // Every key byte lands in 32..255, and the bytes differ between key sizes. Sizes 15, 16
        // and 17 sit around the 16-byte block, and 33 spans more than two blocks.
        for (std::size_t k = 0; k < keySize; ++k) keyBytes += static_cast<char>(32 + (k * 37 + keySize) % 224);
        const TAnsiView key = TAnsiView::FromBytes(keyBytes);
        for (const TCryptMode mode : {TCryptMode::Encipher, TCryptMode::Decipher}) {
            TCrypt crypt(mode);
            crypt.SetKey(key);
            for (std::size_t size = 0; size <= 50; ++size) {
                // An empty line has only one form, so a step of 256 ends the loop after first = 0.
                for (int first = 0; first < 256; first += size == 0 ? 256 : 1) {
                    std::string bytes(size, ' ');
                    // As first runs through 0..255, each position i takes every byte value once,
                    // including those below 32.
                    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((first + i * 91) % 256);
                    const TAnsiView line = TAnsiView::FromBytes(bytes);
                    // The rule on a one-line list: deciphering drops a first line.
                    TLineList list = mode == TCryptMode::Encipher ? TLineList{line} : TLineList{"header", line};
                    ProcessListReference(crypt, list);
                    ASSERT_EQ(crypt.TransformText(line), list[mode == TCryptMode::Encipher ? 1 : 0])
                        << "mode " << int(mode) << ", key of " << keySize << ", " << size << " bytes from " << first;
                }
            }
        }
    }
}

// A line handed over in pieces (as a reader hands over the parts of a line
// in its blocks) comes out as the list's rule transforms it whole, into
// another buffer, whatever the cuts; and a piece is said to be within the
// circle exactly when it holds no byte below 32.
TEST(Crypt, TransformPieceGivesTheListsRuleWhateverTheCuts) {
    std::mt19937 random(33);
    for (const std::size_t keySize : {0, 1, 5, 11, 16, 17, 40}) {
        std::string keyBytes;
        for (std::size_t k = 0; k < keySize; ++k) keyBytes += static_cast<char>(32 + random() % 224);
        for (const TCryptMode mode : {TCryptMode::Encipher, TCryptMode::Decipher}) {
            TCrypt crypt(mode);
            crypt.SetKey(TAnsiView::FromBytes(keyBytes));
            for (int round = 0; round < 200; ++round) {
                std::string bytes(random() % 120, ' ');
                const bool withControl = round % 4 == 0;
                // Every fourth round draws bytes from all 256 values and the others only from
                // 32..255, so TransformPiece is checked on both kinds of line.
                for (char& c : bytes) c = static_cast<char>(withControl ? random() % 256 : 32 + random() % 224);
                const TAnsiView line = TAnsiView::FromBytes(bytes);
                TLineList list = mode == TCryptMode::Encipher ? TLineList{line} : TLineList{"header", line};
                ProcessListReference(crypt, list);
                std::string out(bytes.size(), '\0');
                // keyAt starts at 0 for each line and is handed to every piece. The joined output
                // can match the whole line's result only if keyAt carries the key position across
                // the cuts.
                size_t keyAt = 0;
                bool inCircle = true;
                for (size_t at = 0; at < bytes.size();) {
                    // random() % 40 can be 0, so empty pieces are passed too. std::min keeps the
                    // last piece inside the line.
                    const size_t size = std::min<size_t>(bytes.size() - at, random() % 40);
                    const std::string_view piece = std::string_view(bytes).substr(at, size);
                    // The call stands before &&, so every piece is still transformed after one
                    // reports false. With the operands swapped, short-circuiting would skip the
                    // call and leave the rest of out unwritten.
                    inCircle = crypt.TransformPiece(piece, out.data() + at, keyAt) && inCircle;
                    at += size;
                }
                ASSERT_EQ(TAnsiView::FromBytes(out), list[mode == TCryptMode::Encipher ? 1 : 0])
                    << "mode " << int(mode) << ", key of " << keySize << ", round " << round;
                ASSERT_EQ(inCircle, !HasControlByte(line)) << "round " << round;
            }
        }
    }
}

TEST(Crypt, HeaderCarriesKeyUnderHeaderKey) {
    // Long enough to go round the header key, with bytes that wrap.
    const TAnsiView key = "The user key, 20 b\xFE\xFF"_cp932;
    const TLineList out = Processed(TCryptMode::Encipher, key, {"line"});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], ExpectedHeader(key));
    EXPECT_TRUE(out[0].starts_with("encrypted"));
    // The header is the 9 bytes of "encrypted" plus one byte per key byte.
    EXPECT_EQ(out[0].size(), 9 + key.size());
}

TEST(Crypt, ProcessListRestoresUserKeyAfterHeader) {
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey("AB");
    TLineList first = {"abc", "abc"};
    ProcessListReference(crypt, first);
    TLineList second = {"abc"};
    // Reusing the same TCrypt still gives "fhh", so after writing the header under kHeaderKey the
    // list pass leaves the user key in force for later lines and later lists.
    ProcessListReference(crypt, second);
    EXPECT_EQ(first, (TLineList{ExpectedHeader("AB"), "fhh", "fhh"}));
    EXPECT_EQ(second, (TLineList{ExpectedHeader("AB"), "fhh"}));
}

TEST(Crypt, ZeroShiftKeysLeaveLinesUnchanged) {
    const TLineList plain = {Alphabet(), "text"};
    // Each byte is a multiple of 20, so every shift is 0, as it is for the empty key.
    const TAnsiView zeroShifts = "\x14\x28\x3C\x50\x64\x78\x8C\xA0\xB4\xC8\xDC\xF0"_cp932;  // 20, 40, ..., 240
    for (const TAnsiView key : {TAnsiView(), zeroShifts}) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes");
        const TLineList enciphered = Processed(TCryptMode::Encipher, key, plain);
        EXPECT_EQ(enciphered, (TLineList{ExpectedHeader(key), Alphabet(), "text"}));
        TCrypt decipher(TCryptMode::Decipher);
        decipher.SetKey(key);
        EXPECT_EQ(decipher.TransformText(Alphabet()), Alphabet());
    }
    // With an empty key the header is "encrypted" alone.
    EXPECT_EQ(Processed(TCryptMode::Encipher, "", {"a"})[0], "encrypted"_cp932);
}

TEST(Crypt, DecipherDropsFirstLineWhateverItHolds) {
    // The first line is dropped without being checked. A list holding only the header becomes
    // empty.
    EXPECT_EQ(Processed(TCryptMode::Decipher, "", {"not a header", "b c"}), (TLineList{"b c"}));
    EXPECT_EQ(Processed(TCryptMode::Decipher, "AB", {"", "fhh"}), (TLineList{"abc"}));
    EXPECT_EQ(Processed(TCryptMode::Decipher, "AB", {"encrypted"}), TLineList{});
}

TEST(Crypt, EmptyListStaysEmpty) {
    for (const TCryptMode mode : {TCryptMode::Encipher, TCryptMode::Decipher}) {
        // An empty list gets no header when enciphered, whether or not there is a key.
        EXPECT_EQ(Processed(mode, "key", {}), TLineList{}) << int(mode);
        EXPECT_EQ(Processed(mode, "", {}), TLineList{}) << int(mode);
    }
}
