#pragma once
// Replace-all: leftmost, non-overlapping matches found left to right, the
// inserted text never scanned again; one pass over the text.
#include <string>
#include <string_view>

namespace orbel {

// Matches of `pattern` are looked for in `searched` (a text of the same length
// as `text`, such as its folded copy) and replaced in `text`. An empty pattern
// matches nothing.
std::u16string ReplaceMatches(std::u16string_view text, std::u16string_view searched, std::u16string_view pattern,
                              std::u16string_view replacement);

// Exact, case- and width-sensitive.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement);

}  // namespace orbel
