/*
 * Log entries are gathered in a TLogBuffer, whose callback appends each gathered piece to the memo
 * on the memo's thread. Questions and messages go to the prompts on that thread as well. When a
 * folder is named, its note follows a confirmation in the log and ends the closing message.
 */
#include "ui/FormConversionHost.h"

#include <QPlainTextEdit>

#include "ui/BackgroundWork.h"
#include "ui/Prompts.h"
#include "ui/QtText.h"
#include "ui/UiTexts.h"

using namespace Qt::StringLiterals;

namespace orbel {

TFormConversionHost::TFormConversionHost(QPlainTextEdit& log, TPrompts& prompts,
                                         std::optional<std::filesystem::path> namedFolder)
    : log_(log), prompts_(prompts), namedFolder_(std::move(namedFolder)), entries_([this](const std::string& entries) {
          OnThreadOf(&log_, [this, &entries] { log_.appendPlainText(FromCoreText(entries)); });
      }) {}

void TFormConversionHost::Log(const std::string& entry) {
    entries_.Add(entry);
}

void TFormConversionHost::FlushLog() {
    entries_.Flush();
}

bool TFormConversionHost::Confirm(const std::string& text) {
    return OnThreadOf(&log_, [this, &text] {
        const bool confirmed = prompts_.Confirm(FromCoreText(text));
        // The note goes into the log only after OK, so a cancelled run names no folder.
        if (confirmed && namedFolder_) log_.appendPlainText(FolderNote());
        return confirmed;
    });
}

void TFormConversionHost::ShowMessage(const std::string& text) {
    OnThreadOf(&log_, [this, &text] {
        prompts_.Message(namedFolder_ ? FromCoreText(text) + u"\n\n"_s + FolderNote() : FromCoreText(text));
    });
}

QString TFormConversionHost::FolderNote() const {
    return kWriteFolderNoteText.arg(PathToQString(*namedFolder_));
}

}  // namespace orbel
