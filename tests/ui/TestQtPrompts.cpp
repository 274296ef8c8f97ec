// The Qt message boxes as the user meets them: the caption in their title bar,
// icon, buttons, where the text and the box stand, and what each way of
// answering the confirmation means.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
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

// The information box answers OK to Enter; the warning box, whose OK may
// cost the user's work, answers Cancel to Enter. Only OK is OK.
TEST(QtPrompts, EachConfirmationIsOkOnlyForItsOkButtonAndEnterAnswersItsDefault) {
    TQtPrompts prompts;
    struct TKind {
        const char* name;
        std::function<bool(const QString&)> ask;
        QString caption;
        QMessageBox::Icon icon;
        bool enterIsOk;
    };
    const std::vector<TKind> kinds = {
        {"information", [&](const QString& text) { return prompts.Confirm(text); }, u"情報"_s, QMessageBox::Information,
         true},
        {"warning", [&](const QString& text) { return prompts.ConfirmWarning(text); }, u"警告"_s, QMessageBox::Warning,
         false},
    };
    struct TAnswer {
        const char* answer;
        std::function<void(QMessageBox&)> act;
        std::function<bool(const TKind&)> ok;
    };
    const std::vector<TAnswer> answers = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
         [](const TKind& kind) { return kind.enterIsOk; }},
        {"click on OK",
         [](QMessageBox& box) {
             for (QAbstractButton* button : box.buttons())
                 if (button->text() == u"OK"_s) QTest::mouseClick(button, Qt::LeftButton);
         },
         [](const TKind&) { return true; }},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, [](const TKind&) { return false; }},
        {"closing the box", [](QMessageBox& box) { box.close(); }, [](const TKind&) { return false; }},
    };
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (const TAnswer& answer : answers) {
            SCOPED_TRACE(answer.answer);
            TSeenBox seen;
            QString defaultButton;
            WhenBoxShows(seen, [&](QMessageBox& box) {
                if (box.defaultButton()) defaultButton = box.defaultButton()->text();
                answer.act(box);
            });
            EXPECT_EQ(kind.ask(u"書き出しますか"_s), answer.ok(kind));
            EXPECT_EQ(seen.caption, kind.caption);
            EXPECT_EQ(seen.icon, kind.icon);
            EXPECT_EQ(seen.buttons, QStringList({u"OK"_s, u"キャンセル"_s}));
            EXPECT_EQ(defaultButton, kind.enterIsOk ? u"OK"_s : u"キャンセル"_s);
            EXPECT_FALSE(seen.buttonIcons);
            EXPECT_TRUE(seen.centred);
        }
    }
}

}  // namespace
}  // namespace orbel::test
