#include "tests/ui/ScriptedPrompts.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orbel::test {

namespace {

bool NextConfirmAnswer(std::deque<bool>& answers, const QString& text) {
    if (answers.empty()) {
        ADD_FAILURE() << "a confirmation was asked with no answer scripted: " << text.toStdString();
        return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

void ShowModalStandIn() {
    QDialog standIn;
    standIn.setWindowTitle(u"stand-in"_s);
    // The button is parented to the dialog and is deleted with it; setDefault lets the focus check
    // below find where the keyboard went.
    auto* button = new QPushButton(u"OK"_s, &standIn);
    button->setDefault(true);
    // The zero-delay timer fires only once exec has started the dialog's own event loop. The
    // checks therefore run while the dialog is modal, and accept ends exec. The captures by
    // reference stay valid because exec returns only after this lambda has run.
    QTimer::singleShot(0, &standIn, [&standIn, button] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&standIn));
        EXPECT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }));
        standIn.accept();
    });
    standIn.exec();
}

std::optional<std::filesystem::path> TScriptedFileDialog::Execute() {
    return Execute(TFileFilters::DataFiles, std::nullopt);
}

std::optional<std::filesystem::path> TScriptedFileDialog::Execute(TFileFilters shownFilters,
                                                                  const std::optional<std::filesystem::path>& start) {
    // Recorded before the answer is taken, so the filters and start of an unanswered showing can
    // still be checked.
    filters.push_back(shownFilters);
    starts.push_back(start);
    ++shown;
    // standIn_ refers to the owner's `standIns` flag, so a test may turn it on after construction
    // and it still takes effect here.
    if (standIn_) ShowModalStandIn();
    if (answers.empty()) {
        ADD_FAILURE() << "a file dialog was shown with no answer scripted";
        return std::nullopt;
    }
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void TScriptedPrompts::Message(const QString& text) {
    if (standIns) ShowModalStandIn();
    messages << text;
}

bool TScriptedPrompts::Confirm(const QString& text) {
    if (standIns) ShowModalStandIn();
    confirmations << text;
    return NextConfirmAnswer(confirmAnswers, text);
}

bool TScriptedPrompts::ConfirmWarning(const QString& text) {
    if (standIns) ShowModalStandIn();
    warnings << text;
    return NextConfirmAnswer(confirmAnswers, text);
}

void TScriptedPrompts::ErrorReport(const QString& text) {
    if (standIns) ShowModalStandIn();
    errors << text;
}

std::optional<std::filesystem::path> TScriptedPrompts::ChooseFolder(const QString& caption,
                                                                    const std::filesystem::path& start) {
    if (standIns) ShowModalStandIn();
    // The caption and start are kept even when no answer is queued, as with the file dialogs.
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
