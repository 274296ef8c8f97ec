#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/LineBreaks.h"

using namespace orbel;
using namespace std::string_literals;
using enum TLineBreak;

namespace {

struct TLine {
    std::string text;
    TLineBreak lineBreak;
    bool operator==(const TLine&) const = default;
};

void PrintTo(const TLine& line, std::ostream* out) {
    *out << testing::PrintToString(line.text) << " ended by " << static_cast<int>(line.lineBreak);
}

// The lines of text that comes in the given blocks, read as a streaming
// reader reads them: a line is given as soon as its break is found, and a
// CR at a block's end becomes a CR LF when the next block begins with LF.
std::vector<TLine> LinesOfBlocks(const std::vector<std::string>& blocks) {
    std::vector<TLine> lines;
    std::string line;
    TCrAtBlockEnd crAtBlockEnd;
    for (const std::string_view block : blocks) {
        std::size_t at = 0;
        if (!block.empty() && crAtBlockEnd.TakesLineFeed(block[0])) {
            lines.back().lineBreak = CrLf;
            at = 1;
        }
        while (at < block.size()) {
            const TLineEnd end = FindLineEnd(block, at);
            line += block.substr(at, end.end - at);
            at = end.next;
            if (end.lineBreak == End) break;
            lines.push_back({std::exchange(line, {}), end.lineBreak});
            if (end.lineBreak == Nul) return lines;
            crAtBlockEnd.Note(end, block.size());
        }
    }
    if (!line.empty()) lines.push_back({line, End});
    return lines;
}

}  // namespace

// Where each line ends and what ends it, in the whole text.
TEST(LineBreaks, FindsWhereTheLineEndsAndWhatEndsIt) {
    struct Case {
        std::string text;
        std::size_t from;
        TLineEnd expected;
    };
    const Case cases[] = {
        {"ab\r\ncd", 0, {2, 4, CrLf}}, {"ab\n\rcd", 0, {2, 3, Lf}},  // LF CR: two breaks, an LF then a CR
        {"ab\n\rcd", 3, {3, 4, Cr}},   {"ab\rcd", 0, {2, 3, Cr}},
        {"ab\r", 0, {2, 3, Cr}},  // a CR that ends the text ends its line alone
        {"a\0b\n"s, 0, {1, 2, Nul}},   {"\0"s, 0, {0, 1, Nul}},
        {"ab\ncd", 3, {5, 5, End}},  // a final line without a break
        {"ab\n", 0, {2, 3, Lf}},     // a final break: the next line would begin at the end
        {"ab", 2, {2, 2, End}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " from " + std::to_string(c.from));
        const TLineEnd end = FindLineEnd(std::string_view(c.text), c.from);
        EXPECT_EQ(end.end, c.expected.end);
        EXPECT_EQ(end.next, c.expected.next);
        EXPECT_EQ(end.lineBreak, c.expected.lineBreak);
    }
}

// In UTF-16 only the characters CR, LF and NUL end a line, not the ones
// whose low byte is theirs.
TEST(LineBreaks, FindsLineEndsInUtf16) {
    const std::u16string text = u"\u010A\u010D\u0100x\r\ny";
    const TLineEnd end = FindLineEnd(std::u16string_view(text), 0);
    EXPECT_EQ(end.end, 4u);
    EXPECT_EQ(end.next, 6u);
    EXPECT_EQ(end.lineBreak, CrLf);
    EXPECT_EQ(FindLineEnd(std::u16string_view(text), 6).lineBreak, End);
}

// Text in blocks gives the lines and breaks of the whole text, wherever the
// blocks split it; a CR at a block's end waits for the next block.
TEST(LineBreaks, TextInBlocksSplitsAsTheWholeText) {
    struct Case {
        std::vector<std::string> blocks;
        std::vector<TLine> expected;
    };
    const Case cases[] = {
        {{"a\r", "\nb"}, {{"a", CrLf}, {"b", End}}},          // CR LF across the blocks
        {{"a\r", "b"}, {{"a", Cr}, {"b", End}}},              // a lone CR at a block's end
        {{"a\r", "\r\n"}, {{"a", Cr}, {"", CrLf}}},           // a CR, then CR LF across
        {{"a\n", "\nb"}, {{"a", Lf}, {"", Lf}, {"b", End}}},  // an LF after an LF is a line
        {{"a\n", "\r", "\n"}, {{"a", Lf}, {"", CrLf}}},
        {{"ab", "c\0d\n"s}, {{"abc", Nul}}},  // a NUL ends the text
        {{"a\r"}, {{"a", Cr}}},               // a final break adds no empty line
        {{"a", "b"}, {{"ab", End}}},          // a final line without a break counts
    };
    for (const auto& c : cases) {
        std::string whole;
        for (const std::string& block : c.blocks) whole += block;
        SCOPED_TRACE(testing::PrintToString(whole));
        EXPECT_EQ(LinesOfBlocks(c.blocks), c.expected);
        EXPECT_EQ(LinesOfBlocks({whole}), c.expected);
    }
}

namespace {

// The byte search's answer against the plain search's, on the same text
// from the same place.
void ExpectPlainLineEnd(std::string_view text, std::size_t from) {
    const TLineEnd fast = FindLineEnd(text, from);
    const TLineEnd plain = line_breaks::LineEndAt(text, line_breaks::FindLineBreakPlain(text, from));
    EXPECT_EQ(fast.end, plain.end);
    EXPECT_EQ(fast.next, plain.next);
    EXPECT_EQ(fast.lineBreak, plain.lineBreak);
}

}  // namespace

// The byte search takes 16 bytes at a time: each byte value, at each place
// around two block boundaries and searched from each place before it, is
// found or passed over as the plain search does.
TEST(LineBreaks, ByteSearchFindsWhatThePlainSearchFinds) {
    constexpr std::size_t kSize = 40;
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < kSize; ++at) {
            std::string text(kSize, '\xFF');
            text[at] = static_cast<char>(b);
            SCOPED_TRACE("byte " + std::to_string(b) + " at " + std::to_string(at));
            for (std::size_t from = 0; from <= at + 1; ++from) ExpectPlainLineEnd(text, from);
            ExpectPlainLineEnd(std::string_view(text).substr(0, at + 1), 0);  // the byte last
        }
    }
}

// The edges of the blocks: a CR as a block's or the text's last byte with
// its LF after the boundary or missing, a NUL inside a block, two breaks in
// one block, and texts shorter than a block.
TEST(LineBreaks, ByteSearchAtBlockEdges) {
    const std::string cases[] = {
        std::string(15, 'a') + "\r\nb",
        std::string(15, 'a') + "\r",
        std::string(16, 'a') + "\r",
        std::string(31, 'a') + "\r\n",
        "abc\0def\r\n"s + std::string(20, 'x'),
        std::string(17, 'a') + "\n\r",
        "\r",
        "",
        std::string(16, 'a'),
        std::string(5, 'a') + "\0"s + std::string(30, 'b') + "\r",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        for (std::size_t from = 0; from <= text.size(); ++from) ExpectPlainLineEnd(text, from);
    }
}

// Random texts of bytes weighted towards the line-end bytes, searched line
// by line from the start as a reader does.
TEST(LineBreaks, ByteSearchOnRandomTexts) {
    std::mt19937 random(33);
    const char kBytes[] = {'\r', '\n', '\0', 'a', '\x8D', '\x0A' + 1, '\x0D' - 1, '\xFF'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 70, ' ');
        for (char& c : text) c = random() % 4 == 0 ? kBytes[random() % std::size(kBytes)] : static_cast<char>(random());
        SCOPED_TRACE(testing::PrintToString(text));
        for (std::size_t from = 0; from < text.size(); from = FindLineEnd(std::string_view(text), from).next)
            ExpectPlainLineEnd(text, from);
    }
}
