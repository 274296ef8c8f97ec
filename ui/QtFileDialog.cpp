#include "ui/QtFileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "ui/FileDialogSetup.h"
#include "ui/FocusReturn.h"
#include "ui/QtText.h"

using namespace Qt::StringLiterals;

namespace orbel {

TQtFileDialog::TQtFileDialog(TKind kind) : kind_(kind) {}

QFileDialog& TQtFileDialog::Widget() {
    if (dialog_) return *dialog_;
    dialog_ = std::make_unique<QFileDialog>();
    SetUpFileDialog(*dialog_, kind_);
    return *dialog_;
}

TQtFileDialog::~TQtFileDialog() = default;

namespace {

// The dialog's parent for as long as it is shown, which makes the window its
// owner (Qt hands the system's dialog the owner's window); it is the
// dialog's own for the rest of the run, outliving the window.
class TShownOver {
public:
    TShownOver(QFileDialog& dialog, QWidget* owner) : dialog_(dialog) {
        if (owner) dialog.setParent(owner, dialog.windowFlags());
    }
    ~TShownOver() { dialog_.setParent(nullptr, dialog_.windowFlags()); }

    TShownOver(const TShownOver&) = delete;
    TShownOver& operator=(const TShownOver&) = delete;

private:
    QFileDialog& dialog_;
};

}  // namespace

std::optional<std::filesystem::path> TQtFileDialog::Execute() {
    return Execute(TFileFilters::DataFiles, std::nullopt);
}

std::optional<std::filesystem::path> TQtFileDialog::Execute(TFileFilters filters,
                                                            const std::optional<std::filesystem::path>& start) {
    QFileDialog& dialog = Widget();
    if (kind_ == TKind::Open) SetFileFilters(dialog, filters);
    // The folder and the name to open on, given apart: the system's dialog
    // takes a whole path as the name it shows.
    const QString opening = start ? PathToQString(*start) : lastChosen_;
    if (!opening.isEmpty()) {
        const QFileInfo last(opening);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    QWidget* owner = PromptOwner(owner_);
    const TFocusReturn focusReturn(owner);
    int answer = QDialog::Rejected;
    {
        const TShownOver shownOver(dialog, owner);
        answer = dialog.exec();
    }
    // Enter in the name box accepts the dialog but leaves the name's
    // completion list open, and an open list takes the next click anywhere
    // for itself, only to close.
    if (auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s); name && name->completer())
        name->completer()->popup()->hide();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    lastChosen_ = dialog.selectedFiles().front();
    return QStringToPath(lastChosen_);
}

}  // namespace orbel
