#pragma once
// How each system's copy sets up the shared file dialogs: on Windows the
// system's own dialogs, which users there know and which speak the system's
// language; elsewhere Qt's own dialog, made to match them. Each system has
// its own implementation file, which ui/CMakeLists.txt picks.
#include "ui/QtFileDialog.h"

class QFileDialog;

namespace orbel {

// Gives `dialog` the filter and options of its kind.
void SetUpFileDialog(QFileDialog& dialog, TQtFileDialog::TKind kind);

// Gives an open dialog the filters of `filters`, the first one chosen.
void SetFileFilters(QFileDialog& dialog, TFileFilters filters);

}  // namespace orbel
