// Qt's own dialog, with the Windows dialog's filter and options.
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>

#include "ui/QtFileDialog.h"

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

// Gives an open dialog the filters of `filters`, the first one chosen.
void SetFileFilters(QFileDialog& dialog, TFileFilters filters) {
    QStringList texts;
    for (const TFilter& filter : FiltersOf(filters)) texts << filter.text;
    dialog.setNameFilters(texts);
    if (auto* proxy = dynamic_cast<TOpenFilterProxy*>(dialog.proxyModel())) proxy->SetFilters(filters);
}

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

// The dialog's parent for as long as it is shown, which makes the window its
// owner; it is the dialog's own for the rest of the run, outliving the
// window.
class TShownOver {
public:
    TShownOver(QFileDialog& dialog, QWidget* owner) : dialog_(dialog) {
        if (owner) dialog.setParent(owner, dialog.windowFlags());
    }
    ~TShownOver() { dialog_.setParent(nullptr, dialog_.windowFlags()); }

    TShownOver(const TShownOver&) = delete;
    TShownOver& operator=(const TShownOver&) = delete;

private:
    QFileDialog& dialog_;
};

}  // namespace

QFileDialog& TQtFileDialog::Widget() {
    if (dialog_) return *dialog_;
    dialog_ = std::make_unique<QFileDialog>();
    // The filter proxy works on Qt's own dialog only.
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    if (kind_ == TKind::Open)
        MakeOpenDialog(*dialog_);
    else
        MakeSaveDialog(*dialog_);
    FitDetailColumns(*dialog_);
    return *dialog_;
}

QString TQtFileDialog::Show(TFileFilters filters, const QString& opening, QWidget* owner) {
    QFileDialog& dialog = Widget();
    if (kind_ == TKind::Open) SetFileFilters(dialog, filters);
    // The folder and the name to open on, given apart, as the system's
    // dialog takes them.
    if (!opening.isEmpty()) {
        const QFileInfo last(opening);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    int answer = QDialog::Rejected;
    {
        const TShownOver shownOver(dialog, owner);
        answer = dialog.exec();
    }
    // Enter in the name box accepts the dialog but leaves the name's
    // completion list open, and an open list takes the next click anywhere
    // for itself, only to close.
    if (auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s); name && name->completer())
        name->completer()->popup()->hide();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// Qt's own folder chooser, as the file dialogs here are Qt's own.
QString ShowFolderChooser(const QString& caption, const QString& start, QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, caption, start);
}

}  // namespace orbel
