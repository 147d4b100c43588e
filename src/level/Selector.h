#pragma once

namespace pimo {

constexpr int kNeighbourEntries = 21; // "0" to "20"
constexpr int kColourEntries = 15;    // colour codes 3 to 17

// How a list selector takes a selection index set by the program: -1 clears
// it, a value below -1 or not below the number of entries is ignored.
// Returns whether the selection changed.
inline bool ApplySelection(int& selection, int value, int entries) {
    if (value < -1 || value >= entries || value == selection)
        return false;
    selection = value;
    return true;
}

} // namespace pimo
