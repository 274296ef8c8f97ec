#pragma once
// The application as the program and the window tests run it.
class QApplication;

namespace orbel {

// Names the application "Orbel Utilities", the title of the program and of
// its plain boxes, and has Qt's own texts (those of the file dialogs) in the
// desktop's language where Qt has a translation.
void SetUpApplication(QApplication& app);

}  // namespace orbel
