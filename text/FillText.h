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
    // The text between placeholders goes in whole, run by run.
    size_t from = 0;
    for (size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next < '1' || next > '9' || static_cast<size_t>(next - '1') >= values.size()) continue;
        filled.append(text.substr(from, i - from));
        filled += values[static_cast<size_t>(next - '1')];
        from = ++i + 1;
    }
    filled.append(text.substr(from));
    return filled;
}

inline std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
    return FillText(text, std::span<const std::string_view>(values.begin(), values.size()));
}

}  // namespace orbel
