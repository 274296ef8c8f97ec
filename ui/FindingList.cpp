/*
 * Findings are kept in TFindingModel in the order they are appended, with a count per severity.
 * TFindingSort reorders them only for display, comparing the model's rows rather than the shown
 * text where it can. TFindingList views them through the sort and maps each shown index back to
 * the model before a row leaves it. Clear and Append wrap their changes in Qt's reset and insert
 * notifications so the proxy and the view follow.
 */
#include "ui/FindingList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <tuple>

#include "ui/QtText.h"
#include "ui/UiTexts.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

using check::TSeverity;

// A row the check could not read counts as an error.
TSeverity SeverityOf(const TFindingRow& row) {
    return row.finding.kind ? row.finding.kind->severity : TSeverity::Error;
}

QString SeverityText(TSeverity severity) {
    switch (severity) {
        case TSeverity::Error:
            return kErrorName.toString();
        case TSeverity::Warning:
            return kWarningName.toString();
        case TSeverity::Note:
            return kNoteName.toString();
    }
    return {};
}

// Indexed by TColumn, so their order must match the enum's.
const std::array<QString, TFindingModel::kColumnCount> kHeadings = {u"場所"_s, u"種類"_s, u"内容"_s, u"コード"_s};

}  // namespace

QString PlaceText(const TFindingRow& row) {
    if (row.finding.line == 0) return row.file;
    return row.file + u':' + QString::number(row.finding.line) + u':' + QString::number(row.finding.column);
}

TFindingModel::TFindingModel(QObject* parent) : QAbstractTableModel(parent) {
    const QStyle* style = QApplication::style();
    // data() indexes this array by the severity's numeric value, so this order must follow
    // TSeverity's; counts_ relies on the same order.
    icons_ = {style->standardIcon(QStyle::SP_MessageBoxCritical), style->standardIcon(QStyle::SP_MessageBoxWarning),
              style->standardIcon(QStyle::SP_MessageBoxInformation)};
}

int TFindingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TFindingModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TFindingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const TFindingRow& row = Row(index.row());
    // Only the kind column carries an icon, picked by the same severity its text uses, so a row
    // with no kind shows the error icon.
    if (role == Qt::DecorationRole && index.column() == kKind) return icons_.at(static_cast<size_t>(SeverityOf(row)));
    // Tooltips repeat the display text, so a cell too narrow for its text can be read in full by
    // hovering.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case kPlace:
            return PlaceText(row);
        case kKind:
            return SeverityText(SeverityOf(row));
        case kMessage:
            return FromCoreText(row.finding.message);
        case kCode:
            return row.finding.kind ? QString::fromUtf8(row.finding.kind->code) : QString();
        default:
            return {};
    }
}

QVariant TFindingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
    return kHeadings.at(section);
}

void TFindingModel::Clear() {
    beginResetModel();
    rows_.clear();
    // The counts are cleared inside the same reset as the rows, so Count never reports findings
    // that are gone.
    counts_ = {};
    endResetModel();
}

void TFindingModel::Append(std::vector<TFindingRow> rows) {
    // An empty batch would give beginInsertRows a last row below its first: with 5 rows held and
    // none added, the range would be 5 to 4.
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (TFindingRow& row : rows) {
        // Rows with no kind are not counted, although they display as errors.
        if (row.finding.kind) ++counts_.at(static_cast<size_t>(row.finding.kind->severity));
        rows_.push_back(std::move(row));
    }
    endInsertRows();
}

bool TFindingSort::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto& findings = static_cast<const TFindingModel&>(*sourceModel());
    const TFindingRow& a = findings.Row(left.row());
    const TFindingRow& b = findings.Row(right.row());
    switch (left.column()) {
        case TFindingModel::kPlace: {
            const int files = QString::compare(a.file, b.file, Qt::CaseInsensitive);
            if (files != 0) return files < 0;
            return std::tie(a.finding.line, a.finding.column) < std::tie(b.finding.line, b.finding.column);
        }
        case TFindingModel::kKind:
            // Compares the enum values, so the order follows TSeverity's declaration and rows with
            // no kind sort with the errors.
            return SeverityOf(a) < SeverityOf(b);
        default:
            return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
    }
}

TFindingList::TFindingList(QWidget* parent, TRowAction open, std::function<void()> copy)
    : QTreeView(parent), findings_(new TFindingModel(this)), open_(std::move(open)), copy_(std::move(copy)) {
    auto* sort = new TFindingSort(this);
    sort->setSourceModel(findings_);
    setModel(sort);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Unsorted until the user picks a column: the order of finding.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    header()->setStretchLastSection(true);
    setColumnWidth(TFindingModel::kPlace, 140);
    setColumnWidth(TFindingModel::kKind, 64);
    setColumnWidth(TFindingModel::kMessage, 240);
    connect(this, &QTreeView::doubleClicked, this, &TFindingList::Open);
}

std::vector<const TFindingRow*> TFindingList::Rows(bool selectedOnly) const {
    std::vector<const TFindingRow*> rows;
    const QAbstractItemModel& shown = *model();
    for (int row = 0; row < shown.rowCount(); ++row) {
        const QModelIndex index = shown.index(row, 0);
        if (selectedOnly && !selectionModel()->isRowSelected(row, {})) continue;
        // Walking the proxy's rows makes the order follow the current sort; each shown row is
        // mapped back to the model row it came from.
        rows.push_back(&findings_->Row(static_cast<const TFindingSort&>(shown).mapToSource(index).row()));
    }
    return rows;
}

void TFindingList::Open(const QModelIndex& index) {
    // currentIndex is invalid when there is no current row, so Enter on an empty list does
    // nothing.
    if (!index.isValid()) return;
    open_(findings_->Row(static_cast<const TFindingSort&>(*model()).mapToSource(index).row()));
}

// Enter is this list's own key, so it does not reach the page's default
// button; Qt's own Ctrl+C would copy only one cell.
void TFindingList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is masked off so that it counts as a plain Enter;
    // Enter with Shift or Ctrl goes on to the tree view.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Open(currentIndex());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy_();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace orbel
