#include "ItemSlotTable.h"

#include "ItemKind.h"

#include <stdexcept>
#include <string>

namespace pimo {

namespace {
void CheckSlot(int slot) {
    if (slot < 1 || slot > ItemSlotTable::kSlotCount)
        throw std::out_of_range("slot " + std::to_string(slot) + " is outside 1..100");
}
} // namespace

TItemSlot& ItemSlotTable::operator[](int slot) {
    CheckSlot(slot);
    return slots_[static_cast<std::size_t>(slot - 1)];
}

const TItemSlot& ItemSlotTable::operator[](int slot) const {
    CheckSlot(slot);
    return slots_[static_cast<std::size_t>(slot - 1)];
}

AddResult ItemSlotTable::Add(int kind, int col, int row, int span) {
    // A code below 1 would look like a free slot; one above 159 has no letter.
    if (kind < 1 || kind > kHighestKindCode)
        return {0, AddRefusal::InvalidKind};
    if (IsOnePerScreen(kind) && HasKind(kind))
        return {0, AddRefusal::AlreadyOnScreen};
    const int slot = FirstFreeSlot();
    if (slot == 0)
        return {0, AddRefusal::NoFreeSlot};
    TItemSlot& s = (*this)[slot];
    s.Span = span;
    s.Col = col;
    s.Row = row;
    s.Kind = kind;
    return {slot, AddRefusal::None};
}

void ItemSlotTable::Clear(int slot) {
    TItemSlot& s = (*this)[slot];
    s.Col = 0;
    s.Row = 0;
    s.Kind = 0;
}

void ItemSlotTable::ClearAll() {
    for (int slot = 1; slot <= kSlotCount; ++slot)
        Clear(slot);
}

int ItemSlotTable::FirstFreeSlot() const {
    // Loading a full screen runs this scan once per wall and item, which made
    // it the bulk of a load: it passes over occupied slots four at a time with
    // one branch, then finds the free one among the four.
    static_assert(kSlotCount % 4 == 0);
    const TItemSlot* const first = slots_.data();
    const TItemSlot* const end = first + kSlotCount;
    const TItemSlot* s = first;
    while (s != end && ((s[0].Kind != 0) & (s[1].Kind != 0) & (s[2].Kind != 0) & (s[3].Kind != 0)))
        s += 4;
    for (; s != end; ++s)
        if (s->Kind == 0)
            return static_cast<int>(s - first) + 1;
    return 0;
}

bool ItemSlotTable::HasKind(int kind) const {
    for (const auto& s : slots_)
        if (s.Kind == kind)
            return true;
    return false;
}

int ItemSlotTable::OccupiedCount() const {
    int count = 0;
    for (const auto& s : slots_)
        if (s.Kind != 0)
            ++count;
    return count;
}

} // namespace pimo
