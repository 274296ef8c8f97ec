// The Qt file dialogs as the user meets them: which files the open dialog
// offers under each filter, and what both dialogs remember between uses.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "QtFileDialog.h"
#include "QtPrinters.h"
#include "QtText.h"
#include "TempFolder.h"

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

        QString reopenedIn, reopenedOn;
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

}  // namespace
}  // namespace orbel::test
