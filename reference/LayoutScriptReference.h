#pragma once
// A direct, recursive layout of script text: each group's inner text is laid
// out on its own and indented line by line, as the layout's rule reads. The
// reference that the iterative LayoutScript (core/LayoutScript.h) is held to
// by its tests and its fuzz target. Small inputs only (it recurses once per
// level).
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// Raises EInvalidOrbelScript as LayoutScript does.
std::u16string LayoutScriptReference(std::u16string_view text);

// The lines of a laid-out text, split at its CR LF breaks only, as the
// one-line join receives them.
std::vector<std::u16string> SplitAtCrLf(std::u16string_view text);

}  // namespace orbel
