#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/LayoutScript.h"
#include "core/ScriptLines.h"
#include "reference/LayoutScriptReference.h"

using namespace orbel;
using namespace std::literals;

// The largest single allocation made through operator new, to show that an
// oversized layout is refused before its result is allocated.
static std::atomic<std::size_t> largestAllocation{0};

void* operator new(std::size_t size) {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// Kept out of line: inlined into callers, the compiler would take the free()
// for a mismatch with the operator new that allocated the block.
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

namespace {

// Text with control characters, backslashes and non-ASCII characters
// escaped, for failure messages.
std::string Visible(std::u16string_view text) {
    std::string shown;
    for (const char16_t c : text) {
        if (c == u'\\') {
            shown += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            shown += escape;
        }
    }
    return shown;
}

std::u16string Layout(std::u16string_view text) {
    return LayoutScript(text);
}

struct TImplementation {
    const char* name;
    std::u16string (*layout)(std::u16string_view);
};

const TImplementation kImplementations[] = {{"LayoutScript", Layout}, {"reference", LayoutScriptReference}};

struct TLayoutCase {
    std::u16string_view text;
    std::u16string_view laidOut;
};

void ExpectLayouts(const std::vector<TLayoutCase>& cases) {
    for (const auto& implementation : kImplementations)
        for (const auto& c : cases)
            EXPECT_EQ(Visible(implementation.layout(c.text)), Visible(c.laidOut))
                << implementation.name << " on " << Visible(c.text);
}

// Both raise EInvalidOrbelScript or both give the same text.
void ExpectSameAsReference(std::u16string_view text, int& raised, int& laidOut) {
    std::u16string expected;
    try {
        expected = LayoutScriptReference(text);
    } catch (const EInvalidOrbelScript&) {
        ++raised;
        EXPECT_THROW(LayoutScript(text), EInvalidOrbelScript) << Visible(text);
        return;
    }
    ++laidOut;
    EXPECT_EQ(Visible(LayoutScript(text)), Visible(expected)) << "on " << Visible(text);
}

// Random script: braces mostly balanced, with stray and unclosed ones, bars,
// blanks, line breaks, NUL and full-width look-alikes of the structure
// characters.
std::u16string RandomScript(std::mt19937& random, std::u16string_view ordinary, bool closeAll) {
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> roll(0, 99);
    std::uniform_int_distribution<std::size_t> pick(0, ordinary.size() - 1);
    std::u16string text;
    int depth = 0;
    for (int n = length(random); n > 0; --n) {
        const int r = roll(random);
        if (r < 18) {
            text += u'{';
            ++depth;
        } else if (r < 34) {
            text += u'}';
            if (depth > 0) --depth;
        } else if (r < 46) {
            text += u'|';
        } else {
            text += ordinary[pick(random)];
        }
    }
    if (closeAll) text.append(depth, u'}');
    return text;
}

std::string LayoutErrorOf(std::u16string_view text, std::size_t maxBytes) {
    try {
        LayoutScript(text, maxBytes);
    } catch (const ELayoutTooLarge& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(LayoutScript, LaysOutGroupsAndBars) {
    ExpectLayouts({
        {u"{a|b}", u"{\r\n  a\r\n  |\r\n  b\r\n}\r\n"},
        {u"x{y}z", u"x{y}z"},
        {u"a|b", u"a\r\n|\r\nb"},
        {u"{a|{b|c}}", u"{\r\n  a\r\n  |\r\n  {\r\n    b\r\n    |\r\n    c\r\n  }\r\n}\r\n"},
        {u"ab{c|d}ef", u"ab\r\n{\r\n  c\r\n  |\r\n  d\r\n}\r\nef"},
        {u"{{a}}", u"{\r\n  {a}\r\n}\r\n"},
        {u"{a|b }", u"{\r\n  a\r\n  |\r\n  b\r\n}\r\n"},
        {u"{a| }", u"{\r\n  a\r\n  |\r\n}\r\n"},
        {u"{}", u"{}"},
        {u"a}", u"a}"},
        {u"", u""},
        {u"|", u"|\r\n"},
        {u"a||b", u"a\r\n|\r\n|\r\nb"},
        {u"{|}", u"{\r\n  |\r\n}\r\n"},
        {u"{a}|{b|c}{d}", u"{a}\r\n|\r\n{\r\n  b\r\n  |\r\n  c\r\n}\r\n{d}"},
        {u"{{x|y}}{z}", u"{\r\n  {\r\n    x\r\n    |\r\n    y\r\n  }\r\n}\r\n{z}"},
        {u"a}{b|c}", u"a}\r\n{\r\n  b\r\n  |\r\n  c\r\n}\r\n"},
        {u"｛ａ｜ｂ｝", u"｛ａ｜ｂ｝"},
        {u"{ a | b }", u"{\r\n   a \r\n  |\r\n   b\r\n}\r\n"},
    });
}

TEST(LayoutScript, LineBreaksBlanksAndNulInsideGroups) {
    ExpectLayouts({
        // Breaks of the input become CR LF with the indent inside a group,
        // and stay as they are outside; LF CR is two breaks.
        {u"{a\n\rb|}", u"{\r\n  a\r\n  \r\n  b\r\n  |\r\n}\r\n"},
        {u"{a\r\nb|c\rd}", u"{\r\n  a\r\n  b\r\n  |\r\n  c\r\n  d\r\n}\r\n"},
        {u"{{x\ny}|}", u"{\r\n  {x\r\n  y}\r\n  |\r\n}\r\n"},
        {u"x\ry\n{a|b}\r", u"x\ry\n{\r\n  a\r\n  |\r\n  b\r\n}\r\n\r"},
        // An LF already ends the line; a CR does not.
        {u"a\n|b", u"a\n|\r\nb"},
        {u"a\r|b", u"a\r\r\n|\r\nb"},
        {u"{a\n|b\r|c}", u"{\r\n  a\r\n  |\r\n  b\r\n  \r\n  |\r\n  c\r\n}\r\n"},
        // Every character up to U+0020 at the end of a group's content goes.
        {u"{a|\t\x01 \n}", u"{\r\n  a\r\n  |\r\n}\r\n"},
        {u"{a\t|b\u3000}", u"{\r\n  a\t\r\n  |\r\n  b\u3000\r\n}\r\n"},
        {u"{ \n|}x", u"{\r\n   \r\n  |\r\n}\r\nx"},
        {u"{{a|b}\n\n}", u"{\r\n  {\r\n    a\r\n    |\r\n    b\r\n  }\r\n}\r\n"},
        // A NUL ends the content of the group around it, nested groups
        // after it included; outside every group it is ordinary.
        {u"{a|b\0c|d}e"sv, u"{\r\n  a\r\n  |\r\n  b\r\n}\r\ne"},
        {u"{a|{b\0c}{x|y}}"sv, u"{\r\n  a\r\n  |\r\n  {b\r\n}\r\n"},
        {u"{{a|\0b}|c}"sv, u"{\r\n  {\r\n    a\r\n    |\r\n  }\r\n  |\r\n  c\r\n}\r\n"},
        {u"{\0|}"sv, u"{\r\n\r\n}\r\n"},
        {u"{a|{\0|}}"sv, u"{\r\n  a\r\n  |\r\n  {\r\n  \r\n  }\r\n}\r\n"},
        {u"a\0|{\0}"sv, u"a\0\r\n|\r\n{\0}"sv},
    });
}

TEST(LayoutScript, RaisesWhenABraceDoesNotClose) {
    for (const auto& implementation : kImplementations) {
        for (const auto text : {u"{a"sv, u"}{"sv, u"{{a}"sv, u"{a|b"sv, u"{a}|{"sv, u"{x}}{"sv}) {
            try {
                implementation.layout(text);
                ADD_FAILURE() << implementation.name << " laid out " << Visible(text);
            } catch (const EInvalidOrbelScript& e) {
                EXPECT_STREQ(e.what(), "\"{ }\" がちゃんと閉じていません");
            }
        }
    }
}

TEST(LayoutScript, MatchesReferenceOnEveryShortText) {
    constexpr std::u16string_view kAlphabet = u"{}| \r\na\0"sv;
    int raised = 0;
    int laidOut = 0;
    std::u16string text;
    // Every text of up to six characters, counted like an odometer.
    std::vector<std::size_t> digits;
    while (digits.size() <= 6) {
        text.clear();
        for (const std::size_t d : digits) text += kAlphabet[d];
        ExpectSameAsReference(text, raised, laidOut);
        std::size_t k = 0;
        while (k < digits.size() && ++digits[k] == kAlphabet.size()) digits[k++] = 0;
        if (k == digits.size()) digits.push_back(0);
    }
    EXPECT_GT(raised, 10000);
    EXPECT_GT(laidOut, 10000);
}

TEST(LayoutScript, MatchesReferenceOnRandomTexts) {
    constexpr std::u16string_view kOrdinary = u"ab \r\n\t\x01\0｛｜｝\u3000"sv;
    std::mt19937 random(20240611);
    std::bernoulli_distribution closeAll(0.8);
    int raised = 0;
    int laidOut = 0;
    for (int n = 0; n < 20000; ++n)
        ExpectSameAsReference(RandomScript(random, kOrdinary, closeAll(random)), raised, laidOut);
    EXPECT_GT(raised, 1000);
    EXPECT_GT(laidOut, 10000);
}

TEST(LayoutScript, LaysOutFiveThousandNestedGroups) {
    constexpr std::size_t kDepth = 5000;
    const std::u16string text = std::u16string(kDepth, u'{') + std::u16string(kDepth, u'}');
    const std::u16string laidOut = LayoutScript(text);
    // kDepth - 1 opened groups, one line for each brace, and the innermost "{}"
    // inline on the deepest line.
    ASSERT_EQ(laidOut.size(), 2 * kDepth * kDepth + 2 * kDepth);
    std::size_t at = 0;
    std::size_t wrongLines = 0;
    const auto expectLine = [&](std::size_t indent, std::u16string_view body) {
        const std::u16string line = std::u16string(indent, u' ') + std::u16string(body) + u"\r\n";
        if (laidOut.compare(at, line.size(), line) != 0) ++wrongLines;
        at += line.size();
    };
    for (std::size_t level = 0; level < kDepth - 1; ++level) expectLine(2 * level, u"{");
    expectLine(2 * (kDepth - 1), u"{}");
    for (std::size_t level = kDepth - 1; level-- > 0;) expectLine(2 * level, u"}");
    EXPECT_EQ(wrongLines, 0u);
    EXPECT_EQ(at, laidOut.size());
}

TEST(LayoutScript, InPiecesGivesTheSameTextNeverSplittingABreakOrAPair) {
    // Every shift of a pattern of five units puts the piece limits on each
    // kind of unit: at the top level the text is handed on as it stands.
    std::u16string pattern;
    for (int n = 0; n < 30000; ++n) pattern += u"x\r\n\U0001F600";
    for (std::size_t shift = 0; shift < 5; ++shift) {
        for (const std::u16string& text :
             {std::u16string(shift, u'y') + pattern, u"{" + std::u16string(shift, u'y') + u"|" + pattern + u"}"}) {
            std::vector<std::u16string> pieces;
            LayoutScriptInPieces(text, [&](std::u16string_view piece) { pieces.emplace_back(piece); });
            ASSERT_GT(pieces.size(), 2u);
            std::u16string joined;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                joined += pieces[i];
                if (i + 1 == pieces.size()) continue;
                const char16_t last = pieces[i].back();
                EXPECT_NE(last, u'\r') << "piece " << i << " at shift " << shift;
                EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "piece " << i << " at shift " << shift;
            }
            EXPECT_TRUE(joined == LayoutScript(text)) << "shift " << shift;
        }
    }
    EXPECT_THROW(LayoutScriptInPieces(u"{a|b", [](std::u16string_view) { FAIL(); }), EInvalidOrbelScript);
}

TEST(LayoutScript, RefusesAResultOverTheLimitBeforeBuildingIt) {
    // 20,000 levels would lay out to 800 million characters (1.6 GB).
    constexpr std::size_t kDepth = 20000;
    const std::u16string deep = std::u16string(kDepth, u'{') + u"a|b" + std::u16string(kDepth, u'}');
    largestAllocation = 0;
    EXPECT_EQ(LayoutErrorOf(deep, kMaxLayoutBytes), "分析結果が大きすぎます (1 GiB を超えます)");
    EXPECT_LT(largestAllocation.load(), std::size_t{4} << 20);

    // The limit counts the bytes of the UTF-16 result.
    const std::u16string_view text = u"{a|{b|c}}";
    const std::u16string expected = LayoutScript(text);
    const std::size_t bytes = expected.size() * sizeof(char16_t);
    EXPECT_EQ(LayoutScript(text, bytes), expected);
    EXPECT_EQ(LayoutErrorOf(text, bytes - 1),
              "分析結果が大きすぎます (" + std::to_string(bytes - 1) + " バイトを超えます)");
    EXPECT_EQ(LayoutScript(u"", 0), u"");
    // An unclosed brace is reported whatever the size.
    EXPECT_THROW(LayoutScript(u"{a|b", 0), EInvalidOrbelScript);
}

TEST(LinizeLines, StripsLeadingBlanksAndJoins) {
    EXPECT_EQ(LinizeLines({}), u"");
    EXPECT_EQ(LinizeLines({u"  {", u"  a  ", u"\t\x01 |", u"", u"   ", u"b\t"}), u"{a  |b\t");
    EXPECT_EQ(LinizeLines({u"\u3000x", u" \0y"s}), u"\u3000xy");
}

TEST(LinizeLines, JoinsALayoutBackIntoOneLine) {
    EXPECT_EQ(LinizeLines(SplitAtCrLf(LayoutScript(u"{a|b}"))), u"{a|b}");
    // Spaces after a bar or an opening brace do not come back.
    EXPECT_EQ(LinizeLines(SplitAtCrLf(LayoutScript(u"{a| b}"))), u"{a|b}");
    EXPECT_EQ(LinizeLines(SplitAtCrLf(LayoutScript(u"{ a|b}x"))), u"{a|b}x");

    // Without blanks in the script, joining undoes the layout exactly.
    constexpr std::u16string_view kOrdinary = u"ab｛｜｝"sv;
    std::mt19937 random(7);
    for (int n = 0; n < 2000; ++n) {
        const std::u16string text = RandomScript(random, kOrdinary, true);
        EXPECT_EQ(LinizeLines(SplitAtCrLf(LayoutScript(text))), text) << Visible(text);
    }
}

namespace {

// The layout's own walk: each "{" seeks its partner by counting depth, and
// the walk goes on after the partner; the first "{" without one is the answer.
std::optional<std::size_t> FirstBraceWithoutPartner(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'{') continue;
        std::size_t depth = 1;
        std::size_t j = i + 1;
        for (; j < text.size() && depth > 0; ++j) depth += (text[j] == u'{') - (text[j] == u'}');
        if (depth > 0) return i;
        i = j - 1;
    }
    return std::nullopt;
}

}  // namespace

TEST(UnclosedBrace, PointsAtTheFirstBraceTheLayoutCannotClose) {
    const std::pair<std::u16string_view, std::optional<std::size_t>> cases[] = {
        {u"{a"sv, 0},          {u"}{"sv, 1},      {u"{{a}"sv, 0},           {u"{a}|{"sv, 4},
        {u"{x}}{"sv, 4},       {u"{a}{b}{"sv, 6}, {u"{a}"sv, std::nullopt}, {u"a}"sv, std::nullopt},
        {u""sv, std::nullopt}, {u"{{}}{{}"sv, 4}, {u"｛a"sv, std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(UnclosedBrace(text), expected) << Visible(text);

    // Every text of up to nine braces and letters, against the walk itself.
    for (unsigned length = 0; length <= 9; ++length) {
        for (unsigned code = 0; code < std::pow(3, length); ++code) {
            std::u16string text;
            for (unsigned k = 0, c = code; k < length; ++k, c /= 3) text += u"{}a"[c % 3];
            ASSERT_EQ(UnclosedBrace(text), FirstBraceWithoutPartner(text)) << Visible(text);
        }
    }
}
