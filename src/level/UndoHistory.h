#pragma once

#include "ScreenState.h"
#include "ScreenStrings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pimo {

// The shade of a wall fresh from the palette, not yet given its row's colour.
constexpr int kWhiteWall = -2;

// The screen being edited: what the encoder reads, and the colour each wall
// is shown in: the colour list index its row's selector had when the wall was
// last coloured (-1 for a selector without selection), or kWhiteWall.
struct EditedScreen {
    ScreenState State;
    std::array<std::int8_t, ItemSlotTable::kSlotCount> WallShades{}; // by slot - 1

    bool operator==(const EditedScreen&) const = default;
};

// Everything an undo restores.
struct DocumentState {
    ScreenStrings Screens;
    int Current = 1;
    EditedScreen Edited;
};

// The 20 strings as Save would write them: the screen being edited encoded.
ScreenStrings LevelOf(const DocumentState& state);

// One step: the screen being edited before and after, the current screen
// before and after, and only those strings of the level that the step changed.
struct UndoStep {
    struct StringChange {
        int Screen = 0;
        std::string Before;
        std::string After;
    };
    std::string Text;
    // A change made outside any step (a screen left stores its encoding, an
    // empty screen takes the colours shown): undone together with the next
    // step below it, so that undoing everything gives the level exactly.
    bool Silent = false;
    int CurrentBefore = 1;
    int CurrentAfter = 1;
    EditedScreen Before;
    EditedScreen After;
    std::vector<StringChange> Strings;

    static UndoStep Between(const DocumentState& before, const DocumentState& after);
    void RestoreBefore(DocumentState& state) const;
    void RestoreAfter(DocumentState& state) const;
    std::size_t Bytes() const; // memory held, for the benchmarks

  private:
    void Restore(DocumentState& state, bool before) const;
};

// The undo and redo stacks. Keeps at least kMaxSteps steps; the oldest
// beyond that are folded into the oldest reachable state.
class UndoHistory {
  public:
    static constexpr int kMaxSteps = 1000;

    explicit UndoHistory(const DocumentState& start) : oldest_(start) {}

    // A new step drops the redo steps.
    void Push(UndoStep step);
    // A change found before a redo: joins the undo side, keeping the redo steps.
    void InsertBelowRedo(UndoStep step);
    // Undo moves the silent steps on top and one step under them to the redo
    // stack, restoring the states before them; Redo moves exactly those back.
    // Each returns the step whose text tells what was done, or null.
    const UndoStep* Undo(DocumentState& state);
    const UndoStep* Redo(DocumentState& state);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    const DocumentState& Oldest() const { return oldest_; }
    int FoldedSteps() const { return folded_; } // steps beyond reach since the start
    std::size_t Bytes() const;
    void Clear(const DocumentState& start);

  private:
    std::deque<UndoStep> undo_;
    std::vector<UndoStep> redo_;
    int realSteps_ = 0; // steps in undo_ that are not silent
    int folded_ = 0;
    DocumentState oldest_;
};

} // namespace pimo
