#pragma once
// What the conversion run needs, supplied from the window's controls: the
// open dialog, the .gif check box, the log memo and the message boxes.
#include <filesystem>

#include "ConversionRun.h"

class QCheckBox;
class QPlainTextEdit;

namespace orbel {

class TFileDialog;
class TPrompts;

class TFormConversionHost : public TConversionHost {
public:
    TFormConversionHost(TFileDialog& chooser, const QCheckBox& replaceGif, QPlainTextEdit& log, TPrompts& prompts,
                        std::filesystem::path programFolder);

    std::optional<std::filesystem::path> ChooseBasicFile() override;
    bool ReplaceGifWithBmp() override;
    // Each entry becomes one or more lines at the end of the log.
    void Log(const std::string& entry) override;
    bool Confirm(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    std::filesystem::path ProgramFolder() override;

private:
    TFileDialog& chooser_;
    const QCheckBox& replaceGif_;
    QPlainTextEdit& log_;
    TPrompts& prompts_;
    std::filesystem::path programFolder_;
};

}  // namespace orbel
