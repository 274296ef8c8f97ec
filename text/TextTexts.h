#pragma once
// The text layer's messages, and the wording other layers' messages share;
// %1 is filled in with FillText.
#include <string_view>

namespace orbel {

// %1 the character (CodePointName).
inline constexpr std::string_view kUnencodableText = "文字 %1 は Shift_JIS で表せません";

// A limit passed, as messages state it (PassesLimitText): %1 the limit.
inline constexpr std::string_view kPassesGiBText = "%1 GiB を超えます";
inline constexpr std::string_view kPassesBytesText = "%1 バイトを超えます";

// What the general error report says of an error that carries no message of its own.
inline constexpr std::string_view kUnknownErrorText = "原因不明のエラーが発生しました";

}  // namespace orbel
