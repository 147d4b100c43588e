#pragma once

namespace pimo {

// The screen panel: 32 columns by 18 rows of 40-pixel cells, 1280 x 720
// pixels, and the rules that turn a control's pixels into cells. C++ division
// truncates toward zero, as the rules ask.

constexpr int kCellSize = 40;
constexpr int kPanelWidth = 1280;
constexpr int kPanelHeight = 720;
constexpr int kWaterBarTop = 680;       // cell row 18
constexpr int kWallHeight = 200;        // a wall as placed or loaded
constexpr int kDroppedWallHeight = 198; // a wall after its release
constexpr int kLastItemRow = 17;        // an item released lower is deleted
constexpr int kLastWallRow = 14;        // a wall released lower is deleted
constexpr int kLastPanelColumn = 32;

// Where the palette puts a new wall or item.
constexpr int kPaletteCol = 15;
constexpr int kPaletteRow = 7;
constexpr int kPaletteSpan = 2;

// The pixel of a cell's left or top edge.
constexpr int CellLeft(int col) {
    return (col - 1) * kCellSize;
}
constexpr int CellTop(int row) {
    return (row - 1) * kCellSize;
}

// The cell of a snapped pixel position: column from Left, row from Top.
constexpr int CellOfPixel(int pixel) {
    return pixel / kCellSize + 1;
}

// Item snap, also the wall's Left: the nearest multiple of 40, a half cell up.
constexpr int SnapToCell(int pixel) {
    return kCellSize * ((pixel + 20) / kCellSize);
}

// A released wall's Top: 80, 280 or 480 (the wall rows), or 680 and more.
constexpr int SnapWallTop(int top) {
    return 200 * ((top + 100) / 200) + 80;
}

// A released wall's Width: whole cells, within 10 pixels rounding up, at least 80.
constexpr int SnapWallWidth(int width) {
    const int w = kCellSize * ((width + 10) / kCellSize);
    return w > 80 ? w : 80;
}

// An item whose drag ends here leaves the level at once.
constexpr bool IsDroppedOffPanel(int left, int top) {
    return top >= kWaterBarTop || left >= kPanelWidth;
}

constexpr bool IsItemRowDeleted(int row) {
    return row > kLastItemRow;
}
// An item released below the last row, or right of the last column where
// nobody could see or reach it again, leaves the level.
constexpr bool IsItemDropDeleted(int col, int row) {
    return IsItemRowDeleted(row) || col > kLastPanelColumn;
}
// A released wall's Width, cut at the panel's right edge.
constexpr int CutAtPanelEdge(int col, int width) {
    const int fits = (kLastPanelColumn + 1 - col) * kCellSize;
    return width > fits ? fits : width;
}
constexpr bool IsWallRowDeleted(int row) {
    return row > kLastWallRow;
}

// The wall row (0..2) whose colour a wall control with this Top takes.
constexpr int ColourBandOfTop(int top) {
    const int band = top / 200;
    return band == 0 ? 0 : band == 1 ? 1 : 2;
}

} // namespace pimo
