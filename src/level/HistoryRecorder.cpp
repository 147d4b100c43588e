/*
 * Turns state changes into undo steps and walks back and forth over them with the caller's restore
 * function. Push builds the steps for Step, CommitHeld and CloseHeld, and hands each one the gap
 * that Pass gathered. Undo and Redo look only at the history and the gap, so a held change has to
 * be ended before it can be undone.
 */
#include "HistoryRecorder.h"

#include <utility>

namespace pimo {

bool HistoryRecorder::Untouched() const {
    return !history_.CanUndo() && !history_.CanRedo() && !gap_ && !held_;
}

bool HistoryRecorder::Push(const std::string& text, const StateDiff& change,
                           std::uint64_t revisionBefore, std::optional<FileChange> file) {
    if (change.Empty())
        return false;
    UndoStep step;
    step.Text = text;
    step.File = std::move(file);
    step.Gap = std::exchange(gap_, std::nullopt);
    step.RevisionBeforeGap = recordedRevision_;
    step.RevisionBefore = revisionBefore;
    step.Change = change;
    // The counter only goes up: after an undo from revision 5 to 3, the next step gets 6, so no
    // two recorded states share a number.
    revision_ = ++nextRevision_;
    step.RevisionAfter = revision_;
    history_.Push(std::move(step));
    recordedRevision_ = revision_;
    return true;
}

bool HistoryRecorder::Step(const std::string& text, const StateDiff& change,
                           std::optional<FileChange> file) {
    return Push(text, change, revision_, std::move(file));
}

void HistoryRecorder::Pass(const StateDiff& change) {
    if (change.Empty())
        return;
    gap_ = gap_ ? gap_->Then(change) : change;
    if (gap_->Empty())
        gap_.reset();
}

void HistoryRecorder::Hold(const StateDiff& change, const std::string& text) {
    if (!held_) {
        held_ = change;
        // The revision before the hold is kept for the step: held at 4, the state shows 5, and the
        // commit records 4 to 6.
        heldRevision_ = revision_;
        // The drag is a change already: the level counts as modified.
        revision_ = ++nextRevision_;
    } else {
        held_ = held_->Then(change);
    }
    heldText_ = text;
}

bool HistoryRecorder::CommitHeld(const std::string& text, const StateDiff& last) {
    if (!held_)
        return Step(text, last);
    const StateDiff whole = held_->Then(last);
    held_.reset();
    return Push(text, whole, heldRevision_, std::nullopt);
}

bool HistoryRecorder::CloseHeld() {
    if (!held_)
        return false;
    const StateDiff whole = std::move(*held_);
    held_.reset();
    return Push(heldText_, whole, heldRevision_, std::nullopt);
}

const UndoStep* HistoryRecorder::Undo(const Restorer& restore) {
    const UndoStep* step = history_.PopUndo();
    if (step == nullptr)
        return nullptr;
    // The gap lies on top of the newest step, so it has to come off before the step's own change
    // fits the state.
    if (gap_)
        restore(*gap_, true);
    restore(step->Change, true);
    revision_ = step->RevisionBefore;
    // The step is undone as far as its start; the changes made before it
    // without a step of their own still lie between it and the step below.
    gap_ = step->Gap;
    recordedRevision_ = step->RevisionBeforeGap;
    return step;
}

const UndoStep* HistoryRecorder::Redo(const Restorer& restore) {
    const UndoStep* step = history_.PopRedo();
    if (step == nullptr)
        return nullptr;
    if (gap_)
        restore(*gap_, true);
    // Forwards the order turns round: the step's change was made on a state that already had its
    // gap.
    if (step->Gap)
        restore(*step->Gap, false);
    restore(step->Change, false);
    revision_ = step->RevisionAfter;
    gap_.reset();
    recordedRevision_ = revision_;
    return step;
}

} // namespace pimo
