#pragma once
// What the conversion run calls back, supplied from the window: the log memo
// and the message boxes. A program folder of the user's choice is named in
// the log once the author confirms, and in the closing message, since it is
// not the program's own.
// The run may call it from a thread of its own: every call that reaches a
// control or a prompt is made on the window's thread.
#include <QString>

#include <filesystem>
#include <optional>

#include "convert/ConversionRun.h"
#include "convert/LogBuffer.h"

class QPlainTextEdit;

namespace orbel {

class TPrompts;

class TFormConversionHost : public TConversionHost {
public:
    // `namedFolder` is the program folder to name, or nothing for the
    // program's own.
    TFormConversionHost(QPlainTextEdit& log, TPrompts& prompts, std::optional<std::filesystem::path> namedFolder);

    // Each entry becomes one or more lines at the end of the log, gathered
    // (TLogBuffer) so that the memo takes them in a few large pieces, each
    // one call onto the window's thread.
    void Log(const std::string& entry) override;
    void FlushLog() override;
    bool Confirm(const std::string& text) override;
    void ShowMessage(const std::string& text) override;

private:
    QString FolderNote() const;

    QPlainTextEdit& log_;
    TPrompts& prompts_;
    std::optional<std::filesystem::path> namedFolder_;
    TLogBuffer entries_;
};

}  // namespace orbel
