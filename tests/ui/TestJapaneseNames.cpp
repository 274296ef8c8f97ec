// The window with Japanese names, as most of its users have them: a user
// folder named 太郎, a personality in 人格, files named 会話.txt and
// テスト.txt. Every path that enters or leaves the window is followed here:
// the dialogs' answers (Qt's text, with "/" on every system, crossing to a
// path as the dialogs cross it), the log, the list and its file, a drop, the
// program folder, and the Analyzer's clipboard. These tests build and run
// on every system; under Wine they run under a Japanese and a plain locale.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/QtPrinters.h"
#include "tests/ui/ScriptedPrompts.h"
#include "tests/ui/ShownForm.h"
#include "ui/QtText.h"
#include "ui/UtilMain.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

constexpr int kEncryptPage = 2;
constexpr int kAnalyzerPage = 3;

fs::path Name(std::u16string_view name) {
    return PathFromText(name);
}

class JapaneseNamesTest : public ShownFormTest {
protected:
    // The test's folder, whose own name is ASCII on every system, as the
    // window shows it: the names below it are built from Qt's text.
    QString Shown(const QString& slashed) const {
        return QDir::toNativeSeparators(QString::fromStdString(temp.Path().string()) + u"/"_s + slashed);
    }
    // What a dialog answers when the user picks `slashed` below the test's
    // folder: Qt's text of the file, crossing to a path as the dialogs do.
    fs::path Picked(const QString& slashed) const {
        return QStringToPath(QString::fromStdString(temp.Path().string()) + u"/"_s + slashed);
    }

    void SetUp() override {
        fs::create_directories(persona / Name(u"データ"));
        ShownFormTest::SetUp();
    }

    void ShowPage(int page) {
        QTabBar* tabs = form->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
        ASSERT_EQ(form->PageControl->currentIndex(), page);
    }

    QStringList Entries() const {
        QStringList entries;
        for (int row = 0; row < form->ListEncrypt->count(); ++row) entries << form->ListEncrypt->item(row)->text();
        return entries;
    }

    TempFolder temp;
    const fs::path user = temp / Name(u"太郎");
    const fs::path persona = user / Name(u"人格");
};

// A Japanese name crosses from Qt's text to the file's own path and back as
// it is: the path names the file written under that name, and shows as the
// name. On POSIX a name whose bytes are no UTF-8 keeps its bytes too.
TEST_F(JapaneseNamesTest, PathsCrossBetweenQtsTextAndTheFileSystemAsTheyAre) {
    const QString names[] = {u"太郎"_s, u"太郎/人格"_s, u"太郎/人格/会話.txt"_s, u"太郎/人格/テスト.txt"_s,
                             u"太郎/①～表＼ｶﾅ.obd"_s};
    WriteBytes(persona / Name(u"会話.txt"), "a\r\n");
    WriteBytes(persona / Name(u"テスト.txt"), "b\r\n");
    WriteBytes(user / Name(u"①～表＼ｶﾅ.obd"), "c\r\n");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const fs::path path = Picked(name);
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(PathToQString(path), Shown(name));
        EXPECT_EQ(QStringToPath(PathToQString(path)), path);
    }
    if constexpr (std::is_same_v<fs::path::value_type, char>) {
        const fs::path odd = temp / std::string("\x89\xef\x98\x62.txt");  // 会話.txt in code page 932
        EXPECT_EQ(QStringToPath(PathToQString(odd)), odd);
    }
}

TEST_F(JapaneseNamesTest, APersonalityInAJapaneseFolderConvertsFromTheDialogAndTheLogNamesItsFiles) {
    WriteBytes(persona / Name(u"基本.txt"),
               Sjis("Orbel\r\n人格の名前\r\nデータ\\\r\n会話.txt\r\na1.txt\r\na2.txt\r\nb1.txt\r\nb2.txt\r\n"
                    "c1.txt\r\nc2.txt\r\n絵.bmp\r\n"));
    WriteBytes(persona / Name(u"データ") / Name(u"会話.txt"), Sjis("{Topic}こんにちは\r\n"));
    prompts.open.answers = {Picked(u"太郎/人格/基本.txt"_s)};
    prompts.confirmAnswers = {true};

    QTest::mouseClick(form->BtnConv, Qt::LeftButton);

    EXPECT_EQ(prompts.errors, QStringList());
    const QStringList log = form->MemoConv->toPlainText().split(u'\n');
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[0], u"Open: "_s + Shown(u"太郎/人格/データ/会話.txt"_s) + u" ..."_s);
    EXPECT_TRUE(log.contains(u"NotFound: "_s + Shown(u"太郎/人格/データ/a1.txt"_s)));
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(ReadBytes(programFolder / Name(u"データ") / Name(u"会話.obd")), Sjis("{Topic}こんにちは\r\n"));
}

TEST_F(JapaneseNamesTest, TestTxtAddedFromTheDialogShowsAsItIsAndIsEncipheredWithItsBackup) {
    const fs::path file = persona / Name(u"テスト.txt");
    WriteBytes(file, Sjis("テストの一行\r\n"));
    ShowPage(kEncryptPage);
    prompts.open.answers = {Picked(u"太郎/人格/テスト.txt"_s)};
    QTest::mouseClick(form->ButtonEncryptAdd, Qt::LeftButton);
    EXPECT_EQ(Entries(), QStringList{Shown(u"太郎/人格/テスト.txt"_s)});

    QTest::mouseClick(form->BtnEncrypt, Qt::LeftButton);

    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(ReadBytes(persona / Name(u"テスト.bak")), Sjis("テストの一行\r\n"));
    EXPECT_TRUE(ReadBytes(file).starts_with("encrypted"));
}

// The list file is code page 932 text on every system: loaded, its names
// show as they are; saved, it holds the same bytes again.
TEST_F(JapaneseNamesTest, AListFileOfJapaneseNamesLoadsAsTheyAreAndSavesAsCodePage932) {
    const QString listed[] = {u"太郎/人格/会話.txt"_s, u"太郎/人格/存在しない.txt"_s, u"太郎/人格/テスト.txt"_s};
    std::string bytes;
    QStringList shown;
    for (const QString& name : listed) {
        bytes += Sjis(Shown(name).toStdString()) + "\r\n";
        shown << Shown(name);
    }
    WriteBytes(user / Name(u"リスト.txt"), bytes);
    ShowPage(kEncryptPage);

    prompts.open.answers = {Picked(u"太郎/リスト.txt"_s)};
    QTest::mouseClick(form->ButtonEncryptReadList, Qt::LeftButton);
    EXPECT_EQ(Entries(), shown);

    prompts.save.answers = {Picked(u"太郎/保存.txt"_s)};
    QTest::mouseClick(form->ButtonEncryptSaveList, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(user / Name(u"保存.txt")), bytes);
    EXPECT_EQ(prompts.errors, QStringList());
}

// A name code page 932 cannot hold is refused at save, naming it, and the
// list file is not written.
TEST_F(JapaneseNamesTest, SavingANameCodePage932CannotHoldIsRefusedNamingIt) {
    WriteBytes(user / Name(u"한국.txt"), "x\r\n");
    ShowPage(kEncryptPage);
    prompts.open.answers = {Picked(u"太郎/한국.txt"_s)};
    QTest::mouseClick(form->ButtonEncryptAdd, Qt::LeftButton);
    EXPECT_EQ(Entries(), QStringList{Shown(u"太郎/한국.txt"_s)});

    prompts.save.answers = {Picked(u"太郎/保存.txt"_s)};
    QTest::mouseClick(form->ButtonEncryptSaveList, Qt::LeftButton);
    EXPECT_EQ(prompts.errors, QStringList{u"ファイル "_s + Shown(u"太郎/한국.txt"_s) +
                                          u" の名前の文字 U+D55C は Shift_JIS で表せないため、"
                                          u"ファイルリストに保存できません."_s});
    EXPECT_FALSE(fs::exists(user / Name(u"保存.txt")));
}

TEST_F(JapaneseNamesTest, AJapaneseNameDroppedOntoTheListIsAddedAsItIs) {
    WriteBytes(persona / Name(u"会話.txt"), "x\r\n");
    ShowPage(kEncryptPage);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Shown(u"太郎/人格/会話.txt"_s))});
    // As a file manager drops: the drag enters the list, then drops there.
    QWidget* target = form->ListEncrypt->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    EXPECT_EQ(Entries(), QStringList{Shown(u"太郎/人格/会話.txt"_s)});
    prompts.save.answers = {Picked(u"太郎/保存.txt"_s)};
    QTest::mouseClick(form->ButtonEncryptSaveList, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(user / Name(u"保存.txt")), Sjis(Shown(u"太郎/人格/会話.txt"_s).toStdString()) + "\r\n");
}

TEST_F(JapaneseNamesTest, TheAnalyzerPastesAndCopiesJapaneseText) {
    const QString line = u"{会話}こんにちは|{テスト}さようなら"_s;
    ShowPage(kAnalyzerPage);
    QApplication::clipboard()->setText(line);
    QTest::mouseClick(form->BtnPaste, Qt::LeftButton);
    EXPECT_EQ(form->MemoAnalyze->toPlainText(), line);

    QApplication::clipboard()->setText(u"other"_s);
    form->MemoAnalyze->setPlainText(u"人格の一行"_s);
    QTest::mouseClick(form->BtnCopy, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::clipboard()->text() == u"人格の一行"_s; }));
    EXPECT_EQ(prompts.errors, QStringList());
}

// An installed copy whose program folder the user chooses: a folder with a
// Japanese name is shown, kept in the settings file, and written into.
class JapaneseProgramFolderTest : public JapaneseNamesTest {
protected:
    TProgramFolder FormProgramFolder() override {
        return TProgramFolder::ForExecutable(temp / "missing-bin", temp / "settings");
    }
};

TEST_F(JapaneseProgramFolderTest, AFolderWithAJapaneseNameIsShownKeptAndWrittenInto) {
    fs::create_directories(user / Name(u"変換先"));
    WriteBytes(persona / Name(u"基本.txt"),
               Sjis("0\r\n名前\r\nデータ\r\nt\r\na1\r\na2\r\nb1\r\nb2\r\nc1\r\nc2\r\nbmp\r\n"));
    prompts.folderAnswers = {Picked(u"太郎/変換先"_s)};
    form->MenuProgramFolder->trigger();
    EXPECT_EQ(form->StatusBar->PanelText(), u"プログラムフォルダ: "_s + Shown(u"太郎/変換先"_s));

    prompts.open.answers = {Picked(u"太郎/人格/基本.txt"_s)};
    prompts.confirmAnswers = {true};
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_TRUE(fs::exists(user / Name(u"変換先") / Name(u"データ") / Name(u"t.obd")));
    // The folder's note, the entry that names what was written, then the
    // log's last line, which points to the Dr.Mallow page.
    EXPECT_EQ(
        form->MemoConv->toPlainText().split(u'\n').last(3),
        (QStringList{u"書き込み先: "_s + Shown(u"太郎/変換先"_s),
                     u"書き込み: "_s + Shown(u"太郎/変換先/基本.obc"_s) + u" と "_s + Shown(u"太郎/変換先/データ"_s),
                     u"Dr.Mallow のページで変換結果を診断できます"_s}));

    EXPECT_EQ(ReadBytes(temp / "settings"), "program-folder=" + Shown(u"太郎/変換先"_s).toStdString() + "\n");
}

}  // namespace
}  // namespace orbel::test
