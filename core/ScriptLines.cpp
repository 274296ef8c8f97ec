/*
 * Strips each line's leading blank or NUL characters and concatenates what remains.
 */
#include "core/ScriptLines.h"

#include <algorithm>

#include "text/Blanks.h"

namespace orbel {

std::u16string LinizeLines(const std::vector<std::u16string>& lines) {
    std::u16string joined;
    for (const auto& line : lines) joined.append(WithoutIndent(line));
    return joined;
}

std::u16string_view WithoutIndent(std::u16string_view line) {
    // An all-blank line finds no character, giving an empty view; u"  ab " becomes "ab ".
    const auto first = std::find_if(line.begin(), line.end(), [](char16_t c) { return !IsBlankOrNul(c); });
    return line.substr(static_cast<size_t>(first - line.begin()));
}

}  // namespace orbel
