#pragma once

#include "HexDigit.h"

#include <string_view>

namespace pimo {

// One run of a wall row's run list, as a reader meets it.
struct RunStep {
    int Position = 0;     // of its digit; a position past the end of the text reads as 1
    int Value = 0;        // HexValue at Position
    bool Wall = false;    // a wall run; otherwise a gap run
    bool First = false;   // the first run of its row
    int ColumnBefore = 1; // the column the run starts at
    int ColumnAfter = 1;  // the column after it; a wall run of 0 or less moves none
};

// The one walk of a run list, which starts at the 1-based `position`: a wall
// run, then while the column is below 32 a gap run, and again, until the runs
// reach column 32 (cover 31 cells or more). Calls onRun(const RunStep&) for
// each run in turn and returns the position after the list. Past the end of
// the text every digit reads as 1, so the walk always ends.
template <class OnRun> int WalkRunList(std::string_view text, int position, OnRun&& onRun) {
    int column = 1;
    bool first = true;
    do {
        RunStep wall{position, HexValue(text, position), true, first, column, column};
        ++position;
        first = false;
        if (wall.Value > 0)
            wall.ColumnAfter = column += wall.Value;
        onRun(static_cast<const RunStep&>(wall));
        if (column < 32) {
            RunStep gap{position, HexValue(text, position), false, false, column, column};
            ++position;
            gap.ColumnAfter = column += gap.Value;
            onRun(static_cast<const RunStep&>(gap));
        }
    } while (column < 32);
    return position;
}

} // namespace pimo
