#pragma once

#include "DocumentFile.h"
#include "StateDiff.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pimo {

// One step: its text, what it changed, and the revisions of the state (for
// knowing whether the level is saved without comparing levels). A step made
// after changes that are no steps of their own (a change of screen, the
// colour defaults) holds them too, as its Gap: they lie between the step
// below and this one.
struct UndoStep {
    std::string Text;
    // Only for New and Load: an undo or a redo gives the level its file again.
    std::optional<FileChange> File;
    std::optional<StateDiff> Gap;
    StateDiff Change;
    std::uint64_t RevisionBeforeGap = 0;
    std::uint64_t RevisionBefore = 0;
    std::uint64_t RevisionAfter = 0;

    std::size_t Bytes() const; // memory held, for the bound and the benchmarks
};

// The undo and redo stacks. Keeps at most kMaxSteps undo steps and at most
// kMaxBytes of steps; the oldest go first (always keeping the newest step).
class UndoHistory {
  public:
    static constexpr int kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    // A new step drops the redo steps.
    void Push(UndoStep step);
    // The step to undo (moved to the redo side) or to redo (moved back), or
    // null. The caller restores the state from it.
    const UndoStep* PopUndo();
    const UndoStep* PopRedo();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    int FoldedSteps() const { return folded_; } // steps dropped beyond reach
    std::size_t Bytes() const { return sizeof(*this) + bytes_; }
    void Clear();

  private:
    void Trim();

    std::deque<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    std::size_t bytes_ = 0;
    int folded_ = 0;
};

} // namespace pimo
