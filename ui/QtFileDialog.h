#pragma once
// The shared open and save dialogs on Qt's own file dialog. Each keeps one
// QFileDialog for the whole run and reopens it on the file last chosen, so
// every command that shows it starts from the same folder and name. The
// dialog is made when it is first needed, not before the window's first
// frame: making one builds its whole widget tree and loads icons, and with
// them the image format plugins.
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

    QFileDialog& Widget();

private:
    TKind kind_;
    std::unique_ptr<QFileDialog> dialog_;
    QString lastChosen_;
    QPointer<QWidget> owner_;
};

}  // namespace orbel
