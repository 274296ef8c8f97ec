// The Analyzer page driven through its buttons on the real TFormMain, with
// the system clipboard and the message boxes answered from a script.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/ui/QtPrinters.h"
#include "tests/ui/ScriptedPrompts.h"
#include "tests/ui/ShownForm.h"
#include "ui/UtilMain.h"

using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

// An unclosed or unmatched brace is reported through Message, not ErrorReport, so the tests expect
// it in `prompts.messages`.
const QString kBracesNotClosed = u"\"{ }\" がちゃんと閉じていません"_s;

class AnalyzePageTest : public ShownFormTest {
protected:
    void SetUp() override {
        ShownFormTest::SetUp();
        // If the base setup failed fatally the window may not be shown or active, so the page is
        // not touched.
        if (HasFatalFailure()) return;
        // Making the Analyzer page current builds it if it has not been shown yet.
        form->PageControl->setCurrentWidget(form->TabAnalyze);
    }

    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Exactly what the memo holds (toPlainText would show no-break spaces as spaces).
    QString Memo() const {
        return form->MemoAnalyze->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    }
    void SetMemo(const QString& text) { form->MemoAnalyze->setPlainText(text); }
    static QClipboard* Clipboard() { return QGuiApplication::clipboard(); }
};

TEST_F(AnalyzePageTest, PasteTakesTheClipboardTextWithItsLineBreaksAndIgnoresOtherContent) {
    struct TCase {
        const char* clipboard;
        std::function<void()> fill;
        QString memo;
    };
    const std::vector<TCase> cases = {
        {"text with CR LF and a lone CR", [] { Clipboard()->setText(u"{a|b}\r\nnext\rlast"_s); },
         u"{a|b}\nnext\nlast"_s},
        {"Japanese text", [] { Clipboard()->setText(u"{ポ|ボ}マ"_s); }, u"{ポ|ボ}マ"_s},
        {"nothing", [] { Clipboard()->clear(); }, u"kept"_s},
        {"an image only",
         [] {
             // The clipboard takes ownership of the mime data, so it is not deleted here.
             auto* image = new QMimeData;
             image->setData(u"image/png"_s, QByteArray("\x89PNG", 4));
             Clipboard()->setMimeData(image);
         },
         u"kept"_s},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.clipboard);
        // Each case starts from "kept", so a paste that leaves the memo alone shows as "kept"
        // unchanged.
        SetMemo(u"kept"_s);
        test.fill();
        Click(form->BtnPaste);
        EXPECT_EQ(Memo(), test.memo);
    }
    // No case, including an empty or image-only clipboard, may end in an error report.
    EXPECT_EQ(prompts.errors, QStringList());
}

TEST_F(AnalyzePageTest, CopySendsTheUntrimmedTextUnlessOnlyBlanksAndControlsRemain) {
    struct TCase {
        QString memo;
        QString clipboard;
    };
    const QString before = u"before"_s;
    // The first three memos hold only blanks and control characters, so the clipboard must still
    // read "before". The others are copied exactly as they stand, leading spaces and trailing
    // newlines included.
    const std::vector<TCase> cases = {
        {QString(), before},
        {u"  \n\n \t \n"_s, before},
        {u"\x01 \x1f\n\x20"_s, before},
        {u"  {a|b} \n\n"_s, u"  {a|b} \n\n"_s},
        // An ideographic space is no blank here, though QString::trimmed takes it for one.
        {u"\u3000"_s, u"\u3000"_s},
        {u"a\u00A0b\nc"_s, u"a\u00A0b\nc"_s},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.memo.toStdString());
        Clipboard()->setText(before);
        SetMemo(test.memo);
        Click(form->BtnCopy);
        EXPECT_EQ(Clipboard()->text(), test.clipboard);
        // Copying never changes the memo.
        EXPECT_EQ(Memo(), test.memo);
    }
}

TEST_F(AnalyzePageTest, AnalyseLaysOutTheFirstLineAndOneLineJoinsItBack) {
    struct TCase {
        QString memo;
        QString laidOut;
        QString joined;
    };
    // Only the first line is analysed and the rest are dropped. "ab{c|d}ef\n{x|y}\nlast" lays out
    // to its first line alone, ending in "ef" with no newline. A memo whose first line is empty
    // gives nothing.
    const std::vector<TCase> cases = {
        {u"{a|b}"_s, u"{\n  a\n  |\n  b\n}\n"_s, u"{a|b}"_s},
        // The space after the bar stays in the layout; joining drops it with the indent.
        {u"{a| b}"_s, u"{\n  a\n  |\n   b\n}\n"_s, u"{a|b}"_s},
        // ポ's second byte in code page 932 is a bar's code; here it is a letter.
        {u"{ポ}"_s, u"{ポ}"_s, u"{ポ}"_s},
        {u"ab{c|d}ef\n{x|y}\nlast"_s, u"ab\n{\n  c\n  |\n  d\n}\nef"_s, u"ab{c|d}ef"_s},
        {u"{a|{b|c}}"_s, u"{\n  a\n  |\n  {\n    b\n    |\n    c\n  }\n}\n"_s, u"{a|{b|c}}"_s},
        {QString(), QString(), QString()},
        {u"\n{a|b}\nmore"_s, QString(), QString()},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.memo.toStdString());
        SetMemo(test.memo);
        Click(form->BtnAnalyze);
        EXPECT_EQ(Memo(), test.laidOut);
        // One-line works on the laid-out text just produced, so `joined` is the first line with
        // the layout's indents and breaks removed.
        Click(form->BtnLinize);
        EXPECT_EQ(Memo(), test.joined);
    }
    EXPECT_EQ(prompts.messages, QStringList());
    EXPECT_EQ(prompts.errors, QStringList());
}

TEST_F(AnalyzePageTest, OneLineJoinsHandEditedLinesKeepingTrailingBlanks) {
    // A line far longer than the 4,096 bytes a Windows edit control hands out.
    const QString longLine = u"|x"_s.repeated(5000);
    // Each line loses its leading blanks but keeps its trailing ones, and empty lines vanish. "
    // {a " gives "{a ", "\t|" gives "|", and "   b}  " gives "b}  ", so the result is "{a |b}  "
    // followed by the long line.
    SetMemo(u"  {a \n\t|\n\n   b}  \n"_s + longLine);
    Click(form->BtnLinize);
    EXPECT_EQ(Memo(), u"{a |b}  "_s + longLine);
}

TEST_F(AnalyzePageTest, ErrorsOfAnalyseLeaveTheMemoAsItWas) {
    struct TCase {
        const char* what;
        QString memo;
        QStringList messages;
        QString errorStart;
    };
    const std::vector<TCase> cases = {
        {"an unclosed brace", u"{a|b"_s, {kBracesNotClosed}, QString()},
        {"a lone closing brace before an opening one", u"}{\nsecond"_s, {kBracesNotClosed}, QString()},
        {"a character code page 932 lacks", u"{a|\U0001F600}"_s, {}, u"文字 U+1F600 は Shift_JIS で表せません."_s},
        // 20,000 nested groups would lay out to more than 1 GiB.
        {"a layout too large", u"{"_s.repeated(20000) + u"}"_s.repeated(20000), {}, u"分析結果が大きすぎます"_s},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The prompts gather texts across the whole loop, so each case clears them first.
        prompts.messages.clear();
        prompts.errors.clear();
        SetMemo(test.memo);
        Click(form->BtnAnalyze);
        EXPECT_EQ(Memo(), test.memo);
        EXPECT_EQ(prompts.messages, test.messages);
        if (test.errorStart.isEmpty()) {
            EXPECT_EQ(prompts.errors, QStringList());
        } else {
            // The assertion stops the test before front() could be read from an empty list; only
            // the start of the error is compared.
            ASSERT_EQ(prompts.errors.size(), 1);
            EXPECT_TRUE(prompts.errors.front().startsWith(test.errorStart)) << prompts.errors.front().toStdString();
        }
    }
}

}  // namespace
}  // namespace orbel::test
