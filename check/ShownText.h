#pragma once
// Text and names as findings show them: always valid UTF-8, with control
// characters and the bytes that start no character as escapes.
#include <filesystem>
#include <string>
#include <string_view>

namespace orbel::check {

// Decoded text (a byte that starts no character kept as the lone surrogate
// U+DC00 + byte) as UTF-8: such a byte as "\xNN", control characters as
// VisibleText shows them.
std::string ShownText(std::u16string_view text);

// A path made visible the same way.
std::string ShownPath(const std::filesystem::path& path);

}  // namespace orbel::check
