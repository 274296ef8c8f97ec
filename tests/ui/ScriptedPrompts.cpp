#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace orbel::test {

std::optional<std::filesystem::path> TScriptedFileDialog::Execute() {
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

}  // namespace orbel::test
