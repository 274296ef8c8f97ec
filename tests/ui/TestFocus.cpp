// Where the focus is and which button bears the default frame, as a Windows
// user expects them: the tabs have the focus when the window opens, and a
// page's default button keeps its frame while the focus is on a control that
// is not a button, since Enter presses it then.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/ShownForm.h"
#include "ui/UtilMain.h"

namespace orbel::test {
namespace {

using FocusTest = ShownFormTest;

TEST_F(FocusTest, TheWindowOpensWithTheFocusOnThePageTabs) {
    EXPECT_EQ(QApplication::focusWidget(), form->PageControl->tabBar());
    // The first key goes to them: the right arrow brings the next page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabDoctor);
}

TEST_F(FocusTest, APagesDefaultButtonKeepsItsFrameUnlessAnotherButtonHasTheFocus) {
    struct TCase {
        QWidget* page;
        QWidget* focus;
        QPushButton* framed;  // the button that bears the default frame
        QPushButton* unframed;
    };
    const TCase cases[] = {
        {form->TabConv, form->BtnConv, form->BtnConv, nullptr},
        {form->TabConv, form->CheckReplaceGIF, form->BtnConv, nullptr},
        {form->TabConv, form->PageControl->tabBar(), form->BtnConv, nullptr},
        {form->TabConv, form->MemoConv, form->BtnConv, nullptr},
        {form->TabAnalyze, form->BtnPaste, form->BtnPaste, form->BtnAnalyze},
        {form->TabAnalyze, form->MemoAnalyze, form->BtnAnalyze, form->BtnPaste},
        {form->TabAnalyze, form->BtnAnalyze, form->BtnAnalyze, form->BtnPaste},
        {form->TabAnalyze, form->BtnCopy, form->BtnCopy, form->BtnAnalyze},
        {form->TabAnalyze, form->PageControl->tabBar(), form->BtnAnalyze, form->BtnCopy},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.focus->metaObject()->className());
        SCOPED_TRACE(&c - cases);
        form->PageControl->setCurrentWidget(c.page);
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focus->hasFocus(); }));
        EXPECT_TRUE(c.framed->isDefault());
        if (c.unframed) {
            EXPECT_FALSE(c.unframed->isDefault());
        }
    }
}

}  // namespace
}  // namespace orbel::test
