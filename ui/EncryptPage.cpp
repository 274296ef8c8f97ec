// The Encrypt page: the list of files to encipher or decipher in one batch,
// the operation and the key.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include "Anchors.h"
#include "Controls.h"
#include "RadioGroup.h"
#include "UtilMain.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// List rows of a fixed height, one line of the page's font.
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    TRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

}  // namespace

QWidgetList TFormMain::BuildEncryptPage() {
    TabEncrypt = AddPage(u"Encrypt"_s);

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

    ListEncrypt = new QListWidget(TabEncrypt);
    ListEncrypt->setGeometry(215, 32, 337, 337);
    ListEncrypt->setSelectionMode(QAbstractItemView::SingleSelection);
    ListEncrypt->setUniformItemSizes(true);
    ListEncrypt->setItemDelegate(new TRowHeightDelegate(12, ListEncrypt));
    AnchorToAllEdges(ListEncrypt, kDesignPageSize);
    LabelEcryptExp = MakeLabel(TabEncrypt, u"対象ファイルリスト(&L):"_s, {216, 16, 109, 12}, ListEncrypt);

    return {RadioGroupCrypt->Item(0),
            RadioGroupCrypt->Item(1),
            ButtonEncryptAdd,
            ButtonEncryptDelete,
            ButtonEncryptReadList,
            ButtonEncryptSaveList,
            BtnEncrypt,
            ListEncrypt,
            EditEncryptKey};
}

}  // namespace orbel
