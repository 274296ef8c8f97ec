// Qt's own dialog, with the Windows dialog's filter and options.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>

#include "ui/FileDialogSetup.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// Each filter's text and the extensions it means; no extensions, every file.
struct TFilter {
    QString text;
    QStringList extensions;
};

const TFilter kDataFilter = {u"Orbel Data File (*.obd;* .txt)"_s, {u".obd"_s, u".txt"_s}};
const TFilter kControlFilter = {u"Orbel Control File (*.obc)"_s, {u".obc"_s}};
const TFilter kCheckedDataFilter = {u"Orbel Data File (*.obd;*.txt)"_s, {u".obd"_s, u".txt"_s}};
const TFilter kAllFilesFilter = {u"All File (*.*)"_s, {}};

const QList<TFilter>& FiltersOf(TFileFilters filters) {
    static const QList<TFilter> data = {kDataFilter, kAllFilesFilter};
    static const QList<TFilter> checked = {kControlFilter, kCheckedDataFilter, kAllFilesFilter};
    return filters == TFileFilters::CheckedFiles ? checked : data;
}

// Qt takes a filter's patterns from the brackets of its visible text, split
// at spaces, so "(*.obd;* .txt)" would match no data file and "(*.*)" only
// names with a full stop. The dialog's own matching is therefore reduced to
// greying entries, and this proxy hides and re-enables them by what the
// chosen filter means.
class TOpenFilterProxy : public QSortFilterProxyModel {
public:
    explicit TOpenFilterProxy(QFileDialog* dialog) : QSortFilterProxyModel(dialog), dialog_(dialog) {
        QObject::connect(dialog, &QFileDialog::filterSelected, this, [this] { invalidateFilter(); });
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QSortFilterProxyModel::flags(index) | Qt::ItemIsEnabled;
    }

    void SetFilters(TFileFilters filters) {
        filters_ = filters;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        const QString name = files->fileName(index);
        for (const TFilter& filter : FiltersOf(filters_))
            if (filter.text == dialog_->selectedNameFilter())
                return filter.extensions.isEmpty() || std::ranges::any_of(filter.extensions, [&](const QString& e) {
                           return name.endsWith(e, Qt::CaseInsensitive);
                       });
        return true;
    }

private:
    QFileDialog* dialog_;
    TFileFilters filters_ = TFileFilters::DataFiles;
};

void MakeOpenDialog(QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* proxy = new TOpenFilterProxy(&dialog);
    dialog.setProxyModel(proxy);
    static_cast<QFileSystemModel*>(proxy->sourceModel())->setNameFilterDisables(true);
    SetFileFilters(dialog, TFileFilters::DataFiles);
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

void SetFileFilters(QFileDialog& dialog, TFileFilters filters) {
    QStringList texts;
    for (const TFilter& filter : FiltersOf(filters)) texts << filter.text;
    dialog.setNameFilters(texts);
    if (auto* proxy = dynamic_cast<TOpenFilterProxy*>(dialog.proxyModel())) proxy->SetFilters(filters);
}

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
