#pragma once

#include "ItemSlotTable.h"
#include "RunList.h"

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

    // Where the walk is in the string, for a target that reads the string
    // itself (the level file checker). Each comes before the step it names
    // acts on the screen; positions count from 1 in the text that is read.
    //
    // The text read: the string, or "0000" in place of one shorter than 4.
    virtual void WalkBegins(std::string_view /*text*/) {}
    // The colour letter of a wall row (0..2), at a position inside the text.
    virtual void ColourLetter(int /*wallRow*/, int /*position*/) {}
    // The colour letter of this wall row would lie past the end: nothing more is read.
    virtual void WallRowsCut(int /*wallRow*/) {}
    // One run of the wall row's run list; a wall run above 0 is added next.
    virtual void Run(int /*wallRow*/, const RunStep& /*step*/) {}
    // The wall row's run list ends; `position` is the one after it.
    virtual void RowEnds(int /*wallRow*/, int /*position*/) {}
    // An item entry begins at `position`; its item, if any, is added next.
    virtual void ItemEntry(int /*position*/) {}
    // The item part ends: `position` is where the next entry would begin.
    virtual void ItemsEnd(int /*position*/) {}
};

// Rebuilds the screen being edited from a screen definition string. Never
// reads past the end of the text; a damaged string loads as far as it makes
// sense and is reported where entries were refused.
void LoadScreen(std::string_view text, ScreenLoadTarget& target);

} // namespace pimo
