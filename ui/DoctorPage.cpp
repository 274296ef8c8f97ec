// The Dr.Mallow page: diagnoses a converted personality (a control file, a
// folder of them or a data file) with the check core and lists what it
// finds. The check runs aside, as a conversion does; its findings wait in a
// queue that a timer empties into the list in batches, so that a check with
// many findings keeps the window painting.
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/FindingText.h"
#include "check/PersonalityCheck.h"
#include "encrypt/CryptBatch.h"
#include "platform/NativePath.h"
#include "ui/Anchors.h"
#include "ui/Controls.h"
#include "ui/FindingList.h"
#include "ui/Prompts.h"
#include "ui/QtText.h"
#include "ui/UiTexts.h"
#include "ui/UtilMain.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// How often the findings found meanwhile reach the list, and the status line
// shows the file being read.
constexpr int kFlushMilliseconds = 100;

// The first existing file or folder among what is dragged.
std::optional<fs::path> DraggedPath(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls()) {
        std::error_code ec;
        if (auto path = PathFromDroppedUrl(url); path && fs::exists(*path, ec)) return path;
    }
    return std::nullopt;
}

// The page itself takes a file or folder dropped anywhere on it, as a copy,
// so the source never removes it.
class TPathDropPage : public QWidget {
public:
    explicit TPathDropPage(std::function<void(const fs::path&)> dropped) : dropped_(std::move(dropped)) {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptAsCopy(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptAsCopy(*event); }
    void dropEvent(QDropEvent* event) override {
        if (const auto path = AcceptAsCopy(*event)) dropped_(*path);
    }

private:
    static std::optional<fs::path> AcceptAsCopy(QDropEvent& event) {
        std::optional<fs::path> path;
        if (event.possibleActions() & Qt::CopyAction) path = DraggedPath(event.mimeData());
        if (!path) {
            event.ignore();
            return path;
        }
        event.setDropAction(Qt::CopyAction);
        event.accept();
        return path;
    }

    std::function<void(const fs::path&)> dropped_;
};

// The folder findings are shown relative to: the chosen folder, or the
// folder of the chosen file.
fs::path BaseFolderOf(const fs::path& chosen) {
    std::error_code ec;
    return fs::is_directory(chosen, ec) ? chosen : chosen.parent_path();
}

// Receives the check's findings on the work's thread and keeps them until
// the window's thread takes them; it also holds the file being read, how
// far, and the request to stop.
class TDoctorSink : public check::TFindingSink {
public:
    explicit TDoctorSink(fs::path base) : base_(std::move(base)) {}

    void Report(const check::TFinding& finding) override { Push({finding, FileText(finding.path)}); }
    void Unreadable(const std::string& message) override {
        check::TFinding unread;
        unread.message = message;
        Push({unread, {}});
    }
    bool StopRequested() const override { return stop_; }
    void Reading(const std::string& shown, std::uintmax_t read, std::uintmax_t size) override {
        if (read == 0) {
            const std::scoped_lock lock(mutex_);
            file_ = FileText(shown);
        }
        percent_ = size == 0 ? 0 : static_cast<int>(read * 100 / size);
    }

    void Stop() { stop_ = true; }
    std::vector<TFindingRow> Take() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(rows_, {});
    }
    QString File() const {
        const std::scoped_lock lock(mutex_);
        return file_;
    }
    int Percent() const { return percent_; }

private:
    // A path as the list shows it: relative to the base folder when it lies
    // inside it, else whole.
    QString FileText(const std::string& shown) const {
        const fs::path path = PathFromUtf8(shown);
        const fs::path relative = path.lexically_relative(base_);
        if (relative.empty() || *relative.begin() == "..") return PathToQString(path);
        return PathToQString(relative);
    }

    void Push(TFindingRow row) {
        const std::scoped_lock lock(mutex_);
        rows_.push_back(std::move(row));
    }

    const fs::path base_;
    mutable std::mutex mutex_;
    std::vector<TFindingRow> rows_;
    QString file_;
    std::atomic<int> percent_ = 0;
    std::atomic<bool> stop_ = false;
};

// Rows in the command line's text format, one a line.
QString FindingsText(const std::vector<const TFindingRow*>& rows) {
    QString text;
    for (const TFindingRow* row : rows)
        text += FromCoreText(row->finding.kind ? check::FindingLine(row->finding) : row->finding.message) + u'\n';
    return text;
}

QString SummaryText(const TFindingModel& findings, size_t files) {
    using enum check::TSeverity;
    if (findings.rowCount() == 0) return kNothingFoundText.toString();
    return FromCoreText(
        check::SummaryLine(findings.Count(Error), findings.Count(Warning), findings.Count(Note), files));
}

}  // namespace

QWidget* TFormMain::NewDoctorPage() {
    // A drop is diagnosed once the drop has ended, so that the file manager
    // that sent it does not wait for the check.
    return new TPathDropPage([this](const fs::path& path) {
        QMetaObject::invokeMethod(
            this, [this, path] { RunCommand([this, &path] { DiagnosePath(path); }); }, Qt::QueuedConnection);
    });
}

TFormMain::TPageShape TFormMain::BuildDoctorPage() {
    BtnDoctor = MakeButton(TabDoctor, u"診断する人格の選択(&S)"_s, {64, 8, 185, 33});
    AddOkGlyph(BtnDoctor);
    BtnDoctor->setDefault(true);
    BtnDoctorFolder = MakeButton(TabDoctor, u"フォルダの診断(&F)"_s, {256, 8, 137, 33});
    BtnDoctorCopy = MakeButton(TabDoctor, u"結果をコピー(&C)"_s, {400, 8, 145, 33});

    EditDoctorKey = new QLineEdit(TabDoctor);
    EditDoctorKey->setGeometry(424, 43, 121, 20);
    EditDoctorKey->setEchoMode(QLineEdit::Password);
    EditDoctorKey->setAcceptDrops(false);  // a dropped file is diagnosed, not typed as the key
    LabelDoctorKey = MakeLabel(TabDoctor, u"鍵(&K):"_s, {392, 48, 29, 12}, EditDoctorKey);

    ListDoctor = new TFindingList(
        TabDoctor, [this](const TFindingRow& row) { RunCommand([this, &row] { ListDoctorOpen(row); }); },
        [this] {
            RunCommand([this] {
                const std::vector<const TFindingRow*> rows = ListDoctor->Rows(true);
                QGuiApplication::clipboard()->setText(FindingsText(rows));
                ShowStatus(kFindingsCopiedText.arg(QString::number(rows.size())));
            });
        });
    ListDoctor->setGeometry(0, 64, 552, 310);
    AnchorToAllEdges(ListDoctor, kDesignPageSize);
    LabelDoctorList = MakeLabel(TabDoctor, u"診断結果(&L):"_s, {8, 48, 66, 12}, ListDoctor);

    OnCommand(BtnDoctor, &QPushButton::clicked, &TFormMain::BtnDoctorClick);
    OnCommand(BtnDoctorFolder, &QPushButton::clicked, &TFormMain::BtnDoctorFolderClick);
    OnCommand(BtnDoctorCopy, &QPushButton::clicked, &TFormMain::BtnDoctorCopyClick);
    return {.tabOrder = {BtnDoctor, BtnDoctorFolder, BtnDoctorCopy, EditDoctorKey, ListDoctor},
            .defaultButton = BtnDoctor,
            .status = kDoctorPageText.toString()};
}

void TFormMain::BtnDoctorClick() {
    if (const auto chosen = OpenDialog->Execute(TFileFilters::CheckedFiles, lastControlFile_)) DiagnosePath(*chosen);
}

void TFormMain::BtnDoctorFolderClick() {
    const fs::path start = lastControlFile_ ? lastControlFile_->parent_path() : QStringToPath(QDir::homePath());
    if (const auto folder = prompts_.ChooseFolder(kDoctorFolderCaption.toString(), start)) DiagnosePath(*folder);
}

void TFormMain::BtnDoctorCopyClick() {
    const std::vector<const TFindingRow*> rows = ListDoctor->Rows(false);
    QString text = FindingsText(rows);
    if (!rows.empty()) text += doctorSummary_ + u'\n';
    QGuiApplication::clipboard()->setText(text);
    ShowStatus(kFindingsCopiedText.arg(QString::number(rows.size())));
}

// No editor can be told the line in one portable way, so the place goes to
// the clipboard, for the editor's own "go to line".
void TFormMain::ListDoctorOpen(const TFindingRow& row) {
    if (!row.finding.kind) return;
    const QString path = PathToQString(PathFromUtf8(row.finding.path));
    QString place = path;
    if (row.finding.line != 0)
        place += u':' + QString::number(row.finding.line) + u':' + QString::number(row.finding.column);
    QGuiApplication::clipboard()->setText(place);
    ShowStatus(kPlaceCopiedText.arg(place));
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFormMain::DiagnosePath(const fs::path& path) {
    if (diagnosing_) return;
    diagnosing_ = true;
    // However the check ends, the page can check again and the bar is back at 0.
    struct TDiagnosing {
        TFormMain& form;
        ~TDiagnosing() {
            form.diagnosing_ = false;
            form.ProgressBar->setValue(0);
        }
    } const diagnosing{*this};

    std::optional<TAnsiText> key;
    if (!EditDoctorKey->text().isEmpty()) key = CryptKeyBytes(EditDoctorKey->text().toStdU16String());
    ListDoctor->Findings().Clear();
    TDoctorSink sink(BaseFolderOf(path));
    check::TPersonalityCheck check(sink, std::move(key));
    ShowStatus(kDiagnosingText.arg(PathToQString(path)));

    QTimer flush;
    flush.setInterval(kFlushMilliseconds);
    connect(&flush, &QTimer::timeout, this, [&] {
        ListDoctor->Findings().Append(sink.Take());
        if (const QString file = sink.File(); !file.isEmpty()) ShowStatus(kDiagnosingText.arg(file));
        ProgressBar->setValue(sink.Percent());
    });
    flush.start();
    RunLongWork([&] { check.CheckPath(path); }, [&] { sink.Stop(); });
    flush.stop();
    ListDoctor->Findings().Append(sink.Take());
    doctorSummary_ = SummaryText(ListDoctor->Findings(), check.FilesChecked());
    ShowStatus(doctorSummary_);
}

}  // namespace orbel
