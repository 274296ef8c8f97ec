#include "ui/UtilMain.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <exception>

#include "core/OrbelConfig.h"
#include "platform/NativePath.h"
#include "settings/Settings.h"
#include "text/ErrorReport.h"
#include "text/TextTexts.h"
#include "ui/BackgroundWork.h"
#include "ui/FocusReturn.h"
#include "ui/Fonts.h"
#include "ui/Prompts.h"
#include "ui/QtText.h"
#include "ui/StatusBar.h"
#include "ui/UiTexts.h"
#include "ui/WindowFrame.h"

using namespace Qt::StringLiterals;

namespace orbel {

TFormMain* FormMain = nullptr;

namespace {

// Window place and outer sizes, frame included, in pixels at 96 dpi.
constexpr QPoint kStartPlace(208, 107);
constexpr QSize kOuterSize(568, 466);
constexpr QSize kSmallestOuterSize(560, 460);

}  // namespace

TProgramFolder ProgramFolderOfThisCopy() {
    return TProgramFolder::ForExecutable(ExecutableFolder(), SettingsFilePath());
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
    TabConv = AddPage(u"Convert"_s, &TFormMain::BuildConvertPage);
    TabDoctor = AddPage(u"Dr.Mallow"_s, &TFormMain::BuildDoctorPage, NewDoctorPage());
    TabEncrypt = AddPage(u"Encrypt"_s, &TFormMain::BuildEncryptPage);
    TabAnalyze = AddPage(u"Analyzer"_s, &TFormMain::BuildAnalyzePage);
    PageControl->setCurrentWidget(TabConv);
    BuildPage(TabConv);
    // The page tabs have the focus when the window opens, so the first key
    // goes to them (the arrows change the page).
    PageControl->tabBar()->setFocus();
    KeepDefaultFrames();
    // A page is built as it comes to the front, before it is painted and
    // before its status text is shown. Connected only now, so that building
    // the window shows no page text.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { BuildPage(PageControl->currentWidget()); });
    OnCommand(PageControl, &QTabWidget::currentChanged, &TFormMain::PageControlChange);

    SetOuterSizes(this, kOuterSize, kSmallestOuterSize);
    // The frame's corner, unlike setGeometry; on a small screen (or at a high
    // scale) the window moves as far as it must to be seen whole.
    PlaceFrameAt(this, PlaceInside(kStartPlace, kOuterSize, screen()->availableGeometry()));
}

QWidget* TFormMain::AddPage(const QString& caption, TPageShape (TFormMain::*build)(), QWidget* page) {
    if (!page) page = new QWidget;
    PageControl->addTab(page, caption);
    pages_.push_back({.widget = page, .build = build, .shape = std::nullopt});
    return page;
}

void TFormMain::BuildPage(QWidget* page) {
    const auto found = std::ranges::find(pages_, page, &TPage::widget);
    if (found == pages_.end() || found->shape) return;
    found->shape = (this->*found->build)();
    // Controls made on a page already shown stay hidden unless shown themselves.
    if (page->isVisible())
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) control->show();
    JoinTabOrder();
}

void TFormMain::JoinTabOrder() {
    QWidgetList tabOrder = {PageControl->tabBar()};
    for (const TPage& page : pages_)
        if (page.shape) tabOrder += page.shape->tabOrder;
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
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
    ShowStatus(pages_.at(PageControl->currentIndex()).shape->status);
}

void TFormMain::MenuAboutClick() {
    prompts_.Message(QString::fromUtf8(kVersionText) + u"\n"_s + kAboutCreditsText.toString());
}

void TFormMain::MenuProgramFolderClick() {
    ReportSettingsProblems();
    AskProgramFolder();
}

bool TFormMain::AskProgramFolder() {
    const std::filesystem::path start = programFolder_.Folder().value_or(QStringToPath(QDir::homePath()));
    const std::optional<std::filesystem::path> chosen = prompts_.ChooseFolder(kProgramFolderCaption.toString(), start);
    if (!chosen) return false;
    ShowStatus(kProgramFolderStatusText.arg(PathToQString(*chosen)));
    programFolder_.Choose(*chosen);  // a settings file that cannot be saved ends the command after this
    return true;
}

void TFormMain::ReportSettingsProblems() {
    if (settingsProblemsShown_ || programFolder_.SettingsProblems().empty()) return;
    settingsProblemsShown_ = true;
    prompts_.Message(QString::fromStdString(programFolder_.SettingsProblems()));
}

// The focus still moves while the window's widgets are destroyed, after
// this class's part of the object has gone.
TFormMain::~TFormMain() {
    disconnect(defaultFrames_);
}

void TFormMain::RunCommand(const std::function<void()>& command) {
    // Whatever the command showed, the keyboard is the window's again after it.
    const TFocusReturn focusReturn(this);
    try {
        command();
    } catch (const std::exception& error) {
        prompts_.ErrorReport(QString::fromUtf8(GeneralErrorText(error.what())));
    } catch (...) {
        prompts_.ErrorReport(QString::fromUtf8(GeneralErrorText(std::string(kUnknownErrorText))));
    }
}

void TFormMain::RunLongWork(const std::function<void()>& work, const std::function<void()>& stop) {
    RunAside(*this, {PageControl, MainMenu}, work, stop);
}

// As on Windows, a page's default button shows its default frame while the
// focus is on any control that is not a button, since Enter presses it then;
// a button with the focus takes the frame for itself. Qt keeps a default
// frame on its own only inside dialogs, and drops it from a main window's
// default button once that button has had the focus.
void TFormMain::KeepDefaultFrames() {
    defaultFrames_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (const TPage& page : pages_)
            if (QPushButton* button = page.shape ? page.shape->defaultButton : nullptr)
                button->setDefault(now == button || !qobject_cast<QPushButton*>(now));
    });
}

QPushButton* TFormMain::DefaultButton() const {
    const std::optional<TPageShape>& shape = pages_.at(PageControl->currentIndex()).shape;
    return shape ? shape->defaultButton : nullptr;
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
