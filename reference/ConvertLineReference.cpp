#include "reference/ConvertLineReference.h"

#include <algorithm>
#include <vector>

#include "convert/ConversionRules.h"
#include "convert/ConversionTables.h"
#include "convert/TagSearch.h"
#include "core/Fold.h"
#include "core/TextReplace.h"
#include "text/CodePage932.h"

namespace orbel {

namespace {

using namespace conversion;

// A tag replacement with its pattern and replacement folded, made once.
struct TFoldedReplacement {
    std::u16string foldedPattern;
    std::u16string_view replacement;
    std::u16string foldedReplacement;
};

const std::vector<TFoldedReplacement>& FoldedTagReplacements() {
    static const std::vector<TFoldedReplacement> tags = [] {
        std::vector<TFoldedReplacement> folded;
        for (const auto& [pattern, replacement] : kTagReplacements)
            folded.push_back({Fold(pattern), replacement, Fold(replacement)});
        return folded;
    }();
    return tags;
}

// Bit k is set when the pattern of entry k occurs in the folded line.
template <class Entries, class Pattern>
unsigned PatternsAtBraces(std::u16string_view folded, const Entries& entries, Pattern pattern) {
    unsigned found = 0;
    ForEachTagAtBrace(folded, entries, pattern, [&found](size_t k, size_t) { found |= 1u << k; });
    return found;
}

// FoldReplaceAll of every tag in order, with `folded` the fold of `text`
// before and after: folding maps each code unit to one, so the fold of a
// result is the folded text with the same matches replaced by the folded
// replacement, and the line is never folded again. A tag is replaced only
// when the scan found it; after a replacement the scan runs again, as the
// new text may make or break matches of the later tags.
void ReplaceTags(std::u16string& text, std::u16string& folded) {
    const auto& tags = FoldedTagReplacements();
    const auto pattern = &TFoldedReplacement::foldedPattern;
    unsigned present = PatternsAtBraces(folded, tags, pattern);
    for (size_t k = 0; k < tags.size(); ++k) {
        if ((present >> k & 1) == 0) continue;
        text = ReplaceMatches(text, folded, tags[k].foldedPattern, tags[k].replacement);
        folded = ReplaceAll(folded, tags[k].foldedPattern, tags[k].foldedReplacement);
        present = PatternsAtBraces(folded, tags, pattern);
    }
}

bool HasBrace(std::u16string_view text) {
    return std::ranges::any_of(text, [](char16_t c) { return c == u'{' || c == u'\uFF5B'; });
}

}  // namespace

std::u16string ConvertRecordLineReference(std::u16string_view line) {
    const TRecord read = RecordFields(line);
    const std::vector<TRecordField>& fields = read.fields;
    if (fields.empty()) return std::u16string(line);
    // The leading fields are patterns; the last one is the answer, kept as it is.
    std::u16string record = u"\"";
    for (size_t k = 0; k + 1 < fields.size(); ++k) record.append(PatternToRegex(fields[k].text)).append(u"\",\"");
    return record.append(fields.back().text).append(u"\"");
}

TConvertedLine ConvertLineReference(TAnsiView line) {
    std::u16string text = Cp932ToUnicode(line);
    std::u16string warnings;
    // Only "{" and its full-width form fold to "{": a line without them is
    // not folded.
    if (HasBrace(text)) {
        std::u16string folded = Fold(text);
        // The notices look at the line as it came in, before any replacement.
        const unsigned notices = PatternsAtBraces(folded, kNotices, &TNotice::foldedPattern);
        for (size_t k = 0; k < std::size(kNotices); ++k)
            if (notices >> k & 1) warnings.append(u"\r\n").append(kNotices[k].note);
        ReplaceTags(text, folded);
    }
    text = ConvertRecordLineReference(text);
    if (BracesUnbalanced(text)) warnings.append(u"\r\n").append(kBraceNote);
    return {UnicodeToCp932(text), UnicodeToCp932(warnings)};
}

}  // namespace orbel
