#pragma once

namespace pimo {

constexpr int kNeighbourEntries = 21; // "0" to "20"
constexpr int kColourEntries = 15;    // colour codes 3 to 17

// Whether a list selector takes a selection index set by the program: -1
// clears it, a value below -1 or not below the number of entries is ignored.
inline bool SelectorTakes(int value, int entries) {
    return value >= -1 && value < entries;
}

// Sets the selection as the selector takes it. Returns whether it changed.
inline bool ApplySelection(int& selection, int value, int entries) {
    if (!SelectorTakes(value, entries) || value == selection)
        return false;
    selection = value;
    return true;
}

} // namespace pimo
