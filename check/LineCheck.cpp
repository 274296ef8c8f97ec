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
#include "text/Unicode.h"

namespace orbel::check {

namespace {

using namespace conversion;

// A tag of the converter's table, folded: its 2.00 spelling, its 2.11 one,
// and what converting the 2.11 spelling again makes of it (empty when a
// second conversion leaves it alone).
struct TTagSpellings {
    std::u16string oldFolded;
    std::u16string newFolded;
    std::u16string twiceFolded;
    std::string oldShown, newShown, twiceShown;
};

const std::vector<TTagSpellings>& TagSpellings() {
    static const std::vector<TTagSpellings> tags = [] {
        std::vector<TTagSpellings> made;
        for (const auto& [pattern, replacement] : kTagReplacements) {
            const std::u16string twice = FoldReplaceAll(replacement, pattern, replacement);
            const bool changes = twice != replacement;
            made.push_back({Fold(pattern), Fold(replacement), changes ? Fold(twice) : std::u16string(),
                            Utf16ToUtf8(pattern), Utf16ToUtf8(replacement), changes ? Utf16ToUtf8(twice) : ""});
        }
        return made;
    }();
    return tags;
}

// What a pattern that was converted twice starts with: the converted
// wildcard "*" converted again.
const std::u16string& TwiceConvertedWildcard() {
    static const std::u16string twice = PatternToRegex(PatternToRegex(u"*"));
    return twice;
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

class TLineWalk {
public:
    explicit TLineWalk(std::u16string_view text) : text_(text) {}

    std::vector<TLineFinding> Run() {
        Braces();
        Tags(Fold(text_));
        Patterns();
        GifNames();
        Bytes();
        std::ranges::stable_sort(findings_, {}, &TLineFinding::column);
        return findings_;
    }

private:
    void Add(size_t index, const TFindingKind& kind, std::vector<std::string> values = {}) {
        findings_.push_back({index + 1, &kind, std::move(values)});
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
    // at a brace.
    void Tags(const std::u16string& folded) {
        ForEachTagAtBrace(folded, kNotices, &TNotice::foldedPattern, [&](size_t k, size_t at) {
            Add(at, kNotices[k].withdrawn ? kTagWithdrawn : kTagChanged, {Utf16ToUtf8(kNotices[k].note)});
        });
        const auto& tags = TagSpellings();
        ForEachTagAtBrace(folded, tags, &TTagSpellings::oldFolded, [&](size_t k, size_t at) {
            if (!folded.substr(at).starts_with(tags[k].newFolded))
                Add(at, kOldSpelling, {tags[k].oldShown, tags[k].newShown});
        });
        // An empty spelling is a tag that a second conversion leaves alone.
        ForEachTagAtBrace(folded, tags, &TTagSpellings::twiceFolded, [&](size_t k, size_t at) {
            if (!tags[k].twiceFolded.empty()) Add(at, kTwiceSpelling, {tags[k].twiceShown, tags[k].newShown});
        });
    }

    // The pattern fields of a record, with columns inside the line.
    void Patterns() {
        const std::vector<TRecordField> fields = RecordFields(text_);
        for (size_t k = 0; k + 1 < fields.size(); ++k) {
            const TRecordField& field = fields[k];
            if (field.text.starts_with(TwiceConvertedWildcard()))
                Add(field.start, kTwiceSpelling,
                    {Utf16ToUtf8(TwiceConvertedWildcard()), Utf16ToUtf8(PatternToRegex(u"*"))});
            TFieldPlaces places(field);
            for (const TPatternProblem& problem : CheckPattern(field.text))
                Add(places.InLine(problem.at), *problem.kind, {Utf16ToUtf8(problem.what)});
        }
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

    // ".gif" in any case of its ASCII letters, as the conversion replaces
    // it, where it ends a name.
    void GifNames() {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        const auto isNameCharacter = [](char16_t c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        };
        for (size_t i = text_.find(u'.'); i != std::u16string_view::npos && i + 4 <= text_.size();
             i = text_.find(u'.', i + 1)) {
            const bool gif = lower(text_[i + 1]) == u'g' && lower(text_[i + 2]) == u'i' && lower(text_[i + 3]) == u'f';
            if (gif && (i + 4 == text_.size() || !isNameCharacter(text_[i + 4]))) Add(i, kGifImage);
        }
    }

    // Decoding keeps a byte that starts no code page 932 character as the
    // lone surrogate U+DC00 + byte. One finding each per line.
    void Bytes() {
        const auto invalid = std::ranges::find_if(text_, [](char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; });
        if (invalid != text_.end())
            Add(static_cast<size_t>(invalid - text_.begin()), kNotCp932, {Hex(*invalid - 0xDC00u)});
        const auto control = std::ranges::find_if(text_, [](char16_t c) { return c < 0x20; });
        if (control != text_.end()) Add(static_cast<size_t>(control - text_.begin()), kControlByte, {Hex(*control)});
    }

    std::u16string_view text_;
    std::vector<TLineFinding> findings_;
};

}  // namespace

std::vector<TLineFinding> CheckDataLine(std::u16string_view text) {
    return TLineWalk(text).Run();
}

bool IsTwiceConverted(const TLineFinding& finding) {
    return finding.kind == &kTwiceSpelling;
}

}  // namespace orbel::check
