/*
 * Walks the slots in ascending order to list a selection, prune it or build one from a slot table,
 * where Kind 0 marks a free slot.
 */
#include "Selection.h"

namespace pimo {

// ---- Selection ----------------------------------------------------------------------

std::vector<int> Selection::Slots() const {
    std::vector<int> slots;
    slots.reserve(bits_.count());
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (bits_.test(Index(slot)))
            slots.push_back(slot);
    return slots;
}

// Only removes: a selected slot that now holds a different piece stays selected.
void Selection::KeepOccupied(const ItemSlotTable& slots) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (slots[slot].Kind == 0)
            bits_.reset(Index(slot));
}

Selection Selection::AllOf(const ItemSlotTable& slots) {
    Selection all;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (slots[slot].Kind != 0)
            all.Add(slot);
    return all;
}

} // namespace pimo
