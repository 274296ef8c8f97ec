#pragma once
// The shared open and save dialogs: on Windows the system's own, which users
// there know and which speak the system's language; elsewhere Qt's own
// dialog, made to match them. Each system shows them in its own file
// (ui/windows/FileDialogSetup.cpp, ui/posix/FileDialogSetup.cpp), which
// ui/CMakeLists.txt picks. Each dialog reopens on the file last chosen, so
// every command that shows it starts from the same folder and name.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "ui/Prompts.h"

class QFileDialog;

namespace orbel {

class TQtFileDialog : public TFileDialog {
public:
    enum class TKind {
        Open,  // an existing file, with the Orbel data filter
        Save,  // any name, used as typed; an existing file is replaced without asking
    };

    explicit TQtFileDialog(TKind kind);
    ~TQtFileDialog() override;

    // The dialog stands over `window` (on Windows, owned by it) and gives it
    // the keyboard back when it closes.
    void SetOwner(QWidget* window) { owner_ = window; }

    std::optional<std::filesystem::path> Execute() override;
    std::optional<std::filesystem::path> Execute(TFileFilters filters,
                                                 const std::optional<std::filesystem::path>& start) override;

#ifndef _WIN32
    // Qt's own dialog, kept for the whole run. It is made when it is first
    // needed, not before the window's first frame: making one builds its
    // whole widget tree and loads icons, and with them the image format
    // plugins.
    QFileDialog& Widget();
#endif

private:
    // Shows the dialog with `filters` (an open dialog's) over `owner`,
    // opening on the file `opening` unless it is empty; the file chosen, or
    // empty when the user cancels.
    QString Show(TFileFilters filters, const QString& opening, QWidget* owner);

    TKind kind_;
#ifndef _WIN32
    std::unique_ptr<QFileDialog> dialog_;
#endif
    QString lastChosen_;
    QPointer<QWidget> owner_;
};

// The system's folder chooser over `owner`, bearing `caption` and opening on
// `start`; the folder chosen, or empty when cancelled. Each system has its
// own, beside its file dialogs (windows/ and posix/ FileDialogSetup.cpp).
QString ShowFolderChooser(const QString& caption, const QString& start, QWidget* owner);

}  // namespace orbel
