// The Convert page: the button that converts a 2.00 personality, the .gif
// check box and the conversion log.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <optional>

#include "convert/ConversionRun.h"
#include "ui/Anchors.h"
#include "ui/Controls.h"
#include "ui/FormConversionHost.h"
#include "ui/Prompts.h"
#include "ui/UiTexts.h"
#include "ui/UtilMain.h"

using namespace Qt::StringLiterals;

namespace orbel {

// Builds the Convert page's controls at their places on a page of kDesignPageSize and returns its
// tab order, default button and status text.
TFormMain::TPageShape TFormMain::BuildConvertPage() {
    BtnConv = MakeButton(TabConv, u"人格基本ファイルの選択(&S)"_s, {64, 8, 185, 33});
    AddOkGlyph(BtnConv);
    // As the page's default button, Enter pressed anywhere on the page converts, not only while
    // this button has the focus.
    BtnConv->setDefault(true);

    CheckReplaceGIF = new QCheckBox(u"画像ファイル の .gif を .bmp と置換(&R)"_s, TabConv);
    CheckReplaceGIF->setGeometry(256, 24, 249, 17);
    CheckReplaceGIF->setChecked(true);

    MemoConv = new QPlainTextEdit(TabConv);
    // The log spans the design page below the buttons: 0 + 552 wide and 64 + 310 = 374 high, so,
    // anchored, its edges stay on the page's edges as the window is resized.
    MemoConv->setGeometry(0, 64, 552, 310);
    MemoConv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoConv->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoConv->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoConv->setTabChangesFocus(true);
    AnchorToAllEdges(MemoConv, kDesignPageSize);

    // Made after MemoConv, since its access key needs the log as its buddy.
    LabelConvExp = MakeLabel(TabConv, u"詳細(&D):"_s, {8, 48, 42, 12}, MemoConv);

    OnCommand(BtnConv, &QPushButton::clicked, &TFormMain::BtnConvClick);
    return {.tabOrder = {MemoConv, BtnConv, CheckReplaceGIF},
            .defaultButton = BtnConv,
            .status = kConvertPageText.toString()};
}

// Everything the run takes is chosen here, on the window's thread, before
// it starts aside; Cancel in the Open dialog starts nothing.
void TFormMain::BtnConvClick() {
    // A user-chosen program folder is checked first; with none set and none given when asked, no
    // dialog opens.
    if (programFolder_.IsUserChoice()) {
        ReportSettingsProblems();
        if (!programFolder_.Folder() && !AskProgramFolder()) return;
    }
    const std::optional<std::filesystem::path> basicFile = OpenDialog->Execute();
    if (!basicFile) return;
    const TConversionRequest request{.basicFile = *basicFile,
                                     .replaceGifWithBmp = CheckReplaceGIF->isChecked(),
                                     .programFolder = *programFolder_.Folder()};
    // The host gets the folder only when the user chose it.
    TFormConversionHost host(*MemoConv, prompts_,
                             programFolder_.IsUserChoice() ? programFolder_.Folder() : std::nullopt);
    // Stays Stopped unless ConversionRun returns, so only Written goes on.
    TConversionOutcome outcome = TConversionOutcome::Stopped;
    RunLongWork([&] { outcome = ConversionRun(request, host); });
    if (outcome != TConversionOutcome::Written) return;
    // The Doctor page's Open dialog starts from this control file.
    lastControlFile_ = ControlFilePath(request);
    MemoConv->appendPlainText(kDiagnoseConvertedText.toString());
}

}  // namespace orbel
