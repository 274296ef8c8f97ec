#pragma once
// The messages of the settings file and the program folder, each a whole
// sentence; %1, %2 … are filled in with FillText.
#include <string_view>

namespace orbel {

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

}  // namespace orbel
