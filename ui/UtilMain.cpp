#include "UtilMain.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <array>
#include <exception>

#include "BackgroundWork.h"
#include "ErrorReport.h"
#include "Fonts.h"
#include "OrbelConfig.h"
#include "Prompts.h"
#include "QtText.h"
#include "Settings.h"
#include "StatusBar.h"
#include "WindowFrame.h"

using namespace Qt::StringLiterals;

namespace orbel {

TFormMain* FormMain = nullptr;

namespace {

// The status text of each page, by its position in the page control.
constexpr std::array<const char*, 4> PageDescriptions = {
    "ver2.00 -> ver2.10 人格データ変換",
    "マロウ先生が人格を診断… (準備中)",
    "ファイルの暗号化・復号",
    "OrbelScript アナライザ",
};

// Follows the version line in the About box.
constexpr const char* kAboutCredits =
    "\n"
    "作成: Orbel Utilities 開発者一同\n"
    "このソフトウェアは無料で使用でき、改変しない限り自由に再配布できます。\n"
    "このソフトウェアは無保証です。使用によって生じたいかなる損害にも作者は責任を負いません。";

const QString kProgramFolderCaption = u"プログラムフォルダの選択 (変換したファイルの書き込み先)"_s;

// Window place and outer sizes, frame included, in pixels at 96 dpi.
constexpr QPoint kStartPlace(208, 107);
constexpr QSize kOuterSize(568, 466);
constexpr QSize kSmallestOuterSize(560, 460);

}  // namespace

std::filesystem::path ApplicationFolder() {
    return QStringToPath(QCoreApplication::applicationDirPath());
}

TProgramFolder ProgramFolderOfThisCopy() {
    return TProgramFolder::ForExecutable(ApplicationFolder(), SettingsFilePath());
}

TFormMain::TFormMain(TPrompts& prompts, TProgramFolder programFolder)
    : prompts_(prompts), programFolder_(std::move(programFolder)) {
    setWindowTitle(u"Orbel Utilities"_s);
    setFont(FormFont());
    OpenDialog = &prompts.OpenDialog();
    SaveDialog = &prompts.SaveDialog();
    BuildMenu();
    BuildStatusBar();

    PageControl = new QTabWidget(this);
    setCentralWidget(PageControl);
    QWidgetList tabOrder = {PageControl};
    tabOrder += BuildConvertPage();
    BuildDoctorPage();
    tabOrder += BuildEncryptPage();
    tabOrder += BuildAnalyzePage();
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    PageControl->setCurrentWidget(TabConv);
    PageControl->setFocus();
    // Connected only now, so that building the pages shows no page text.
    OnCommand(PageControl, &QTabWidget::currentChanged, &TFormMain::PageControlChange);

    SetOuterSizes(this, kOuterSize, kSmallestOuterSize);
    // The frame's corner, unlike setGeometry; on a small screen (or at a high
    // scale) the window moves as far as it must to be seen whole.
    move(PlaceInside(kStartPlace, kOuterSize, screen()->availableGeometry()));
}

QWidget* TFormMain::AddPage(const QString& caption) {
    auto* page = new QWidget;
    PageControl->addTab(page, caption);
    return page;
}

void TFormMain::BuildMenu() {
    MainMenu = menuBar();
    // Menus and the status line keep the desktop's own font.
    MainMenu->setFont(QApplication::font(MainMenu));
    if (programFolder_.IsUserChoice()) {
        MenuSettings = MainMenu->addMenu(u"設定(&O)"_s);
        MenuProgramFolder = MenuSettings->addAction(u"プログラムフォルダの選択(&P)..."_s);
        OnCommand(MenuProgramFolder, &QAction::triggered, &TFormMain::MenuProgramFolderClick);
    }
    MenuHelp = MainMenu->addMenu(u"ヘルプ(&H)"_s);
    MenuAbout = MenuHelp->addAction(u"バージョン情報(&A)"_s);
    OnCommand(MenuAbout, &QAction::triggered, &TFormMain::MenuAboutClick);
}

void TFormMain::BuildStatusBar() {
    StatusBar = new TStatusBar(this);
    StatusBar->setFont(QApplication::font(StatusBar));
    setStatusBar(StatusBar);
    ProgressBar = new QProgressBar(StatusBar);
    ProgressBar->setGeometry(2, 2, 146, 16);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
}

void TFormMain::ShowStatus(const QString& text) {
    StatusBar->SetPanelText(text);
}

void TFormMain::PageControlChange() {
    ShowStatus(QString::fromUtf8(PageDescriptions.at(PageControl->currentIndex())));
}

void TFormMain::MenuAboutClick() {
    prompts_.Message(QString::fromUtf8(kVersionText) + u"\n"_s + QString::fromUtf8(kAboutCredits));
}

void TFormMain::MenuProgramFolderClick() {
    ReportSettingsProblems();
    AskProgramFolder();
}

bool TFormMain::AskProgramFolder() {
    const std::filesystem::path start = programFolder_.Folder().value_or(QStringToPath(QDir::homePath()));
    const std::optional<std::filesystem::path> chosen = prompts_.ChooseFolder(kProgramFolderCaption, start);
    if (!chosen) return false;
    ShowStatus(u"プログラムフォルダ: "_s + PathToQString(*chosen));
    programFolder_.Choose(*chosen);  // a settings file that cannot be saved ends the command after this
    return true;
}

void TFormMain::ReportSettingsProblems() {
    if (settingsProblemsShown_ || programFolder_.SettingsProblems().empty()) return;
    settingsProblemsShown_ = true;
    prompts_.Message(QString::fromStdString(programFolder_.SettingsProblems()));
}

void TFormMain::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        prompts_.ErrorReport(QString::fromUtf8(GeneralErrorText(error.what())));
    } catch (...) {
        prompts_.ErrorReport(QString::fromUtf8(GeneralErrorText(std::string(kUnknownErrorText))));
    }
}

void TFormMain::RunLongWork(const std::function<void()>& work) {
    RunAside(*this, {PageControl, MainMenu}, work);
}

QPushButton* TFormMain::DefaultButton() const {
    if (PageControl->currentWidget() == TabConv) return BtnConv;
    if (PageControl->currentWidget() == TabAnalyze) return BtnAnalyze;
    return nullptr;
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QPushButton* button = DefaultButton();
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button && button->isEnabled()) {
        button->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace orbel
