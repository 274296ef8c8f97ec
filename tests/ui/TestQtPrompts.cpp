// The Qt message boxes as the user meets them: the caption in their title bar,
// icon, buttons, where the text and the box stand, and what each way of
// answering the confirmation means.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/QtPrinters.h"
#include "tests/ui/WindowCaption.h"
#include "ui/QtPrompts.h"

using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

struct TSeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool buttonIcons = false;
    int textIndent = -1;  // from the box's left margin
    bool centred = false;
};

// Where the text starts inside the box, beyond its margin.
int TextIndent(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(u"qt_msgbox_label"_s);
    if (!label) return -1;
    return label->mapTo(&box, QPoint(0, 0)).x() + label->contentsRect().left() - box.layout()->contentsMargins().left();
}

// Centred by its frame, once the window manager has framed it.
bool Centred(const QMessageBox& box) {
    return QTest::qWaitFor([&] {
        const QPoint offCentre =
            box.windowHandle()->frameGeometry().center() - box.screen()->availableGeometry().center();
        return offCentre.manhattanLength() <= 2;
    });
}

// Looks at the box once it is up, then answers it with `answer`.
void WhenBoxShows(TSeenBox& seen, const std::function<void(QMessageBox&)>& answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        seen.caption = ShownCaption(*box);
        seen.text = box->text();
        seen.icon = box->icon();
        for (const QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.buttonIcons |= !button->icon().isNull();
        }
        seen.textIndent = TextIndent(*box);
        seen.centred = Centred(*box);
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
        EXPECT_EQ(seen.caption, u"Orbel Utilities"_s);
        EXPECT_EQ(seen.text, u"一行目\n二行目"_s);
        EXPECT_EQ(seen.icon, test.icon);
        EXPECT_EQ(seen.buttons, QStringList{u"OK"_s});
        EXPECT_FALSE(seen.buttonIcons);
        EXPECT_TRUE(seen.centred);
        // Without an icon the text starts at the margin; the icon takes room.
        if (test.icon == QMessageBox::NoIcon)
            EXPECT_EQ(seen.textIndent, 0);
        else
            EXPECT_GT(seen.textIndent, 0);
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
        EXPECT_EQ(seen.caption, u"情報"_s);
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(seen.buttons, QStringList({u"OK"_s, u"キャンセル"_s}));
        EXPECT_FALSE(seen.buttonIcons);
        EXPECT_TRUE(seen.centred);
    }
}

}  // namespace
}  // namespace orbel::test
