#pragma once
// The messages of the encipher/decipher batch and of the list file, each a
// whole sentence; %1, %2 … are filled in with FillText.
#include <string_view>

namespace orbel {

// A list file refused: %1 the file, %2 the line.
inline constexpr std::string_view kListControlByteText =
    "ファイルリスト %1 の %2 行目に制御文字があるため読み込めません";
inline constexpr std::string_view kListNulText = "ファイルリスト %1 の %2 行目に NUL 文字があるため読み込めません";
// A name the list cannot hold, refused before the list file is written: %1
// the name, %2 the character (CodePointName).
inline constexpr std::string_view kListNameUnencodableText =
    "ファイル %1 の名前の文字 %2 は Shift_JIS で表せないため、ファイルリストに保存できません";
inline constexpr std::string_view kListNameNotTextText =
    "ファイル %1 の名前に文字として読めないバイトがあるため、ファイルリストに保存できません";
inline constexpr std::string_view kListNameControlByteText =
    "ファイル %1 の名前に改行などの制御文字があるため、ファイルリストに保存できません";

// The encipher/decipher batch: its status texts and closing message.
inline constexpr std::string_view kCryptStatusText = "Encrypting: %1";  // %1 the file
inline constexpr std::string_view kCryptNoEntriesText = "項目がありません";
inline constexpr std::string_view kCryptFinishedText =
    "暗号化が終了しました\r\n拡張子 .bak のファイルがバックアップです";

// Its refusals, before the file or its backup changes. %1 is always the
// operation refused (kCannotEncipherText or kCannotDecipherText); %2, %3 …
// name the files.
inline constexpr std::string_view kCannotEncipherText = "暗号化できません";
inline constexpr std::string_view kCannotDecipherText = "復号できません";
inline constexpr std::string_view kBackupIsListedText =
    "ファイル %2 のバックアップ %3 はリストにあるファイルと同じ名前のため%1";
// %4 why a link there refuses it (kLinkReason or kLinkLoopReason).
inline constexpr std::string_view kBackupLinkText = "ファイル %2 のバックアップ %3 は%4%1";
inline constexpr std::string_view kBackupsShareNameText = "ファイル %2 と %3 のバックアップが同じ名前 %4 になるため%1";
inline constexpr std::string_view kCryptFolderBusyText = "フォルダ %2 は別の処理が使用中のため%1";
inline constexpr std::string_view kNotEncipheredText =
    "ファイル %2 は暗号化されたファイルではない (1 行目が encrypted で始まらない) ため%1";
inline constexpr std::string_view kControlByteInLineText = "ファイル %2 の %3 行目に制御文字があるため%1";
inline constexpr std::string_view kNulInFileText = "ファイル %2 に NUL 文字があるため%1";
inline constexpr std::string_view kFileChangedText = "ファイル %2 は読み込んだ後に別のプログラムが変更したため%1";
inline constexpr std::string_view kCryptFolderUnlockableText = "フォルダ %2 は読み取れないかロックを受け付けないため%1";
// A kept old backup that a run cut short (a crash, a kill, a power loss)
// left, and that could not be put back because its name holds a backup
// again: %2 where it is kept, %3 the name it was kept from.
inline constexpr std::string_view kKeptBackupLeftText =
    "ファイル %3 の古いバックアップが中断された処理により %2 に残っているため%1。"
    "中身を確かめて、要るなら移し、要らないなら削除してください";
// The same in the form older runs left, which does not say its name: %2 it.
inline constexpr std::string_view kKeptFileLeftText =
    "中断された処理が残した古いバックアップ %2 があるため%1。"
    "中身を確かめて、要るなら移し、要らないなら削除してください";
// An entry that failed after its old backup was moved aside, and whose old
// backup could not be put back: %1 the failure's message, %2 the backup's
// name, %3 where the old backup is kept.
inline constexpr std::string_view kOldBackupKeptText =
    "%1。ファイル %2 の古いバックアップは元に戻せなかったため %3 に残してあります";
// The question a host asks before deciphering such a file; %1 the file.
inline constexpr std::string_view kKeyMismatchQuestionText =
    "ファイル %1 の 1 行目は、この鍵で暗号化したときのヘッダーと一致しません。"
    "鍵が違うと、復号した内容は読めなくなります。"
    "別のヘッダー鍵を使うプログラムで暗号化したファイルなら、このまま復号できます。"
    "復号しても、今のファイルは拡張子 .bak のバックアップに残り、そこから元に戻せます。復号しますか?";
inline constexpr std::string_view kKeyMismatchText =
    "ファイル %2 の 1 行目がこの鍵で暗号化したときのヘッダーと一致しない (鍵が違う) ため%1";

// The key refused: %1 the character (CodePointName).
inline constexpr std::string_view kKeyCharacterUnencodableText = "鍵の文字 %1 は Shift_JIS で表せないため使えません";
inline constexpr std::string_view kKeyControlByteText = "鍵に制御文字があるため使えません";

}  // namespace orbel
