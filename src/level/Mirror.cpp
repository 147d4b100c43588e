/*
 * Mirrors walls and items, either over a whole screen or within the bounds of a selected group.
 * Walls are handled by their clipped columns and by whole wall rows, other pieces by the cells
 * their rectangle covers. Both ways work on a copy of the slots and hand back a refusal text when
 * a piece cannot be placed, so a refused mirror changes nothing. They differ on a lone wall cell
 * at column 32: the left-right screen mirror refuses it, the group mirror reports it.
 */
#include "Mirror.h"

#include "GroupRules.h"
#include "ItemKind.h"
#include "Messages.h"
#include "PanelGrid.h"
#include "ScreenEncoder.h"
#include "SelectionWords.h"

#include <algorithm>
#include <climits>

namespace pimo {

namespace {

constexpr int kWallRowCells = 5; // the cell rows of one wall row
constexpr int kItemRows = kLastItemRow;

int WholeCells(int pixels) {
    // Rounds up, so a piece that reaches even one pixel into a further cell takes that cell too.
    return (pixels + kCellSize - 1) / kCellSize;
}

// The columns a wall's cells take as the screen string holds them: from its
// column up to column 32 (a wall right of the panel marks column 32 alone).
// False for a wall that marks no cell.
bool WallColumns(const TItemSlot& wall, int& first, int& last) {
    if (wall.Span < 1 || wall.Col < 1)
        return false;
    first = std::min(wall.Col, kLastPanelColumn);
    // With column 32 as the last, a wall at column 30 with span 5 gives 30 to 32.
    last = std::min(wall.Col + wall.Span - 1, kLastPanelColumn);
    return true;
}

std::string NoPlace(const TItemSlot& piece, const char* what, int last) {
    return "Not mirrored: " + PieceWords(piece) + " has no place in the mirror image (" + what +
           " 1 to " + std::to_string(last) + " only).";
}

std::string NoWallRow(const TItemSlot& wall) {
    return "Not mirrored: " + PieceWords(wall) + " lies in no wall row.";
}

std::string LeavesPanel(const TItemSlot& piece) {
    return "Not mirrored: " + PieceWords(piece) + " would leave the screen.";
}

// Rows that a screen string cannot hold whole, for slots alone.
std::vector<int> LoneCellRows(const ItemSlotTable& slots) {
    // RowsLosingLastCell takes a screen, so the slots are put into an otherwise default one.
    ScreenState screen;
    screen.Slots = slots;
    return RowsLosingLastCell(screen);
}

// Changes slots in place and returns an empty text on success. A refusal can come after earlier
// slots were moved, so the caller must pass a copy and drop it then.
std::string MirrorLeftRight(ItemSlotTable& slots) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        TItemSlot& s = slots[slot];
        if (s.Kind == 0)
            continue;
        if (s.Kind == ikWall) {
            if (WallRowOf(s.Row) < 0)
                return NoWallRow(s);
            if (s.Col < 1)
                return NoPlace(s, "columns", kLastPanelColumn);
            int first = 0;
            int last = 0;
            if (!WallColumns(s, first, last))
                continue; // no cells: nothing to mirror
            // Column c goes to 33 - c, so the old last column becomes the first: 1 to 3 becomes 30
            // to 32. The span is rewritten to the clipped length, as the part beyond column 32
            // must not come back on the left.
            s.Col = kLastPanelColumn + 1 - last;
            s.Span = last - first + 1;
            continue;
        }
        const int width = PieceColumns(s);
        // The last column at which the whole piece still fits: 31 for a piece two columns wide.
        // Further right, its mirrored column would fall below 1.
        const int lastColumn = kLastPanelColumn + 1 - width;
        if (s.Col < 1 || s.Col > lastColumn)
            return NoPlace(s, "columns", lastColumn);
        // The column is the piece's left edge, so the width comes off too: width 2 at column 1
        // goes to 34 - 1 - 2 = 31, and from 31 back to 1.
        s.Col = kLastPanelColumn + 2 - s.Col - width;
    }
    // A wall cell at column 1 with a gap beside it becomes a lone cell at
    // column 32, which the screen string cannot hold.
    if (const std::vector<int> lone = LoneCellRows(slots); !lone.empty())
        return "Not mirrored: the wall cell at column 1 of wall row " +
               std::to_string(lone.front()) +
               " would be a lone wall cell at column 32, which a screen string cannot hold.";
    return {};
}

// Like MirrorLeftRight, changes slots in place and may stop halfway with a refusal. Columns and
// spans are kept, so the cells of a wall row move together.
std::string MirrorUpDown(ItemSlotTable& slots) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        TItemSlot& s = slots[slot];
        if (s.Kind == 0)
            continue;
        if (s.Kind == ikWall) {
            const int wallRow = WallRowOf(s.Row);
            if (wallRow < 0)
                return NoWallRow(s);
            // Wall rows count from 0 here, and row w goes to kWallRowCount - 1 - w. With three
            // rows, row 0 moves down 10 cells, row 1 stays and row 2 moves up 10. Adding a shift
            // keeps the wall's offset within its row.
            s.Row += kWallRowCells * (kWallRowCount - 1 - 2 * wallRow);
            continue;
        }
        const int height = PieceRows(s);
        const int lastRow = kItemRows + 1 - height;
        if (s.Row < 1 || s.Row > lastRow)
            return NoPlace(s, "rows", lastRow);
        // The row is the top edge, so the height comes off as well: height 2 at row 1 goes to
        // kItemRows - 1 and covers the last two rows.
        s.Row = kItemRows + 2 - s.Row - height;
    }
    return {};
}

// The first and last column, or row, a piece takes for a group's mirror.
struct Extent {
    int First = 0;
    int Last = 0;
};

Extent ColumnsOf(const TItemSlot& piece) {
    if (piece.Kind == ikWall) {
        Extent e;
        if (WallColumns(piece, e.First, e.Last))
            return e;
        // A wall that marks no cell still counts as its own column, so it has a position to mirror
        // within the group.
        return {piece.Col, piece.Col};
    }
    return {piece.Col, piece.Col + PieceColumns(piece) - 1};
}

// Hands back the slots as they were, with Moved left empty.
GroupMirror Refused(const ItemSlotTable& slots, std::string why) {
    GroupMirror mirror;
    mirror.Slots = slots;
    mirror.Refusal = std::move(why);
    return mirror;
}

} // namespace

// For a wall, the count after clipping at the last column, and 0 if it marks no cell.
int PieceColumns(const TItemSlot& piece) {
    if (piece.Kind == ikWall) {
        int first = 0;
        int last = 0;
        return WallColumns(piece, first, last) ? last - first + 1 : 0;
    }
    return WholeCells(PieceRect(piece).Width);
}

int PieceRows(const TItemSlot& piece) {
    if (piece.Kind == ikWall)
        return kWallRowCells;
    return WholeCells(PieceRect(piece).Height);
}

// Only the slots are written back, and only without a refusal; the rest of the screen, such as its
// water, stays as it is.
std::string MirrorScreenState(ScreenState& screen, MirrorAxis axis) {
    ItemSlotTable slots = screen.Slots;
    std::string refusal =
        axis == MirrorAxis::LeftRight ? MirrorLeftRight(slots) : MirrorUpDown(slots);
    if (refusal.empty())
        screen.Slots = slots;
    return refusal;
}

ScreenTransform MirrorTransform(MirrorAxis axis) {
    ScreenTransform mirror;
    // The axis is captured by value, as the function is called after this one has returned.
    mirror.Apply = [axis](ScreenState& screen) {
        TransformResult result;
        result.Refusal = MirrorScreenState(screen, axis);
        return result;
    };
    // "0000" and other strings this short hold no walls or items.
    mirror.ShortStringsStay = 5;
    return mirror;
}

// Mirrors the pieces about the middle of the group's own extent, not of the panel, so the group
// stays where it is. The bounds are taken from the untouched slots before any piece moves.
GroupMirror MirrorGroup(const ItemSlotTable& slots, const Selection& group, MirrorAxis axis) {
    std::vector<int> pieces;
    // A selection may name empty slots; they are left out of the bounds and of the count.
    for (int slot : group.Slots())
        if (slots[slot].Kind != 0)
            pieces.push_back(slot);
    if (pieces.empty())
        return Refused(slots, "Nothing to mirror: nothing is selected.");

    GroupMirror mirror;
    mirror.Slots = slots;
    if (axis == MirrorAxis::LeftRight) {
        int left = INT_MAX;
        int right = INT_MIN;
        for (int slot : pieces) {
            const Extent e = ColumnsOf(slots[slot]);
            left = std::min(left, e.First);
            right = std::max(right, e.Last);
        }
        for (int slot : pieces) {
            TItemSlot& s = mirror.Slots[slot];
            const Extent e = ColumnsOf(s);
            // With pieces at columns 3 to 4 and at 8, left + right is 11: the first goes to 11 - 4
            // = 7 and covers 7 to 8, the second goes to 11 - 8 = 3.
            const int col = left + right - e.Last;
            const int last = col + e.Last - e.First;
            // A wall must end within the panel, while another piece need only start in it and may
            // reach past the edge.
            if (col < 1 || (s.Kind == ikWall ? last > kLastPanelColumn : col > kLastPanelColumn))
                return Refused(slots, LeavesPanel(s));
            s.Col = col;
            // A wall without cells keeps its span; writing the extent's length would give it one
            // cell.
            if (s.Kind == ikWall && s.Span >= 1)
                s.Span = e.Last - e.First + 1;
        }
    } else {
        // Walls and other pieces get separate bounds, as walls can move by whole wall rows only.
        // In a mixed group each kind is therefore mirrored about its own middle.
        int topWallRow = INT_MAX;
        int bottomWallRow = INT_MIN;
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (int slot : pieces) {
            const TItemSlot& s = slots[slot];
            if (s.Kind == ikWall) {
                const int wallRow = WallRowOf(s.Row);
                if (wallRow < 0)
                    return Refused(slots, NoWallRow(s));
                topWallRow = std::min(topWallRow, wallRow);
                bottomWallRow = std::max(bottomWallRow, wallRow);
            } else {
                top = std::min(top, s.Row);
                bottom = std::max(bottom, s.Row + PieceRows(s) - 1);
            }
        }
        for (int slot : pieces) {
            TItemSlot& s = mirror.Slots[slot];
            if (s.Kind == ikWall) {
                const int wallRow = WallRowOf(s.Row);
                // The loop above has refused walls outside the wall rows, so wallRow is valid. For
                // a group in rows 0 and 1 the shifts are +5 and -5 cells; walls that all lie in
                // one row stay put.
                s.Row += kWallRowCells * (topWallRow + bottomWallRow - 2 * wallRow);
                continue;
            }
            // Items at rows 2 to 3 and at 6 give top + bottom = 8: the first goes to 8 - 3 = 5,
            // the second to 8 - 6 = 2.
            const int row = top + bottom - (s.Row + PieceRows(s) - 1);
            if (row < 1 || row > kLastItemRow)
                return Refused(slots, LeavesPanel(s));
            s.Row = row;
        }
    }
    // Lists every mirrored piece, even one whose position came out the same.
    mirror.Moved = pieces;
    // Rows that already had a lone cell before the mirror are not reported again; only those it
    // brought about are.
    const std::vector<int> before = LoneCellRows(slots);
    for (int row : LoneCellRows(mirror.Slots))
        if (std::find(before.begin(), before.end(), row) == before.end())
            mirror.LoneCellRows.push_back(row);
    return mirror;
}

std::string MirrorAxisWords(MirrorAxis axis) {
    return axis == MirrorAxis::LeftRight ? "left-right" : "up-down";
}

std::string ScreenMirroredMessage(int screen, MirrorAxis axis) {
    return "Screen " + std::to_string(screen) + " mirrored " + MirrorAxisWords(axis) + ".";
}

// Starts with the number of pieces, then adds one clause for each wall row with a new lone cell;
// the full stop comes last because those clauses have none.
std::string GroupMirroredMessage(const GroupMirror& mirror, MirrorAxis axis) {
    std::string text = std::to_string(mirror.Moved.size()) + " mirrored " + MirrorAxisWords(axis);
    for (int row : mirror.LoneCellRows)
        text += "; " + LoneWallCellMessage(row);
    return text + ".";
}

} // namespace pimo
