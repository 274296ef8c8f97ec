#pragma once
// Everything the window asks the user through: the two file dialogs, the
// folder chooser and the message boxes. The program answers them with Qt dialogs; tests answer them
// from a script.
#include <QString>

#include <filesystem>
#include <optional>

namespace orbel {

// What an open dialog offers to choose, by its filters.
enum class TFileFilters {
    // "Orbel Data File (*.obd;* .txt)", "All File (*.*)": the data files the
    // Convert and Encrypt pages take.
    DataFiles,
    // "Orbel Control File (*.obc)", "Orbel Data File (*.obd;*.txt)", "All File
    // (*.*)": what the Dr.Mallow page diagnoses.
    CheckedFiles,
};

class TFileDialog {
public:
    virtual ~TFileDialog() = default;
    // The path chosen, or nothing when the user cancels.
    virtual std::optional<std::filesystem::path> Execute() = 0;
    // The dialog with `filters`, opening on the file `start` when given (its
    // folder, with its name chosen), else where it was last.
    virtual std::optional<std::filesystem::path> Execute(TFileFilters filters,
                                                         const std::optional<std::filesystem::path>& start) = 0;
};

class TPrompts {
public:
    virtual ~TPrompts() = default;

    // Each dialog lives as long as the prompts and is shared by every command
    // that shows it, so it offers the folder and file name last chosen.
    virtual TFileDialog& OpenDialog() = 0;
    virtual TFileDialog& SaveDialog() = 0;

    // The plain box: the text and OK, no icon.
    virtual void Message(const QString& text) = 0;
    // The information box with OK and Cancel, OK the default; true for OK.
    virtual bool Confirm(const QString& text) = 0;
    // The warning box with OK and Cancel, Cancel the default, for a question
    // whose OK may cost the user's work; true for OK.
    virtual bool ConfirmWarning(const QString& text) = 0;
    // The general error report; `text` is shown as it is.
    virtual void ErrorReport(const QString& text) = 0;
    // A folder chooser opening at `start`; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseFolder(const QString& caption,
                                                              const std::filesystem::path& start) = 0;
};

}  // namespace orbel
