#pragma once

#include "ScreenState.h"
#include "ScreenStrings.h"
#include "WallColours.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pimo {

// The screen being edited: what the encoder reads, and the colour each wall
// is shown in: the colour list index its row's selector had when the wall was
// last coloured (-1 for a selector without selection), or kWhiteWall.
struct EditedScreen {
    ScreenState State;
    std::array<std::int8_t, ItemSlotTable::kSlotCount> WallShades{}; // by slot - 1

    bool operator==(const EditedScreen&) const = default;
};

// Everything an undo restores: the stored strings, the current screen and
// the screen being edited.
struct DocumentState {
    ScreenStrings Screens;
    int Current = 1;
    EditedScreen Edited;

    bool operator==(const DocumentState&) const = default;
};

// The 20 strings as Save would write them: the screen being edited encoded.
ScreenStrings LevelOf(const DocumentState& state);

// What a change did to the state, and no more: the strings that changed, the
// current screen, and the screen being edited slot by slot. Applied to the
// state after the change it gives the state before exactly, and back.
struct StateDiff {
    struct StringChange {
        int Screen = 0;
        std::string Before;
        std::string After;
    };
    struct SlotChange {
        std::int8_t Slot = 0;
        std::int8_t ShadeBefore = 0;
        std::int8_t ShadeAfter = 0;
        TItemSlot Before;
        TItemSlot After;
    };

    std::vector<StringChange> Strings;
    std::vector<SlotChange> Slots;
    int CurrentBefore = 1;
    int CurrentAfter = 1;
    std::array<int, kWallRowCount> ColoursBefore{};
    std::array<int, kWallRowCount> ColoursAfter{};
    std::array<int, kNeighbourCount> NeighboursBefore{};
    std::array<int, kNeighbourCount> NeighboursAfter{};
    bool WaterBefore = false;
    bool WaterAfter = false;

    static StateDiff Between(const DocumentState& before, const DocumentState& after);
    // Turns a state after the change into the one before (or back).
    void RestoreBefore(DocumentState& state) const { Restore(state, true); }
    void RestoreAfter(DocumentState& state) const { Restore(state, false); }
    bool Empty() const;
    std::size_t Bytes() const; // memory held beyond the struct itself

  private:
    void Restore(DocumentState& state, bool before) const;
};

// One step: its text, what it changed, and the revisions of the state (for
// knowing whether the level is saved without comparing levels). A step made
// after changes that are no steps of their own (a change of screen, the
// colour defaults) holds them too, as its Gap: they lie between the step
// below and this one.
struct UndoStep {
    std::string Text;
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
