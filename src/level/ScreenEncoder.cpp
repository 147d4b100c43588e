#include "ScreenEncoder.h"

#include "HexDigit.h"
#include "ItemKind.h"

namespace pimo {

std::string EncodeRunList(const std::array<bool, 32>& cells) {
    std::string runs;
    // The first run is a wall run, so a row that starts with a gap leads with "0".
    if (!cells[0])
        runs += '0';
    bool kind = cells[0];
    int length = 1;
    int next = 2; // 1-based column
    for (;;) {
        while (next <= 32 && cells[static_cast<std::size_t>(next - 1)] == kind) {
            ++length;
            ++next;
        }
        runs += HexDigit(length);
        // A reader stops as soon as the runs cover 31 cells, so a last run of
        // one cell at column 32 is never written.
        if (next >= 32)
            break;
        kind = !kind;
        length = 1;
        ++next;
    }
    return runs;
}

namespace {

using WallCells = std::array<std::array<bool, 32>, kWallRowCount>;

// The wall cells of the three rows as the string's run lists hold them.
WallCells CellsOf(const ScreenState& screen) {
    WallCells cells{};
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = screen.Slots[slot];
        if (s.Kind != ikWall)
            continue;
        // A wall outside the three rows, or starting left of column 1,
        // has no cells to mark.
        const int wallRow = WallRowOf(s.Row);
        if (wallRow < 0 || s.Col < 1)
            continue;
        for (int k = 1; k <= s.Span; ++k) {
            int col = s.Col + k - 1;
            if (col >= 32) {
                cells[static_cast<std::size_t>(wallRow)][31] = true;
                break;
            }
            cells[static_cast<std::size_t>(wallRow)][static_cast<std::size_t>(col - 1)] = true;
        }
    }
    return cells;
}

} // namespace

std::vector<int> RowsLosingLastCell(const ScreenState& screen) {
    const WallCells cells = CellsOf(screen);
    std::vector<int> rows;
    for (int row = 0; row < kWallRowCount; ++row)
        if (cells[static_cast<std::size_t>(row)][31] && !cells[static_cast<std::size_t>(row)][30])
            rows.push_back(row + 1);
    return rows;
}

std::string EncodeScreen(const ScreenState& screen) {
    std::string text;
    text.reserve(64);
    for (int neighbour : screen.Neighbours)
        text += HexDigit(neighbour < 0 ? 0 : neighbour);

    const WallCells cells = CellsOf(screen);
    std::string items;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = screen.Slots[slot];
        if (s.Kind <= 0 || s.Kind == ikWall)
            continue;
        items += static_cast<char>(static_cast<unsigned char>(s.Kind + 96));
        items += HexDigit(s.Row);
        items += HexDigit(s.Col);
    }

    for (int row = 0; row < kWallRowCount; ++row) {
        text += static_cast<char>('a' + screen.Colours[static_cast<std::size_t>(row)]);
        text += EncodeRunList(cells[static_cast<std::size_t>(row)]);
    }
    if (screen.Water)
        items += "s00";
    return text + items;
}

} // namespace pimo
