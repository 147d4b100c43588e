#pragma once

#include "ItemSlotTable.h"

#include <string>
#include <string_view>

namespace pimo {

// What loading a screen string does to the screen being edited, step by step.
// The loader calls these in the order of the string, so the window can replay
// a load onto its widgets and the engine onto a ScreenState, by one algorithm.
class ScreenLoadTarget {
  public:
    virtual ~ScreenLoadTarget() = default;

    virtual void ClearAllItems() = 0;
    virtual void SetWaterVisible(bool visible) = 0;
    // position 1..4 (Up, Right, Down, Left); the selector rule decides.
    virtual void SetNeighbourIndex(int position, int index) = 0;
    // wallRow 0..2; the selector rule decides.
    virtual void SetColourIndex(int wallRow, int index) = 0;
    virtual AddResult AddItem(int kind, int col, int row, int span) = 0;
    // Gives a freshly loaded wall the colour its row's selector shows now.
    virtual void ColourLoadedWall(int slot, int wallRow) = 0;
    virtual void ShowNeighbourRows(int up, int down) = 0;
    // A message the load shows the user (a duplicate item, entries that did not fit).
    virtual void Report(const std::string& message) = 0;
};

// Rebuilds the screen being edited from a screen definition string. Never
// reads past the end of the text; a damaged string loads as far as it makes
// sense and is reported where entries were refused.
void LoadScreen(std::string_view text, ScreenLoadTarget& target);

} // namespace pimo
