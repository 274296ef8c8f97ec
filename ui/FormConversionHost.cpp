#include "ui/FormConversionHost.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "ui/BackgroundWork.h"
#include "ui/Prompts.h"
#include "ui/QtText.h"
#include "ui/UiTexts.h"

using namespace Qt::StringLiterals;

namespace orbel {

TFormConversionHost::TFormConversionHost(TFileDialog& chooser, const QCheckBox& replaceGif, QPlainTextEdit& log,
                                         TPrompts& prompts, std::filesystem::path programFolder, bool nameFolder)
    : chooser_(chooser),
      replaceGif_(replaceGif),
      log_(log),
      prompts_(prompts),
      programFolder_(std::move(programFolder)),
      nameFolder_(nameFolder) {}

std::optional<std::filesystem::path> TFormConversionHost::ChooseBasicFile() {
    return OnThreadOf(&log_, [this] { return chooser_.Execute(); });
}

bool TFormConversionHost::ReplaceGifWithBmp() {
    return OnThreadOf(&log_, [this] { return replaceGif_.isChecked(); });
}

void TFormConversionHost::Log(const std::string& entry) {
    OnThreadOf(&log_, [this, &entry] { log_.appendPlainText(FromCoreText(entry)); });
}

bool TFormConversionHost::Confirm(const std::string& text) {
    return OnThreadOf(&log_, [this, &text] {
        const bool confirmed = prompts_.Confirm(FromCoreText(text));
        if (confirmed && nameFolder_) log_.appendPlainText(FolderNote());
        return confirmed;
    });
}

void TFormConversionHost::ShowMessage(const std::string& text) {
    OnThreadOf(&log_, [this, &text] {
        prompts_.Message(nameFolder_ ? FromCoreText(text) + u"\n\n"_s + FolderNote() : FromCoreText(text));
    });
}

QString TFormConversionHost::FolderNote() const {
    return kWriteFolderNoteText.arg(PathToQString(programFolder_));
}

std::filesystem::path TFormConversionHost::ProgramFolder() {
    return programFolder_;
}

}  // namespace orbel
