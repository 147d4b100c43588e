#pragma once

#include "level/LevelDocument.h"
#include "levelcheck/DocumentCheck.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace pimo::ui {

// The "Problems" window: every finding of the level check of the level being
// edited, one row each (screen, place, message), following every change of the
// level. The rows are built anew at the next turn of the event loop after a
// change, only while the window is shown and only when the findings differ
// from those shown, so that no key or drag waits for them. Enter or a double
// click on a row asks to go to its finding.
class ProblemsWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDefaultWidth = 760;
    static constexpr int kDefaultHeight = 240;

    ProblemsWindow(const LevelDocument& document, DocumentCheck& check, QWidget* parent = nullptr);

    // The rows shown and the findings they show, in order.
    QTreeWidget* Rows() const { return rows_; }
    const std::vector<LevelFinding>& Shown() const { return shown_; }
    // Marks the row of a finding as the current one (after a jump to it).
    void MarkCurrent(const LevelFinding& finding);
    // Shows the findings as they are now, at once.
    void Refresh();
    // How many times the rows have been built (for tests and measuring).
    int RowsBuilt() const { return rowsBuilt_; }

    // The texts of a finding's row: its place on the screen ("column 5, row
    // 3", "Up link", "whole screen", "character 12").
    static QString PlaceOf(const LevelFinding& finding);
    // Whether two findings say the same about the same place (one row).
    static bool SameProblem(const LevelFinding& a, const LevelFinding& b);

  signals:
    void Activated(const LevelFinding& finding);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Follow(const LevelChange& change);
    // The rows of shown_, which replaced `before`.
    void Fill(const std::vector<LevelFinding>& before);

    DocumentCheck& check_;
    QTreeWidget* rows_ = nullptr;
    QLabel* summary_ = nullptr;
    std::vector<LevelFinding> shown_;
    bool refreshPending_ = false;
    int rowsBuilt_ = 0;
    Subscription subscription_;
};

} // namespace pimo::ui
