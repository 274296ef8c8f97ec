// Qt's own dialog, with the Windows dialog's filter and options.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "ui/FileDialogSetup.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

const QString kOrbelDataFilter = u"Orbel Data File (*.obd;* .txt)"_s;
const QString kAllFilesFilter = u"All File (*.*)"_s;

// Qt takes a filter's patterns from the brackets of its visible text, split
// at spaces, so "(*.obd;* .txt)" would match no data file and "(*.*)" only
// names with a full stop. The dialog's own matching is therefore reduced to
// greying entries, and this proxy hides and re-enables them by what the
// chosen filter means: data files (*.obd, *.txt), or every file.
class TOpenFilterProxy : public QSortFilterProxyModel {
public:
    explicit TOpenFilterProxy(QFileDialog* dialog) : QSortFilterProxyModel(dialog), dialog_(dialog) {
        QObject::connect(dialog, &QFileDialog::filterSelected, this, [this] { invalidateFilter(); });
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QSortFilterProxyModel::flags(index) | Qt::ItemIsEnabled;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index) || dialog_->selectedNameFilter() != kOrbelDataFilter) return true;
        const QString name = files->fileName(index);
        return name.endsWith(u".obd"_s, Qt::CaseInsensitive) || name.endsWith(u".txt"_s, Qt::CaseInsensitive);
    }

private:
    QFileDialog* dialog_;
};

void MakeOpenDialog(QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kOrbelDataFilter, kAllFilesFilter});
    auto* proxy = new TOpenFilterProxy(&dialog);
    dialog.setProxyModel(proxy);
    static_cast<QFileSystemModel*>(proxy->sourceModel())->setNameFilterDisables(true);
}

void MakeSaveDialog(QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
}

// The detail columns are as wide as their headings and what they show, which
// in Japanese is wider than the room Qt keeps for English; the name column
// keeps the rest.
void FitDetailColumns(QFileDialog& dialog) {
    auto* files = static_cast<QFileSystemModel*>(dialog.proxyModel() ? dialog.proxyModel()->sourceModel()
                                                                     : dialog.findChild<QFileSystemModel*>());
    auto* details = dialog.findChild<QTreeView*>(u"treeView"_s);
    if (!files || !details) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int column = 1; column < details->header()->count(); ++column) details->resizeColumnToContents(column);
    });
}

}  // namespace

void SetUpFileDialog(QFileDialog& dialog, TQtFileDialog::TKind kind) {
    // The filter proxy works on Qt's own dialog only.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (kind == TQtFileDialog::TKind::Open)
        MakeOpenDialog(dialog);
    else
        MakeSaveDialog(dialog);
    FitDetailColumns(dialog);
}

}  // namespace orbel
