// The system's own open and save dialogs, shown through COM. Qt's helper for
// them always sets the dialog's title, an empty one too, and a set title
// hides the system's own caption (開く, 名前を付けて保存 on a Japanese
// desktop); shown here, the dialog keeps it.
#include <windows.h>

#include <shobjidl.h>
#include <wrl/client.h>

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <span>

#include "ui/QtFileDialog.h"

namespace orbel {

namespace {

using Microsoft::WRL::ComPtr;

// The name each filter shows and the patterns it matches: the data filter's
// name keeps its space, "(*.obd;* .txt)", while its patterns match the data
// files.
constexpr COMDLG_FILTERSPEC kOpenFilters[] = {
    {L"Orbel Data File (*.obd;* .txt)", L"*.obd;*.txt"},
    {L"All File (*.*)", L"*.*"},
};
constexpr COMDLG_FILTERSPEC kCheckedFilters[] = {
    {L"Orbel Control File (*.obc)", L"*.obc"},
    {L"Orbel Data File (*.obd;*.txt)", L"*.obd;*.txt"},
    {L"All File (*.*)", L"*.*"},
};

std::span<const COMDLG_FILTERSPEC> FiltersOf(TFileFilters filters) {
    if (filters == TFileFilters::CheckedFiles) return kCheckedFilters;
    return kOpenFilters;
}

// A QString's UTF-16, unit for unit, as the system takes it.
const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// COM on this thread for as long as a dialog is up; Qt has usually set it up
// already, and then this only counts one more user.
class TComUse {
public:
    TComUse() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComUse() {
        if (initialized_) CoUninitialize();
    }

    TComUse(const TComUse&) = delete;
    TComUse& operator=(const TComUse&) = delete;

private:
    bool initialized_;
};

// The dialog of `kind`: an open dialog takes an existing file through
// `filters`, the first one chosen; a save dialog takes any name as typed and
// replaces an existing file without asking. Both give file system paths only.
ComPtr<IFileDialog> MakeDialog(TQtFileDialog::TKind kind, TFileFilters filters) {
    ComPtr<IFileDialog> dialog;
    const bool open = kind == TQtFileDialog::TKind::Open;
    if (FAILED(CoCreateInstance(open ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog))))
        return nullptr;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM;
    if (open) {
        options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
        const std::span<const COMDLG_FILTERSPEC> shown = FiltersOf(filters);
        dialog->SetFileTypes(static_cast<UINT>(shown.size()), shown.data());
        dialog->SetFileTypeIndex(1);
    } else {
        options = (options & ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT)) | FOS_NOTESTFILECREATE;
    }
    dialog->SetOptions(options);
    return dialog;
}

// Opens `dialog` in the folder of `file`, with its name in the name box; the
// system's dialog takes a whole path as the name it shows, so the two are
// given apart.
void OpenOn(IFileDialog& dialog, const QString& file) {
    const QFileInfo start(file);
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(SHCreateItemFromParsingName(Wide(QDir::toNativeSeparators(start.absolutePath())), nullptr,
                                              IID_PPV_ARGS(&folder))))
        dialog.SetFolder(folder.Get());
    dialog.SetFileName(Wide(start.fileName()));
}

// The file system path of the dialog's answer; empty when there is none.
QString ChosenPath(IFileDialog& dialog) {
    ComPtr<IShellItem> item;
    if (FAILED(dialog.GetResult(&item))) return {};
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
    QString chosen(reinterpret_cast<const QChar*>(path), static_cast<qsizetype>(wcslen(path)));
    CoTaskMemFree(path);
    return chosen;
}

// Shows the dialog owned by the window, which the system disables while the
// dialog is up; the answer's path, or empty.
QString ShowOver(IFileDialog& dialog, QWidget* owner) {
    const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    if (FAILED(dialog.Show(ownerWindow))) return {};
    return ChosenPath(dialog);
}

}  // namespace

QString TQtFileDialog::Show(TFileFilters filters, const QString& opening, QWidget* owner) {
    const TComUse com;
    const ComPtr<IFileDialog> dialog = MakeDialog(kind_, filters);
    if (!dialog) return {};
    if (!opening.isEmpty()) OpenOn(*dialog.Get(), opening);
    return ShowOver(*dialog.Get(), owner);
}

// The open dialog choosing folders. Unlike the file dialogs it bears the
// caption it is given, which says what the folder is for.
QString ShowFolderChooser(const QString& caption, const QString& start, QWidget* owner) {
    const TComUse com;
    ComPtr<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) return {};
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(Wide(caption));
    ComPtr<IShellItem> folder;
    if (!start.isEmpty() &&
        SUCCEEDED(SHCreateItemFromParsingName(Wide(QDir::toNativeSeparators(start)), nullptr, IID_PPV_ARGS(&folder))))
        dialog->SetFolder(folder.Get());
    return ShowOver(*dialog.Get(), owner);
}

}  // namespace orbel
