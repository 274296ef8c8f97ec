// The Qt message boxes as the user meets them: caption, icon, buttons, where
// they stand, and what each way of answering the confirmation means.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "QtPrinters.h"
#include "QtPrompts.h"

using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

struct TSeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool centred = false;
};

// Looks at the box once it is up, then answers it with `answer`.
void WhenBoxShows(TSeenBox& seen, const std::function<void(QMessageBox&)>& answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (const QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        const QPoint offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        seen.centred = offCentre.manhattanLength() <= 2;
        answer(*box);
    });
}

TEST(QtPrompts, PlainBoxAndErrorReportBearTheApplicationTitleInTheMiddleOfTheScreen) {
    // A window off the middle of the screen is active, as the main window is.
    QWidget active;
    active.setGeometry(0, 0, 300, 200);
    active.show();
    active.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));

    TQtPrompts prompts;
    struct TCase {
        std::function<void(const QString&)> show;
        QMessageBox::Icon icon;
    };
    const std::vector<TCase> cases = {
        {[&](const QString& text) { prompts.Message(text); }, QMessageBox::NoIcon},
        {[&](const QString& text) { prompts.ErrorReport(text); }, QMessageBox::Critical},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.icon);
        TSeenBox seen;
        WhenBoxShows(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        test.show(u"一行目\n二行目"_s);
        EXPECT_EQ(seen.title, u"Orbel Utilities"_s);
        EXPECT_EQ(seen.text, u"一行目\n二行目"_s);
        EXPECT_EQ(seen.icon, test.icon);
        EXPECT_EQ(seen.buttons, QStringList{u"OK"_s});
        EXPECT_TRUE(seen.centred);
    }
}

TEST(QtPrompts, ConfirmationIsOkOnlyForEnterOrTheOkButton) {
    TQtPrompts prompts;
    struct TCase {
        const char* answer;
        std::function<void(QMessageBox&)> act;
        bool ok;
    };
    const std::vector<TCase> cases = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"click on OK",
         [](QMessageBox& box) {
             for (QAbstractButton* button : box.buttons())
                 if (button->text() == u"OK"_s) QTest::mouseClick(button, Qt::LeftButton);
         },
         true},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"closing the box", [](QMessageBox& box) { box.close(); }, false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.answer);
        TSeenBox seen;
        WhenBoxShows(seen, test.act);
        EXPECT_EQ(prompts.Confirm(u"書き出しますか"_s), test.ok);
        EXPECT_EQ(seen.title, u"情報"_s);
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(seen.buttons, QStringList({u"OK"_s, u"キャンセル"_s}));
    }
}

}  // namespace
}  // namespace orbel::test
