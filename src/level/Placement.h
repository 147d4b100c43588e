#pragma once

#include <optional>
#include <string>

namespace pimo {

// Where a piece from the palette lands when it is dropped on the panel or
// stamped with a click, and where a wall drawn with the pointer lies. Pixels
// are the panel's: (0, 0) its top-left corner, 1280 x 720 its size.

struct Placement {
    int Col = 0;
    int Row = 0;
    int Span = 0; // walls: their width in cells; items: the palette's 2

    bool operator==(const Placement&) const = default;
};

// The wall row (0..2) a wall placed at a cell row goes to: the one whose
// five cell rows hold it (rows 3 to 7, 8 to 12, 13 to 17), rows 1 and 2 above
// the first counting as its own; -1 for row 18 (the water bar's) and rows
// off the panel.
int WallRowOfCellRow(int row);

// The piece's corner goes to the cell under the pointer; a wall to its wall
// row's top cell row with the palette's width, cut at the panel's right edge.
// nullopt off the panel and, for every kind, in the water bar's row 18.
std::optional<Placement> PlaceUnderPointer(int kind, int x, int y);

// A wall drawn from a press at (x0, y0) to a release at x1 (the pointer may
// leave the panel on the way): in the wall row under the press, over every
// column crossed, those left of the panel counting as column 1 and those
// right of it cut at column 32; a press and release in one column give the
// palette's width. nullopt when the press is off the panel or in row 18.
std::optional<Placement> DrawnWall(int x0, int y0, int x1);

// Why nothing was placed at the pointer (the water bar's row).
std::string NothingPlacedInWaterRowMessage();

} // namespace pimo
