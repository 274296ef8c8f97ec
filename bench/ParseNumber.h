#pragma once
// Whole-argument number parsing for the benchmark tools.
#include <charconv>
#include <string_view>

namespace orbel::bench {

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace orbel::bench
