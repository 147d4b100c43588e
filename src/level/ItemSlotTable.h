#pragma once

#include "ItemSlot.h"

#include <array>

namespace pimo {

// The highest kind code whose letter (code + 96) still fits in one byte.
constexpr int kHighestKindCode = 255 - 96;

enum class AddRefusal {
    None,
    AlreadyOnScreen, // a second victim, moth or raft
    NoFreeSlot,      // all 100 slots taken
    InvalidKind,     // a kind code below 1 would look like a free slot
};

struct AddResult {
    int Slot = 0; // 1..100 when added, 0 when refused
    AddRefusal Refusal = AddRefusal::None;
    explicit operator bool() const { return Slot != 0; }
};

// The 100 slots of the screen being edited, numbered 1..100. Filled lowest
// free slot first, so slot order is the order of adding.
class ItemSlotTable {
  public:
    static constexpr int kSlotCount = 100;

    // Throws std::out_of_range outside 1..100. The slot may be freed through
    // the reference (Kind = 0), which the search for room takes into account.
    TItemSlot& operator[](int slot);
    const TItemSlot& operator[](int slot) const; // throws std::out_of_range outside 1..100

    // Places a wall or an item in the lowest free slot, applying the
    // one-per-screen rule before looking for room.
    AddResult Add(int kind, int col, int row, int span);

    // Frees one slot: Col, Row and Kind become 0, Span stays.
    void Clear(int slot);
    void ClearAll();

    int FirstFreeSlot() const; // 0 when all are taken
    bool HasKind(int kind) const;
    int OccupiedCount() const;

    bool operator==(const ItemSlotTable& other) const { return slots_ == other.slots_; }

  private:
    std::array<TItemSlot, kSlotCount> slots_{};
    // No slot below this one is free, so the search for room starts here:
    // loading a full screen would otherwise scan from slot 1 for every add.
    int lowestMaybeFree_ = 1;
};

} // namespace pimo
