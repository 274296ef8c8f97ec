/*
 * Tests CheckPattern. Problems reduces each reported problem to its position and its kind's code,
 * and TExpected with PrintTo gives gtest a comparable, readable form of that pair. Every case
 * lists the exact problems expected, in the order reported, so both a missing finding and an extra
 * one fail.
 */
#include <gtest/gtest.h>

#include "check/PatternCheck.h"
#include "text/Unicode.h"

using namespace orbel;
using namespace orbel::check;

namespace {

struct TExpected {
    size_t at;
    std::string code;
    bool operator==(const TExpected&) const = default;
};

void PrintTo(const TExpected& e, std::ostream* out) {
    *out << e.code << "@" << e.at;
}

std::vector<TExpected> Problems(std::u16string_view pattern) {
    std::vector<TExpected> found;
    for (const TPatternProblem& p : CheckPattern(pattern)) found.push_back({p.at, std::string(p.kind->code)});
    return found;
}

}  // namespace

// What every dialect accepts gives nothing; each structural fault is found
// at its character, and the rest of an unclosed class is inside it.
TEST(PatternCheck, FindsWhatNoDialectAccepts) {
    struct Case {
        std::u16string pattern;
        std::vector<TExpected> expected;
    };
    // An unclosed bracket or parenthesis is reported at its unmatched opener, e.g. index 0 in
    // "((a)". A ']' right after "[" or "[^" is a member, while "[a\\]" stays unclosed because its
    // backslash escapes the bracket. A quantifier after "(" or "|" has nothing to repeat, but "*"
    // or "?" at the start is a wildcard. "a?b" is flagged at 1, while "a*?" and "ab*" are not.
    const Case cases[] = {
        {u"abc", {}},
        {u".*こんにちは.", {}},
        {u"\\(a\\+b\\)", {}},
        {u"\\\\", {}},
        {u"[(]", {}},
        {u"[]a]", {}},
        {u"[^]a]", {}},
        {u"[\\]]", {}},
        {u"(a|b)", {}},
        {u"(?:a)", {}},
        {u"a*?", {}},
        {u"a++", {}},
        {u"\\?", {}},
        {u"[?*]", {}},
        {u"", {}},
        {u"[a\\]", {{0, "pattern-unclosed-bracket"}}},
        {u"a[b(", {{1, "pattern-unclosed-bracket"}}},
        {u"a(b", {{1, "pattern-unclosed-paren"}}},
        {u"((a)", {{0, "pattern-unclosed-paren"}}},
        {u"(a)(b", {{3, "pattern-unclosed-paren"}}},
        {u"a)", {{1, "pattern-stray-paren"}}},
        {u"(a))b)", {{3, "pattern-stray-paren"}, {5, "pattern-stray-paren"}}},
        {u"a)(", {{1, "pattern-stray-paren"}, {2, "pattern-unclosed-paren"}}},
        {u"ab\\", {{2, "pattern-trailing-backslash"}}},
        {u"+a", {{0, "pattern-nothing-to-repeat"}}},
        {u"(*a)", {{1, "pattern-nothing-to-repeat"}}},
        {u"a|+b", {{2, "pattern-nothing-to-repeat"}}},
        {u"*a", {{0, "pattern-wildcard"}}},
        {u"?a", {{0, "pattern-wildcard"}}},
        {u"a?b", {{1, "pattern-wildcard"}}},
        {u"ab*", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Problems(c.pattern), c.expected) << Utf16ToUtf8(c.pattern);
}
