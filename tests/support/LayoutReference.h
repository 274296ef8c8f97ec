#pragma once
// A direct, recursive layout of script text, written for comparison with the
// iterative LayoutScript: each group's inner text is laid out on its own and
// indented line by line. Small inputs only (it recurses once per level).
#include <string>
#include <string_view>
#include <vector>

namespace orbel::test {

// Raises EInvalidOrbelScript as LayoutScript does.
std::u16string LayoutScriptReference(std::u16string_view text);

// The lines of a laid-out text, split at its CR LF breaks only, as the
// one-line join receives them.
std::vector<std::u16string> SplitAtCrLf(std::u16string_view text);

}  // namespace orbel::test
