#pragma once
// The text core's messages (the script layout's), each a whole sentence; %1
// is filled in with FillText.
#include <string_view>

namespace orbel {

// EInvalidOrbelScript's message: a "{" without its partner.
inline constexpr std::string_view kBracesNotClosedMessage = "\"{ }\" がちゃんと閉じていません";
// %1 the limit passed (PassesLimitText).
inline constexpr std::string_view kLayoutTooLargeText = "分析結果が大きすぎます (%1)";

}  // namespace orbel
