#include "check/LineCheck.h"

#include <algorithm>
#include <cstdio>

#include "check/FindingKinds.h"
#include "check/PatternCheck.h"
#include "convert/ConversionRules.h"
#include "convert/ConversionTables.h"
#include "convert/TagSearch.h"
#include "core/Fold.h"
#include "core/LayoutScript.h"
#include "text/Blanks.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace orbel::check {

namespace {

using namespace conversion;

// A tag of the converter's table, folded: its 2.00 spelling, its 2.11 one,
// and what converting the 2.11 spelling again makes of it (empty when a
// second conversion leaves it alone); with the table's own replacement,
// which the converter writes over the 2.00 spelling's characters.
struct TTagSpellings {
    std::u16string oldFolded;
    std::u16string newFolded;
    std::u16string twiceFolded;
    std::string oldShown, newShown, twiceShown;
    size_t oldLength;
    std::string replacement;
};

const std::vector<TTagSpellings>& TagSpellings() {
    static const std::vector<TTagSpellings> tags = [] {
        std::vector<TTagSpellings> made;
        for (const auto& [pattern, replacement] : kTagReplacements) {
            const std::u16string twice = FoldReplaceAll(replacement, pattern, replacement);
            const bool changes = twice != replacement;
            made.push_back({Fold(pattern), Fold(replacement), changes ? Fold(twice) : std::u16string(),
                            Utf16ToUtf8(pattern), Utf16ToUtf8(replacement), changes ? Utf16ToUtf8(twice) : "",
                            pattern.size(), Utf16ToUtf8(replacement)});
        }
        return made;
    }();
    return tags;
}

// The most characters after a brace that any tag of the tables looks at.
size_t LongestTag() {
    static const size_t longest = [] {
        size_t most = 0;
        for (const TTagSpellings& tag : TagSpellings())
            most = std::max({most, tag.oldFolded.size(), tag.newFolded.size(), tag.twiceFolded.size()});
        for (const TNotice& notice : kNotices) most = std::max(most, notice.foldedPattern.size());
        return most;
    }();
    return longest;
}

// What a pattern that was converted twice starts with: the converted
// wildcard "*" converted again.
const std::u16string& TwiceConvertedWildcard() {
    static const std::u16string twice = PatternToRegex(PatternToRegex(u"*"));
    return twice;
}

// Microsoft's table gives a character to 0x80, 0xA0 and 0xFD..0xFF (U+0080
// and private-use characters), which no author means; the bytes with no
// character at all decode to lone surrogates.
bool IsStrayByte(char16_t c) {
    static const std::u16string stray = Cp932ToUnicode(TAnsiView::FromBytes("\x80\xA0\xFD\xFE\xFF"));
    return IsKeptByte(c) || stray.find(c) != std::u16string::npos;
}

unsigned StrayByteValue(char16_t c) {
    if (IsKeptByte(c)) return KeptByteValue(c);
    return static_cast<unsigned char>(UnicodeToCp932(std::u16string_view(&c, 1)).Bytes().front());
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

class TLineWalk {
public:
    explicit TLineWalk(std::u16string_view text) : text_(text) {}

    TLineCheck Run() {
        Braces();
        Tags();
        Patterns();
        RecordQuotes();
        GifNames();
        Bytes();
        std::ranges::stable_sort(result_.findings, {}, &TLineFinding::column);
        return std::move(result_);
    }

private:
    TLineFinding& Add(size_t index, const TFindingKind& kind, std::vector<std::string> values = {}) {
        return result_.findings.emplace_back(TLineFinding{index + 1, &kind, std::move(values), {}});
    }

    // The count the converter notes, pointed at a brace that has no
    // partner; with equal counts, a "{" that the layout cannot close.
    void Braces() {
        const auto unclosed = UnclosedBrace(text_);
        if (!BracesUnbalanced(text_)) {
            if (unclosed) Add(*unclosed, kBraceUnclosed);
            return;
        }
        const auto opening = std::ranges::count(text_, u'{');
        const auto closing = std::ranges::count(text_, u'}');
        Add(opening > closing ? *unclosed : FirstUnopenedBrace(), kBraceCount);
    }

    // With more "}" than "{", some "}" closes nothing.
    size_t FirstUnopenedBrace() const {
        size_t depth = 0;
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == u'{') ++depth;
            if (text_[i] != u'}') continue;
            if (depth == 0) return i;
            --depth;
        }
        return 0;
    }

    // Tags looked for as the converter looks for them: in the folded line,
    // at a brace. Only the few characters from each brace are folded, so a
    // long line is not copied for it.
    void Tags() {
        for (size_t at = 0; at < text_.size(); ++at) {
            if (FoldTable(text_[at]) != u'{') continue;
            const std::u16string folded = Fold(text_.substr(at, LongestTag()));
            TagsAt(at, folded);
        }
    }

    void TagsAt(size_t at, std::u16string_view folded) {
        const auto here = [&](auto visit) {
            return [&, visit](size_t k, size_t place) {
                if (place == 0) visit(k);
            };
        };
        ForEachTagAtBrace(folded, kNotices, &TNotice::foldedPattern, here([&](size_t k) {
                              Add(at, kNotices[k].withdrawn ? kTagWithdrawn : kTagChanged,
                                  {Utf16ToUtf8(kNotices[k].note)});
                          }));
        const auto& tags = TagSpellings();
        // The 2.00 spelling's fix is what the converter writes over it.
        ForEachTagAtBrace(folded, tags, &TTagSpellings::oldFolded, here([&](size_t k) {
                              if (folded.starts_with(tags[k].newFolded)) return;
                              Add(at, kOldSpelling, {tags[k].oldShown, tags[k].newShown})
                                  .edits.push_back({at + 1, tags[k].oldLength, tags[k].replacement});
                          }));
        // An empty spelling is a tag that a second conversion leaves alone.
        ForEachTagAtBrace(folded, tags, &TTagSpellings::twiceFolded, here([&](size_t k) {
                              if (!tags[k].twiceFolded.empty())
                                  Add(at, kTwiceSpelling, {tags[k].twiceShown, tags[k].newShown});
                          }));
    }

    // The pattern fields of a record, with columns inside the line. A
    // trailing "\" can only be meant as a literal one, written "\\".
    void Patterns() {
        const TRecord record = RecordFields(text_);
        const std::vector<TRecordField>& fields = record.fields;
        for (size_t k = 0; k + 1 < fields.size(); ++k) {
            const TRecordField& field = fields[k];
            result_.twiceConvertedPattern =
                result_.twiceConvertedPattern || field.text.starts_with(TwiceConvertedWildcard());
            TFieldPlaces places(field);
            for (const TPatternProblem& problem : CheckPattern(field.text)) {
                const size_t at = places.InLine(problem.at);
                TLineFinding& finding = Add(at, *problem.kind, {Utf16ToUtf8(problem.what)});
                if (problem.kind == &kPatternBackslash) finding.edits.push_back({at + 1, 0, "\\"});
            }
        }
    }

    // A line read as a record whose quotation marks do not pair: a quoted
    // field that is not followed by a comma or the line's end (the lone
    // mark inside a field that the 2.00 doubled form leaves once written
    // back), or one that is never closed.
    void RecordQuotes() {
        if (text_.empty() || text_.front() != u'"') return;
        for (size_t i = 0; i < text_.size();) {
            while (i < text_.size() && IsBlank(text_[i])) ++i;
            if (i == text_.size()) return;
            if (text_[i] != u'"') {
                i = std::min(text_.find(u',', i), text_.size());
            } else {
                const size_t close = ClosingMark(i);
                if (close == text_.size()) {
                    Add(i, kRecordQuote);
                    return;
                }
                for (i = close + 1; i < text_.size() && IsBlank(text_[i]);) ++i;
                if (i < text_.size() && text_[i] != u',') {
                    Add(close, kRecordQuote);
                    return;
                }
            }
            ++i;
        }
    }

    // The mark that closes the quoted field opened at `open`: the next one
    // that is not doubled; the line's size when there is none.
    size_t ClosingMark(size_t open) const {
        for (size_t i = open + 1; i < text_.size(); ++i) {
            if (text_[i] != u'"') continue;
            if (i + 1 < text_.size() && text_[i + 1] == u'"')
                ++i;
            else
                return i;
        }
        return text_.size();
    }

    // Places in a field as places in the line: each quotation mark inside a
    // quoted field stands doubled there. Asked in increasing order, so the
    // marks are counted once.
    class TFieldPlaces {
    public:
        explicit TFieldPlaces(const TRecordField& field) : field_(field) {}
        size_t InLine(size_t at) {
            if (!field_.quoted) return field_.start + at;
            for (; counted_ < at; ++counted_) marks_ += field_.text[counted_] == u'"';
            return field_.start + at + marks_;
        }

    private:
        const TRecordField& field_;
        size_t counted_ = 0;
        size_t marks_ = 0;
    };

    // Each ".gif" the conversion would make ".bmp" (FindGifExtension).
    void GifNames() {
        for (size_t i = FindGifExtension(text_); i != std::u16string_view::npos; i = FindGifExtension(text_, i + 1))
            Add(i, kGifImage).edits.push_back({i + 1, kBmpExtension.size(), std::string(kBmpExtension)});
    }

    // A stray byte (see IsStrayByte), and a control character: DEL, a tab
    // or another below 0x20. One finding each per line.
    void Bytes() {
        const auto stray = std::ranges::find_if(text_, IsStrayByte);
        if (stray != text_.end())
            Add(static_cast<size_t>(stray - text_.begin()), kNotCp932, {Hex(StrayByteValue(*stray))});
        const auto control = std::ranges::find_if(text_, [](char16_t c) { return c < 0x20 || c == 0x7F; });
        if (control != text_.end()) Add(static_cast<size_t>(control - text_.begin()), kControlByte, {Hex(*control)});
    }

    std::u16string_view text_;
    TLineCheck result_;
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
