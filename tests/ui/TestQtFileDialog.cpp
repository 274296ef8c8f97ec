// The Qt file dialogs as the user meets them: which files the open dialog
// offers under each filter, and what both dialogs remember between uses.
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/TempFolder.h"
#include "tests/ui/QtPrinters.h"
#include "ui/QtFileDialog.h"
#include "ui/QtText.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

const QString kOrbelDataFilter = u"Orbel Data File (*.obd;* .txt)"_s;
const QString kAllFilesFilter = u"All File (*.*)"_s;

// The names the dialog lists for `folder` and can be chosen.
QStringList OfferedNames(QFileDialog& dialog, const fs::path& folder) {
    QAbstractProxyModel* proxy = dialog.proxyModel();
    auto* files = static_cast<QFileSystemModel*>(proxy->sourceModel());
    const QModelIndex root = proxy->mapFromSource(files->index(PathToQString(folder)));
    QStringList names;
    for (int row = 0; row < proxy->rowCount(root); ++row) {
        const QModelIndex index = proxy->index(row, 0, root);
        if (proxy->flags(index) & Qt::ItemIsEnabled) names << index.data().toString();
    }
    names.sort();
    return names;
}

// Runs `whileShown` once the dialog is up. A box that the dialog opens on
// top of itself is closed after a while, and the dialog with it, so that a
// question it should not ask fails the test instead of waiting for an answer.
std::optional<fs::path> ExecuteWith(TQtFileDialog& dialog, const std::function<void(QFileDialog&)>& whileShown,
                                    bool& askedMore) {
    QFileDialog& widget = dialog.Widget();
    QTimer::singleShot(0, &widget, [&] { whileShown(widget); });
    QTimer::singleShot(3000, &widget, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &widget) {
            askedMore = true;
            modal->close();
            widget.reject();
        }
    });
    return dialog.Execute();
}

void TypeNameAndAccept(QFileDialog& widget, const QString& name) {
    auto* nameEdit = widget.findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_NE(nameEdit, nullptr);
    nameEdit->setText(name);
    QTest::keyClick(nameEdit, Qt::Key_Return);
}

TEST(QtFileDialog, OpenDialogOffersDataFilesUnderItsFilterAndEveryFileUnderAllFiles) {
    TempFolder folder;
    for (const char* name : {"a.obd", "B.TXT", "c.dat", "noextension"}) WriteBytes(folder / name, "x");
    fs::create_directory(folder / "sub");

    TQtFileDialog dialog(TQtFileDialog::TKind::Open);
    QFileDialog& widget = dialog.Widget();
    EXPECT_EQ(widget.nameFilters(), QStringList({kOrbelDataFilter, kAllFilesFilter}));
    widget.setDirectory(PathToQString(folder.Path()));
    widget.open();

    const QStringList dataFiles = {u"B.TXT"_s, u"a.obd"_s, u"sub"_s};
    EXPECT_TRUE(QTest::qWaitFor([&] { return OfferedNames(widget, folder.Path()) == dataFiles; }))
        << OfferedNames(widget, folder.Path()).join(u' ').toStdString();

    // The user picks the second filter in the file type box.
    QComboBox* types = nullptr;
    for (QComboBox* box : widget.findChildren<QComboBox*>())
        if (box->count() == 2 && box->itemText(0) == kOrbelDataFilter) types = box;
    ASSERT_NE(types, nullptr);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(widget.selectedNameFilter(), kAllFilesFilter);

    const QStringList everything = {u"B.TXT"_s, u"a.obd"_s, u"c.dat"_s, u"noextension"_s, u"sub"_s};
    EXPECT_TRUE(QTest::qWaitFor([&] { return OfferedNames(widget, folder.Path()) == everything; }))
        << OfferedNames(widget, folder.Path()).join(u' ').toStdString();
    widget.reject();
}

TEST(QtFileDialog, EachDialogReopensOnTheFileLastChosen) {
    TempFolder folder;
    WriteBytes(folder / "list", "old");
    WriteBytes(folder / "talk.obd", "x");
    struct TCase {
        TQtFileDialog::TKind kind;
        const char* typed;
    };
    // The save dialog takes "list" as typed, replaces it without a question
    // and adds no extension.
    for (const TCase& test :
         {TCase{TQtFileDialog::TKind::Open, "talk.obd"}, TCase{TQtFileDialog::TKind::Save, "list"}}) {
        SCOPED_TRACE(test.typed);
        TQtFileDialog dialog(test.kind);
        bool askedMore = false;
        const auto chosen = ExecuteWith(
            dialog,
            [&](QFileDialog& widget) {
                widget.setDirectory(PathToQString(folder.Path()));
                TypeNameAndAccept(widget, QString::fromUtf8(test.typed));
            },
            askedMore);
        EXPECT_FALSE(askedMore);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, folder / test.typed);

        QString reopenedIn;
        QString reopenedOn;
        const auto second = ExecuteWith(
            dialog,
            [&](QFileDialog& widget) {
                reopenedIn = widget.directory().absolutePath();
                reopenedOn = widget.findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
                widget.reject();
            },
            askedMore);
        EXPECT_FALSE(second.has_value());
        EXPECT_EQ(reopenedIn, PathToQString(folder.Path()));
        EXPECT_EQ(reopenedOn, QString::fromUtf8(test.typed));
    }
}

// Qt's own texts of the dialog are in the desktop's language: Japanese on a
// Japanese desktop (Qt's translation is loaded), English elsewhere; and the
// detail columns are wide enough for their headings and their texts.
TEST(QtFileDialog, SpeaksTheDesktopsLanguageInColumnsWideEnoughForIt) {
    TempFolder folder;
    WriteBytes(folder / "talk.obd", "x");
    fs::create_directory(folder / "sample");
    TQtFileDialog dialog(TQtFileDialog::TKind::Open);
    QFileDialog& widget = dialog.Widget();
    widget.setDirectory(PathToQString(folder.Path()));
    widget.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    auto* lookIn = widget.findChild<QLabel*>(u"lookInLabel"_s);
    ASSERT_NE(lookIn, nullptr);
    const QString text = lookIn->text();
    const bool english = text == u"Look in:"_s || text == u"Address:"_s;
    const bool japanese = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.script() == QChar::Script_Katakana || c.script() == QChar::Script_Han ||
               c.script() == QChar::Script_Hiragana;
    });
    if (QLocale().language() == QLocale::Japanese)
        EXPECT_TRUE(japanese) << text.toStdString();
    else
        EXPECT_TRUE(english) << text.toStdString();

    auto* details = widget.findChild<QTreeView*>(u"treeView"_s);
    ASSERT_NE(details, nullptr);
    details->setVisible(true);
    widget.setViewMode(QFileDialog::Detail);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == 2; }));
    QHeaderView* header = details->header();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int column = 1; column < header->count(); ++column) {
            const int needed = std::max(header->sectionSizeHint(column),
                                        static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column));
            if (!header->isSectionHidden(column) && header->sectionSize(column) < needed) return false;
        }
        return true;
    }));
    widget.reject();
}

// Enter in the name box chooses the file typed there and closes the
// dialog with its name completion list, so that the next click reaches the
// button it is aimed at.
TEST(QtFileDialog, AfterEnterInTheNameBoxTheNextClickReachesItsButton) {
    TempFolder folder;
    for (const char* name : {"talk.obd", "talk2.obd", "tale.txt"}) WriteBytes(folder / name, "x");
    QWidget window;
    window.setGeometry(100, 100, 300, 100);
    auto* button = new QPushButton(u"ファイルをリストから削除(&M)"_s, &window);
    button->setGeometry(10, 10, 200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);

    TQtFileDialog dialog(TQtFileDialog::TKind::Open);
    bool askedMore = false;
    bool listShown = false;
    const auto chosen = ExecuteWith(
        dialog,
        [&](QFileDialog& widget) {
            widget.setDirectory(PathToQString(folder.Path()));
            auto* nameEdit = widget.findChild<QLineEdit*>(u"fileNameEdit"_s);
            ASSERT_NE(nameEdit, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return OfferedNames(widget, folder.Path()).size() == 3; }));
            nameEdit->setFocus();
            QTest::keyClicks(nameEdit, u"tal"_s);
            listShown = QTest::qWaitFor([&] { return nameEdit->completer()->popup()->isVisible(); });
            QTest::keyClicks(nameEdit, u"k.obd"_s);
            QTest::keyClick(nameEdit, Qt::Key_Return);
        },
        askedMore);
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(askedMore);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder / "talk.obd");

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace orbel::test
