#pragma once
// User-visible texts are whole sentences with numbered placeholders, kept
// together in one file per layer; FillText puts the values in at the last
// moment, so that no sentence is glued together from pieces in the code.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace orbel {

// Replaces %1 to %9 with the values in order; a placeholder without a value
// and any other % are kept as they stand. Values are not searched again.
inline std::string FillText(std::string_view text, std::span<const std::string_view> values) {
    std::string filled;
    filled.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const bool placeholder = text[i] == '%' && next >= '1' && next <= '9';
        if (placeholder && static_cast<size_t>(next - '1') < values.size()) {
            filled += values[static_cast<size_t>(next - '1')];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

inline std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
    return FillText(text, std::span<const std::string_view>(values.begin(), values.size()));
}

}  // namespace orbel
