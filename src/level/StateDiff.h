#pragma once

#include "DocumentState.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pimo {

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

    // Compares two whole states; for tests and checks, never on an edit's path.
    static StateDiff Between(const DocumentState& before, const DocumentState& after);
    // This change followed by `later` (made on the state this one left), as
    // one: the first value before and the last value after of each string,
    // slot and field; what ends as it began drops out.
    StateDiff Then(const StateDiff& later) const;
    // Turns a state after the change into the one before (or back).
    void RestoreBefore(DocumentState& state) const { Restore(state, true); }
    void RestoreAfter(DocumentState& state) const { Restore(state, false); }
    bool Empty() const;
    std::size_t Bytes() const; // memory held beyond the struct itself

  private:
    void Restore(DocumentState& state, bool before) const;
};

// What one transaction touches, noted before its first write of each string
// and slot: their values then. The fields of the screen being edited (current
// screen, colours, neighbours, water) are noted at the start, being a few
// numbers. So what a transaction changed is known from what it touched, in
// time that grows with the change, not with the level.
class TouchRecord {
  public:
    void Begin(const DocumentState& state);
    // Before a write of a stored string, a slot (with its wall shade) or all slots.
    void String(const DocumentState& state, int screen);
    void Slot(const DocumentState& state, int slot);
    void AllSlots(const DocumentState& state);
    // What the transaction changed up to `now`: only what differs.
    StateDiff Diff(const DocumentState& now) const;

  private:
    StateDiff before_; // Before values of what was touched; the fields' values at Begin
    std::bitset<ScreenStrings::kScreenCount + 1> strings_;
    std::bitset<ItemSlotTable::kSlotCount + 1> slots_;
};

} // namespace pimo
