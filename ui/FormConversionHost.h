#pragma once
// What the conversion run needs, supplied from the window's controls: the
// open dialog, the .gif check box, the log memo and the message boxes. A
// program folder of the user's choice is named in the log once the author
// confirms, and in the closing message, since it is not the program's own.
// The run may call it from a thread of its own: every call that reaches a
// control or a prompt is made on the window's thread.
#include <QString>

#include <filesystem>

#include "convert/ConversionRun.h"

class QCheckBox;
class QPlainTextEdit;

namespace orbel {

class TFileDialog;
class TPrompts;

class TFormConversionHost : public TConversionHost {
public:
    TFormConversionHost(TFileDialog& chooser, const QCheckBox& replaceGif, QPlainTextEdit& log, TPrompts& prompts,
                        std::filesystem::path programFolder, bool nameFolder = false);

    std::optional<std::filesystem::path> ChooseBasicFile() override;
    bool ReplaceGifWithBmp() override;
    // Each entry becomes one or more lines at the end of the log.
    void Log(const std::string& entry) override;
    bool Confirm(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    std::filesystem::path ProgramFolder() override;

private:
    QString FolderNote() const;

    TFileDialog& chooser_;
    const QCheckBox& replaceGif_;
    QPlainTextEdit& log_;
    TPrompts& prompts_;
    std::filesystem::path programFolder_;
    bool nameFolder_;
};

}  // namespace orbel
