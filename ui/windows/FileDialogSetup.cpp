// The system's own open and save dialogs, through Qt's Windows platform.
#include <QFileDialog>

#include "ui/FileDialogSetup.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// The system's dialog shows each filter's name and matches its own pattern
// list. Qt takes the patterns from a filter's last brackets and, with the
// details hidden, shows what stands before them: so the name shown keeps
// its own brackets, "(*.obd;* .txt)" with its space, while the data files
// are matched by "*.obd;*.txt".
const QStringList kOpenFilters = {u"Orbel Data File (*.obd;* .txt) (*.obd;*.txt)"_s, u"All File (*.*) (*.*)"_s};
const QStringList kCheckedFilters = {u"Orbel Control File (*.obc) (*.obc)"_s,
                                     u"Orbel Data File (*.obd;*.txt) (*.obd;*.txt)"_s, u"All File (*.*) (*.*)"_s};

}  // namespace

void SetFileFilters(QFileDialog& dialog, TFileFilters filters) {
    dialog.setNameFilters(filters == TFileFilters::CheckedFiles ? kCheckedFilters : kOpenFilters);
}

void SetUpFileDialog(QFileDialog& dialog, TQtFileDialog::TKind kind) {
    if (kind == TQtFileDialog::TKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        SetFileFilters(dialog, TFileFilters::DataFiles);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
}

}  // namespace orbel
