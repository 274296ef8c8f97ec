#include "tests/ui/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace orbel::test {

std::optional<std::filesystem::path> TScriptedFileDialog::Execute() {
    return Execute(TFileFilters::DataFiles, std::nullopt);
}

std::optional<std::filesystem::path> TScriptedFileDialog::Execute(TFileFilters shownFilters,
                                                                  const std::optional<std::filesystem::path>& start) {
    filters.push_back(shownFilters);
    starts.push_back(start);
    ++shown;
    if (answers.empty()) {
        ADD_FAILURE() << "a file dialog was shown with no answer scripted";
        return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void TScriptedPrompts::Message(const QString& text) {
    messages << text;
}

bool TScriptedPrompts::Confirm(const QString& text) {
    confirmations << text;
    if (confirmAnswers.empty()) {
        ADD_FAILURE() << "a confirmation was asked with no answer scripted: " << text.toStdString();
        return false;
    }
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void TScriptedPrompts::ErrorReport(const QString& text) {
    errors << text;
}

std::optional<std::filesystem::path> TScriptedPrompts::ChooseFolder(const QString& caption,
                                                                    const std::filesystem::path& start) {
    folderCaptions << caption;
    folderStarts.push_back(start);
    if (folderAnswers.empty()) {
        ADD_FAILURE() << "a folder was asked with no answer scripted: " << caption.toStdString();
        return std::nullopt;
    }
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

}  // namespace orbel::test
