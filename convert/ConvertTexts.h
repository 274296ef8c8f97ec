#pragma once
// The conversion run's messages and log entries, each whole; %1, %2 … are
// filled in with FillText. The notices of a converted line are kept with the
// tables they belong to (ConversionTables.h).
#include <string_view>

namespace orbel {

// Log entries: %1 a data file.
inline constexpr std::string_view kLogOpenText = "Open: %1 ...";
inline constexpr std::string_view kLogNotFoundText = "NotFound: %1";
// %1 the line's number from 0, %2 its notices.
inline constexpr std::string_view kLogLineText = "Line%1: %2";
inline constexpr std::string_view kTooShortText = "人格基本ファイルの行数が足りません";
inline constexpr std::string_view kBalloonAttention1Text = "## Attention ##: 吹き出しの仕様は";
inline constexpr std::string_view kBalloonAttention2Text = "リファレンスで確認してください";

// After the run has written, where: %1 the control file, %2 the data folder.
inline constexpr std::string_view kLogWrittenText = "書き込み: %1 と %2";

// The author's confirmation, and the message once every file is written.
inline constexpr std::string_view kConfirmationText =
    "データファイルの解析が終わりました。\r\nOKボタンを押せばファイルを書き出します。";
inline constexpr std::string_view kWrittenText =
    "書き込みが終了しました。後はReferenceを参考にして修正してください\r\n画像ファイルは自分で移してください(汗)";

// Refusals, before anything is written. %1 a file, folder or output name.
inline constexpr std::string_view kNoProgramFolderText = "プログラムのフォルダ %1 がありません";
inline constexpr std::string_view kProgramFolderNotFolderText = "プログラムのフォルダ %1 はフォルダではありません";
inline constexpr std::string_view kInputHasNulText = "ファイル %1 に NUL 文字があるため変換できません";
inline constexpr std::string_view kOutputOutsideText = "出力先 %1 はプログラムのフォルダの外を指すため書き出せません";
// %2 why a link refuses the output (kLinkLoopReason or kLinkReason): a loop
// may lie in any folder on the way to the output, a link is the file's own
// name.
inline constexpr std::string_view kOutputLinkLoopText = "出力先 %1 は%2書き出せません";
inline constexpr std::string_view kOutputLinkText = "出力ファイル %1 は%2書き出せません";
// An old output that a run cut short kept aside, whose name holds an output
// again: %1 the kept file, %2 the output it was kept from.
inline constexpr std::string_view kKeptOutputLeftText =
    "中断された変換が残した古い出力ファイル %1 (%2 の元の内容) があるため書き出せません。"
    "中身を確かめて、要るなら移し、要らないなら削除してください";
// A kept file of the form older runs left, which does not say its name.
inline constexpr std::string_view kKeptOldFileLeftText =
    "中断された処理が残したファイル %1 "
    "があるため書き出せません。中身を確かめて、要るなら移し、要らないなら削除してください";
// A commit that failed after old outputs were moved aside, some of which
// could not be put back: %1 the failure's message, %2 where they are kept.
inline constexpr std::string_view kOldOutputsKeptText =
    "%1。古い出力ファイルは元に戻せなかったため %2 に残してあります";
inline constexpr std::string_view kFolderBusyText = "フォルダ %1 は別の処理が使用中のため書き出せません";
inline constexpr std::string_view kOutputIsInputText = "出力ファイル %1 が入力ファイルと同じため書き出せません";
// %1 and %2 the outputs as kSlotOutputText or kControlOutputText name them,
// %3 the output.
inline constexpr std::string_view kOutputsCollideText = "%1 と %2 の出力ファイル %3 が同じため書き出せません";
// %1 a slot's key, %2 the file name it gives.
inline constexpr std::string_view kSlotOutputText = "%1 (%2)";
inline constexpr std::string_view kControlOutputText = "制御ファイル";

// Names Windows cannot create: %1 the slot as kSlotOutputText names it, or
// the name, then the name and why (one of the reasons below, ending in "ため").
inline constexpr std::string_view kSlotNameRefusedText = "%1 の出力ファイル名 %2 は%3書き出せません";
inline constexpr std::string_view kDataFolderNameRefusedText = "データフォルダ名 %1 は%2書き出せません";
inline constexpr std::string_view kControlNameRefusedText = "制御ファイル名 %1 は%2書き出せません";
// %1 the character or the device name.
inline constexpr std::string_view kNameCharacterReason = "Windows の名前に使えない文字 %1 を含むため";
inline constexpr std::string_view kNameControlReason = "制御文字 %1 を含むため";
inline constexpr std::string_view kNameDeviceReason = "Windows のデバイス名 %1 と同じため";
inline constexpr std::string_view kNameTrailingReason = "末尾がピリオドか空白のため";

}  // namespace orbel
