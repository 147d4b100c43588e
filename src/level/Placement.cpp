/*
 * Turns pointer pixels into the cell, row and width of a new piece. A click and a drawn wall share
 * one rule for the press: DrawnWall first asks PlaceUnderPointer, which settles the wall row and
 * refuses bad positions, and then only widens the result over the columns crossed.
 */
#include "Placement.h"

#include "ItemKind.h"
#include "PanelGrid.h"
#include "ScreenState.h"

#include <algorithm>
#include <cstdlib>

namespace pimo {

namespace {

constexpr int kPanelRows = kPanelHeight / kCellSize;

bool OnPanel(int x, int y) {
    return x >= 0 && x < kPanelWidth && y >= 0 && y < kPanelHeight;
}

// The column of a pixel, those left or right of the panel held to its edges.
int ColumnOf(int x) {
    // Pixel 1300 would be column 33 and is held to 32.
    return std::clamp(x < 0 ? 1 : x / kCellSize + 1, 1, kLastPanelColumn);
}

} // namespace

int WallRowOfCellRow(int row) {
    if (row < 1 || row > kLastItemRow)
        return -1;
    // Searched from the lowest wall row up, so the first start at or above the cell row wins: row
    // 9 is above 13 but not above 8, which gives wall row 1.
    for (int wallRow = kWallRowCount - 1; wallRow >= 0; --wallRow)
        if (row >= kWallRowCellRows[static_cast<std::size_t>(wallRow)])
            return wallRow;
    return 0; // rows 1 and 2, above the first wall row
}

std::optional<Placement> PlaceUnderPointer(int kind, int x, int y) {
    if (!OnPanel(x, y))
        return std::nullopt;
    const int col = x / kCellSize + 1;
    const int row = y / kCellSize + 1;
    // This also keeps WallRowOfCellRow below from returning -1, which would be used as an index.
    if (row >= kPanelRows)
        return std::nullopt;
    if (kind != ikWall)
        return Placement{col, row, kPaletteSpan};
    const int wallRow = WallRowOfCellRow(row);
    // In column 32 only 40 of the palette's 80 pixels fit, so the wall gets Span 1.
    return Placement{col, kWallRowCellRows[static_cast<std::size_t>(wallRow)],
                     CutAtPanelEdge(col, kPaletteSpan * kCellSize) / kCellSize};
}

std::optional<Placement> DrawnWall(int x0, int y0, int x1) {
    const std::optional<Placement> pressed = PlaceUnderPointer(ikWall, x0, y0);
    if (!pressed)
        return std::nullopt;
    const int from = ColumnOf(x0);
    const int to = ColumnOf(x1);
    if (from == to)
        return pressed;
    // Dragging either way gives the same wall: from x 100 to x 20 is column 3 to column 1, so Col
    // 1 and Span 3.
    return Placement{std::min(from, to), pressed->Row, std::abs(to - from) + 1};
}

std::string NothingPlacedInWaterRowMessage() {
    return "Nothing placed: the bottom row holds the water bar only.";
}

} // namespace pimo
