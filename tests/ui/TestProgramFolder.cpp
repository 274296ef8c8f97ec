// The window of an installed copy: the program folder is the user's choice,
// asked for the first time a conversion needs it and kept in the settings
// file.
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/ui/ScriptedPrompts.h"
#include "tests/ui/ShownForm.h"
#include "ui/StatusBar.h"
#include "ui/UtilMain.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

const QString kCaption = u"プログラムフォルダの選択 (変換したファイルの書き込み先)"_s;
const QString kWritten =
    u"書き込みが終了しました。後はReferenceを参考にして修正してください\n画像ファイルは自分で移してください(汗)"_s;

QString Note(const fs::path& folder) {
    return u"書き込み先: "_s + QString::fromStdString(folder.string());
}

// The window as an installed copy shows it: the executable's folder cannot
// be written (here it does not exist), the settings file is the test's.
class InstalledFormTest : public ShownFormTest {
protected:
    TempFolder temp;
    fs::path settings = temp / "config" / "orbel-utilities" / "settings";
    fs::path chosen = temp / "chosen";
    fs::path basic = temp / "in" / "sample.txt";

    void SetUp() override {
        fs::create_directories(chosen);
        fs::create_directories(basic.parent_path());
        WriteBytes(basic, "0\r\nSample\r\nsample\r\nt\r\na1\r\na2\r\nb1\r\nb2\r\nc1\r\nc2\r\nbmp\r\n");
        Prepare();
        ShownFormTest::SetUp();
    }
    // What a test writes before the window starts.
    virtual void Prepare() {}

    TProgramFolder FormProgramFolder() override {
        return TProgramFolder::ForExecutable(temp / "missing-bin", settings);
    }

    // Clicks BtnConv with the file chosen and the writing confirmed.
    void Convert() {
        prompts.open.answers.emplace_back(basic);
        prompts.confirmAnswers.push_back(true);
        QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    }

    // The log's last lines: the note of the folder, shown once the author
    // confirms, the entry that names what was written, then the pointer to
    // the Dr.Mallow page.
    QStringList LastLogLines() const { return form->MemoConv->toPlainText().split(u'\n').last(3); }
};

TEST_F(InstalledFormTest, TheFirstConversionAsksForTheFolderRemembersItAndNamesIt) {
    prompts.folderAnswers = {chosen};
    Convert();
    EXPECT_EQ(prompts.folderCaptions, QStringList{kCaption});
    EXPECT_EQ(prompts.open.shown, 1);
    EXPECT_TRUE(fs::exists(chosen / "sample.obc"));
    EXPECT_TRUE(fs::exists(chosen / "sample" / "t.obd"));
    EXPECT_EQ(ReadBytes(settings), "program-folder=" + chosen.string() + "\n");
    EXPECT_EQ(LastLogLines(), (QStringList{Note(chosen),
                                           u"書き込み: "_s + QString::fromStdString((chosen / "sample.obc").string()) +
                                               u" と "_s + QString::fromStdString((chosen / "sample").string()),
                                           u"Dr.Mallow のページで変換結果を診断できます"_s}));
    EXPECT_EQ(prompts.messages, QStringList{kWritten + u"\n\n"_s + Note(chosen)});
    EXPECT_EQ(prompts.errors, QStringList());

    Convert();  // asked once only
    EXPECT_EQ(prompts.folderCaptions.size(), 1);
    EXPECT_EQ(prompts.messages.size(), 2);
}

TEST_F(InstalledFormTest, CancellingTheFolderDialogEndsTheCommandWithoutEffect) {
    prompts.folderAnswers = {std::nullopt};
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    EXPECT_EQ(prompts.open.shown, 0);
    EXPECT_EQ(form->MemoConv->toPlainText(), QString());
    EXPECT_FALSE(fs::exists(settings));
    EXPECT_TRUE(fs::is_empty(chosen));
    EXPECT_EQ(prompts.messages, QStringList());
}

TEST_F(InstalledFormTest, TheMenuCommandChangesTheFolderTheNextConversionWrites) {
    ASSERT_NE(form->MenuProgramFolder, nullptr);
    EXPECT_EQ(form->MainMenu->actions().first(), form->MenuSettings->menuAction());
    const fs::path other = temp / "other";
    fs::create_directories(other);
    prompts.folderAnswers = {chosen, other};
    form->MenuProgramFolder->trigger();
    EXPECT_EQ(Status(), u"プログラムフォルダ: "_s + QString::fromStdString(chosen.string()));
    form->MenuProgramFolder->trigger();
    ASSERT_EQ(prompts.folderStarts.size(), 2);
    EXPECT_EQ(prompts.folderStarts[1], chosen);  // opens where the folder is now
    EXPECT_EQ(ReadBytes(settings), "program-folder=" + other.string() + "\n");

    Convert();
    EXPECT_EQ(prompts.folderCaptions.size(), 2);
    EXPECT_TRUE(fs::exists(other / "sample.obc"));
    EXPECT_FALSE(fs::exists(chosen / "sample.obc"));
}

TEST_F(InstalledFormTest, ThePortableWindowHasNoSettingsMenu) {
    // The fixture of every other window test is a portable copy.
    TScriptedPrompts portablePrompts;
    const TFormMain portable(portablePrompts, temp.Path());
    EXPECT_EQ(portable.MenuSettings, nullptr);
    EXPECT_EQ(portable.MenuProgramFolder, nullptr);
    EXPECT_EQ(portable.MainMenu->actions().size(), 1);
}

class InstalledFormWithSettingsTest : public InstalledFormTest {
protected:
    std::string settingsBytes;
    void Prepare() override {
        settingsBytes = "junk line\nprogram-folder=" + chosen.string() + "\n";
        fs::create_directories(settings.parent_path());
        WriteBytes(settings, settingsBytes);
    }
};

TEST_F(InstalledFormWithSettingsTest, ASavedFolderIsUsedAndADamagedLineReportedOnceNotRewritten) {
    Convert();
    Convert();
    EXPECT_EQ(prompts.folderCaptions, QStringList());
    EXPECT_TRUE(fs::exists(chosen / "sample.obc"));
    ASSERT_EQ(prompts.messages.size(), 3);
    EXPECT_EQ(prompts.messages[0], u"設定ファイル "_s + QString::fromStdString(settings.string()) +
                                       u" の 1 行目は「名前=値」ではありません。無視します"_s);
    EXPECT_EQ(prompts.messages[1], kWritten + u"\n\n"_s + Note(chosen));
    EXPECT_EQ(ReadBytes(settings), settingsBytes);
}

}  // namespace
}  // namespace orbel::test
