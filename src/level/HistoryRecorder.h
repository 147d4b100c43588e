#pragma once

#include "DocumentFile.h"
#include "StateDiff.h"
#include "UndoHistory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pimo {

// Turns the changes of the level document's transactions into the steps of
// its undo history. A transaction that is a step becomes one; one that is
// not (a change of screen, the storing of the screen) joins the gap that the
// next step carries, and an undo or a redo drops it. A drag is one
// transaction held open from the piece's take-out to its drop.
//
// Each recorded state has a revision of its own; the level is modified when
// its revision is not the saved one.
class HistoryRecorder {
  public:
    // Applies a change to the document's state, backwards (before) or forwards.
    using Restorer = std::function<void(const StateDiff&, bool before)>;

    const UndoHistory& History() const { return history_; }
    std::uint64_t Revision() const { return revision_; }
    bool CanUndo() const { return history_.CanUndo() || held_.has_value(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Nothing recorded yet: no step, no gap, nothing held.
    bool Untouched() const;

    // A step of `change`, made from the state the gap left at the current
    // revision. No step when the change is empty; returns whether one was made.
    bool Step(const std::string& text, const StateDiff& change,
              std::optional<FileChange> file = std::nullopt);
    // A change that is no step: it joins the gap.
    void Pass(const StateDiff& change);

    // The held transaction: opened (or extended) with `change`, under `text`.
    // The first hold gives the state a new revision at once.
    void Hold(const StateDiff& change, const std::string& text);
    bool Held() const { return held_.has_value(); }
    // Ends the held transaction as one step: what it holds, then `last`, under `text`.
    bool CommitHeld(const std::string& text, const StateDiff& last);
    // Ends the held transaction as one step under the text it was held with.
    bool CloseHeld();

    // Moves one step back or forth; null when there is none. The gap goes
    // first. `restore` changes the state.
    const UndoStep* Undo(const Restorer& restore);
    const UndoStep* Redo(const Restorer& restore);

  private:
    bool Push(const std::string& text, const StateDiff& change, std::uint64_t revisionBefore,
              std::optional<FileChange> file);

    UndoHistory history_;
    // What changed since the last point of the history without being a step.
    std::optional<StateDiff> gap_;
    std::optional<StateDiff> held_;
    std::string heldText_;
    std::uint64_t heldRevision_ = 0; // the revision the held transaction began at

    std::uint64_t revision_ = 0;
    std::uint64_t nextRevision_ = 0;
    std::uint64_t recordedRevision_ = 0; // at the last point of the history, before the gap
};

} // namespace pimo
