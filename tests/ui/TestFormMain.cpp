// The main window driven as a user drives it: keys and clicks on the real
// TFormMain, with the dialogs and boxes answered from a script.
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "tests/support/TempFolder.h"
#include "tests/ui/QtPrinters.h"
#include "tests/ui/ScriptedPrompts.h"
#include "tests/ui/ShownForm.h"
#include "tests/ui/WindowCaption.h"
#include "text/Exception.h"
#include "ui/FindingList.h"
#include "ui/RadioGroup.h"
#include "ui/StatusBar.h"
#include "ui/UtilMain.h"
#include "ui/WindowFrame.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

// Tab indices in the page control's order (Convert, Dr.Mallow, Encrypt, Analyzer, as checked by
// the start-up test); steps compare currentIndex against them and pass them to SCOPED_TRACE as
// plain ints, so the order must match the tabs.
enum TPage { kConvert, kDoctor, kEncrypt, kAnalyzer };

// A 2.00 personality whose basic file names the data folder "sample" and
// seven data files, of which only talk.txt and c2.dat exist. talk.txt has a
// withdrawn tag on line 0, an image name on line 1 and an open brace on line 2.
fs::path WritePersonality(const fs::path& folder) {
    // Only the data folder itself is made; of the names the basic file lists, just talk.txt and
    // c2.dat are written below, so the other five are reported as NotFound.
    fs::create_directories(folder / "sample");
    // After the folder line, which ends in a backslash, come the seven data file names in the
    // order the log later visits them, then a bitmap name; every line ends in CRLF.
    WriteBytes(folder / "sample.txt", Sjis("Orbel\r\n  Sample  \r\nsample\\\r\ntalk.txt\r\na1.txt\r\na2.txt\r\n"
                                           "b1.txt\r\nb2.txt\r\nc1.txt\r\nc2.dat\r\nsample.bmp\r\n"));
    WriteBytes(folder / "sample" / "talk.txt", Sjis("{Topic}こんにちは\r\nface.gif\r\n{a|b\r\n"));
    // c2.dat exists with plain content, so the log shows it opened and nothing more about it.
    WriteBytes(folder / "sample" / "c2.dat", "ok\r\n");
    // The basic file's path is what the tests queue as the scripted answer of the open dialog.
    return folder / "sample.txt";
}

// The log that converting WritePersonality's personality shows; once it is
// written, the log's last line points to the Dr.Mallow page.
QString PersonalityLog(const fs::path& folder) {
    // Paths are printed as std::filesystem spells them natively, so the expected log matches on
    // any platform.
    const auto at = [&](const char* name) { return QString::fromStdString((folder / "sample" / name).string()); };
    QStringList lines = {"Open: " + at("talk.txt") + " ...", u"Line0: "_s, u"廃止されたタグ{Topic}"_s, u"Line2: "_s,
                         u"{} の数が合っていません"_s};
    // The missing files appear in the basic file's order; c2.dat is left out because it exists.
    for (const char* missing : {"a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt"}) lines << "NotFound: " + at(missing);
    lines << "Open: " + at("c2.dat") + " ...";
    // Joined with '\n' and no trailing newline, the way the memo's plain text reads back.
    return lines.join(u'\n');
}

// The same log once the outputs are written into the program folder: the
// run's last entry names the control file and the data folder written, and
// the window's own last line points to the Dr.Mallow page.
QString WrittenLog(const fs::path& folder, const fs::path& programFolder) {
    // The written entry joins the control file and the data folder with " と ". For a program
    // folder /p it names /p/sample.obc and /p/sample.
    return PersonalityLog(folder) + u"\n書き込み: "_s +
           QString::fromStdString((programFolder / "sample.obc").string()) + u" と "_s +
           QString::fromStdString((programFolder / "sample").string()) +
           u"\nDr.Mallow のページで変換結果を診断できます"_s;
}

// The question asked after analysis and before anything is written; scripted confirm answers reply
// to it, and the tests expect it to be asked once per run that gets that far.
const QString kConfirmation = u"データファイルの解析が終わりました。\nOKボタンを押せばファイルを書き出します。"_s;
// The closing message; finding it in prompts.messages shows that writing finished.
const QString kWritten =
    u"書き込みが終了しました。後はReferenceを参考にして修正してください\n画像ファイルは自分で移してください(汗)"_s;

// A folder is empty when its first iterator already equals the end iterator; std::filesystem
// throws if the folder cannot be opened.
bool IsEmptyFolder(const fs::path& folder) {
    return fs::directory_iterator(folder) == fs::directory_iterator();
}

// Relies on form, prompts, programFolder, Status() and BuildEveryPage() from ShownFormTest. The
// prompts are answered from queues filled before each action.
class FormMainTest : public ShownFormTest {
protected:
    // A key as the user types it: to the control that has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sending the key to the focus widget rather than the form mirrors real typing: shortcuts,
        // Tab order and Enter handling depend on which control holds the focus. The ASSERT returns
        // only from Press, not from the calling test.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    void ClickTab(int index) {
        QTabBar* tabs = form->PageControl->tabBar();
        // The click lands on the centre of the tab's own rectangle, so the tab bar's mouse
        // handling switches the page; the assert confirms the click hit the intended tab.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        ASSERT_EQ(form->PageControl->currentIndex(), index);
    }

    static void Focus(QWidget* control) {
        // Focus can arrive only after the window is activated, so qWaitFor keeps processing events
        // until it does or until its default timeout.
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
    }

    void ResizeWindow(QSize size) {
        form->resize(size);
        // The window never goes below its minimum size, so the wait targets the requested size
        // grown to that minimum; a request for 100x100 therefore waits for the minimum itself.
        // processEvents then lets the layouts settle.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == size.expandedTo(form->minimumSize()); }));
        QApplication::processEvents();
    }

    QString Log() const { return form->MemoConv->toPlainText(); }
    // Input lives in its own temporary folder, so the program folder stays empty unless the
    // converter writes into it.
    TempFolder inputFolder;
};

// The window with its frame, as the window manager placed it.
QRect FrameRect(const QWidget& window) {
    // frameGeometry includes the window manager's decoration, unlike QWidget::geometry.
    return window.windowHandle()->frameGeometry();
}

TEST_F(FormMainTest, StartsOnTheConvertPageWithTheBoxTickedAndLogAndStatusEmpty) {
    EXPECT_EQ(ShownCaption(*form), u"Orbel Utilities"_s);
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabConv);
    QStringList captions;
    for (int i = 0; i < form->PageControl->count(); ++i) captions << form->PageControl->tabText(i);
    EXPECT_EQ(captions, QStringList({u"Convert"_s, u"Dr.Mallow"_s, u"Encrypt"_s, u"Analyzer"_s}));
    EXPECT_TRUE(form->CheckReplaceGIF->isChecked());
    EXPECT_EQ(Log(), QString());
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(form->ProgressBar->value(), 0);
    // The Encrypt page is built only on demand, so it is built here before its radio group and key
    // edit are read.
    form->BuildPage(form->TabEncrypt);
    EXPECT_EQ(form->RadioGroupCrypt->ItemIndex(), 0);
    EXPECT_EQ(form->EditEncryptKey->echoMode(), QLineEdit::Password);

    // Both glyph buttons bear their glyph.
    EXPECT_FALSE(form->BtnConv->icon().isNull());
    EXPECT_FALSE(form->BtnEncrypt->icon().isNull());
}

// Each face resolves on any desktop language, at 12 pixels, and is of its
// pitch, as the control shows it once its page is in front (the Analyzer
// memo takes its face only then): the font database names the installed
// faces in the desktop's language, so a name that matches only in English
// would fall back to some other face.
TEST_F(FormMainTest, CaptionsAndTheAnalyzerMemoUseTheirJapaneseFaces) {
    // The Analyzer memo exists only once its page is built.
    BuildEveryPage();
    struct TFace {
        const char* use;
        QWidget* page;
        QWidget* control;
        QStringList names;  // each face by its English and its Japanese name
        bool fixedPitch;
    };
    const std::vector<TFace> faces = {
        {"captions",
         form->TabConv,
         form->BtnConv,
         {u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s, u"IPA Pゴシック"_s, u"Noto Sans CJK JP"_s},
         false},
        {"log",
         form->TabConv,
         form->MemoConv,
         {u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s, u"IPA Pゴシック"_s, u"Noto Sans CJK JP"_s},
         false},
        {"analyzer memo",
         form->TabAnalyze,
         form->MemoAnalyze,
         {u"ＭＳ ゴシック"_s, u"IPAGothic"_s, u"IPAゴシック"_s, u"Noto Sans Mono CJK JP"_s, u"Noto Sans CJK JP"_s},
         true},
        {"analyzer memo, its page shown again",
         form->TabAnalyze,
         form->MemoAnalyze,
         {u"ＭＳ ゴシック"_s, u"IPAGothic"_s, u"IPAゴシック"_s, u"Noto Sans Mono CJK JP"_s, u"Noto Sans CJK JP"_s},
         true},
    };
    for (const TFace& face : faces) {
        SCOPED_TRACE(face.use);
        // Switching to Encrypt first makes every entry a real page change, even when its page is
        // already current; so the last entry checks that the Analyzer memo keeps its face when the
        // page comes back.
        form->PageControl->setCurrentWidget(form->TabEncrypt);
        form->PageControl->setCurrentWidget(face.page);
        // QFontInfo reports the face actually resolved, not the family that was asked for, so a
        // fallback face fails the names check.
        const QFontInfo info(face.control->font());
        EXPECT_TRUE(face.names.contains(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), 12);
        const QFontMetrics metrics(face.control->font());
        // Pitch is judged by whether 'i' and 'W' advance equally: they do in a fixed-pitch face
        // and differ in a proportional one.
        EXPECT_EQ(metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W'), face.fixedPitch);
    }
}

TEST_F(FormMainTest, EveryPageChangeByTheUserShowsThatPagesDescription) {
    QTabBar* tabs = form->PageControl->tabBar();
    struct TStep {
        const char* action;
        std::function<void()> act;
        int page;
        QString status;
    };
    const QString convert = u"ver2.00 -> ver2.10 人格データ変換"_s;
    const QString doctor = u"マロウ先生が人格を診断…"_s;
    const QString encrypt = u"ファイルの暗号化・復号"_s;
    const QString analyzer = u"OrbelScript アナライザ"_s;
    // Steps run in sequence, and each starts on the page the previous one left.
    const std::vector<TStep> steps = {
        {"Ctrl+Tab in the log",
         [&] {
             // The click puts the focus inside the log memo first, showing that Ctrl+Tab still
             // changes the page from there.
             QTest::mouseClick(form->MemoConv->viewport(), Qt::LeftButton);
             Press(Qt::Key_Tab, Qt::ControlModifier);
         },
         kDoctor, doctor},
        {"Ctrl+Tab", [&] { Press(Qt::Key_Tab, Qt::ControlModifier); }, kEncrypt, encrypt},
        {"Ctrl+Tab", [&] { Press(Qt::Key_Tab, Qt::ControlModifier); }, kAnalyzer, analyzer},
        {"Ctrl+Tab past the last page", [&] { Press(Qt::Key_Tab, Qt::ControlModifier); }, kConvert, convert},
        {"Ctrl+Shift+Tab", [&] { Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier); }, kAnalyzer, analyzer},
        {"click on the Encrypt tab", [&] { ClickTab(kEncrypt); }, kEncrypt, encrypt},
        {"Left on the tabs",
         [&] {
             // Arrow keys move between pages only while the tab bar has the focus; the Right step
             // that follows relies on the focus staying there.
             Focus(tabs);
             Press(Qt::Key_Left);
         },
         kDoctor, doctor},
        {"Right on the tabs", [&] { Press(Qt::Key_Right); }, kEncrypt, encrypt},
        {"click on the Convert tab", [&] { ClickTab(kConvert); }, kConvert, convert},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        EXPECT_EQ(form->PageControl->currentIndex(), step.page);
        EXPECT_EQ(Status(), step.status);
    }
}

// Its outer size is the frame's, whatever frame the window manager gives it;
// where the screen has room it opens with the frame's corner at 208, 107,
// elsewhere (a small screen, a high scale) still inside the screen's area.
TEST_F(FormMainTest, OpensWithItsFrameAt208By107568By466InsideTheScreen) {
    // The window manager may size and place the frame some time after the window is shown, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameRect(*form).size() == QSize(568, 466); }))
        << testing::PrintToString(FrameRect(*form));
    const QRect frame = FrameRect(*form);
    const QRect screenArea = form->screen()->availableGeometry();
    EXPECT_TRUE(screenArea.contains(frame))
        << testing::PrintToString(frame) << " on " << testing::PrintToString(screenArea);
    // The exact corner is checked only when the whole wished rectangle fits the available area;
    // otherwise containment alone is required.
    if (screenArea.contains(QRect(208, 107, 568, 466))) {
        EXPECT_EQ(frame.topLeft(), QPoint(208, 107));
    }
}

TEST(WindowPlace, AWindowMovesAsLittleAsItMustToLieInsideTheArea) {
    struct TCase {
        const char* what;
        QRect area;
        QPoint place;
    };
    const QSize outer(568, 466);
    const QPoint wished(208, 107);
    // Expected places keep the window inside the area and move it no more than needed. Narrow
    // only: 700 - 568 = 132 for x, while y stays at 107. Half the screen: 640 - 568 = 72 and 512 -
    // 466 = 46. Just room enough: 208 + 568 = 776 and 107 + 466 = 573, so it stays put. With a
    // panel, y rises to 150; on the second screen, x rises to 1280; an area smaller than the
    // window gets its top-left corner, 10, 20.
    const std::vector<TCase> cases = {
        {"room enough", {0, 0, 1280, 1024}, {208, 107}},
        {"just room enough", {0, 0, 776, 573}, {208, 107}},
        {"half the screen at twice the scale", {0, 0, 640, 512}, {72, 46}},
        {"narrow only", {0, 0, 700, 1024}, {132, 107}},
        {"a panel above and at the left", {120, 150, 1160, 874}, {208, 150}},
        {"second screen to the right", {1280, 0, 1280, 1024}, {1280, 107}},
        {"smaller than the window", {10, 20, 400, 300}, {10, 20}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(PlaceInside(wished, outer, test.area), test.place);
    }
}

TEST_F(FormMainTest, WindowKeepsItsSmallestSizeAndTheAnchoredControlsGrowWithIt) {
    BuildEveryPage();
    // 100x100 is below the minimum, so the window stops at its smallest size, whose frame is
    // 560x460.
    ResizeWindow({100, 100});
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameRect(*form).size() == QSize(560, 460); }))
        << testing::PrintToString(FrameRect(*form));

    struct TPageControls {
        int page;
        QWidgetList anchored;
        QWidgetList fixed;
    };
    const std::vector<TPageControls> pages = {
        {kConvert, {form->MemoConv}, {form->BtnConv, form->CheckReplaceGIF, form->LabelConvExp}},
        {kEncrypt,
         {form->ListEncrypt},
         {form->RadioGroupCrypt, form->EditEncryptKey, form->ButtonEncryptAdd, form->BtnEncrypt, form->LabelEcryptExp}},
        {kAnalyzer, {form->MemoAnalyze}, {form->BtnPaste, form->BtnLinize}},
    };
    // The smallest client size is the base each page starts from.
    const QSize small = form->size();
    const QSize growth(300, 200);
    for (const TPageControls& page : pages) {
        SCOPED_TRACE(page.page);
        ClickTab(page.page);
        // The window is shrunk again for each page, because the previous page's pass left it
        // grown.
        ResizeWindow(small);
        const auto geometries = [](const QWidgetList& controls) {
            QList<QRect> rects;
            for (const QWidget* control : controls) rects << control->geometry();
            return rects;
        };
        const QList<QRect> anchoredBefore = geometries(page.anchored);
        const QList<QRect> fixedBefore = geometries(page.fixed);
        const QSize pageControlBefore = form->PageControl->size();
        const QRect progressBefore = form->ProgressBar->geometry();
        const QRect panelBefore = form->StatusBar->Panel1Rect();

        ResizeWindow(small + growth);
        // The page control takes the whole growth. Anchored controls keep their top-left and grow
        // by the same width and height, fixed controls and the progress bar stay where they are,
        // and the status panel widens only; the bar keeps a height of 19.
        EXPECT_EQ(form->PageControl->size(), pageControlBefore + growth);
        for (qsizetype i = 0; i < page.anchored.size(); ++i)
            EXPECT_EQ(page.anchored[i]->geometry(), anchoredBefore[i].adjusted(0, 0, growth.width(), growth.height()));
        EXPECT_EQ(geometries(page.fixed), fixedBefore);
        EXPECT_EQ(form->ProgressBar->geometry(), progressBefore);
        EXPECT_EQ(form->StatusBar->Panel1Rect(), panelBefore.adjusted(0, 0, growth.width(), 0));
        EXPECT_EQ(form->StatusBar->height(), 19);
    }
}

// Only the Convert page is made before the first frame; every other page is
// made as it first comes to the front, shown whole at the window's present
// size: a window grown before a page is first shown has that page's
// anchored controls grown with it, as if the page had been there all along.
TEST_F(FormMainTest, EachOtherPageIsBuiltWhenFirstShownAtTheWindowsSize) {
    // The design places below are given against a page of 552x374, so the page's growth is
    // measured from that size.
    const QSize designPage(552, 374);
    // Before any of them is shown, the three other pages have no children and their control
    // pointers are still null.
    for (QWidget* page : {form->TabDoctor, form->TabEncrypt, form->TabAnalyze})
        EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << page->metaObject()->className();
    EXPECT_EQ(form->ListDoctor, nullptr);
    EXPECT_EQ(form->ListEncrypt, nullptr);
    EXPECT_EQ(form->MemoAnalyze, nullptr);

    const QSize growth(300, 200);
    // The window is grown before any of those pages has been shown.
    ResizeWindow(form->size() + growth);
    struct TAnchored {
        int page;
        // Controls are read through functions because the members stay null until ClickTab builds
        // the page.
        std::function<QWidget*()> control;
        QRect designPlace;
        std::function<QWidget*()> fixed;
    };
    const std::vector<TAnchored> pages = {
        {kDoctor, [&] { return form->ListDoctor; }, {0, 64, 552, 310}, [&] { return form->BtnDoctor; }},
        {kEncrypt, [&] { return form->ListEncrypt; }, {215, 32, 337, 337}, [&] { return form->BtnEncrypt; }},
        {kAnalyzer, [&] { return form->MemoAnalyze; }, {0, 48, 552, 326}, [&] { return form->BtnPaste; }},
    };
    for (const TAnchored& page : pages) {
        SCOPED_TRACE(page.page);
        ClickTab(page.page);
        // Lets the build and layout of the page just shown finish before it is measured.
        QApplication::processEvents();
        const QSize pageGrowth = form->PageControl->currentWidget()->size() - designPage;
        EXPECT_GE(pageGrowth.width(), growth.width());
        ASSERT_NE(page.control(), nullptr);
        EXPECT_TRUE(page.control()->isVisible());
        EXPECT_TRUE(page.fixed()->isVisible());
        // For Encrypt with a page growth of 300x200, the list's design place {215, 32, 337, 337}
        // becomes {215, 32, 637, 537}.
        EXPECT_EQ(page.control()->geometry(), page.designPlace.adjusted(0, 0, pageGrowth.width(), pageGrowth.height()));
    }
}

TEST_F(FormMainTest, TabFollowsEachPagesTabOrderAndComesBackToTheTabs) {
    BuildEveryPage();
    QTabBar* tabs = form->PageControl->tabBar();
    struct TOrder {
        int page;
        QWidgetList order;
    };
    const std::vector<TOrder> orders = {
        {kConvert, {form->MemoConv, form->BtnConv, form->CheckReplaceGIF, tabs}},
        {kEncrypt,
         {form->RadioGroupCrypt->Item(0), form->ButtonEncryptAdd, form->ButtonEncryptDelete,
          form->ButtonEncryptReadList, form->ButtonEncryptSaveList, form->BtnEncrypt, form->ListEncrypt,
          form->EditEncryptKey, tabs}},
        {kAnalyzer, {form->MemoAnalyze, form->BtnPaste, form->BtnCopy, form->BtnAnalyze, form->BtnLinize, tabs}},
    };
    for (const TOrder& page : orders) {
        SCOPED_TRACE(page.page);
        ClickTab(page.page);
        // Starting from the tab bar, the first Tab reaches the page's first control, and
        // order.size() presses end back on the tabs.
        Focus(tabs);
        QWidgetList visited;
        for (qsizetype i = 0; i < page.order.size(); ++i) {
            Press(Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        EXPECT_EQ(visited, page.order);
    }
}

TEST_F(FormMainTest, AccessKeysReachTheirControls) {
    struct TKey {
        int page;
        Qt::Key key;
        std::function<bool()> reached;
    };
    // The same letter reaches different controls per page: Alt+D focuses the log on Convert but
    // selects the second radio item on Encrypt. Alt+R clears the box, which starts ticked.
    const std::vector<TKey> keys = {
        {kConvert, Qt::Key_D, [&] { return form->MemoConv->hasFocus(); }},
        {kConvert, Qt::Key_R, [&] { return !form->CheckReplaceGIF->isChecked(); }},
        {kConvert, Qt::Key_S, [&] { return prompts.open.shown == 1; }},
        {kEncrypt, Qt::Key_K, [&] { return form->EditEncryptKey->hasFocus(); }},
        {kEncrypt, Qt::Key_L, [&] { return form->ListEncrypt->hasFocus(); }},
        {kEncrypt, Qt::Key_D, [&] { return form->RadioGroupCrypt->ItemIndex() == 1; }},
    };
    // Alt+S opens the file dialog; the single nullopt answers it as cancelled, so nothing
    // converts.
    prompts.open.answers = {std::nullopt};
    for (const TKey& key : keys) {
        SCOPED_TRACE(QKeySequence(key.key).toString().toStdString());
        ClickTab(key.page);
        // Focusing the tab bar keeps the letter from being taken by a control on the page.
        Focus(form->PageControl->tabBar());
        Press(key.key, Qt::AltModifier);
        // A button's access key presses it after a short animation.
        EXPECT_TRUE(QTest::qWaitFor(key.reached));
    }
}

TEST_F(FormMainTest, EnterPressesThePagesDefaultButtonUnlessTheFocusTakesEnterItself) {
    BuildEveryPage();
    QSignalSpy conv(form->BtnConv, &QPushButton::clicked);
    QSignalSpy analyze(form->BtnAnalyze, &QPushButton::clicked);
    QSignalSpy paste(form->BtnPaste, &QPushButton::clicked);
    QSignalSpy doctor(form->BtnDoctor, &QPushButton::clicked);
    struct TCase {
        int page;
        QWidget* focus;
        int convClicks;
        int analyzeClicks;
        int pasteClicks;
        int doctorClicks = 0;
    };
    const std::vector<TCase> cases = {
        {kConvert, form->PageControl->tabBar(), 1, 0, 0},
        {kConvert, form->CheckReplaceGIF, 1, 0, 0},
        {kConvert, form->MemoConv, 0, 0, 0},
        {kDoctor, form->PageControl->tabBar(), 0, 0, 0, 1},
        {kDoctor, form->EditDoctorKey, 0, 0, 0, 1},
        {kDoctor, form->ListDoctor, 0, 0, 0, 0},
        {kEncrypt, form->EditEncryptKey, 0, 0, 0},
        {kAnalyzer, form->PageControl->tabBar(), 0, 1, 0},
        {kAnalyzer, form->MemoAnalyze, 0, 0, 0},
        {kAnalyzer, form->BtnPaste, 0, 0, 1},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.focus->metaObject()->className());
        SCOPED_TRACE(test.page);
        conv.clear();
        analyze.clear();
        paste.clear();
        doctor.clear();
        // Only Convert and Doctor runs open a file dialog, so a cancel is queued only when one of
        // them is expected to be pressed.
        if (test.convClicks || test.doctorClicks) prompts.open.answers = {std::nullopt};
        ClickTab(test.page);
        Focus(test.focus);
        Press(Qt::Key_Return);
        EXPECT_EQ(conv.count(), test.convClicks);
        EXPECT_EQ(analyze.count(), test.analyzeClicks);
        EXPECT_EQ(paste.count(), test.pasteClicks);
        EXPECT_EQ(doctor.count(), test.doctorClicks);
    }
    // Only the case with the focus in the log memo put anything there: that Enter became a newline
    // in the memo, and the cancelled Convert runs logged nothing.
    EXPECT_EQ(form->MemoConv->toPlainText(), u"\n"_s);
}

TEST_F(FormMainTest, ConvertRunsFromTheButtonToTheClosingMessage) {
    // Both passes write into the same program folder; the log and the prompt records are cleared
    // first, so each pass is compared alone.
    for (const bool replaceGif : {true, false}) {
        SCOPED_TRACE(replaceGif ? "box ticked" : "box cleared");
        form->MemoConv->clear();
        prompts.messages.clear();
        prompts.confirmations.clear();
        // The box is clicked only when its state differs, so it ends in the wanted state whatever
        // the previous pass left.
        if (form->CheckReplaceGIF->isChecked() != replaceGif) QTest::mouseClick(form->CheckReplaceGIF, Qt::LeftButton);
        ASSERT_EQ(form->CheckReplaceGIF->isChecked(), replaceGif);
        prompts.open.answers = {WritePersonality(inputFolder.Path())};
        prompts.confirmAnswers = {true};

        QTest::mouseClick(form->BtnConv, Qt::LeftButton);

        EXPECT_EQ(Log(), WrittenLog(inputFolder.Path(), programFolder.Path()));
        EXPECT_EQ(prompts.confirmations, QStringList{kConfirmation});
        EXPECT_EQ(prompts.messages, QStringList{kWritten});
        EXPECT_EQ(prompts.errors, QStringList());
        const char* image = replaceGif ? "face.bmp" : "face.gif";
        EXPECT_EQ(ReadBytes(programFolder / "sample" / "talk.obd"),
                  Sjis("{Topic}こんにちは\r\n" + std::string(image) + "\r\n{a|b\r\n"));
        // a1.txt is missing from the input, yet an empty a1.obd is still written.
        EXPECT_EQ(ReadBytes(programFolder / "sample" / "a1.obd"), "");
        EXPECT_TRUE(fs::exists(programFolder / "sample.obc"));
    }
}

// The conversion runs aside: while it reads and converts, the window's event
// loop goes on (a timer keeps firing) and none of its commands can be used,
// though they look as they did (not greyed); the log, the question and the
// files are those of a conversion as ever.
TEST_F(FormMainTest, TheWindowRunsWhileItConvertsWithEveryCommandWaiting) {
    const fs::path basic = WritePersonality(inputFolder.Path());
    std::string talk;
    // 3000 lines keep conversion busy long enough for the zero-interval timer to fire during it.
    for (int i = 0; i < 3000; ++i) talk += Sjis("{Topic}こんにちは face.gif\r\n");
    WriteBytes(inputFolder / "sample" / "talk.txt", talk);
    prompts.open.answers = {basic};
    prompts.confirmAnswers = {true};

    int ticks = 0;
    bool anyCommandGreyed = false;
    QTimer loopRuns;
    // A zero interval fires on every pass of the event loop, so any tick proves the loop ran.
    loopRuns.setInterval(0);
    QObject::connect(&loopRuns, &QTimer::timeout, [&] {
        // Between the file chosen and the question: reading and converting.
        if (prompts.open.shown != 1 || !prompts.confirmations.isEmpty()) return;
        // Only the first tick in the reading window acts; the later ones are merely counted.
        if (++ticks > 1) return;
        for (QWidget* command :
             QWidgetList{form->BtnConv, form->CheckReplaceGIF, form->PageControl->tabBar(), form->MainMenu})
            anyCommandGreyed |= !command->isEnabled();
        // Neither a click, an access key nor the keyboard on the tabs reaches
        // them, nor Enter, which would travel on to the page's default button.
        QTest::mouseClick(form->BtnConv, Qt::LeftButton);
        QTest::mouseClick(form->CheckReplaceGIF, Qt::LeftButton);
        QTest::keyClick(form.get(), Qt::Key_S, Qt::AltModifier);
        QTest::keyClick(form->PageControl->tabBar(), Qt::Key_Return);
        QTest::keyClick(form->PageControl->tabBar(), Qt::Key_Right);
        QTest::keyClick(form->PageControl->tabBar(), Qt::Key_Tab, Qt::ControlModifier);
    });
    loopRuns.start();
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    // The click returns only after the whole run, including the scripted question and message, so
    // stopping the timer here ends the observation.
    loopRuns.stop();

    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(anyCommandGreyed);
    // Nothing sent during conversion had any effect: no second open dialog, the box still ticked
    // and the page unchanged.
    EXPECT_EQ(prompts.open.shown, 1);
    EXPECT_TRUE(form->CheckReplaceGIF->isChecked());
    EXPECT_EQ(form->PageControl->currentIndex(), kConvert);
    EXPECT_EQ(prompts.confirmations, QStringList{kConfirmation});
    EXPECT_EQ(prompts.messages, QStringList{kWritten});
    EXPECT_EQ(prompts.errors, QStringList());
    const QStringList log = Log().split(u'\n');
    // One Open line, two lines per talk.txt line (the line's number and its finding), five
    // NotFound lines plus c2.dat's Open, then the two final lines: 1 + 6000 + 6 + 2 = 6009.
    EXPECT_EQ(log.size(), 1 + 2 * 3000 + 6 + 2);  // the last two name what was written and the Dr.Mallow page
    EXPECT_EQ(log.front(), "Open: " + QString::fromStdString((inputFolder / "sample" / "talk.txt").string()) + " ...");
    std::string converted;
    for (int i = 0; i < 3000; ++i) converted += Sjis("{Topic}こんにちは face.bmp\r\n");
    EXPECT_EQ(ReadBytes(programFolder / "sample" / "talk.obd"), converted);
    EXPECT_TRUE(form->BtnConv->isEnabled());
    EXPECT_EQ(form->ProgressBar->value(), 0);
}

TEST_F(FormMainTest, CancellingTheFileOrTheConfirmationWritesNothing) {
    const fs::path basic = WritePersonality(inputFolder.Path());
    // The first run is cancelled at the file dialog, before any reading, so the log stays empty
    // and no question is asked.
    prompts.open.answers = {std::nullopt};
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    EXPECT_EQ(Log(), QString());
    EXPECT_EQ(prompts.confirmations, QStringList());

    prompts.open.answers = {basic};
    // The second run reads and logs everything but is refused at the question, so nothing is
    // written.
    prompts.confirmAnswers = {false};
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    EXPECT_EQ(Log(), PersonalityLog(inputFolder.Path()));
    EXPECT_EQ(prompts.confirmations, QStringList{kConfirmation});

    EXPECT_TRUE(IsEmptyFolder(programFolder.Path()));
    EXPECT_EQ(prompts.messages, QStringList());
    EXPECT_EQ(prompts.errors, QStringList());
}

TEST_F(FormMainTest, AnErrorInACommandReachesTheErrorReportAndTheWindowGoesOn) {
    const fs::path vanished = inputFolder / "vanished.txt";
    // The first answer is a path never created, so opening it fails; the second is the real
    // personality, for the retry.
    prompts.open.answers = {vanished, WritePersonality(inputFolder.Path())};
    prompts.confirmAnswers = {true};

    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    // The report is the message of the failed open with a full stop appended.
    EXPECT_EQ(prompts.errors, QStringList{"ファイル " + QString::fromStdString(vanished.string()) + " は開けません."});
    EXPECT_TRUE(form->isVisible());

    // A second click works as usual, showing that the window goes on after the error.
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.messages, QStringList{kWritten});
    EXPECT_EQ(Log(), WrittenLog(inputFolder.Path(), programFolder.Path()));
}

TEST_F(FormMainTest, RunCommandReportsEveryEscapingErrorWithTheFullStopRule) {
    struct TCase {
        std::function<void()> fail;
        QString report;
    };
    // Exception messages get a '.' appended even when they already end in '。'; std::runtime_error
    // messages appear unchanged, whatever their last character; a thrown non-exception value gives
    // a fixed message.
    const std::vector<TCase> cases = {
        {[] { throw Exception("ファイル x は開けません"); }, u"ファイル x は開けません."_s},
        {[] { throw Exception("終わりました。"); }, u"終わりました。."_s},
        {[] { throw std::runtime_error("disk full!"); }, u"disk full!"_s},
        {[] { throw std::runtime_error("stopped."); }, u"stopped."_s},
        {[] { throw 42; }, u"原因不明のエラーが発生しました."_s},
    };
    for (const TCase& test : cases) {
        prompts.errors.clear();
        form->RunCommand(test.fail);
        EXPECT_EQ(prompts.errors, QStringList{test.report});
    }
}

TEST_F(FormMainTest, HelpMenuShowsTheVersionInAPlainBox) {
    // Alt+H opens the Help menu; its popup appears through the event loop, hence the wait before A
    // chooses the item.
    Press(Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MenuHelp->isVisible(); }));
    QTest::keyClick(form->MenuHelp, Qt::Key_A);

    ASSERT_EQ(prompts.messages.size(), 1);
    const QStringList lines = prompts.messages.front().split(u'\n');
    // The box holds the name with its version, a blank line, then three lines that are not blank.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], u"Orbel Utilities ver2.11.00"_s);
    EXPECT_EQ(lines[1], QString());
    for (qsizetype i = 2; i < lines.size(); ++i) EXPECT_FALSE(lines[i].trimmed().isEmpty()) << i;
}

}  // namespace
}  // namespace orbel::test
