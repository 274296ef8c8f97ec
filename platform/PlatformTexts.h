#pragma once
// The platform layer's messages: file errors and input past its limit. Each is whole; %1, %2 … are filled in with
// FillText.
#include <string_view>

namespace orbel {

// File errors: %1 the file.
inline constexpr std::string_view kCannotOpenText = "ファイル %1 は開けません";
inline constexpr std::string_view kCannotCreateText = "ファイル %1 を作成できません";
// %2 one of the reasons below, each ending in "ため" (because).
inline constexpr std::string_view kCannotCreateBecauseText = "ファイル %1 は%2作成できません";
// The two link reasons are LinkRefusalAt's (FileIO.h), and every refusal of
// a link at a name the program makes up gives them, whatever it refuses.
inline constexpr std::string_view kLinkReason = "リンクのため";
inline constexpr std::string_view kLinkLoopReason = "リンクが循環しているため";
inline constexpr std::string_view kNameTooLongReason = "名前が長すぎるため";
inline constexpr std::string_view kProtectedReason = "追記専用か変更不可の属性があるため";
inline constexpr std::string_view kInUseReason = "別のプログラムが使用中のため";
inline constexpr std::string_view kWriteErrorText = "ストリームへの書き込みエラー: %1";

// Input past its limit: %1 what was too large (one of the subjects below, or
// the command line's), %2 the limit passed (PassesLimitText).
inline constexpr std::string_view kTooLargeText = "%1が大きすぎます (%2)";
inline constexpr std::string_view kFileSubjectText = "ファイル %1 ";
inline constexpr std::string_view kFileLineSubjectText = "ファイル %1 の行";

}  // namespace orbel
