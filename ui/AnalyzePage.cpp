// The Analyzer page: a scratch pad for one line of script, with paste, copy,
// lay-out and join commands.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LayoutScript.h"
#include "core/OrbelErrors.h"
#include "core/ScriptLines.h"
#include "text/Blanks.h"
#include "text/CodePage932.h"
#include "ui/Anchors.h"
#include "ui/Controls.h"
#include "ui/Fonts.h"
#include "ui/Prompts.h"
#include "ui/UiTexts.h"
#include "ui/UtilMain.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// Every line of the memo, whole, without its line break.
std::vector<std::u16string> MemoLines(const QPlainTextEdit& memo) {
    std::vector<std::u16string> lines;
    for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdU16String());
    return lines;
}

// The memo's text as it holds it: toPlainText would turn no-break spaces
// into plain ones.
QString MemoText(const QPlainTextEdit& memo) {
    return memo.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// True when something other than U+0000..U+0020 is left after trimming.
bool HasVisibleText(const QString& text) {
    return std::ranges::any_of(text, [](QChar c) { return !IsBlankOrNul(c.unicode()); });
}

}  // namespace

TFormMain::TPageShape TFormMain::BuildAnalyzePage() {
    MemoAnalyze = new QPlainTextEdit(TabAnalyze);
    MemoAnalyze->setGeometry(0, 48, 552, 326);
    UseFixedPitchFontWhenShown(*MemoAnalyze);
    MemoAnalyze->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoAnalyze->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoAnalyze->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoAnalyze->setTabChangesFocus(true);
    AnchorToAllEdges(MemoAnalyze, kDesignPageSize);

    BtnPaste = MakeButton(TabAnalyze, u"貼り付け(&P)"_s, {8, 8, 105, 33});
    BtnCopy = MakeButton(TabAnalyze, u"コピー(&C)"_s, {120, 8, 105, 33});
    BtnAnalyze = MakeButton(TabAnalyze, u"分析(&A)"_s, {232, 8, 105, 33});
    BtnAnalyze->setDefault(true);
    BtnLinize = MakeButton(TabAnalyze, u"一行化(&L)"_s, {344, 8, 105, 33});

    OnCommand(BtnPaste, &QPushButton::clicked, &TFormMain::BtnPasteClick);
    OnCommand(BtnCopy, &QPushButton::clicked, &TFormMain::BtnCopyClick);
    OnCommand(BtnAnalyze, &QPushButton::clicked, &TFormMain::BtnAnalyzeClick);
    OnCommand(BtnLinize, &QPushButton::clicked, &TFormMain::BtnLinizeClick);

    return {.tabOrder = {MemoAnalyze, BtnPaste, BtnCopy, BtnAnalyze, BtnLinize},
            .defaultButton = BtnAnalyze,
            .status = kAnalyzePageText.toString()};
}

void TFormMain::BtnPasteClick() {
    const QMimeData* content = QGuiApplication::clipboard()->mimeData();
    if (content && content->hasText()) MemoAnalyze->setPlainText(content->text());
}

void TFormMain::BtnCopyClick() {
    const QString text = MemoText(*MemoAnalyze);
    if (HasVisibleText(text)) QGuiApplication::clipboard()->setText(text);
}

void TFormMain::BtnLinizeClick() {
    MemoAnalyze->setPlainText(QString::fromStdU16String(LinizeLines(MemoLines(*MemoAnalyze))));
}

void TFormMain::BtnAnalyzeClick() {
    // An empty memo still has one, empty, first block.
    const std::u16string line = MemoAnalyze->document()->firstBlock().text().toStdU16String();
    // Script is code page 932 text. A character it lacks could never reach a
    // script file, so it is reported (EEncodingError names it) rather than
    // laid out.
    UnicodeToCp932(line);
    std::u16string laidOut;
    try {
        laidOut = LayoutScript(line);
    } catch (const EInvalidOrbelScript& error) {
        prompts_.Message(QString::fromUtf8(error.Message()));
        return;
    }
    // setPlainText makes each CR LF of the layout one line break of the memo.
    MemoAnalyze->setPlainText(QString::fromStdU16String(laidOut));
}

}  // namespace orbel
