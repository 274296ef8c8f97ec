#include "check/PatternCheck.h"

#include <algorithm>
#include <utility>

#include "check/FindingKinds.h"

namespace orbel::check {

namespace {

bool IsQuantifier(char16_t c) {
    return c == u'*' || c == u'+' || c == u'?';
}

// The characters Step reads for more than an atom.
bool IsSyntax(char16_t c) {
    return c == u'\\' || c == u'[' || c == u'(' || c == u')' || c == u'|' || IsQuantifier(c);
}

// The index of the "]" that closes the class opened at `open`, or the
// field's size. A "]" right after "[" or "[^" is a member, and "\" escapes.
size_t ClassEnd(std::u16string_view pattern, size_t open) {
    size_t i = open + 1;
    if (i < pattern.size() && pattern[i] == u'^') ++i;
    if (i < pattern.size() && pattern[i] == u']') ++i;
    while (i < pattern.size() && pattern[i] != u']') i += pattern[i] == u'\\' ? 2 : 1;
    return std::min(i, pattern.size());
}

class TPatternWalk {
public:
    explicit TPatternWalk(std::u16string_view pattern) : pattern_(pattern) {}

    std::vector<TPatternProblem> Run() {
        while (at_ < pattern_.size() && !stopped_) {
            // Most of a pattern is characters that stand for themselves.
            if (!IsSyntax(pattern_[at_])) {
                previous_ = TPrevious::Atom;
                ++at_;
                continue;
            }
            Step();
        }
        if (openDepth_ > 0) Add(outermostOpen_, kPatternParen);
        std::ranges::stable_sort(problems_, {}, &TPatternProblem::at);
        return std::move(problems_);
    }

private:
    void Step() {
        const char16_t c = pattern_[at_];
        if (c == u'\\') return Escape();
        if (c == u'[') return Class();
        if (IsQuantifier(c)) return Quantifier(c);
        previous_ = c == u'(' || c == u'|' ? TPrevious::Nothing : TPrevious::Atom;
        if (c == u'(' && openDepth_++ == 0) outermostOpen_ = at_;
        if (c == u')') {
            if (openDepth_ == 0)
                Add(at_, kPatternStrayParen);
            else
                --openDepth_;
        }
        ++at_;
    }

    void Escape() {
        if (at_ + 1 == pattern_.size()) {
            Add(at_, kPatternBackslash);
            stopped_ = true;
            return;
        }
        previous_ = TPrevious::Atom;
        at_ += 2;
    }

    // Everything up to an unclosed class's end is inside it.
    void Class() {
        const size_t end = ClassEnd(pattern_, at_);
        if (end == pattern_.size()) {
            Add(at_, kPatternBracket);
            stopped_ = true;
            return;
        }
        previous_ = TPrevious::Atom;
        at_ = end + 1;
    }

    // "?" right after "(" opens a dialect's special group, right after a
    // quantifier makes it lazy, and after ")" or "]" makes the group or
    // class optional, which most dialects accept; "*" and "+" after a
    // quantifier are a dialect's possessive forms. Otherwise a "?" is most
    // likely the old "any one character", and so is a "*" that leads the
    // pattern, and then every other "*" of it that does not follow ".".
    void Quantifier(char16_t c) {
        const char16_t before = at_ > 0 ? pattern_[at_ - 1] : u'\0';
        const bool modifier =
            c == u'?' && (before == u'(' || before == u')' || before == u']' || previous_ == TPrevious::Quantifier);
        const bool leadingStar = !pattern_.empty() && pattern_.front() == u'*';
        const bool wildcardStar = c == u'*' && (at_ == 0 || (leadingStar && before != u'.'));
        if (!modifier && (c == u'?' || wildcardStar)) {
            Add(at_, kPatternWildcard);
        } else if (!modifier && previous_ == TPrevious::Nothing) {
            Add(at_, kPatternNothingToRepeat);
        }
        previous_ = TPrevious::Quantifier;
        ++at_;
    }

    void Add(size_t at, const TFindingKind& kind) { problems_.push_back({at, &kind, std::u16string(1, pattern_[at])}); }

    enum class TPrevious { Nothing, Atom, Quantifier };

    std::u16string_view pattern_;
    size_t at_ = 0;
    TPrevious previous_ = TPrevious::Nothing;
    size_t openDepth_ = 0;
    size_t outermostOpen_ = 0;
    bool stopped_ = false;
    std::vector<TPatternProblem> problems_;
};

}  // namespace

std::vector<TPatternProblem> CheckPattern(std::u16string_view pattern) {
    return TPatternWalk(pattern).Run();
}

bool IsPatternMark(char16_t c) {
    return c == u'\\' || c == u'[' || c == u'(' || c == u')' || IsQuantifier(c);
}

}  // namespace orbel::check
