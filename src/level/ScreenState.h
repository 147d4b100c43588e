#pragma once

#include "ItemSlotTable.h"
#include "PanelGrid.h"

#include <array>

namespace pimo {

constexpr int kWallRowCount = 3;
constexpr int kNeighbourCount = 4; // Up, Right, Down, Left: positions 1..4 of a string

// The wall rows' cell rows as the loader gives them, and their default colours.
constexpr std::array<int, kWallRowCount> kWallRowCellRows{3, 8, 13};
constexpr std::array<int, kWallRowCount> kDefaultColours{2, 10, 3};

// What the encoder reads of the screen being edited: the selections of the
// neighbour and colour selectors (-1 when a selector has none), the water
// flag and the slots.
struct ScreenState {
    std::array<int, kNeighbourCount> Neighbours{0, 0, 0, 0};
    std::array<int, kWallRowCount> Colours{kDefaultColours};
    bool Water = false;
    ItemSlotTable Slots;

    bool operator==(const ScreenState&) const = default;
};

// The wall row (0..2) that a wall with this Row belongs to, or -1 when it has
// no place in the three rows.
inline int WallRowOf(int row) {
    if (row < 0 || row > 14)
        return -1;
    return row / 5;
}

} // namespace pimo
