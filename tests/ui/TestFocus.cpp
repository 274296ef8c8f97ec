// Where the focus is and which button bears the default frame, as a Windows
// user expects them: the tabs have the focus when the window opens, a
// page's default button keeps its frame while the focus is on a control that
// is not a button, since Enter presses it then, and the keyboard comes back
// to the control that had it after every dialog, box and long run.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/support/TempFolder.h"
#include "tests/ui/ShownForm.h"
#include "ui/UtilMain.h"

#ifdef _WIN32
#include <QTimer>

#include <windows.h>

#include "ui/QtPrompts.h"
#endif

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

enum TPage { kConvert, kDoctor, kEncrypt, kAnalyzer };

using FocusTest = ShownFormTest;

TEST_F(FocusTest, TheWindowOpensWithTheFocusOnThePageTabs) {
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl->tabBar());
    // The first key goes to them: the right arrow brings the next page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabDoctor);
}

TEST_F(FocusTest, APagesDefaultButtonKeepsItsFrameUnlessAnotherButtonHasTheFocus) {
    BuildEveryPage();
    struct TCase {
        QWidget* page;
        QWidget* focus;
        QPushButton* framed;  // the button that bears the default frame
        QPushButton* unframed;
    };
    const TCase cases[] = {
        {form->TabConv, form->BtnConv, form->BtnConv, nullptr},
        {form->TabConv, form->CheckReplaceGIF, form->BtnConv, nullptr},
        {form->TabConv, form->PageControl->tabBar(), form->BtnConv, nullptr},
        {form->TabConv, form->MemoConv, form->BtnConv, nullptr},
        {form->TabAnalyze, form->BtnPaste, form->BtnPaste, form->BtnAnalyze},
        {form->TabAnalyze, form->MemoAnalyze, form->BtnAnalyze, form->BtnPaste},
        {form->TabAnalyze, form->BtnAnalyze, form->BtnAnalyze, form->BtnPaste},
        {form->TabAnalyze, form->BtnCopy, form->BtnCopy, form->BtnAnalyze},
        {form->TabAnalyze, form->PageControl->tabBar(), form->BtnAnalyze, form->BtnCopy},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.focus->metaObject()->className());
        SCOPED_TRACE(&c - cases);
        form->PageControl->setCurrentWidget(c.page);
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focus->hasFocus(); }));
        EXPECT_TRUE(c.framed->isDefault());
        if (c.unframed) {
            EXPECT_FALSE(c.unframed->isDefault());
        }
    }
}

// Every prompt puts up a real modal window that takes the activation and the
// keyboard, as the system's dialogs and boxes do.
class KeyboardComesBackTest : public ShownFormTest {
protected:
    KeyboardComesBackTest() { prompts.standIns = true; }

    // A key as the user types it: to the control that has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the focus";
        QTest::keyClick(focus, key, modifiers);
    }

    void ShowPage(TPage page) {
        form->PageControl->setCurrentIndex(page);
        ASSERT_EQ(form->PageControl->currentIndex(), page);
    }

    static void Focus(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
    }

    // The window is active again with the focus on `control`, and Ctrl+Tab
    // brings the next page.
    void ExpectKeyboardBackOn(QWidget* control) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_TRUE(QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no control");
        const int page = form->PageControl->currentIndex();
        Press(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(form->PageControl->currentIndex(), (page + 1) % form->PageControl->count());
    }

    // A 2.00 personality with one data file.
    fs::path WritePersonality() {
        fs::create_directories(input / "p");
        WriteBytes(input / "p.txt",
                   "Orbel\r\nP\r\np\\\r\ntalk.txt\r\na1.txt\r\na2.txt\r\nb1.txt\r\nb2.txt\r\n"
                   "c1.txt\r\nc2.txt\r\np.bmp\r\n");
        WriteBytes(input / "p" / "talk.txt", "hello\r\n");
        return input / "p.txt";
    }

    TempFolder input;
};

TEST_F(KeyboardComesBackTest, AfterTheOpenDialogTheFocusIsOnTheControlThatHadIt) {
    BuildEveryPage();
    struct TCase {
        const char* name;
        TPage page;
        QWidget* focus;
        Qt::Key accessKey;  // with Alt
        std::optional<fs::path> answer;
    };
    const fs::path chosen = input / "a.txt";
    WriteBytes(chosen, "a\r\n");
    const TCase cases[] = {
        {"Convert cancelled from the log", kConvert, form->MemoConv, Qt::Key_S, std::nullopt},
        {"Convert cancelled from its button", kConvert, form->BtnConv, Qt::Key_S, std::nullopt},
        {"Add cancelled", kEncrypt, form->ButtonEncryptAdd, Qt::Key_A, std::nullopt},
        {"Add chosen", kEncrypt, form->ButtonEncryptAdd, Qt::Key_A, chosen},
        {"Add chosen from the key", kEncrypt, form->EditEncryptKey, Qt::Key_A, chosen},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(c.page);
        Focus(c.focus);
        const int shown = prompts.open.shown;
        prompts.open.answers = {c.answer};
        Press(c.accessKey, Qt::AltModifier);
        // A button's access key presses it after a short animation.
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.open.shown == shown + 1; }));
        ExpectKeyboardBackOn(c.focus);
    }
    EXPECT_EQ(form->ListEncrypt->count(), 2);
}

// What the user types after the dialog reaches the control that had the
// focus: Alt+A, choose, Alt+A, choose adds two files.
TEST_F(KeyboardComesBackTest, KeysAfterTheDialogReachTheWindow) {
    const fs::path chosen = input / "a.txt";
    WriteBytes(chosen, "a\r\n");
    ShowPage(kEncrypt);
    Focus(form->ButtonEncryptAdd);
    for (int i = 1; i <= 2; ++i) {
        prompts.open.answers = {chosen};
        Press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListEncrypt->count() == i; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ButtonEncryptAdd->hasFocus(); }));
    }

    ShowPage(kConvert);
    Focus(form->MemoConv);
    prompts.open.answers = {std::nullopt};
    Press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.open.shown == 3; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MemoConv->hasFocus(); }));
    Press(Qt::Key_X);
    EXPECT_EQ(form->MemoConv->toPlainText(), u"x"_s);
}

// A long run disables the page control, and so the button that started it,
// and its boxes take the keyboard; when the run ends the button has it again.
TEST_F(KeyboardComesBackTest, AfterAConversionOrABatchTheFocusIsOnTheButtonThatStartedIt) {
    BuildEveryPage();
    struct TCase {
        const char* name;
        TPage page;
        QPushButton* button;
        std::function<void()> prepare;
        std::function<bool()> done;
    };
    const fs::path file = input / "a.txt";
    const TCase cases[] = {
        {"conversion", kConvert, form->BtnConv,
         [&] {
             prompts.open.answers = {WritePersonality()};
             prompts.confirmAnswers = {true};
         },
         [&] { return fs::exists(programFolder / "p.obc"); }},
        {"batch", kEncrypt, form->BtnEncrypt,
         [&] {
             WriteBytes(file, "a\r\n");
             prompts.open.answers = {file};
             form->ButtonEncryptAdd->click();
         },
         [&] { return fs::exists(input / "a.bak"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(c.page);
        c.prepare();
        Focus(c.button);
        const qsizetype messages = prompts.messages.size();
        Press(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == messages + 1; }));
        EXPECT_TRUE(c.done());
        EXPECT_EQ(prompts.errors, QStringList());
        ExpectKeyboardBackOn(c.button);
    }
}

#ifdef _WIN32
// The system's own open dialog, shown by the window's real prompts and
// cancelled as a user would cancel it: it is owned by the window, and when it
// closes the window is active again with the focus where it was.
class SystemDialogTest : public testing::Test {
protected:
    void SetUp() override {
        prompts.SetOwner(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Cancels the first dialog of the system's that this process shows,
    // noting its owner and its caption.
    void CancelTheSystemsDialogWhenItShows() {
        auto* poll = new QTimer(&form);
        poll->setInterval(50);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            HWND dialog = ShownSystemDialog();
            if (!dialog) return;
            owner = GetWindow(dialog, GW_OWNER);
            wchar_t text[256] = {};
            caption = QString::fromWCharArray(text, GetWindowTextW(dialog, text, 256));
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            poll->deleteLater();
        });
        poll->start();
    }

    // A visible dialog window (class #32770) of this process.
    static HWND ShownSystemDialog() {
        HWND found = nullptr;
        EnumWindows(
            [](HWND window, LPARAM result) -> BOOL {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                wchar_t className[16] = {};
                GetClassNameW(window, className, 16);
                if (process != GetCurrentProcessId() || !IsWindowVisible(window) ||
                    std::wstring_view(className) != L"#32770")
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    TempFolder programFolder;
    TQtPrompts prompts;
    TFormMain form{prompts, TProgramFolder(programFolder.Path())};
    HWND owner = nullptr;
    QString caption;
};

TEST_F(SystemDialogTest, AfterTheSystemsOpenDialogIsCancelledTheWindowHasTheKeyboardAgain) {
    form.PageControl->setCurrentIndex(kEncrypt);
    form.ButtonEncryptAdd->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.ButtonEncryptAdd->hasFocus(); }));
    CancelTheSystemsDialogWhenItShows();
    form.ButtonEncryptAdd->click();

    EXPECT_EQ(owner, reinterpret_cast<HWND>(form.winId()));
    EXPECT_EQ(form.ListEncrypt->count(), 0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == form.ButtonEncryptAdd; }));
    QTest::keyClick(form.ButtonEncryptAdd, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl->currentIndex(), kAnalyzer);
}

// Both dialogs bear the system's own caption (an empty one would show as
// an unnamed window in the task bar), and a cancelled one chooses nothing.
TEST_F(SystemDialogTest, TheSystemsOpenAndSaveDialogsBearTheSystemsOwnCaption) {
    form.PageControl->setCurrentIndex(kConvert);
    form.BtnConv->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.BtnConv->hasFocus(); }));
    for (TFileDialog* dialog : {&prompts.OpenDialog(), &prompts.SaveDialog()}) {
        SCOPED_TRACE(dialog == &prompts.OpenDialog() ? "open" : "save");
        caption.clear();
        CancelTheSystemsDialogWhenItShows();
        EXPECT_EQ(dialog->Execute(), std::nullopt);

        EXPECT_FALSE(caption.isEmpty());
        EXPECT_NE(caption, form.windowTitle());
        EXPECT_EQ(owner, reinterpret_cast<HWND>(form.winId()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == form.BtnConv; }));
    }
}

// The folder chooser bears the caption it is given, which says what the
// folder is for, and is owned by the window too.
TEST_F(SystemDialogTest, TheFolderChooserBearsItsOwnCaption) {
    form.PageControl->setCurrentIndex(kConvert);
    form.BtnConv->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.BtnConv->hasFocus(); }));
    const QString chooserCaption = u"プログラムフォルダの選択 (変換したファイルの書き込み先)"_s;
    CancelTheSystemsDialogWhenItShows();
    EXPECT_EQ(prompts.ChooseFolder(chooserCaption, programFolder.Path()), std::nullopt);

    EXPECT_EQ(caption, chooserCaption);
    EXPECT_EQ(owner, reinterpret_cast<HWND>(form.winId()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == form.BtnConv; }));
}
#endif

}  // namespace
}  // namespace orbel::test
