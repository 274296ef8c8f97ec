#include "check/LineCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>

#include "check/FindingKinds.h"
#include "check/LineRules.h"
#include "check/PatternCheck.h"
#include "core/Fold.h"
#include "core/LayoutScript.h"

namespace orbel::check {

namespace {

// What a character means to the rules, a bit for each; most characters
// mean nothing to any of them, and the walk passes them by a look-up each.
enum TMark : std::uint8_t {
    kOpens = 1,
    kCloses = 2,
    kFoldsToBrace = 4,
    kDot = 8,
    kStray = 16,
    kControl = 32,
    kPatternCharacter = 64,
};

const std::array<std::uint8_t, 0x10000>& Marks() {
    static const auto marks = [] {
        auto made = std::make_unique<std::array<std::uint8_t, 0x10000>>();
        for (size_t code = 0; code < made->size(); ++code) {
            const auto c = static_cast<char16_t>(code);
            const bool pattern = IsPatternMark(c) || c == TwiceConvertedPatternSign();
            (*made)[code] = static_cast<std::uint8_t>(
                (c == u'{' ? kOpens : 0) | (c == u'}' ? kCloses : 0) | (FoldTable(c) == u'{' ? kFoldsToBrace : 0) |
                (c == u'.' ? kDot : 0) | (IsStrayByte(c) ? kStray : 0) | (IsControlCharacter(c) ? kControl : 0) |
                (pattern ? kPatternCharacter : 0));
        }
        return made;
    }();
    return *marks;
}

// The rules in the order their findings take at one column.
enum class TRule : std::uint8_t { Braces, Tags, Patterns, RecordQuotes, GifNames, Bytes };

// The line walked once for the rules of single characters (braces, tags,
// ".gif", stray bytes, control characters), noting whether a record's
// pattern fields can give anything; only then is the line read as a record.
class TLineWalk {
public:
    explicit TLineWalk(std::u16string_view text) : text_(text) {}

    TLineCheck Run() {
        // In locals, which the compiler keeps in registers across the calls.
        const std::uint8_t* const marks = Marks().data();
        const char16_t* const text = text_.data();
        const size_t size = text_.size();
        for (size_t i = 0; i < size; ++i)
            if (const std::uint8_t mark = marks[text[i]]; mark != 0) At(i, mark);
        Braces();
        const bool record = text_.empty() || text_.front() == u'"';
        if (record && patternCharacters_) InRule(TRule::Patterns, [&] { AddPatternFindings(result_, text_); });
        if (record) InRule(TRule::RecordQuotes, [&] { AddRecordQuoteFindings(result_, text_); });
        Order();
        return std::move(result_);
    }

private:
    void At(size_t i, std::uint8_t mark) {
        if ((mark & kOpens) != 0) {
            ++opening_;
            depth_.Open(i);
        }
        if ((mark & kCloses) != 0) {
            ++closing_;
            if (!depth_.Close() && !unopened_) unopened_ = i;
        }
        if ((mark & kFoldsToBrace) != 0 && TagMayStartAt(text_, i)) Tags(i);
        if ((mark & kDot) != 0 && GifExtensionAt(text_, i)) InRule(TRule::GifNames, [&] { AddGifFinding(result_, i); });
        if ((mark & kStray) != 0 && !strayFound_) {
            strayFound_ = true;
            InRule(TRule::Bytes, [&] { AddStrayByteFinding(result_, i, text_[i]); });
        }
        if ((mark & kControl) != 0 && !controlFound_) {
            controlFound_ = true;
            InRule(TRule::Bytes, [&] { AddControlFinding(result_, i, text_[i]); });
        }
        patternCharacters_ = patternCharacters_ || (mark & kPatternCharacter) != 0;
    }

    // The tags looked for in the few characters from the brace, folded into
    // a buffer the thread keeps, so that a line is neither folded whole nor
    // copied for it.
    void Tags(size_t at) {
        thread_local std::u16string window;
        window.assign(text_.substr(at, LongestTag()));
        const std::array<char16_t, 0x10000>& folded = FoldedUnits();
        for (char16_t& c : window) c = folded[c];
        InRule(TRule::Tags, [&] { AddTagFindings(result_, at, window); });
    }

    // The count the converter notes (the numbers of "{" and "}" differ),
    // pointed at a brace that has no partner; with equal counts, a "{" that
    // the layout cannot close.
    void Braces() {
        const auto unclosed = depth_.Unclosed();
        if (opening_ == closing_) {
            if (unclosed) InRule(TRule::Braces, [&] { AddFinding(result_, *unclosed, kBraceUnclosed); });
            return;
        }
        // More "{" leave one open; more "}" have one that closes nothing.
        const size_t at = opening_ > closing_ ? *unclosed : *unopened_;
        InRule(TRule::Braces, [&] { AddFinding(result_, at, kBraceCount); });
    }

    // Each finding's rule, noted as the rule adds it.
    template <class Add>
    void InRule(TRule rule, Add add) {
        add();
        rules_.resize(result_.findings.size(), rule);
    }

    // The findings by column and, at one column, by rule, each rule's in
    // the order it gave them.
    void Order() {
        std::vector<TLineFinding>& findings = result_.findings;
        if (findings.size() < 2) return;
        std::vector<size_t> order(findings.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::ranges::stable_sort(order, {}, [&](size_t k) { return std::pair(findings[k].column, rules_[k]); });
        std::vector<TLineFinding> ordered;
        ordered.reserve(findings.size());
        for (size_t k : order) ordered.push_back(std::move(findings[k]));
        findings = std::move(ordered);
    }

    std::u16string_view text_;
    TLineCheck result_;
    std::vector<TRule> rules_;
    size_t opening_ = 0;
    size_t closing_ = 0;
    TBraceDepth depth_;
    std::optional<size_t> unopened_;
    bool strayFound_ = false;
    bool controlFound_ = false;
    bool patternCharacters_ = false;
};

}  // namespace

TLineCheck CheckLine(std::u16string_view text) {
    return TLineWalk(text).Run();
}

std::vector<TLineFinding> CheckDataLine(std::u16string_view text) {
    return CheckLine(text).findings;
}

bool IsTwiceConverted(const TLineFinding& finding) {
    return finding.kind == &kTwiceSpelling;
}

bool IsByteFinding(const TLineFinding& finding) {
    return finding.kind == &kNotCp932;
}

}  // namespace orbel::check
