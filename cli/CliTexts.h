#pragma once
// The command line's own messages, each a whole sentence; %1, %2 … are
// filled in with FillText. The options' help lives with their declarations
// (the TCommandUsage of each command).
#include <string_view>

namespace orbel::cli {

// Usage errors, exit status 2.
inline constexpr std::string_view kNoCommandText = "コマンドを指定してください (orbel --help)";
inline constexpr std::string_view kUnknownCommandText = "不明なコマンド %1 です (orbel --help)";
inline constexpr std::string_view kUnknownOptionText = "不明なオプション %1 です";
inline constexpr std::string_view kOptionNeedsValueText = "オプション %1 には値が必要です";
inline constexpr std::string_view kOptionGivenTwiceText = "オプション %1 が二度指定されています";
inline constexpr std::string_view kOneBasicFileText = "人格基本ファイルを一つ指定してください";
inline constexpr std::string_view kOneFileOnlyText = "ファイルは一つだけ指定してください";
inline constexpr std::string_view kKeySourceText = "鍵は --key-file で指定するか端末から入力してください";
inline constexpr std::string_view kNoKeyText = "鍵が指定されていません";
// %1 the file.
inline constexpr std::string_view kKeyMismatchNeedsForceText =
    "ファイル %1 の 1 行目がこの鍵で暗号化したときのヘッダーと一致しないため復号できません: 鍵が違います。"
    "別のヘッダー鍵を使うプログラムで暗号化したファイルなら --force を付けて復号してください";
// %1 the program's folder, %2 the settings file or kNoSettingsFileText, %3 its key.
inline constexpr std::string_view kNoProgramFolderText =
    "書き込み先のプログラムフォルダが決まっていません (このプログラムのフォルダ %1 には書き込みません)。"
    "--program-folder DIR で指定するか、ウィンドウのメニュー「設定」→「プログラムフォルダの選択」で選ぶか、"
    "設定ファイル %2 に %3=DIR の行を書いてください";
inline constexpr std::string_view kNoSettingsFileText = "(なし)";
inline constexpr std::string_view kEmptyProgramFolderText = "--program-folder に空のフォルダ名は指定できません";

// The general help's last line: %1 the settings file as this system has it
// for this user (on Windows under %APPDATA%, on POSIX under
// $XDG_CONFIG_HOME or ~/.config), or kNoSettingsFileText.
inline constexpr std::string_view kSettingsFileHelpText = "ウィンドウと共通の設定ファイル (program-folder=DIR): %1";
// The general help's first line and the line of its own options.
inline constexpr std::string_view kHelpUsageText = "使い方: orbel COMMAND [OPTIONS] [ARGUMENTS]";
inline constexpr std::string_view kHelpOptionsText =
    "orbel --help (この説明) | orbel COMMAND --help (コマンドの説明) | orbel --version (バージョン)";

// Prompts on the terminal. The conversion's question, in place of the
// window's, which speaks of its OK button.
inline constexpr std::string_view kKeyPromptText = "鍵: ";
inline constexpr std::string_view kConvertQuestionText =
    "データファイルの解析が終わりました。\ny と入力すればファイルを書き出します (N か Enter "
    "で何も書かずに終わります)。";
inline constexpr std::string_view kYesNoPromptText = "[y/N] ";

// Input and output, exit status 1.
inline constexpr std::string_view kStdoutFailedText = "標準出力に書き込めません (%1)";  // %1 the system's reason
inline constexpr std::string_view kStdinFailedText = "標準入力を読めません";
// Where a line too long was read: %1 the source, %2 its line number.
inline constexpr std::string_view kInputLineText = "%1 の %2 行目";
inline constexpr std::string_view kInputFileText = "ファイル %1";
inline constexpr std::string_view kStdinText = "標準入力";
// %1 the source (kInputFileText or kStdinText).
inline constexpr std::string_view kLayoutNulText = "%1 に NUL 文字があるため分析できません";
inline constexpr std::string_view kJoinNulText = "%1 に NUL 文字があるため連結できません";

// orbel check.
inline constexpr std::string_view kCheckFormatText = "--format には text か json を指定してください";
inline constexpr std::string_view kCheckNoPathText = "調べるファイルかフォルダを指定してください";
inline constexpr std::string_view kCheckFixGifAloneText = "--fix-gif は --fix と一緒に指定してください";
inline constexpr std::string_view kCheckFixJsonText = "--fix は --format json と一緒には使えません";
// A file --fix changed: %1 it, %2 how many findings were fixed, %3 its backup.
inline constexpr std::string_view kCheckFixedText = "%1: %2 件を修正しました (元の内容は %3)";

}  // namespace orbel::cli
