#pragma once
// The window's own messages, status texts and box captions, each whole, with
// Qt's %1 placeholders. Control captions stay with their places in the page
// builders, which read as the window's layout.
#include <QStringView>

#include <array>

namespace orbel {

// The status text of each page, by its position in the page control.
inline constexpr std::array<QStringView, 4> kPageDescriptions = {
    u"ver2.00 -> ver2.10 人格データ変換",
    u"マロウ先生が人格を診断… (準備中)",
    u"ファイルの暗号化・復号",
    u"OrbelScript アナライザ",
};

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
