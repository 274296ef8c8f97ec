#pragma once
// The prompts as the user sees them: Qt's file dialogs and message boxes,
// each box centred on the screen. Every one is owned by the window and gives
// it the keyboard back when it closes.
#include "ui/Prompts.h"
#include "ui/QtFileDialog.h"

namespace orbel {

class TQtPrompts : public TPrompts {
public:
    TQtPrompts();

    // The window that owns every dialog and box; until it is set, the
    // program's active window does.
    void SetOwner(QWidget* window);

    TFileDialog& OpenDialog() override { return open_; }
    TFileDialog& SaveDialog() override { return save_; }

    // The plain box and the error report bear the application's title.
    void Message(const QString& text) override;
    bool Confirm(const QString& text) override;
    bool ConfirmWarning(const QString& text) override;
    void ErrorReport(const QString& text) override;
    std::optional<std::filesystem::path> ChooseFolder(const QString& caption,
                                                      const std::filesystem::path& start) override;

private:
    QPointer<QWidget> owner_;
    TQtFileDialog open_;
    TQtFileDialog save_;
};

}  // namespace orbel
