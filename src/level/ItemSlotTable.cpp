/*
 * Keeps the placed pieces of one screen in 100 numbered slots and finds room for new ones. Kind
 * alone decides whether a slot is free, and lowestMaybeFree_ shortens the search for room.
 */
#include "ItemSlotTable.h"

#include "ItemKind.h"

#include <algorithm>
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
    // The caller may free the slot through the reference, so the search has to start at or below
    // it from now on, even if the caller only reads.
    lowestMaybeFree_ = std::min(lowestMaybeFree_, slot);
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
    // The slots up to this one are taken. After slot 100 the value is 101, and the next search
    // ends at once with 0. The slot is then written directly, since operator[] would lower the
    // mark again.
    lowestMaybeFree_ = slot + 1;
    TItemSlot& s = slots_[static_cast<std::size_t>(slot - 1)];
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
    for (int slot = lowestMaybeFree_; slot <= kSlotCount; ++slot)
        if (slots_[static_cast<std::size_t>(slot - 1)].Kind == 0)
            return slot;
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
