#pragma once
// The program's one window: the Convert, Dr.Mallow, Encrypt and Analyzer
// pages, the status line and the Help menu. Its handlers turn clicks into
// calls on the core and the results into widgets; every handler runs through
// RunCommand, so an error ends the command, not the window.
#include <QList>
#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "settings/ProgramFolder.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace orbel {

class TFileDialog;
class TFindingList;
class TPrompts;
class TRadioGroup;
class TStatusBar;
struct TFindingRow;

// The program folder of the running copy: its own folder when portable, else
// the user's choice from the settings file.
TProgramFolder ProgramFolderOfThisCopy();

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // Conversions are written under `programFolder`. When it is the user's
    // choice, the window asks for it the first time a conversion needs it,
    // and offers a menu command to change it.
    explicit TFormMain(TPrompts& prompts, TProgramFolder programFolder = ProgramFolderOfThisCopy());
    ~TFormMain() override;

    QTabWidget* PageControl = nullptr;
    QWidget* TabConv = nullptr;
    QWidget* TabDoctor = nullptr;
    TStatusBar* StatusBar = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QWidget* TabEncrypt = nullptr;
    TFileDialog* OpenDialog = nullptr;
    QPushButton* BtnConv = nullptr;
    QPlainTextEdit* MemoConv = nullptr;
    QLabel* LabelConvExp = nullptr;
    TRadioGroup* RadioGroupCrypt = nullptr;
    QPushButton* BtnEncrypt = nullptr;
    QLabel* LabelEcryptExp = nullptr;
    QPushButton* ButtonEncryptAdd = nullptr;
    QListWidget* ListEncrypt = nullptr;
    QPushButton* ButtonEncryptDelete = nullptr;
    QPushButton* ButtonEncryptReadList = nullptr;
    QPushButton* ButtonEncryptSaveList = nullptr;
    TFileDialog* SaveDialog = nullptr;
    QLineEdit* EditEncryptKey = nullptr;
    QLabel* LabelEncryptExp2 = nullptr;
    QWidget* TabAnalyze = nullptr;
    QPlainTextEdit* MemoAnalyze = nullptr;
    QPushButton* BtnPaste = nullptr;
    QPushButton* BtnCopy = nullptr;
    QPushButton* BtnAnalyze = nullptr;
    QPushButton* BtnLinize = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuAbout = nullptr;
    QCheckBox* CheckReplaceGIF = nullptr;
    // Only when the program folder is the user's choice.
    QMenu* MenuSettings = nullptr;
    QAction* MenuProgramFolder = nullptr;
    // The Dr.Mallow page: choose a personality (a file or a folder), its
    // key, and the list of what its check found.
    QPushButton* BtnDoctor = nullptr;
    QPushButton* BtnDoctorFolder = nullptr;
    QPushButton* BtnDoctorCopy = nullptr;
    QLabel* LabelDoctorKey = nullptr;
    QLineEdit* EditDoctorKey = nullptr;
    QLabel* LabelDoctorList = nullptr;
    TFindingList* ListDoctor = nullptr;

    // Shows `text` in the status line's text panel.
    void ShowStatus(const QString& text);

    // Builds the controls of `page` (TabConv, TabDoctor, TabEncrypt or
    // TabAnalyze) unless they are built. The window builds the Convert page
    // at once and every other page when it is first shown, so the first
    // frame makes only what it shows; this is the way to reach a page's
    // controls before the page has been shown.
    void BuildPage(QWidget* page);

    void PageControlChange();
    void BtnConvClick();
    void MenuAboutClick();
    // Asks for the program folder and keeps it in the settings file.
    void MenuProgramFolderClick();

    // The Encrypt page's commands: the file list (add, remove, load, save)
    // and the encipher/decipher batch over it.
    void ButtonEncryptAddClick();
    void ButtonEncryptDeleteClick();
    void ButtonEncryptReadListClick();
    void ButtonEncryptSaveListClick();
    void BtnEncryptClick();

    // The Dr.Mallow page's commands: diagnose a chosen file or folder, copy
    // every finding, and open the file of one (double-click or Enter).
    void BtnDoctorClick();
    void BtnDoctorFolderClick();
    void BtnDoctorCopyClick();
    void ListDoctorOpen(const TFindingRow& row);
    // Checks a control file, folder or data file and lists what it finds;
    // nothing while a check runs.
    void DiagnosePath(const std::filesystem::path& path);

    // The Analyzer page's commands: clipboard in and out, lay out the first
    // line, join the lines back into one.
    void BtnPasteClick();
    void BtnCopyClick();
    void BtnAnalyzeClick();
    void BtnLinizeClick();

    // Runs one command to its end. An exception that escapes it is shown as
    // the general error report, and the window carries on.
    void RunCommand(const std::function<void()>& command);

protected:
    // Enter presses the default button of the page in front, when the
    // focused control does not take Enter itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a page's builder hands the window: the controls that take the
    // focus in tab order, the button Enter presses while the page shows
    // (none: Enter presses nothing) and the page's status text.
    struct TPageShape {
        QWidgetList tabOrder;
        QPushButton* defaultButton = nullptr;
        QString status;
    };

    // A page of the page control, with its builder and, once built, its shape.
    struct TPage {
        QWidget* widget = nullptr;
        TPageShape (TFormMain::*build)() = nullptr;
        std::optional<TPageShape> shape;
    };

    // Each page builder creates its page's controls on the page and connects them.
    TPageShape BuildConvertPage();
    TPageShape BuildDoctorPage();
    TPageShape BuildEncryptPage();
    TPageShape BuildAnalyzePage();
    // The Dr.Mallow page itself, which takes a file or folder dropped on it.
    QWidget* NewDoctorPage();
    // Adds `page` (a plain page when none is given) with its tab caption and builder.
    QWidget* AddPage(const QString& caption, TPageShape (TFormMain::*build)(), QWidget* page = nullptr);
    // The tab order of the window: the page tabs, then each built page's controls.
    void JoinTabOrder();
    void BuildMenu();
    void BuildStatusBar();
    QPushButton* DefaultButton() const;
    void KeepDefaultFrames();
    // Asks the user for the program folder; false when they cancel.
    bool AskProgramFolder();
    // The settings file's problems, shown once.
    void ReportSettingsProblems();
    // Runs a command's long work aside, the window painting meanwhile with
    // every command unavailable (BackgroundWork.h).
    // Work that can be stopped gives `stop`, which closing the window calls.
    void RunLongWork(const std::function<void()>& work, const std::function<void()>& stop = {});

    // Makes `signal` of `sender` run `handler` through RunCommand.
    template <class Sender, class Signal>
    void OnCommand(Sender* sender, Signal signal, void (TFormMain::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    }

    TPrompts& prompts_;
    TProgramFolder programFolder_;
    // By page position.
    std::vector<TPage> pages_;
    // The control file the last conversion of this run wrote, where the
    // Dr.Mallow page's dialog opens.
    std::optional<std::filesystem::path> lastControlFile_;
    // The counts of the last check, which copying every finding ends with.
    QString doctorSummary_;
    bool diagnosing_ = false;
    bool settingsProblemsShown_ = false;
    // The watch of KeepDefaultFrames, ended before the members it reads.
    QMetaObject::Connection defaultFrames_;
};

// The window of the running program.
extern TFormMain* FormMain;

}  // namespace orbel
