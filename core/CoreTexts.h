#pragma once
// The text core's messages, each a whole sentence; %1, %2 … are filled in
// with FillText.
#include <string_view>

namespace orbel {

// What the script analyzer tells the author when a "{" has no partner.
inline constexpr std::string_view kBracesNotClosedMessage = "\"{ }\" がちゃんと閉じていません";
// %1 the limit passed (PassesLimitText).
inline constexpr std::string_view kLayoutTooLargeText = "分析結果が大きすぎます (%1)";

// A list file refused: %1 the file, %2 the line.
inline constexpr std::string_view kListControlByteText =
    "ファイルリスト %1 の %2 行目に制御文字があるため読み込めません";
inline constexpr std::string_view kListNulText = "ファイルリスト %1 の %2 行目に NUL 文字があるため読み込めません";

}  // namespace orbel
