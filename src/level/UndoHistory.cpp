#include "UndoHistory.h"

#include "ScreenEncoder.h"

namespace pimo {

ScreenStrings LevelOf(const DocumentState& state) {
    ScreenStrings level = state.Screens;
    level[state.Current] = EncodeScreen(state.Edited.State);
    return level;
}

StateDiff StateDiff::Between(const DocumentState& before, const DocumentState& after) {
    StateDiff diff;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (before.Screens[screen] != after.Screens[screen])
            diff.Strings.push_back({screen, before.Screens[screen], after.Screens[screen]});
    diff.CurrentBefore = before.Current;
    diff.CurrentAfter = after.Current;
    const ScreenState& from = before.Edited.State;
    const ScreenState& to = after.Edited.State;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 1);
        const std::int8_t shadeBefore = before.Edited.WallShades[index];
        const std::int8_t shadeAfter = after.Edited.WallShades[index];
        if (from.Slots[slot] != to.Slots[slot] || shadeBefore != shadeAfter)
            diff.Slots.push_back({static_cast<std::int8_t>(slot), shadeBefore, shadeAfter,
                                  from.Slots[slot], to.Slots[slot]});
    }
    diff.ColoursBefore = from.Colours;
    diff.ColoursAfter = to.Colours;
    diff.NeighboursBefore = from.Neighbours;
    diff.NeighboursAfter = to.Neighbours;
    diff.WaterBefore = from.Water;
    diff.WaterAfter = to.Water;
    return diff;
}

bool StateDiff::Empty() const {
    return Strings.empty() && Slots.empty() && CurrentBefore == CurrentAfter &&
           ColoursBefore == ColoursAfter && NeighboursBefore == NeighboursAfter &&
           WaterBefore == WaterAfter;
}

void StateDiff::Restore(DocumentState& state, bool before) const {
    for (const StringChange& change : Strings)
        state.Screens[change.Screen] = before ? change.Before : change.After;
    state.Current = before ? CurrentBefore : CurrentAfter;
    ScreenState& screen = state.Edited.State;
    for (const SlotChange& change : Slots) {
        screen.Slots[change.Slot] = before ? change.Before : change.After;
        state.Edited.WallShades[static_cast<std::size_t>(change.Slot - 1)] =
            before ? change.ShadeBefore : change.ShadeAfter;
    }
    screen.Colours = before ? ColoursBefore : ColoursAfter;
    screen.Neighbours = before ? NeighboursBefore : NeighboursAfter;
    screen.Water = before ? WaterBefore : WaterAfter;
}

std::size_t StateDiff::Bytes() const {
    std::size_t bytes =
        Strings.capacity() * sizeof(StringChange) + Slots.capacity() * sizeof(SlotChange);
    // A string's characters beyond what it holds in place are on the heap.
    constexpr std::size_t kInPlace = sizeof(std::string) - 1;
    for (const StringChange& change : Strings) {
        if (change.Before.capacity() > kInPlace)
            bytes += change.Before.capacity() + 1;
        if (change.After.capacity() > kInPlace)
            bytes += change.After.capacity() + 1;
    }
    return bytes;
}

std::size_t UndoStep::Bytes() const {
    std::size_t bytes = sizeof(UndoStep) + Change.Bytes();
    if (Text.capacity() > sizeof(std::string) - 1)
        bytes += Text.capacity() + 1;
    if (Gap)
        bytes += Gap->Bytes();
    return bytes;
}

void UndoHistory::Push(UndoStep step) {
    for (const UndoStep& dropped : redo_)
        bytes_ -= dropped.Bytes();
    redo_.clear();
    bytes_ += step.Bytes();
    undo_.push_back(std::move(step));
    Trim();
}

void UndoHistory::Trim() {
    while (undo_.size() > 1 &&
           (undo_.size() > static_cast<std::size_t>(kMaxSteps) || bytes_ > kMaxBytes)) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
        ++folded_;
    }
}

const UndoStep* UndoHistory::PopUndo() {
    if (undo_.empty())
        return nullptr;
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    return &redo_.back();
}

const UndoStep* UndoHistory::PopRedo() {
    if (redo_.empty())
        return nullptr;
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return &undo_.back();
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    folded_ = 0;
}

} // namespace pimo
