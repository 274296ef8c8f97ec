#pragma once
// Prompts answered from a script: each dialog, the folder chooser and the
// confirmation boxes take the next answer queued for them, and every text shown is recorded. A prompt
// with no answer queued fails the test and answers Cancel. With `standIns`
// on, each prompt also puts up a real modal window of its own for a moment,
// which takes the activation and the keyboard from the main window as the
// system's dialogs and boxes do.
#include <QStringList>

#include <deque>
#include <vector>

#include "ui/Prompts.h"

namespace orbel::test {

// Shows a modal window without owner until it is active, then closes it.
void ShowModalStandIn();

class TScriptedFileDialog : public TFileDialog {
public:
    explicit TScriptedFileDialog(const bool& standIn) : standIn_(standIn) {}
    std::optional<std::filesystem::path> Execute() override;
    std::optional<std::filesystem::path> Execute(TFileFilters filters,
                                                 const std::optional<std::filesystem::path>& start) override;

    std::deque<std::optional<std::filesystem::path>> answers;
    int shown = 0;
    // What each showing offered and where it opened (nothing: where it was last).
    std::vector<TFileFilters> filters;
    std::vector<std::optional<std::filesystem::path>> starts;

private:
    const bool& standIn_;
};

class TScriptedPrompts : public TPrompts {
public:
    TFileDialog& OpenDialog() override { return open; }
    TFileDialog& SaveDialog() override { return save; }
    void Message(const QString& text) override;
    bool Confirm(const QString& text) override;
    bool ConfirmWarning(const QString& text) override;
    void ErrorReport(const QString& text) override;
    std::optional<std::filesystem::path> ChooseFolder(const QString& caption,
                                                      const std::filesystem::path& start) override;

    bool standIns = false;
    TScriptedFileDialog open{standIns};
    TScriptedFileDialog save{standIns};
    // Shared by both kinds of confirmation, in the order they are asked.
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<std::filesystem::path>> folderAnswers;

    QStringList messages;
    QStringList confirmations;
    QStringList warnings;
    QStringList errors;
    QStringList folderCaptions;
    std::vector<std::filesystem::path> folderStarts;
};

}  // namespace orbel::test
