#include <gtest/gtest.h>

#include <ostream>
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
