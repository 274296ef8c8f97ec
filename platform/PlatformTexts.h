#pragma once
// The platform layer's messages: file errors, limits, the settings file and
// the general error report. Each is whole; %1, %2 … are filled in with
// FillText.
#include <string_view>

namespace orbel {

// File errors: %1 the file.
inline constexpr std::string_view kCannotOpenText = "ファイル %1 は開けません";
inline constexpr std::string_view kCannotCreateText = "ファイル %1 を作成できません";
// %2 one of the reasons below, each ending in "ため" (because).
inline constexpr std::string_view kCannotCreateBecauseText = "ファイル %1 は%2作成できません";
inline constexpr std::string_view kLinkReason = "リンクのため";
inline constexpr std::string_view kLinkLoopReason = "リンクが循環しているため";
inline constexpr std::string_view kNameTooLongReason = "名前が長すぎるため";
inline constexpr std::string_view kProtectedReason = "追記専用か変更不可の属性があるため";
inline constexpr std::string_view kInUseReason = "別のプログラムが使用中のため";
inline constexpr std::string_view kWriteErrorText = "ストリームへの書き込みエラー: %1";

// Input past its limit: %1 what was too large (one of the subjects below, or
// the command line's), %2 the limit passed.
inline constexpr std::string_view kTooLargeText = "%1が大きすぎます (%2)";
inline constexpr std::string_view kFileSubjectText = "ファイル %1 ";
inline constexpr std::string_view kFileLineSubjectText = "ファイル %1 の行";
inline constexpr std::string_view kPassesGiBText = "%1 GiB を超えます";
inline constexpr std::string_view kPassesBytesText = "%1 バイトを超えます";

// %1 the character (CodePointName).
inline constexpr std::string_view kUnencodableText = "文字 %1 は Shift_JIS で表せません";

// The settings file's problems, each followed by the next: %1 the file, %2 the line.
inline constexpr std::string_view kSettingsUnreadableText = "設定ファイル %1 は読めません。無視します";
inline constexpr std::string_view kSettingsTooLargeText =
    "設定ファイル %1 は大きすぎます (64 KiB を超えます)。無視します";
inline constexpr std::string_view kSettingsNotTextText = "設定ファイル %1 は文字のファイルではありません。無視します";
inline constexpr std::string_view kSettingsNotNameValueText =
    "設定ファイル %1 の %2 行目は「名前=値」ではありません。無視します";
inline constexpr std::string_view kSettingsFolderNotAbsoluteText =
    "設定ファイル %1 の %2 行目のフォルダは絶対パスではありません。無視します";
// After the first few line problems: %2 how many lines more were ignored.
inline constexpr std::string_view kSettingsMoreProblemsText =
    "設定ファイル %1 にはほかにも問題のある行が %2 行あります。無視します";
inline constexpr std::string_view kNoSettingsFolderText =
    "設定を保存するフォルダがありません (ホームフォルダが見つかりません)";

// What the general error report says of an error that carries no message of its own.
inline constexpr std::string_view kUnknownErrorText = "原因不明のエラーが発生しました";

}  // namespace orbel
