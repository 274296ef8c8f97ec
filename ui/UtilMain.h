#pragma once
// The program's one window: the Convert, Dr.Mallow, Encrypt and Analyzer
// pages, the status line and the Help menu. Its handlers turn clicks into
// calls on the core and the results into widgets; every handler runs through
// RunCommand, so an error ends the command, not the window.
#include <QList>
#include <QMainWindow>

#include <filesystem>
#include <functional>

#include "core/ProgramFolder.h"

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
class TPrompts;
class TRadioGroup;
class TStatusBar;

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
    QLabel* Label1 = nullptr;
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

    // Shows `text` in the status line's text panel.
    void ShowStatus(const QString& text);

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
    // Each page builder creates its page's controls and returns those that
    // take the focus, in tab order.
    QWidgetList BuildConvertPage();
    void BuildDoctorPage();
    QWidgetList BuildEncryptPage();
    QWidgetList BuildAnalyzePage();
    QWidget* AddPage(const QString& caption);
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
    void RunLongWork(const std::function<void()>& work);

    // Makes `signal` of `sender` run `handler` through RunCommand.
    template <class Sender, class Signal>
    void OnCommand(Sender* sender, Signal signal, void (TFormMain::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    }

    TPrompts& prompts_;
    TProgramFolder programFolder_;
    bool settingsProblemsShown_ = false;
    // The watch of KeepDefaultFrames, ended before the members it reads.
    QMetaObject::Connection defaultFrames_;
};

// The window of the running program.
extern TFormMain* FormMain;

}  // namespace orbel
