// The Dr.Mallow page driven as a user drives it: a personality chosen in the
// scripted dialog, a folder chosen or dropped, a key, the list of findings
// with its copies and its opening of a file, and a long check that the
// window outlives. What the list must show is what the check core itself
// finds, collected here beside the window's run; a few texts are spelt out.
// These tests build and run on every system.
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/FindingText.h"
#include "check/PersonalityCheck.h"
#include "encrypt/CryptBatch.h"
#include "platform/NativePath.h"
#include "tests/support/Personality.h"
#include "tests/support/SickPersonality.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/OpenedUrls.h"
#include "tests/ui/QtPrinters.h"
#include "tests/ui/ShownForm.h"
#include "ui/FindingList.h"
#include "ui/QtText.h"
#include "ui/UtilMain.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel::test {
namespace {

constexpr int kDoctorPage = 1;

// What the check core finds in `path`, and how many files it read.
struct TCoreCheck {
    std::vector<check::TFinding> findings;
    size_t files = 0;
};

class TCollectingSink : public check::TFindingSink {
public:
    void Report(const check::TFinding& finding) override { findings.push_back(finding); }
    void Unreadable(const std::string& message) override { ADD_FAILURE() << message; }
    std::vector<check::TFinding> findings;
};

TCoreCheck CoreCheck(const fs::path& path, std::optional<std::string> key = std::nullopt) {
    TCollectingSink sink;
    std::optional<TAnsiText> ansiKey;
    if (key) ansiKey = TAnsiText::FromBytes(*key);
    check::TPersonalityCheck check(sink, ansiKey);
    check.CheckPath(path);
    return {sink.findings, check.FilesChecked()};
}

// A row as the list shows it.
struct TShownRow {
    QString place, kind, message, code;
    bool operator==(const TShownRow&) const = default;
};

void PrintTo(const TShownRow& row, std::ostream* out) {
    *out << row.place.toStdString() << " | " << row.kind.toStdString() << " | " << row.message.toStdString() << " | "
         << row.code.toStdString();
}

QString KindName(check::TSeverity severity) {
    switch (severity) {
        case check::TSeverity::Error:
            return u"エラー"_s;
        case check::TSeverity::Warning:
            return u"警告"_s;
        case check::TSeverity::Note:
            return u"注意"_s;
    }
    return {};
}

// The path of a finding relative to `base`, as the list's place shows it.
QString Relative(const std::string& shown, const fs::path& base) {
    return PathToQString(PathFromUtf8(shown).lexically_relative(base));
}

// The rows a check's findings must give, in order.
std::vector<TShownRow> ExpectedRows(const std::vector<check::TFinding>& findings, const fs::path& base) {
    std::vector<TShownRow> rows;
    for (const check::TFinding& f : findings) {
        QString place = Relative(f.path, base);
        if (f.line != 0) place += u':' + QString::number(f.line) + u':' + QString::number(f.column);
        rows.push_back(
            {place, KindName(f.kind->severity), QString::fromStdString(f.message), QString::fromUtf8(f.kind->code)});
    }
    return rows;
}

QString Summary(const TCoreCheck& core) {
    size_t counts[3] = {};
    for (const check::TFinding& f : core.findings) ++counts[static_cast<size_t>(f.kind->severity)];
    return QString::fromStdString(check::SummaryLine(counts[0], counts[1], counts[2], core.files));
}

class DoctorPageTest : public ShownFormTest {
protected:
    void SetUp() override {
        ShownFormTest::SetUp();
        QTabBar* tabs = form->PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(kDoctorPage).center());
        ASSERT_EQ(form->PageControl->currentWidget(), form->TabDoctor);
    }

    QAbstractItemModel& Shown() const { return *form->ListDoctor->model(); }

    std::vector<TShownRow> Rows() const {
        std::vector<TShownRow> rows;
        for (int row = 0; row < Shown().rowCount(); ++row) {
            const auto at = [&](int column) { return Shown().index(row, column).data().toString(); };
            rows.push_back({at(0), at(1), at(2), at(3)});
        }
        return rows;
    }

    // Diagnoses `path` through BtnDoctor and the scripted dialog.
    void Choose(const fs::path& path) {
        prompts.open.answers = {path};
        QTest::mouseClick(form->BtnDoctor, Qt::LeftButton);
    }

    void SelectRows(std::initializer_list<int> rows) {
        form->ListDoctor->clearSelection();
        for (int row : rows)
            form->ListDoctor->selectionModel()->select(Shown().index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Sends a drag entering the page and its drop, as a file manager does
    // (the controls on the page take no drop of their own).
    void Drop(const fs::path& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(PathToQString(path))});
        QWidget* target = form->TabDoctor;
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }

    TempFolder temp;
};

TEST_F(DoctorPageTest, ItsControlsStandAtTheirPlacesAndTheListGrowsWithTheWindow) {
    struct TPlace {
        QWidget* control;
        QRect place;
    };
    const TPlace places[] = {
        {form->BtnDoctor, {64, 8, 185, 33}},       {form->BtnDoctorFolder, {256, 8, 137, 33}},
        {form->BtnDoctorCopy, {400, 8, 145, 33}},  {form->EditDoctorKey, {424, 43, 121, 20}},
        {form->LabelDoctorKey, {392, 48, 29, 12}}, {form->LabelDoctorList, {8, 48, 66, 12}},
    };
    // The list is anchored as the Convert page's log, at the same place.
    EXPECT_EQ(form->ListDoctor->geometry(), form->MemoConv->geometry());
    EXPECT_EQ(form->MemoConv->pos(), QPoint(0, 64));
    for (const TPlace& p : places) {
        SCOPED_TRACE(p.control->metaObject()->className());
        EXPECT_EQ(p.control->parentWidget(), form->TabDoctor);
        EXPECT_EQ(p.control->pos(), p.place.topLeft());
        // Labels are as wide as their captions in the desktop's font.
        if (!qobject_cast<QLabel*>(p.control)) {
            EXPECT_EQ(p.control->size(), p.place.size());
        }
    }
    EXPECT_EQ(form->BtnDoctor->text(), u"診断する人格の選択(&S)"_s);
    EXPECT_EQ(form->BtnDoctorFolder->text(), u"フォルダの診断(&F)"_s);
    EXPECT_EQ(form->BtnDoctorCopy->text(), u"結果をコピー(&C)"_s);
    EXPECT_EQ(form->LabelDoctorKey->text(), u"鍵(&K):"_s);
    EXPECT_EQ(form->LabelDoctorKey->buddy(), form->EditDoctorKey);
    EXPECT_EQ(form->LabelDoctorList->buddy(), form->ListDoctor);
    EXPECT_FALSE(form->BtnDoctor->icon().isNull());
    EXPECT_EQ(form->EditDoctorKey->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->ListDoctor->font(), form->BtnConv->font());
    QStringList headings;
    for (int column = 0; column < Shown().columnCount(); ++column)
        headings << Shown().headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headings, QStringList({u"場所"_s, u"種類"_s, u"内容"_s, u"コード"_s}));
    EXPECT_TRUE(form->ListDoctor->isSortingEnabled());

    // BtnDoctor bears the default frame unless another button has the focus.
    const struct {
        QWidget* focus;
        QPushButton* framed;
        QPushButton* unframed;
    } frames[] = {{form->EditDoctorKey, form->BtnDoctor, nullptr},
                  {form->ListDoctor, form->BtnDoctor, nullptr},
                  {form->BtnDoctorFolder, form->BtnDoctorFolder, form->BtnDoctor}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.focus->metaObject()->className());
        f.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.focus->hasFocus(); }));
        EXPECT_TRUE(f.framed->isDefault());
        if (f.unframed) {
            EXPECT_FALSE(f.unframed->isDefault());
        }
    }

    const QSize listSize = form->ListDoctor->size();
    form->resize(form->size() + QSize(100, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListDoctor->size() == listSize + QSize(100, 50); }));
    EXPECT_EQ(form->ListDoctor->pos(), QPoint(0, 64));
    EXPECT_EQ(form->BtnDoctor->pos(), QPoint(64, 8));
}

TEST_F(DoctorPageTest, TheSickPersonalityShowsEveryFindingInOrderWithItsPlaceKindAndMessage) {
    WriteSickPersonality(temp.Path());
    const fs::path control = temp / "sick.obc";
    const TCoreCheck core = CoreCheck(control);

    // Enter on the page presses BtnDoctor, the page's default button.
    prompts.open.answers = {control};
    form->PageControl->tabBar()->setFocus();
    QTest::keyClick(form->PageControl->tabBar(), Qt::Key_Return);

    ASSERT_EQ(prompts.open.shown, 1);
    EXPECT_EQ(prompts.open.filters.back(), TFileFilters::CheckedFiles);
    EXPECT_EQ(prompts.open.starts.back(), std::nullopt);
    EXPECT_EQ(Rows(), ExpectedRows(core.findings, temp.Path()));
    EXPECT_EQ(Status(), Summary(core));
    EXPECT_EQ(form->ProgressBar->value(), 0);
    EXPECT_TRUE(form->BtnDoctor->isEnabled());

    // Every planted problem of the control file's personality is listed;
    // the other control files and the data files only they name are not
    // reached from sick.obc.
    const std::set<std::string> elsewhere = {"other.obc",   "third.obc",      "sick/u16.obd",
                                             "sick/u8.obd", "sick/twice.obd", "sick/lf.obd"};
    for (const TPlanted& planted : SickFindings()) {
        if (elsewhere.contains(planted.file)) continue;
        SCOPED_TRACE(planted.code);
        const QString file = PathToQString(PathFromUtf8(planted.file).make_preferred());
        QString place = file;
        if (planted.line != 0) place += u':' + QString::number(planted.line) + u':' + QString::number(planted.column);
        const auto rows = Rows();
        EXPECT_TRUE(std::ranges::any_of(rows, [&](const TShownRow& row) {
            return row.place == place && row.code == QString::fromStdString(planted.code);
        }));
    }
    // A few rows spelt out.
    const auto rows = Rows();
    const QString talk = PathToQString(fs::path("sick") / "talk.obd");
    EXPECT_NE(std::ranges::find(
                  rows, TShownRow{talk + u":1:3"_s, u"エラー"_s,
                                  u"{ と } の数が合っていません (この括弧の相手がありません)"_s, u"brace-count"_s}),
              rows.end());
    EXPECT_NE(std::ranges::find(rows, TShownRow{talk + u":3:1"_s, u"警告"_s,
                                                u"廃止されたタグ{AutoStudy} が使われています"_s, u"tag-withdrawn"_s}),
              rows.end());
    EXPECT_EQ(rows.front().place, u"sick.obc:2:1"_s);
    EXPECT_EQ(rows.front().kind, u"エラー"_s);
    EXPECT_TRUE(Status().startsWith(u"エラー "_s)) << Status().toStdString();
}

TEST_F(DoctorPageTest, AFolderChosenOrDroppedIsDiagnosedWithEveryControlFileInIt) {
    WriteSickPersonality(temp.Path());
    const TCoreCheck core = CoreCheck(temp.Path());
    ASSERT_TRUE(
        std::ranges::any_of(core.findings, [](const check::TFinding& f) { return f.path.ends_with("other.obc"); }));

    prompts.folderAnswers = {temp.Path()};
    QTest::mouseClick(form->BtnDoctorFolder, Qt::LeftButton);
    EXPECT_EQ(prompts.folderCaptions, QStringList{u"診断するフォルダの選択"_s});
    EXPECT_EQ(Rows(), ExpectedRows(core.findings, temp.Path()));
    EXPECT_EQ(Status(), Summary(core));

    // The drop is diagnosed once it has ended.
    form->ListDoctor->Findings().Clear();
    form->ShowStatus(QString());
    Drop(temp.Path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == Summary(core); }));
    EXPECT_EQ(Rows(), ExpectedRows(core.findings, temp.Path()));
    EXPECT_EQ(prompts.open.shown, 0);

    // A dropped file is diagnosed alone.
    const fs::path talk = temp / "sick" / "talk.obd";
    form->ShowStatus(QString());
    Drop(talk);
    const TCoreCheck alone = CoreCheck(talk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == Summary(alone); }));
    EXPECT_EQ(Rows(), ExpectedRows(alone.findings, temp / "sick"));
}

TEST_F(DoctorPageTest, AnEncipheredFileIsCheckedWithItsKeyNotedWithoutOneAndRefusedWithAnother) {
    // A file enciphered with the sick personality's key, with a withdrawn tag.
    const fs::path enciphered = temp / "enciphered.obd";
    TLineList lines = {"plain", "{AutoStudy}"};
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey(TAnsiView::FromBytes(kSickKey));
    ProcessListReference(crypt, lines);
    WriteBytes(enciphered, JoinLines(lines));
    struct TCase {
        QString key;
        std::optional<std::string> coreKey;
        QString code;  // of the first finding
    };
    const TCase cases[] = {
        {QString(), std::nullopt, u"enciphered"_s},
        {QString::fromUtf8(kSickKey), std::string(kSickKey), u"tag-withdrawn"_s},
        {u"違う鍵"_s, std::string(CryptKeyBytes(u"違う鍵").Bytes()), u"wrong-key"_s},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        form->EditDoctorKey->setText(c.key);
        Choose(enciphered);
        const TCoreCheck core = CoreCheck(enciphered, c.coreKey);
        ASSERT_FALSE(core.findings.empty());
        EXPECT_EQ(Rows(), ExpectedRows(core.findings, temp.Path()));
        EXPECT_EQ(Rows().front().code, c.code);
        for (const QString& code : {u"enciphered"_s, u"wrong-key"_s})
            EXPECT_EQ(std::ranges::count(Rows(), code, &TShownRow::code), c.code == code ? 1 : 0);
        EXPECT_EQ(Status(), Summary(core));
    }
}

// After a conversion the log points to the page, and its dialog opens on the
// control file just written; a personality with nothing to fix says so.
// Japanese names throughout: a personality in 人格 with its talk in 会話.
TEST_F(DoctorPageTest, AConvertedPersonalityInJapaneseNamesIsDiagnosedFromWhereItWasWritten) {
    const fs::path persona = temp / PathFromText(u"人格");
    fs::create_directories(persona / PathFromText(u"人格"));
    WriteBytes(persona / PathFromText(u"人格.txt"),
               Sjis("Orbel\r\n名前\r\n人格\\\r\n会話.txt\r\na1.txt\r\na2.txt\r\nb1.txt\r\nb2.txt\r\n"
                    "c1.txt\r\nc2.txt\r\n絵.bmp\r\n"));
    for (const char16_t* name : {u"会話.txt", u"a1.txt", u"a2.txt", u"b1.txt", u"b2.txt", u"c1.txt", u"c2.txt"})
        WriteBytes(persona / PathFromText(u"人格") / PathFromText(name), Sjis("こんにちは\r\n"));
    form->PageControl->setCurrentWidget(form->TabConv);
    prompts.open.answers = {persona / PathFromText(u"人格.txt")};
    prompts.confirmAnswers = {true};
    QTest::mouseClick(form->BtnConv, Qt::LeftButton);
    ASSERT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(form->MemoConv->toPlainText().split(u'\n').last(), u"Dr.Mallow のページで変換結果を診断できます"_s);

    const fs::path control = programFolder / PathFromText(u"人格.obc");
    form->PageControl->setCurrentWidget(form->TabDoctor);
    EXPECT_EQ(Status(), u"マロウ先生が人格を診断…"_s);
    Choose(control);
    EXPECT_EQ(prompts.open.starts.back(), control);
    EXPECT_EQ(Rows(), std::vector<TShownRow>());
    EXPECT_EQ(Status(), u"問題は見つかりませんでした"_s);

    const fs::path talk = programFolder / PathFromText(u"人格") / PathFromText(u"会話.obd");
    WriteBytes(talk, Sjis("こんにちは\r\n{AutoStudy}\r\n"));
    Choose(control);
    EXPECT_EQ(prompts.open.starts.back(), control);
    const QString place = PathToQString(PathFromText(u"人格") / PathFromText(u"会話.obd")) + u":2:1"_s;
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows().front(),
              (TShownRow{place, u"警告"_s, u"廃止されたタグ{AutoStudy} が使われています"_s, u"tag-withdrawn"_s}));
    EXPECT_EQ(Status(), u"エラー 0 件、警告 1 件、注意 0 件 (8 ファイル)"_s);
}

TEST_F(DoctorPageTest, DoubleClickOrEnterOpensTheFileAndCopiesItsPlace) {
    WriteSickPersonality(temp.Path());
    const fs::path talk = temp / "sick" / "talk.obd";
    Choose(talk);
    const TCoreCheck core = CoreCheck(talk);
    ASSERT_GE(core.findings.size(), 2u);
    const auto place = [&](size_t i) {
        return PathToQString(talk) + u':' + QString::number(core.findings[i].line) + u':' +
               QString::number(core.findings[i].column);
    };
    const TOpenedUrls opened;
    const QString file = PathToQString(talk);

    const QModelIndex first = Shown().index(0, 2);
    QWidget* viewport = form->ListDoctor->viewport();
    const QPoint at = form->ListDoctor->visualRect(first).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(QApplication::clipboard()->text(), place(0));
    EXPECT_EQ(Status(), place(0) + u" をクリップボードにコピーしました"_s);
    EXPECT_EQ(place(0), file + u":1:3"_s);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(QStringToPath(opened.urls.front().toLocalFile()), talk);

    // Enter on the list opens the current finding and presses no button.
    form->ListDoctor->setFocus();
    form->ListDoctor->setCurrentIndex(Shown().index(1, 0));
    QTest::keyClick(form->ListDoctor, Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), place(1));
    EXPECT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(prompts.open.shown, 1);
}

TEST_F(DoctorPageTest, CtrlCCopiesTheSelectedFindingsAndTheButtonAllInTheCommandLinesFormat) {
    WriteSickPersonality(temp.Path());
    const fs::path talk = temp / "sick" / "talk.obd";
    Choose(talk);
    const TCoreCheck core = CoreCheck(talk);
    ASSERT_GE(core.findings.size(), 3u);

    SelectRows({0, 2});
    form->ListDoctor->setFocus();
    QTest::keyClick(form->ListDoctor, Qt::Key_C, Qt::ControlModifier);
    const QString expected = QString::fromStdString(check::FindingLine(core.findings[0]) + "\n" +
                                                    check::FindingLine(core.findings[2]) + "\n");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    EXPECT_TRUE(expected.startsWith(PathToQString(talk) + u":1:3: error: "_s)) << expected.toStdString();
    EXPECT_EQ(Status(), u"結果 2 件をクリップボードにコピーしました"_s);

    QTest::mouseClick(form->BtnDoctorCopy, Qt::LeftButton);
    std::string all;
    for (const check::TFinding& f : core.findings) all += check::FindingLine(f) + "\n";
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(all) + Summary(core) + u'\n');

    // Sorted by kind, the errors come first; the copy follows the order shown.
    form->ListDoctor->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Shown().index(0, 1).data().toString(), u"エラー"_s);
    EXPECT_EQ(Shown().index(Shown().rowCount() - 1, 1).data().toString(), u"注意"_s);
    // By place, lines as numbers: line 16 before line 9 going down.
    form->ListDoctor->sortByColumn(0, Qt::DescendingOrder);
    std::vector<size_t> shownLines;
    for (int row = 0; row < Shown().rowCount(); ++row)
        shownLines.push_back(Shown().index(row, 0).data().toString().section(u':', -2, -2).toULong());
    EXPECT_TRUE(std::ranges::is_sorted(shownLines, std::greater<>()));
    EXPECT_GE(shownLines.front(), 10u);
}

// A long check runs aside: findings reach the list in batches while the
// status line names the file and the bar shows how far it is read, a second
// press does nothing, and closing the window stops the check and closes it.
TEST_F(DoctorPageTest, TheWindowStaysResponsiveDuringABigCheckAndClosingStopsIt) {
    const fs::path big = temp / "big.obd";
    std::string line;
    for (int i = 0; i < 99; ++i) line += "plain line of talk with nothing wrong in it at all, padded out\r\n";
    line += "{AutoStudy}\r\n";
    std::string text;
    while (text.size() < 100'000'000) text += line;
    WriteBytes(big, text);
    const size_t lines = text.size() / line.size() * 100;

    bool sawProgress = false;
    bool secondPressIgnored = false;
    QTimer during;
    during.setInterval(20);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (Shown().rowCount() == 0 || form->ProgressBar->value() == 0) return;
        during.stop();
        sawProgress = Status() == u"診断中: big.obd"_s;
        QTest::mouseClick(form->BtnDoctor, Qt::LeftButton);
        QTest::keyClick(form->PageControl->tabBar(), Qt::Key_Return);
        secondPressIgnored = prompts.open.shown == 1;
        form->close();
    });
    during.start();
    Choose(big);

    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(secondPressIgnored);
    EXPECT_EQ(prompts.open.shown, 1);
    EXPECT_LT(static_cast<size_t>(Shown().rowCount()), lines / 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(form->ProgressBar->value(), 0);
}

}  // namespace
}  // namespace orbel::test
