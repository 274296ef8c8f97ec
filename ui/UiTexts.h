#pragma once
// The window's own messages, status texts and box captions, each whole, with
// Qt's %1 placeholders. Control captions stay with their places in the page
// builders, which read as the window's layout.
#include <QStringView>

namespace orbel {

// The status text of each page, shown when it comes to the front.
inline constexpr QStringView kConvertPageText = u"ver2.00 -> ver2.10 人格データ変換";
inline constexpr QStringView kDoctorPageText = u"マロウ先生が人格を診断…";
inline constexpr QStringView kEncryptPageText = u"ファイルの暗号化・復号";
inline constexpr QStringView kAnalyzePageText = u"OrbelScript アナライザ";

// The Dr.Mallow page.
inline constexpr QStringView kDiagnosingText = u"診断中: %1";  // %1 the file being read
inline constexpr QStringView kNothingFoundText = u"問題は見つかりませんでした";
inline constexpr QStringView kPlaceCopiedText = u"%1 をクリップボードにコピーしました";  // %1 path:line:column
inline constexpr QStringView kFindingsCopiedText = u"結果 %1 件をクリップボードにコピーしました";
inline constexpr QStringView kDoctorFolderCaption = u"診断するフォルダの選択";
inline constexpr QStringView kErrorName = u"エラー";
inline constexpr QStringView kWarningName = u"警告";
inline constexpr QStringView kNoteName = u"注意";
// The Convert page's last log line after a conversion is written.
inline constexpr QStringView kDiagnoseConvertedText = u"Dr.Mallow のページで変換結果を診断できます";

// Follows the version line in the About box: the maker, the terms (those of
// the LICENSE file) and the warranty.
inline constexpr QStringView kAboutCreditsText =
    u"\n"
    u"作成: Orbel Utilities 開発者一同\n"
    u"このソフトウェアは MIT ライセンスで、使用・改変・再配布は自由です。\n"
    u"無保証です。使用によって生じた損害に作者は責任を負いません。";

inline constexpr QStringView kProgramFolderCaption = u"プログラムフォルダの選択 (変換したファイルの書き込み先)";
inline constexpr QStringView kProgramFolderStatusText = u"プログラムフォルダ: %1";  // %1 the folder
// Under a conversion's message when the program folder is the user's choice.
inline constexpr QStringView kWriteFolderNoteText = u"書き込み先: %1";

// The confirmation boxes: the information kind and the warning kind.
inline constexpr QStringView kConfirmCaption = u"情報";
inline constexpr QStringView kWarningCaption = u"警告";
inline constexpr QStringView kCancelCaption = u"キャンセル";

}  // namespace orbel
