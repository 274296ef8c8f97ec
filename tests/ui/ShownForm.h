#pragma once
// A fixture with the real window shown and active, its dialogs and boxes
// answered from a script and its conversions written to a temporary folder.
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TempFolder.h"
#include "tests/ui/ScriptedPrompts.h"
#include "ui/StatusBar.h"
#include "ui/UtilMain.h"
#include "ui/WindowFrame.h"

namespace orbel::test {

class ShownFormTest : public testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TFormMain>(prompts, FormProgramFolder());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A window manager frames the window after it is shown, and the
        // window then gives the frame its room.
        ASSERT_TRUE(QTest::qWaitFor([this] { return OuterSize(*form) == QSize(568, 466); }));
    }

    QString Status() const { return form->StatusBar->PanelText(); }
    // The window builds a page when it is first shown: a test that reaches
    // the controls of pages not yet shown builds them first. They are built
    // last page first, so that each lands in the tab order before the pages
    // built earlier.
    void BuildEveryPage() {
        for (QWidget* page : {form->TabAnalyze, form->TabEncrypt, form->TabDoctor}) form->BuildPage(page);
    }
    // A portable copy's folder unless a test says otherwise.
    virtual TProgramFolder FormProgramFolder() { return programFolder.Path(); }

    TempFolder programFolder;
    TScriptedPrompts prompts;
    std::unique_ptr<TFormMain> form;
};

}  // namespace orbel::test
