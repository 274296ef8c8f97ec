#pragma once
// The text layer's messages; %1 is filled in with FillText.
#include <string_view>

namespace orbel {

// %1 the character (CodePointName).
inline constexpr std::string_view kUnencodableText = "文字 %1 は Shift_JIS で表せません";

}  // namespace orbel
