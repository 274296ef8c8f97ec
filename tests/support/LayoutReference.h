#pragma once
// A direct, recursive layout of script text, written for comparison with the
// iterative LayoutScript: each group's inner text is laid out on its own and
// indented line by line. Small inputs only (it recurses once per level).
#include <string>
#include <string_view>

namespace orbel::test {

// Raises EInvalidOrbelScript as LayoutScript does.
std::u16string LayoutScriptReference(std::u16string_view text);

}  // namespace orbel::test
