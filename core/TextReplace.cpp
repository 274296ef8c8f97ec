/*
 * Copies unmatched stretches and the replacement into a new string, scanning once left to right.
 */
#include "core/TextReplace.h"

namespace orbel {

std::u16string ReplaceMatches(std::u16string_view text, std::u16string_view searched, std::u16string_view pattern,
                              std::u16string_view replacement) {
    size_t match = pattern.empty() ? std::u16string_view::npos : searched.find(pattern);
    if (match == std::u16string_view::npos) return std::u16string(text);
    std::u16string result;
    result.reserve(text.size() + replacement.size());
    size_t done = 0;
    // Each search resumes past the previous match, so matches never overlap: in "aaa", pattern
    // "aa" replaces only the first two characters, leaving the last "a".
    for (; match != std::u16string_view::npos; match = searched.find(pattern, done)) {
        result.append(text.substr(done, match - done)).append(replacement);
        done = match + pattern.size();
    }
    result.append(text.substr(done));
    return result;
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement) {
    return ReplaceMatches(text, text, pattern, replacement);
}

}  // namespace orbel
