#pragma once
// Where the tags of a table stand in a folded line. Every tag starts with a
// brace, so only the places of "{" are looked at.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>

namespace orbel::conversion {

// Calls visit(k) for each entry k of `entries` whose pattern (read from the
// entry by `pattern`) starts the folded text, in the order of the entries.
// The text need only be as long as the longest pattern: a short folded
// window from one brace is enough.
template <class Entries, class Pattern, class Visit>
void ForEachTagAt(std::u16string_view folded, const Entries& entries, Pattern pattern, Visit&& visit) {
    size_t k = 0;
    for (const auto& entry : entries) {
        const std::u16string_view tag = std::invoke(pattern, entry);
        // The tags differ mostly in the character after the brace, so it is
        // compared first.
        const bool second = tag.size() < 2 || (folded.size() >= 2 && folded[1] == tag[1]);
        if (second && folded.size() >= tag.size() && std::equal(tag.begin(), tag.end(), folded.begin())) visit(k);
        ++k;
    }
}

// Calls visit(k, at) for each entry k of `entries` whose pattern starts at
// index `at` of the folded line, in the order of the places and, at one
// place, of the entries.
template <class Entries, class Pattern, class Visit>
void ForEachTagAtBrace(std::u16string_view folded, const Entries& entries, Pattern pattern, Visit&& visit) {
    for (size_t at = folded.find(u'{'); at != std::u16string_view::npos; at = folded.find(u'{', at + 1))
        ForEachTagAt(folded.substr(at), entries, pattern, [&](size_t k) { visit(k, at); });
}

}  // namespace orbel::conversion
