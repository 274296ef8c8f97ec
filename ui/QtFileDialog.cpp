/*
 * Both Execute overloads end in Show, whose body for each system builds the dialog. This code
 * chooses where the dialog opens, keeps the last choice and gives the keyboard back afterwards.
 */
#include "ui/QtFileDialog.h"

#ifndef _WIN32
#include <QFileDialog>  // Qt's own dialog, kept by the dialog, goes with it
#endif

#include "ui/FocusReturn.h"
#include "ui/QtText.h"

namespace orbel {

TQtFileDialog::TQtFileDialog(TKind kind) : kind_(kind) {}

TQtFileDialog::~TQtFileDialog() = default;

std::optional<std::filesystem::path> TQtFileDialog::Execute() {
    return Execute(TFileFilters::DataFiles, std::nullopt);
}

std::optional<std::filesystem::path> TQtFileDialog::Execute(TFileFilters filters,
                                                            const std::optional<std::filesystem::path>& start) {
    // A given start wins; otherwise the dialog reopens on the file last chosen.
    const QString opening = start ? PathToQString(*start) : lastChosen_;
    QWidget* owner = PromptOwner(owner_);
    // Made before Show, so its destructor gives the owner back the keyboard on either return.
    const TFocusReturn focusReturn(owner);
    const QString chosen = Show(filters, opening, owner);
    if (chosen.isEmpty()) return std::nullopt;
    lastChosen_ = chosen;
    return QStringToPath(lastChosen_);
}

}  // namespace orbel
