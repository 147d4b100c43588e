/*
 * Shows the findings of the level check as rows and keeps them in step with the level. A change
 * reaches Follow, which schedules one Refresh; Refresh copies the findings into shown_, and Fill
 * rebuilds the rows, the summary and the title from it. After Fill, row k shows shown_[k], which
 * the activation handler and MarkCurrent need to go from a row to its finding and back.
 */
#include "ProblemsWindow.h"

#include "level/LinkAnalysis.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace pimo::ui {

namespace {

// The order must match the header labels and the texts Fill gives each item.
enum Column { kScreenColumn, kPlaceColumn, kProblemColumn };

// "1 error", "3 errors".
QString CountOf(int count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ProblemsWindow::ProblemsWindow(const LevelDocument& document, DocumentCheck& check, QWidget* parent)
    : QWidget(parent, Qt::Window), check_(check) {
    setObjectName(QStringLiteral("Problems"));
    setWindowTitle(tr("Problems"));
    resize(kDefaultWidth, kDefaultHeight);
    setMinimumSize(240, 100);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("ProblemsSummary"));
    rows_ = new QTreeWidget(this);
    rows_->setObjectName(QStringLiteral("ProblemRows"));
    rows_->setColumnCount(3);
    rows_->setHeaderLabels({tr("Screen"), tr("Place"), tr("Problem")});
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setAllColumnsShowFocus(true);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->header()->setStretchLastSection(true);
    rows_->setColumnWidth(kScreenColumn, 70);
    rows_->setColumnWidth(kPlaceColumn, 170);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(summary_);
    layout->addWidget(rows_);

    connect(rows_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int index = rows_->indexOfTopLevelItem(item);
        if (index >= 0 && static_cast<std::size_t>(index) < shown_.size())
            emit Activated(shown_[static_cast<std::size_t>(index)]);
    });
    subscription_ = document.Subscribe([this](const LevelChange& change) { Follow(change); });
    // shown_ is still empty, so this only sets the summary and title for no problems; the check is
    // first asked in Refresh.
    Fill({});
}

void ProblemsWindow::Follow(const LevelChange& change) {
    // Only noted here: the rows follow at the next turn of the event loop,
    // once for any number of changes before it.
    if (!change.LevelChanged() || refreshPending_ || !isVisible())
        return;
    // Stays set until the timer fires, so ten changes in one turn of the event loop lead to one
    // Refresh.
    refreshPending_ = true;
    // Having the window as its context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        // A window hidden in the meantime needs no rows now: showEvent refreshes it when it is
        // shown again.
        if (isVisible())
            Refresh();
    });
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    // Follow passes over changes while the window is hidden, so the rows catch up here.
    Refresh();
    QWidget::showEvent(event);
}

void ProblemsWindow::Refresh() {
    const std::vector<LevelFinding>& findings = check_.Findings();
    // Equal findings leave the rows alone, and with them the current row and the scroll position.
    if (findings == shown_ && rows_->topLevelItemCount() == static_cast<int>(shown_.size()))
        return;
    // The old findings go to Fill because the current row's index still counts in that list, not
    // in the new one.
    std::vector<LevelFinding> before = std::move(shown_);
    shown_ = findings;
    Fill(before);
}

// Pieces, link and severity are left out, so a finding that differs only in those still counts as
// the same.
bool ProblemsWindow::SameProblem(const LevelFinding& a, const LevelFinding& b) {
    return a.Line == b.Line && a.Finding.Column == b.Finding.Column &&
           a.Finding.Rule == b.Finding.Rule && a.Finding.Message == b.Finding.Message;
}

// Takes the first place that applies: pieces, then a link, then the whole screen, then the
// character column. Three pieces, the first at column 5, row 3, give "column 5, row 3 and 2 more".
QString ProblemsWindow::PlaceOf(const LevelFinding& finding) {
    const ScreenFinding& f = finding.Finding;
    if (!f.Pieces.empty()) {
        const FindingPiece& first = f.Pieces.front();
        const QString place = tr("column %1, row %2").arg(first.Col).arg(first.Row);
        if (f.Pieces.size() == 1)
            return place;
        return tr("%1 and %2 more").arg(place).arg(f.Pieces.size() - 1);
    }
    if (f.Link >= 1 && f.Link <= 4)
        return tr("%1 link").arg(Text(std::string(DirectionName(f.Link))));
    if (f.Kind == FindingKind::UnreachableScreen || f.Kind == FindingKind::PlayerStart)
        return tr("whole screen");
    return tr("character %1").arg(f.Column);
}

void ProblemsWindow::Fill(const std::vector<LevelFinding>& before) {
    // The current row stays on its finding where that is still there.
    const int current = rows_->indexOfTopLevelItem(rows_->currentItem());
    std::optional<LevelFinding> kept;
    if (current >= 0 && static_cast<std::size_t>(current) < before.size())
        kept = before[static_cast<std::size_t>(current)];
    ++rowsBuilt_;
    // Deletes the old items, which is why the current finding was copied out first.
    rows_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(shown_.size()));
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    int errors = 0;
    QTreeWidgetItem* again = nullptr;
    for (const LevelFinding& finding : shown_) {
        const bool isError = finding.Finding.Level == Severity::Error;
        errors += isError ? 1 : 0;
        auto* item = new QTreeWidgetItem({QString::number(finding.Line), PlaceOf(finding),
                                          Text(finding.Finding.Message) + QStringLiteral(" [") +
                                              Text(std::string(RuleId(finding.Finding.Rule))) +
                                              QStringLiteral("]")});
        item->setIcon(kScreenColumn, isError ? error : warning);
        item->setToolTip(kProblemColumn, item->text(kProblemColumn));
        item->setToolTip(kScreenColumn, isError ? tr("error") : tr("warning"));
        items << item;
        // Where several findings match the kept one, the first of them becomes current.
        if (kept && !again && SameProblem(*kept, finding))
            again = item;
    }
    // The items have to be in the tree before one of them can be made its current item.
    rows_->addTopLevelItems(items);
    if (again != nullptr)
        rows_->setCurrentItem(again);
    const int count = static_cast<int>(shown_.size());
    // Five findings with two errors give "5 problems: 2 errors, 3 warnings": whatever is not an
    // error is counted as a warning.
    summary_->setText(count == 0
                          ? tr("No problems found.")
                          : tr("%1: %2, %3")
                                .arg(CountOf(count, tr("problem"), tr("problems")),
                                     CountOf(errors, tr("error"), tr("errors")),
                                     CountOf(count - errors, tr("warning"), tr("warnings"))));
    setWindowTitle(count == 0 ? tr("Problems") : tr("Problems (%1)").arg(count));
}

void ProblemsWindow::MarkCurrent(const LevelFinding& finding) {
    // Brings the rows up to date first, so that the search runs over the current findings and k is
    // the right row. If the finding is no longer there, the current row stays as it is.
    Refresh();
    for (std::size_t k = 0; k < shown_.size(); ++k)
        if (SameProblem(shown_[k], finding)) {
            QTreeWidgetItem* item = rows_->topLevelItem(static_cast<int>(k));
            rows_->setCurrentItem(item);
            rows_->scrollToItem(item);
            return;
        }
}

} // namespace pimo::ui
