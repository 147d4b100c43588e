#include "UndoHistory.h"

#include "ScreenEncoder.h"

namespace pimo {

namespace {

// Showing another screen stores the one left first, as every change of screen
// does: edits made on it since its last storing live only in the edited screen.
void StoreIfLeaving(DocumentState& state, int next) {
    if (state.Current != next)
        state.Screens[state.Current] = EncodeScreen(state.Edited.State);
}

} // namespace

ScreenStrings LevelOf(const DocumentState& state) {
    ScreenStrings level = state.Screens;
    level[state.Current] = EncodeScreen(state.Edited.State);
    return level;
}

UndoStep UndoStep::Between(const DocumentState& before, const DocumentState& after) {
    UndoStep step;
    step.CurrentBefore = before.Current;
    step.CurrentAfter = after.Current;
    step.Before = before.Edited;
    step.After = after.Edited;
    // The level as Save would write it, the screen being edited encoded: a
    // screen left or entered in between holds its level in one place or the other.
    const ScreenStrings from = LevelOf(before);
    const ScreenStrings to = LevelOf(after);
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (from[screen] != to[screen])
            step.Strings.push_back({screen, from[screen], to[screen]});
    return step;
}

void UndoStep::RestoreBefore(DocumentState& state) const {
    Restore(state, true);
}

void UndoStep::RestoreAfter(DocumentState& state) const {
    Restore(state, false);
}

void UndoStep::Restore(DocumentState& state, bool before) const {
    const int current = before ? CurrentBefore : CurrentAfter;
    StoreIfLeaving(state, current);
    for (const StringChange& change : Strings)
        state.Screens[change.Screen] = before ? change.Before : change.After;
    state.Current = current;
    state.Edited = before ? Before : After;
}

std::size_t UndoStep::Bytes() const {
    std::size_t bytes =
        sizeof(UndoStep) + Text.capacity() + Strings.capacity() * sizeof(StringChange);
    for (const StringChange& change : Strings)
        bytes += change.Before.capacity() + change.After.capacity();
    return bytes;
}

void UndoHistory::Push(UndoStep step) {
    redo_.clear();
    if (!step.Silent)
        ++realSteps_;
    undo_.push_back(std::move(step));
    // Fold the oldest steps into the oldest state, keeping kMaxSteps real ones.
    while (realSteps_ > kMaxSteps || undo_.size() > static_cast<std::size_t>(kMaxSteps) * 2) {
        const UndoStep& oldest = undo_.front();
        oldest.RestoreAfter(oldest_);
        ++folded_;
        if (!oldest.Silent)
            --realSteps_;
        undo_.pop_front();
    }
}

void UndoHistory::InsertBelowRedo(UndoStep step) {
    std::vector<UndoStep> redo;
    redo.swap(redo_);
    Push(std::move(step));
    redo_.swap(redo);
}

const UndoStep* UndoHistory::Undo(DocumentState& state) {
    const UndoStep* last = nullptr;
    bool real = false;
    while (!undo_.empty() && !real) {
        real = !undo_.back().Silent;
        undo_.back().RestoreBefore(state);
        if (real)
            --realSteps_;
        redo_.push_back(std::move(undo_.back()));
        undo_.pop_back();
        last = &redo_.back();
    }
    return last;
}

const UndoStep* UndoHistory::Redo(DocumentState& state) {
    // The mirror of Undo: a step with the silent ones undone together with it
    // (they lie beneath it), or silent ones alone.
    if (redo_.empty())
        return nullptr;
    const bool real = !redo_.back().Silent;
    const UndoStep* shown = nullptr;
    bool first = true;
    while (!redo_.empty() && (first || redo_.back().Silent)) {
        redo_.back().RestoreAfter(state);
        if (!redo_.back().Silent)
            ++realSteps_;
        undo_.push_back(std::move(redo_.back()));
        redo_.pop_back();
        if (first || !real)
            shown = &undo_.back();
        first = false;
    }
    return shown;
}

std::size_t UndoHistory::Bytes() const {
    std::size_t bytes = sizeof(*this);
    for (const UndoStep& step : undo_)
        bytes += step.Bytes();
    for (const UndoStep& step : redo_)
        bytes += step.Bytes();
    return bytes;
}

void UndoHistory::Clear(const DocumentState& start) {
    undo_.clear();
    redo_.clear();
    realSteps_ = 0;
    folded_ = 0;
    oldest_ = start;
}

} // namespace pimo
