// The Encrypt page: the list of files to encipher or decipher in one batch,
// the operation and the key. The batch itself is RunCryptBatch (encrypt/),
// with the window as its host (TFormCryptHost).
//
// A list entry is a native path, which on Linux is any string of bytes: each
// item keeps the path itself as its Qt::UserRole data and shows it as its
// text, so that the file listed is the file processed, whatever its name.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include <vector>

#include "encrypt/CryptBatch.h"
#include "encrypt/FileList.h"
#include "ui/Anchors.h"
#include "ui/Controls.h"
#include "ui/FileDropList.h"
#include "ui/FormCryptHost.h"
#include "ui/Prompts.h"
#include "ui/QtText.h"
#include "ui/RadioGroup.h"
#include "ui/RowHeightDelegate.h"
#include "ui/UiTexts.h"
#include "ui/UtilMain.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel {

namespace {

constexpr int kPathRole = Qt::UserRole;

void AppendEntry(QListWidget& list, const fs::path& path) {
    auto* item = new QListWidgetItem(PathToQString(path), &list);
    item->setData(kPathRole, QVariant::fromValue(path));
}

std::vector<fs::path> EntryPaths(const QListWidget& list) {
    std::vector<fs::path> paths;
    paths.reserve(list.count());
    for (int row = 0; row < list.count(); ++row) paths.push_back(list.item(row)->data(kPathRole).value<fs::path>());
    return paths;
}

}  // namespace

TFormMain::TPageShape TFormMain::BuildEncryptPage() {
    RadioGroupCrypt = new TRadioGroup(u"処理(&P)"_s, {u"暗号化(&E)"_s, u"復号(&D)"_s}, TabEncrypt);
    RadioGroupCrypt->setGeometry(8, 16, 193, 105);
    RadioGroupCrypt->SetItemIndex(0);

    EditEncryptKey = new QLineEdit(TabEncrypt);
    EditEncryptKey->setGeometry(48, 128, 153, 20);
    EditEncryptKey->setEchoMode(QLineEdit::Password);
    LabelEncryptExp2 = MakeLabel(TabEncrypt, u"鍵(&K):"_s, {8, 132, 29, 12}, EditEncryptKey);

    ButtonEncryptAdd = MakeButton(TabEncrypt, u"ファイルをリストへ追加(&A)"_s, {8, 160, 193, 33});
    ButtonEncryptDelete = MakeButton(TabEncrypt, u"ファイルをリストから削除(&M)"_s, {8, 200, 193, 33});
    ButtonEncryptReadList = MakeButton(TabEncrypt, u"ファイルリストの読み込み(&R)"_s, {8, 248, 193, 33});
    ButtonEncryptSaveList = MakeButton(TabEncrypt, u"ファイルリストの保存(&S)"_s, {8, 288, 193, 33});
    BtnEncrypt = MakeButton(TabEncrypt, u"変換開始(&B)"_s, {8, 336, 193, 33});
    AddOkGlyph(BtnEncrypt);

    // A drop adds its files as Add does, through RunCommand like every command.
    ListEncrypt = new TFileDropList(TabEncrypt, [this](const std::vector<fs::path>& files) {
        RunCommand([this, &files] {
            for (const fs::path& file : files) AppendEntry(*ListEncrypt, file);
        });
    });
    ListEncrypt->setGeometry(215, 32, 337, 337);
    ListEncrypt->setSelectionMode(QAbstractItemView::SingleSelection);
    ListEncrypt->setUniformItemSizes(true);
    ListEncrypt->setItemDelegate(new TRowHeightDelegate(12, ListEncrypt));
    AnchorToAllEdges(ListEncrypt, kDesignPageSize);
    LabelEcryptExp = MakeLabel(TabEncrypt, u"対象ファイルリスト(&L):"_s, {216, 16, 109, 12}, ListEncrypt);

    OnCommand(ButtonEncryptAdd, &QPushButton::clicked, &TFormMain::ButtonEncryptAddClick);
    OnCommand(ButtonEncryptDelete, &QPushButton::clicked, &TFormMain::ButtonEncryptDeleteClick);
    OnCommand(ButtonEncryptReadList, &QPushButton::clicked, &TFormMain::ButtonEncryptReadListClick);
    OnCommand(ButtonEncryptSaveList, &QPushButton::clicked, &TFormMain::ButtonEncryptSaveListClick);
    OnCommand(BtnEncrypt, &QPushButton::clicked, &TFormMain::BtnEncryptClick);

    return {.tabOrder = {RadioGroupCrypt->Item(0), RadioGroupCrypt->Item(1), ButtonEncryptAdd, ButtonEncryptDelete,
                         ButtonEncryptReadList, ButtonEncryptSaveList, BtnEncrypt, ListEncrypt, EditEncryptKey},
            .status = kEncryptPageText.toString()};
}

void TFormMain::ButtonEncryptAddClick() {
    if (const auto file = OpenDialog->Execute()) AppendEntry(*ListEncrypt, *file);
}

void TFormMain::ButtonEncryptDeleteClick() {
    const QList<QListWidgetItem*> selected = ListEncrypt->selectedItems();
    if (selected.isEmpty()) return;
    delete selected.front();
    // As in a Windows list box, no entry is selected after a removal.
    ListEncrypt->clearSelection();
}

void TFormMain::ButtonEncryptReadListClick() {
    const auto file = OpenDialog->Execute();
    if (!file) return;
    // Read before the list changes, so a file that cannot be read leaves it.
    const std::vector<fs::path> entries = LoadFileList(*file);
    ListEncrypt->clear();
    for (const fs::path& entry : entries) AppendEntry(*ListEncrypt, entry);
}

void TFormMain::ButtonEncryptSaveListClick() {
    const auto file = SaveDialog->Execute();
    if (!file) return;
    SaveFileList(*file, EntryPaths(*ListEncrypt));
}

void TFormMain::BtnEncryptClick() {
    const std::vector<fs::path> files = EntryPaths(*ListEncrypt);
    const TCryptMode mode = RadioGroupCrypt->ItemIndex() == 0 ? TCryptMode::Encipher : TCryptMode::Decipher;
    const TAnsiText key = KeyForBatch(files, [&] { return CryptKeyBytes(EditEncryptKey->text().toStdU16String()); });
    TFormCryptHost host(*this, prompts_);
    RunLongWork([&] { RunCryptBatch(files, mode, key, host); });
}

}  // namespace orbel
