#pragma once
// The check's messages, each a whole sentence; %1, %2 … are filled in with
// FillText.
#include <string_view>

namespace orbel::check {

// The control file. %1 a key.
inline constexpr std::string_view kControlValueMissingText = "キー %1 の次に値の行がありません";
inline constexpr std::string_view kControlKeyUnknownText = "不明なキー %1 です";
inline constexpr std::string_view kControlKeyRepeatedText = "キー %1 が二度書かれています";
// %1 the key, %2 the key written before it that a conversion writes after it.
inline constexpr std::string_view kControlKeyOrderText = "キー %1 は %2 より前に書いてください (変換が書く順序)";
inline constexpr std::string_view kControlKeyMissingText = "キー %1 がありません";
inline constexpr std::string_view kControlVersionText = "version の値は 211 にしてください (%1 になっています)";
inline constexpr std::string_view kControlTransparentText =
    "transparentbitmap の値は true か false にしてください (%1 になっています)";
// %1 the folder or file as the control file names it.
inline constexpr std::string_view kFolderMissingText = "データフォルダ %1 がありません";
inline constexpr std::string_view kDataFileMissingText = "データファイル %1 がありません";
// %1 the file as the control file names it, %2 the data folder.
inline constexpr std::string_view kDataFileOutsideText = "データファイル %1 はデータフォルダ %2 の外にあります";
// %1 the name as written, %2 the name on disk.
inline constexpr std::string_view kNameCaseText =
    "%1 は大文字と小文字だけ違う %2 としてあります (Windows では同じ名前として開かれます)";

// Lines of data files.
inline constexpr std::string_view kBraceCountText = "{ と } の数が合っていません (この括弧の相手がありません)";
inline constexpr std::string_view kBraceUnclosedText = "この { を閉じる } がありません";
// %1 the converter's note for the tag.
inline constexpr std::string_view kTagWithdrawnText = "%1 が使われています";
inline constexpr std::string_view kTagChangedText = "%1 が使われています。動作を確かめてください";
// %1 the old spelling, %2 the new one.
inline constexpr std::string_view kOldSpellingText = "2.00 の書き方 %1 が残っています。2.11 の書き方 %2 にしてください";
inline constexpr std::string_view kTwiceSpellingText = "%1 は二度変換した書き方です (%2 のはずです)";
inline constexpr std::string_view kConvertedTwiceText =
    "ほとんどの行に二度変換した書き方があります。このファイルは二度変換されたようです";
inline constexpr std::string_view kPatternBracketText = "パターンの [ が ] で閉じていません";
inline constexpr std::string_view kPatternParenText = "パターンの ( が ) で閉じていません";
inline constexpr std::string_view kPatternStrayParenText = "パターンの ) に対応する ( がありません";
inline constexpr std::string_view kPatternBackslashText =
    "パターンが \\ で終わっています。文字としての \\ は \\\\ と書いてください";
// %1 the quantifier.
inline constexpr std::string_view kPatternNothingToRepeatText = "パターンの %1 の前に繰り返すものがありません";
inline constexpr std::string_view kPatternWildcardText = "パターンの %1 はワイルドカードのままではありませんか？";
inline constexpr std::string_view kGifImageText =
    "画像の名前が .gif のままです。画像を .bmp にしたときは名前も .bmp にしてください";
inline constexpr std::string_view kRecordQuoteText =
    "レコードの引用符 \" が対になっていません (2.00 の \"\" が変換で \" 一つになっていませんか？)";
// %1 the byte in hexadecimal.
inline constexpr std::string_view kNotCp932Text = "コードページ 932 の文字ではないバイト 0x%1 があります";
inline constexpr std::string_view kControlByteText = "制御文字 0x%1 があります";
inline constexpr std::string_view kNulByteText = "NUL バイトがあります。ここから後は読まれません";
// %1 how many lines end in which break: "120 行が LF" or "120 行が LF、3 行が CR".
inline constexpr std::string_view kLineBreakText = "このファイルの改行は %1 です。CR LF にしてください";
// %1 a count of lines, %2 the break that ends them.
inline constexpr std::string_view kLineBreakCountText = "%1 行が %2";
inline constexpr std::string_view kLineBreakListSeparator = "、";
inline constexpr std::string_view kByteOrderMarkText =
    "ファイルの先頭にバイトオーダーマークがあります。取り除いてください";
// %1 the encoding, as EncodingName names it.
inline constexpr std::string_view kWrongEncodingText =
    "%1 で保存されています。Shift_JIS (コードページ 932) で保存してください";
inline constexpr std::string_view kEncipheredText =
    "暗号化されたファイルです。--key-file で鍵を指定すると中身も調べます";
inline constexpr std::string_view kWrongKeyText = "鍵が違うようです (ファイルの先頭行に書かれた鍵と合いません)";
inline constexpr std::string_view kEncipheredTwiceText =
    "二重に暗号化されています (復号した 2 行目も暗号化されたファイルの先頭行です)。もう一度復号してください";

// Files that cannot be checked.
inline constexpr std::string_view kNoControlFileText = "フォルダ %1 には制御ファイル (.obc) がありません";

// The refusals of --fix, filled as the batch's refusals are (encrypt/EncryptTexts.h):
// %1 the operation refused, %2 the file.
inline constexpr std::string_view kCannotFixText = "修正できません";
inline constexpr std::string_view kFixEncipheredText =
    "ファイル %2 は暗号化されていて、--key-file でその鍵が指定されていないため%1";
inline constexpr std::string_view kFixBlockedText =
    "ファイル %2 は Shift_JIS (コードページ 932) で保存されていないか NUL 文字を含むため%1";

// The counts after the findings: %1 errors, %2 warnings, %3 notes, %4 files checked.
inline constexpr std::string_view kCheckSummaryText = "エラー %1 件、警告 %2 件、注意 %3 件 (%4 ファイル)";

}  // namespace orbel::check
