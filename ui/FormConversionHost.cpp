#include "FormConversionHost.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "Prompts.h"
#include "QtText.h"

namespace orbel {

TFormConversionHost::TFormConversionHost(TFileDialog& chooser, const QCheckBox& replaceGif, QPlainTextEdit& log,
                                         TPrompts& prompts, std::filesystem::path programFolder)
    : chooser_(chooser),
      replaceGif_(replaceGif),
      log_(log),
      prompts_(prompts),
      programFolder_(std::move(programFolder)) {}

std::optional<std::filesystem::path> TFormConversionHost::ChooseBasicFile() {
    return chooser_.Execute();
}

bool TFormConversionHost::ReplaceGifWithBmp() {
    return replaceGif_.isChecked();
}

void TFormConversionHost::Log(const std::string& entry) {
    log_.appendPlainText(FromCoreText(entry));
}

bool TFormConversionHost::Confirm(const std::string& text) {
    return prompts_.Confirm(FromCoreText(text));
}

void TFormConversionHost::ShowMessage(const std::string& text) {
    prompts_.Message(FromCoreText(text));
}

std::filesystem::path TFormConversionHost::ProgramFolder() {
    return programFolder_;
}

}  // namespace orbel
