#pragma once
// Joining laid-out script text back into one line.
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// The lines in order, each without its leading characters U+0000..U+0020
// (trailing ones stay), joined with nothing in between: indents and line
// breaks of a layout go, and nothing is put between the pieces.
std::u16string LinizeLines(const std::vector<std::u16string>& lines);

// One line without its leading characters U+0000..U+0020, as LinizeLines
// joins it.
std::u16string_view WithoutIndent(std::u16string_view line);

}  // namespace orbel
