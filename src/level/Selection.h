#pragma once

#include "ItemSlotTable.h"

#include <bitset>
#include <vector>

namespace pimo {

// A set of slots 1..100 of the screen being edited.
class Selection {
  public:
    bool Contains(int slot) const { return InRange(slot) && bits_.test(Index(slot)); }
    void Add(int slot) {
        if (InRange(slot))
            bits_.set(Index(slot));
    }
    void Remove(int slot) {
        if (InRange(slot))
            bits_.reset(Index(slot));
    }
    void Clear() { bits_.reset(); }
    void AddAll(const Selection& other) { bits_ |= other.bits_; }
    int Count() const { return static_cast<int>(bits_.count()); }
    bool Empty() const { return bits_.none(); }
    // The slots in slot order.
    std::vector<int> Slots() const;
    // Drops the slots that are free in `slots` (a piece that left the level).
    void KeepOccupied(const ItemSlotTable& slots);

    // Every wall and item of a screen.
    static Selection AllOf(const ItemSlotTable& slots);

    bool operator==(const Selection&) const = default;

  private:
    static bool InRange(int slot) { return slot >= 1 && slot <= ItemSlotTable::kSlotCount; }
    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot - 1); }
    std::bitset<ItemSlotTable::kSlotCount> bits_;
};

} // namespace pimo
