// The Encrypt page driven through its buttons: the list commands with
// scripted dialogs, the batch from the button to the closing box, errors to
// the general error report, and files dropped onto the list. The batch's own
// rules are RunCryptBatch's and tested in tests/TestCryptBatch.cpp; here it
// is the page's wiring that is under test.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "core/Crypt.h"
#include "reference/ProcessListReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/QtPrinters.h"
#include "tests/ui/ScriptedPrompts.h"
#include "tests/ui/ShownForm.h"
#include "text/LineList.h"
#include "text/Unicode.h"
#include "ui/RadioGroup.h"
#include "ui/StatusBar.h"
#include "ui/UtilMain.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

constexpr int kEncryptPage = 2;

const QString kNoEntries = u"項目がありません"_s;
const QString kFinishedMessage = u"暗号化が終了しました\n拡張子 .bak のファイルがバックアップです"_s;
// The status line has one line; the text's line break shows as a space.
const QString kFinishedStatus = u"暗号化が終了しました 拡張子 .bak のファイルがバックアップです"_s;

// A path whose name is not valid UTF-8 (0xFF never occurs in UTF-8) and one
// whose name is code page 932 text: both are ordinary names on Linux, which
// the list keeps and the batch finds, though no list file can hold them.
fs::path NotUtf8Name(const fs::path& folder) {
    return folder / std::string("\xFF\xFE name.txt");
}
fs::path SjisName(const fs::path& folder) {
    return folder / Sjis("鍵の表.txt");
}
// A Japanese name as Linux names it, in UTF-8.
fs::path JapaneseName(const fs::path& folder) {
    return folder / "鍵の表.txt";
}

// How the list shows a path: its name's UTF-8 as characters, a byte that is
// no UTF-8 as the lone surrogate that stands for it (Unicode.h).
QString Shown(const fs::path& path) {
    return QString::fromStdU16String(Utf8ToUtf16(path.native()));
}

// What the batch writes for `bytes` read as a line list and enciphered with
// `key`, or kept unchanged as the backup.
std::string Enciphered(const std::string& bytes, TAnsiView key) {
    TLineList lines = SplitLines(bytes).lines;
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey(key);
    ProcessListReference(crypt, lines);
    return JoinLines(lines);
}

class EncryptPageTest : public ShownFormTest {
protected:
    void SetUp() override {
        ShownFormTest::SetUp();
        if (HasFatalFailure()) return;
        QTabBar* tabs = form->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(kEncryptPage).center());
        ASSERT_EQ(form->PageControl->currentWidget(), form->TabEncrypt);
    }

    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void Add(const fs::path& path) {
        prompts.open.answers = {path};
        Click(form->ButtonEncryptAdd);
    }

    void SelectRow(int row) {
        QListWidget* list = form->ListEncrypt;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(row)});
    }

    // The list as it shows.
    QStringList Entries() const {
        QStringList entries;
        for (int row = 0; row < form->ListEncrypt->count(); ++row) entries << form->ListEncrypt->item(row)->text();
        return entries;
    }

    // The list as Save writes it.
    std::string SavedList() {
        const fs::path file = listFolder / "saved-list";
        prompts.save.answers = {file};
        Click(form->ButtonEncryptSaveList);
        return ReadBytes(file);
    }

    // Typed as a user types it: ASCII on the keys, anything else committed
    // by the input method, as Japanese is typed.
    void TypeKey(const QString& key) {
        QLineEdit* edit = form->EditEncryptKey;
        edit->setFocus(Qt::OtherFocusReason);
        for (const QChar c : key) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(edit, QString(c));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(edit, &commit);
            }
        }
        ASSERT_EQ(edit->text(), key);
    }

    void ChooseOperation(int item) {
        form->RadioGroupCrypt->Item(item)->click();
        ASSERT_EQ(form->RadioGroupCrypt->ItemIndex(), item);
    }

    // Sends a drag entering the list and then its drop, as a file manager
    // does; true when the list took the drag.
    bool DragAndDrop(QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
        QWidget* target = form->ListEncrypt->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        }
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.isAccepted(), accepted);
        return accepted;
    }

    TempFolder files;
    TempFolder listFolder;
};

// As on Windows, the frame of the operation group starts where the group does,
// its top line through the middle of the caption "処理(P)", which is drawn
// across it.
TEST_F(EncryptPageTest, TheOperationGroupsFrameRunsThroughItsCaption) {
    TRadioGroup* group = form->RadioGroupCrypt;
    EXPECT_EQ(group->geometry(), QRect(8, 16, 193, 105));
    const QImage image = group->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QColor background = group->palette().color(QPalette::Window);
    const auto drawnAt = [&](int x, int y) { return image.pixelColor(int(x * scale), int(y * scale)) != background; };

    // The frame's top line, looked for right of the caption.
    int line = -1;
    for (int y = 0; y < group->height() && line < 0; ++y)
        if (drawnAt(group->width() / 2, y)) line = y;
    const QFontMetrics metrics(group->font());
    EXPECT_GE(line, 0);
    EXPECT_LE(line, metrics.height() / 2 + 1);

    // The caption rises above the line.
    bool captionAbove = false;
    for (int y = 0; y < line; ++y)
        for (int x = 0; x < 8 + metrics.horizontalAdvance(u"処理(P)"_s) + 4; ++x) captionAbove |= drawnAt(x, y);
    EXPECT_TRUE(captionAbove);
}

TEST_F(EncryptPageTest, AddAppendsTheChosenPathAgainAndAgainAndCancelAddsNothing) {
    const fs::path a = files / "a.txt";
    const fs::path b = JapaneseName(files.Path());
    prompts.open.answers = {a, std::nullopt, b, a};
    for (int i = 0; i < 4; ++i) Click(form->ButtonEncryptAdd);

    EXPECT_EQ(prompts.open.shown, 4);
    EXPECT_EQ(Entries(), QStringList({Shown(a), Shown(b), Shown(a)}));
    EXPECT_EQ(SavedList(), a.native() + "\r\n" + Sjis(b.native()) + "\r\n" + a.native() + "\r\n");
    EXPECT_EQ(prompts.errors, QStringList());
}

TEST_F(EncryptPageTest, DeleteRemovesTheSelectedEntryAndOtherwiseNothing) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) Add(files / name);

    Click(form->ButtonEncryptDelete);
    EXPECT_EQ(Entries().size(), 3);

    SelectRow(1);
    Click(form->ButtonEncryptDelete);
    EXPECT_EQ(Entries(), QStringList({Shown(files / "a.txt"), Shown(files / "c.txt")}));

    // Nothing is selected after a removal, so a second press removes nothing.
    Click(form->ButtonEncryptDelete);
    EXPECT_EQ(Entries().size(), 2);

    SelectRow(1);
    Click(form->ButtonEncryptDelete);
    SelectRow(0);
    Click(form->ButtonEncryptDelete);
    EXPECT_EQ(Entries(), QStringList());
    Click(form->ButtonEncryptDelete);
    EXPECT_EQ(prompts.errors, QStringList());
}

TEST_F(EncryptPageTest, SaveListWritesEachPathInCodePage932WithCrlfUnderTheNameAsGiven) {
    const fs::path japanese = JapaneseName(files.Path());
    for (const fs::path& path : {files / "a b.obd", japanese}) Add(path);

    // An existing file is replaced without a question; no extension is added.
    const fs::path listFile = listFolder / "list";
    WriteBytes(listFile, "an older list, longer than the new one ..............................\r\n");
    prompts.save.answers = {std::nullopt, listFile};
    Click(form->ButtonEncryptSaveList);
    EXPECT_EQ(ReadBytes(listFile).substr(0, 8), "an older");
    Click(form->ButtonEncryptSaveList);

    EXPECT_EQ(prompts.save.shown, 2);
    EXPECT_EQ(ReadBytes(listFile), (files / "a b.obd").native() + "\r\n" + Sjis(japanese.native()) + "\r\n");
    EXPECT_FALSE(fs::exists(listFolder / "list.txt"));
    EXPECT_EQ(prompts.confirmations, QStringList());
    EXPECT_EQ(prompts.errors, QStringList());

    // A name that is no UTF-8 would load back as another name: the save is
    // refused, naming it, and the list file keeps what it held.
    Add(NotUtf8Name(files.Path()));
    prompts.save.answers = {listFile};
    Click(form->ButtonEncryptSaveList);
    EXPECT_EQ(prompts.errors,
              QStringList{"ファイル " + Shown(files.Path()) + u"/\uFFFD\uFFFD name.txt"_s +
                          " の名前に文字として読めないバイトがあるため、ファイルリストに保存できません."});
    EXPECT_EQ(ReadBytes(listFile), (files / "a b.obd").native() + "\r\n" + Sjis(japanese.native()) + "\r\n");
    prompts.errors.clear();

    // An empty list gives an empty file.
    form->ListEncrypt->clear();
    EXPECT_EQ(SavedList(), "");

    // A list that cannot be written reaches the error report.
    const fs::path nowhere = listFolder / "missing" / "list.txt";
    prompts.save.answers = {nowhere};
    Click(form->ButtonEncryptSaveList);
    EXPECT_EQ(prompts.errors, QStringList{"ファイル " + Shown(nowhere) + " を作成できません."});
}

TEST_F(EncryptPageTest, ReadListReplacesTheListByTheFilesLinesAnEmptyLineGivingAnEmptyEntry) {
    Add(files / "before.txt");
    const std::string sjis = SjisName(files.Path()).native();
    const fs::path listFile = listFolder / "list.txt";
    WriteBytes(listFile, "first.txt\r\n\r\n" + sjis + "\rlast.txt");

    prompts.open.answers = {std::nullopt, listFile};
    Click(form->ButtonEncryptReadList);
    EXPECT_EQ(Entries(), QStringList{Shown(files / "before.txt")});
    Click(form->ButtonEncryptReadList);

    // The list's code page 932 names are Linux's UTF-8 names.
    EXPECT_EQ(Entries(), QStringList({u"first.txt"_s, QString(), Shown(JapaneseName(files.Path())), u"last.txt"_s}));
    // Saved again, every line comes back byte for byte, each ending in CR LF.
    EXPECT_EQ(SavedList(), "first.txt\r\n\r\n" + sjis + "\r\nlast.txt\r\n");
    EXPECT_EQ(prompts.errors, QStringList());
}

TEST_F(EncryptPageTest, AListFileThatCannotBeOpenedIsReportedAndLeavesTheList) {
    Add(files / "a.txt");
    Add(files / "b.txt");
    const fs::path missing = listFolder / "missing.txt";
    prompts.open.answers = {missing};
    Click(form->ButtonEncryptReadList);

    EXPECT_EQ(prompts.errors, QStringList{"ファイル " + Shown(missing) + " は開けません."});
    EXPECT_EQ(Entries(), QStringList({Shown(files / "a.txt"), Shown(files / "b.txt")}));
}

TEST_F(EncryptPageTest, BatchEnciphersTwoFilesWithBackupsAndDeciphersThemBackByteForByte) {
    const fs::path a = files / "a.txt";
    const fs::path b = files / "b.obd";
    const std::string aBytes = Sjis("{会話}こんにちは\r\n二行目 ~ \\ 0123\r\n");
    const std::string bBytes = Sjis("\\s[0]ok\r\n\r\nlast line\r\n");
    WriteBytes(a, aBytes);
    WriteBytes(b, bBytes);
    Add(a);
    Add(b);
    const QString key = u"鍵Key9"_s;
    const TAnsiText keyBytes = Ansi("鍵Key9");
    TypeKey(key);

    ChooseOperation(0);
    Click(form->BtnEncrypt);

    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.messages, QStringList{kFinishedMessage});
    EXPECT_EQ(Status(), kFinishedStatus);
    EXPECT_EQ(ReadBytes(a), Enciphered(aBytes, keyBytes));
    EXPECT_EQ(ReadBytes(b), Enciphered(bBytes, keyBytes));
    EXPECT_EQ(ReadBytes(files / "a.bak"), aBytes);
    EXPECT_EQ(ReadBytes(files / "b.bak"), bBytes);

    ChooseOperation(1);
    Click(form->BtnEncrypt);

    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.messages, QStringList({kFinishedMessage, kFinishedMessage}));
    EXPECT_EQ(Status(), kFinishedStatus);
    EXPECT_EQ(ReadBytes(a), aBytes);
    EXPECT_EQ(ReadBytes(b), bBytes);
    // The backups now hold the enciphered state from before this batch.
    EXPECT_EQ(ReadBytes(files / "a.bak"), Enciphered(aBytes, keyBytes));
    EXPECT_EQ(ReadBytes(files / "b.bak"), Enciphered(bBytes, keyBytes));

    // The key shows nowhere but masked in its own field.
    for (const QString& shown : prompts.messages + QStringList{Status()}) EXPECT_FALSE(shown.contains(u"Key9"_s));
    EXPECT_EQ(form->EditEncryptKey->displayText(), QString(key.size(), form->EditEncryptKey->displayText().at(0)));
    EXPECT_NE(form->EditEncryptKey->displayText().at(0), key.at(0));
}

// Records each text the status line's text panel is drawn with, once for
// each change.
class TDrawnTexts : public QObject {
public:
    explicit TDrawnTexts(TStatusBar& bar) {
        for (QLabel* label : bar.findChildren<QLabel*>())
            if (label->geometry() == bar.Panel1Rect()) panel_ = label;
        if (panel_) panel_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == panel_ && event->type() == QEvent::Paint && (texts.isEmpty() || texts.back() != panel_->text()))
            texts << panel_->text();
        return QObject::eventFilter(watched, event);
    }

    QStringList texts;

private:
    QLabel* panel_ = nullptr;
};

// The batch runs aside: while it works the window's event loop goes on (a
// timer keeps firing), each "Encrypting: " text is drawn in its turn, and
// no click, key or close reaches the window until the batch has ended,
// though its commands look as they did (not greyed).
TEST_F(EncryptPageTest, ALongBatchDrawsEachStatusInTurnWhileTheWindowRunsWithEveryCommandWaiting) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += Sjis("長いデータファイルの一行 ") + std::to_string(i) + "\r\n";
    QStringList expected;
    std::vector<fs::path> listed;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        listed.push_back(files / name);
        WriteBytes(listed.back(), bytes);
        Add(listed.back());
        expected << "Encrypting: " + Shown(listed.back());
    }
    expected << kFinishedStatus;

    TDrawnTexts drawn(*form->StatusBar);
    int ticks = 0;
    bool anyCommandGreyed = false;
    bool closed = false;
    QTimer loopRuns;
    loopRuns.setInterval(0);
    QObject::connect(&loopRuns, &QTimer::timeout, [&] {
        if (!Status().startsWith(u"Encrypting: "_s)) return;
        if (++ticks > 1) return;
        for (QWidget* command : QWidgetList{form->ButtonEncryptAdd, form->BtnEncrypt, form->ListEncrypt,
                                            form->EditEncryptKey, form->PageControl->tabBar(), form->MainMenu})
            anyCommandGreyed |= !command->isEnabled();
        QTest::mouseClick(form->ButtonEncryptAdd, Qt::LeftButton);
        QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
        closed = form->close();
    });
    loopRuns.start();
    Click(form->BtnEncrypt);
    loopRuns.stop();

    EXPECT_GT(ticks, 0);
    EXPECT_EQ(drawn.texts.filter(u"Encrypting: "_s) + drawn.texts.filter(kFinishedStatus), expected);
    EXPECT_FALSE(anyCommandGreyed);
    EXPECT_FALSE(closed);
    EXPECT_EQ(prompts.open.shown, 3);
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.messages, QStringList{kFinishedMessage});
    for (const fs::path& file : listed) EXPECT_EQ(ReadBytes(file), Enciphered(bytes, ""));
    EXPECT_EQ(form->ProgressBar->value(), 0);

    // Afterwards every command is there again.
    EXPECT_TRUE(form->isVisible());
    Add(files / "a.txt");
    EXPECT_EQ(prompts.open.shown, 4);
    EXPECT_EQ(form->ListEncrypt->count(), 4);
}

TEST_F(EncryptPageTest, AnEmptyListOnlyShowsThatThereAreNoEntriesWhateverTheKey) {
    // A key the batch would refuse: the empty list is looked at first.
    form->EditEncryptKey->setText(u"\U0001F600"_s);
    Click(form->BtnEncrypt);

    EXPECT_EQ(Status(), kNoEntries);
    EXPECT_EQ(prompts.messages, QStringList());
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_TRUE(fs::is_empty(files.Path()));
}

TEST_F(EncryptPageTest, ARefusalEndsTheBatchInTheErrorReportAndLeavesTheFileAsItWas) {
    const fs::path plain = files / "plain.txt";
    const fs::path later = files / "later.txt";
    const std::string plainBytes = "not enciphered\nsecond line\n";
    WriteBytes(plain, plainBytes);
    WriteBytes(later, "encrypted\r\nlater\r\n");
    Add(plain);
    Add(later);
    TypeKey(u"key"_s);

    ChooseOperation(1);
    Click(form->BtnEncrypt);

    EXPECT_EQ(prompts.errors,
              QStringList{"ファイル " + Shown(plain) +
                          " は暗号化されたファイルではない (1 行目が encrypted で始まらない) ため復号できません."});
    EXPECT_EQ(Status(), "Encrypting: " + Shown(plain));
    EXPECT_EQ(prompts.messages, QStringList());
    EXPECT_EQ(ReadBytes(plain), plainBytes);
    EXPECT_EQ(ReadBytes(later), "encrypted\r\nlater\r\n");
    EXPECT_FALSE(fs::exists(files / "plain.bak"));
    EXPECT_FALSE(fs::exists(files / "later.bak"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EncryptPageTest, AKeyCharacterOutsideCodePage932IsReportedBeforeAnyFile) {
    const fs::path a = files / "a.txt";
    WriteBytes(a, "text\r\n");
    Add(a);
    form->EditEncryptKey->setText(u"ab\U0001F600"_s);
    const QString statusBefore = Status();

    Click(form->BtnEncrypt);

    EXPECT_EQ(prompts.errors, QStringList{u"鍵の文字 U+1F600 は Shift_JIS で表せないため使えません."_s});
    EXPECT_EQ(Status(), statusBefore);
    EXPECT_EQ(ReadBytes(a), "text\r\n");
    EXPECT_FALSE(fs::exists(files / "a.bak"));
}

TEST_F(EncryptPageTest, FilesDroppedOntoTheListAreAddedAsIfChosenWithAdd) {
    const fs::path a = files / "a.txt";
    const fs::path odd = NotUtf8Name(files.Path());
    const fs::path sjis = SjisName(files.Path());
    for (const fs::path& path : {a, odd, sjis}) WriteBytes(path, "x\r\n");
    fs::create_directory(files / "folder");
    Add(files / "first.txt");

    // A file manager's list of URLs: the name bytes percent-encoded as they
    // are; a folder, a missing file and a remote URL are no files to add.
    QByteArray uris;
    for (const fs::path& path : {a, files / "folder", odd, files / "missing.txt", sjis})
        uris += "file://" + QByteArray::fromStdString(path.native()).toPercentEncoding("/") + "\r\n";
    uris += "https://example.com/remote.txt\r\n";
    QMimeData data;
    data.setData(u"text/uri-list"_s, uris);
    EXPECT_TRUE(DragAndDrop(data));

    EXPECT_EQ(Entries(), QStringList({Shown(files / "first.txt"), Shown(a), Shown(odd), Shown(sjis)}));
    // Each entry is the file's own path: the batch finds every dropped file.
    WriteBytes(files / "first.txt", "x\r\n");
    Click(form->BtnEncrypt);
    EXPECT_EQ(prompts.messages, QStringList{kFinishedMessage});
    for (const fs::path& path : {a, odd, sjis}) {
        EXPECT_EQ(ReadBytes(fs::path(path).replace_extension(".bak")), "x\r\n");
        EXPECT_TRUE(ReadBytes(path).starts_with("encrypted"));
    }

    // A drag of only a folder, of text, or one that can only move is not taken.
    QMimeData folderOnly;
    folderOnly.setUrls({QUrl::fromLocalFile(Shown(files / "folder"))});
    EXPECT_FALSE(DragAndDrop(folderOnly));
    QMimeData text;
    text.setText(Shown(a));
    EXPECT_FALSE(DragAndDrop(text));
    QMimeData moveOnly;
    moveOnly.setUrls({QUrl::fromLocalFile(Shown(a))});
    EXPECT_FALSE(DragAndDrop(moveOnly, Qt::MoveAction));
    EXPECT_EQ(Entries().size(), 4);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(prompts.errors, QStringList());
}

// Deciphering a file whose header the typed key does not make asks with the
// warning box before the file changes, saying the backup keeps the file:
// Cancel refuses it in the error report, OK deciphers it.
TEST_F(EncryptPageTest, WrongKeyIsAskedBeforeDeciphering) {
    const fs::path a = files / "a.txt";
    const std::string enciphered = Enciphered("plain\r\n", "right");
    const QString question =
        "ファイル " + Shown(a) +
        " の 1 行目は、この鍵で暗号化したときのヘッダーと一致しません。"
        "鍵が違うと、復号した内容は読めなくなります。"
        "別のヘッダー鍵を使うプログラムで暗号化したファイルなら、このまま復号できます。"
        "復号しても、今のファイルは拡張子 .bak のバックアップに残り、そこから元に戻せます。復号しますか?";
    Add(a);
    TypeKey(u"wrong"_s);
    ChooseOperation(1);
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        fs::remove(files / "a.bak");
        WriteBytes(a, enciphered);
        prompts.warnings.clear();
        prompts.errors.clear();
        prompts.confirmAnswers = {answer};
        Click(form->BtnEncrypt);
        EXPECT_EQ(prompts.warnings, QStringList{question});
        EXPECT_EQ(prompts.confirmations, QStringList());
        if (answer) {
            EXPECT_EQ(prompts.errors, QStringList());
            EXPECT_EQ(ReadBytes(files / "a.bak"), enciphered);
            TLineList lines = SplitLines(enciphered).lines;
            TCrypt crypt(TCryptMode::Decipher);
            crypt.SetKey("wrong");
            ProcessListReference(crypt, lines);
            EXPECT_EQ(ReadBytes(a), JoinLines(lines)) << "deciphered as asked, with the key typed";
        } else {
            EXPECT_EQ(
                prompts.errors,
                QStringList{"ファイル " + Shown(a) +
                            " の 1 行目がこの鍵で暗号化したときのヘッダーと一致しない (鍵が違う) ため復号できません."});
            EXPECT_EQ(ReadBytes(a), enciphered);
            EXPECT_FALSE(fs::exists(files / "a.bak"));
        }
    }
}

}  // namespace
}  // namespace orbel::test
