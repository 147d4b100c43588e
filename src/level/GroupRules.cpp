/*
 * Works out which pieces a rubber band touches and what moving, nudging, deleting or pasting a set
 * of them leaves behind. The operations that change pieces edit a copy of the caller's slot table
 * and return it; a move, nudge or paste also reports how its pieces fared. A move or an offset
 * paste goes through pixels, which are shifted, snapped and turned back into cells, while a nudge
 * counts in cells and wall rows. Empty slots named by a group are passed over.
 */
#include "GroupRules.h"

#include "ItemKind.h"
#include "PanelGrid.h"

#include <algorithm>
#include <cstdlib>

namespace pimo {

namespace {

constexpr int kPictureLessSize = 90; // an image control without a picture

bool IsOneOfAKind(int kind) {
    return kind == ikPlayer || IsOnePerScreen(kind);
}

// Whether a wall lying in this wall row over these columns overlaps `wall`.
bool WallsOverlap(const TItemSlot& a, const TItemSlot& b) {
    // A negative wall row means the wall lies in none, and two such walls would otherwise compare
    // as sharing a row. Wall rows are compared rather than cell rows, so walls with different Row
    // values can still overlap.
    if (WallRowOf(a.Row) < 0 || WallRowOf(a.Row) != WallRowOf(b.Row))
        return false;
    // Both ends are inclusive columns: a wall at column 3 with span 2 covers 3 and 4, so one
    // starting at column 5 only adjoins it.
    return a.Col <= b.Col + b.Span - 1 && b.Col <= a.Col + a.Span - 1;
}

// Whether the screen already holds a piece of this piece's kind in its place.
bool IsTaken(const ItemSlotTable& slots, const TItemSlot& piece) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = slots[slot];
        if (s.Kind != piece.Kind)
            continue;
        if (piece.Kind == ikWall ? WallsOverlap(s, piece)
                                 : s.Col == piece.Col && s.Row == piece.Row)
            return true;
    }
    return false;
}

// A piece released one cell lower and right of its place, snapped as a single
// drop is; nullopt when it lands off the panel.
std::optional<TItemSlot> OneCellLowerAndRight(const TItemSlot& piece) {
    TItemSlot moved = piece;
    moved.Col = CellOfPixel(SnapToCell(CellLeft(piece.Col) + kCellSize));
    if (piece.Kind == ikWall) {
        moved.Row = CellOfPixel(SnapWallTop(CellTop(piece.Row) + kCellSize));
        if (moved.Col > kLastPanelColumn || IsWallRowDeleted(moved.Row))
            return std::nullopt;
        // A three-cell wall at column 30 moves to 31 and keeps two cells, as column 32 is the
        // last.
        moved.Span = CutAtPanelEdge(moved.Col, piece.Span * kCellSize) / kCellSize;
        return moved;
    }
    moved.Row = CellOfPixel(SnapToCell(CellTop(piece.Row) + kCellSize));
    if (IsItemDropDeleted(moved.Col, moved.Row))
        return std::nullopt;
    return moved;
}

} // namespace

// ---- Rubber band --------------------------------------------------------------------

PixelRect BandBetween(int x0, int y0, int x1, int y1) {
    // The + 1 counts the end pixel: a drag from x 10 back to 4 gives Left 4 and Width 7, pixels 4
    // to 10, and a plain click gives a 1 x 1 band.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
}

PixelRect PieceRect(const TItemSlot& piece) {
    PixelRect rect{CellLeft(piece.Col), CellTop(piece.Row), kPictureLessSize, kPictureLessSize};
    if (piece.Kind == ikWall) {
        rect.Width = piece.Span * kCellSize;
        rect.Height = kWallHeight;
    } else if (HasPicture(piece.Kind)) {
        const ItemKindInfo* kind = FindItemKind(piece.Kind);
        rect.Width = kind->Width;
        rect.Height = kind->Height;
    }
    return rect;
}

Selection PiecesTouching(const ItemSlotTable& slots, const PixelRect& band) {
    Selection touched;
    // An empty band has to be turned away here: with Left 50 and Width 0 it would still pass the
    // comparisons below against a piece spanning 0 to 100.
    if (band.Width <= 0 || band.Height <= 0)
        return touched;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = slots[slot];
        if (s.Kind == 0)
            continue;
        const PixelRect r = PieceRect(s);
        // Strict comparisons suit the half-open rectangles: a band covering pixels 0 to 9 does not
        // touch a piece whose Left is 10.
        if (r.Left < band.Left + band.Width && band.Left < r.Left + r.Width &&
            r.Top < band.Top + band.Height && band.Top < r.Top + r.Height)
            touched.Add(slot);
    }
    return touched;
}
// ---- Moving -----------------------------------------------------------------------------

void ClampGroupOffset(const ItemSlotTable& slots, const Selection& group, int& dx, int& dy) {
    for (int slot : group.Slots()) {
        const TItemSlot& s = slots[slot];
        if (s.Kind == 0)
            continue;
        // Taking the largest lower bound lets the piece nearest the edge decide: with dx -100 and
        // pieces at pixels 40 and 120, dx becomes -40. The right and bottom edges set no limit
        // here; MoveGroup drops the pieces that pass them.
        dx = std::max(dx, -CellLeft(s.Col));
        dy = std::max(dy, -CellTop(s.Row));
    }
}

GroupMove MoveGroup(const ItemSlotTable& slots, const Selection& group, int dx, int dy) {
    GroupMove move;
    move.Slots = slots;
    // The offset is settled for the whole group before any piece moves, so DX and DY report the
    // limited values. Pieces then snap one by one, without a look at what already lies where they
    // land.
    ClampGroupOffset(slots, group, dx, dy);
    move.DX = dx;
    move.DY = dy;
    for (int slot : group.Slots()) {
        TItemSlot& s = move.Slots[slot];
        if (s.Kind == 0)
            continue;
        const int left = CellLeft(s.Col) + dx;
        const int top = CellTop(s.Row) + dy;
        bool gone = false;
        if (s.Kind == ikWall) {
            const int col = CellOfPixel(SnapToCell(left));
            const int row = CellOfPixel(SnapWallTop(top));
            gone = col > kLastPanelColumn || IsWallRowDeleted(row);
            if (!gone) {
                s.Span = CutAtPanelEdge(col, SnapWallWidth(s.Span * kCellSize)) / kCellSize;
                s.Col = col;
                s.Row = row;
            }
        } else {
            const int col = CellOfPixel(SnapToCell(left));
            const int row = CellOfPixel(SnapToCell(top));
            // Items are tested twice, by the raw pixel position and by the snapped cell; walls
            // only after snapping.
            gone = IsDroppedOffPanel(left, top) || IsItemDropDeleted(col, row);
            if (!gone) {
                s.Col = col;
                s.Row = row;
            }
        }
        if (gone) {
            move.Slots.Clear(slot);
            move.LeftOut.push_back(slot);
        } else {
            move.Moved.push_back(slot);
        }
    }
    return move;
}

std::optional<GroupMove> NudgeGroup(const ItemSlotTable& slots, const Selection& group,
                                    NudgeDirection direction) {
    const int dCol = direction == NudgeDirection::Left    ? -1
                     : direction == NudgeDirection::Right ? 1
                                                          : 0;
    const int dRow = direction == NudgeDirection::Up     ? -1
                     : direction == NudgeDirection::Down ? 1
                                                         : 0;
    GroupMove move;
    move.Slots = slots;
    move.DX = dCol * kCellSize;
    // DY is one cell even though walls go up or down by a whole wall row, so their true places are
    // to be read from Slots.
    move.DY = dRow * kCellSize;
    for (int slot : group.Slots()) {
        TItemSlot& s = move.Slots[slot];
        if (s.Kind == 0)
            continue;
        if (s.Kind == ikWall) {
            const int wallRow = WallRowOf(s.Row) + dRow;
            if (wallRow < 0 || wallRow >= kWallRowCount)
                return std::nullopt;
            // Only the edge in the direction of travel is tested, so a piece already past one edge
            // can still be nudged back. A wall at column 30 with span 3 ends at 32, and a step
            // right is refused.
            if ((dCol < 0 && s.Col + dCol < 1) ||
                (dCol > 0 && s.Col + s.Span - 1 + dCol > kLastPanelColumn))
                return std::nullopt;
            s.Col += dCol;
            s.Row = kWallRowCellRows[static_cast<std::size_t>(wallRow)];
        } else {
            const int col = s.Col + dCol;
            const int row = s.Row + dRow;
            if ((dCol < 0 && col < 1) || (dCol > 0 && col > kLastPanelColumn) ||
                (dRow < 0 && row < 1) || (dRow > 0 && row > kLastItemRow))
                return std::nullopt;
            s.Col = col;
            s.Row = row;
        }
        move.Moved.push_back(slot);
    }
    // A group naming nothing but empty slots gets here with no piece moved, and is refused too.
    if (move.Moved.empty())
        return std::nullopt;
    return move;
}
// ---- Deleting -------------------------------------------------------------------------------

ItemSlotTable DeleteGroup(const ItemSlotTable& slots, const Selection& group) {
    ItemSlotTable after = slots;
    for (int slot : group.Slots())
        if (after[slot].Kind != 0)
            after.Clear(slot);
    return after;
}
// ---- Paste -------------------------------------------------------------------------------

PasteResult PastePieces(const ItemSlotTable& slots, const std::vector<TItemSlot>& pieces,
                        bool offset, bool playerStart) {
    PasteResult paste;
    paste.Slots = slots;
    const auto stays = [playerStart](const TItemSlot& p) {
        return playerStart || p.Kind != ikPlayer;
    };
    // Decided once, against the screen as it was, so a single clash shifts all the pieces and they
    // keep their layout. A player start that will be left out does not count as a clash, and the
    // shifted places are not tested for clashes again.
    paste.Offset = offset || std::any_of(pieces.begin(), pieces.end(), [&](const TItemSlot& p) {
                       return stays(p) && IsTaken(slots, p);
                   });
    for (const TItemSlot& piece : pieces) {
        if (!stays(piece)) {
            ++paste.PlayerStartOut;
            continue;
        }
        std::optional<TItemSlot> place = piece;
        if (paste.Offset)
            place = OneCellLowerAndRight(piece);
        if (!place) {
            ++paste.OffPanel;
            continue;
        }
        // Asks the growing table rather than the original, so a second one among the pasted pieces
        // is caught as well.
        if (IsOneOfAKind(place->Kind) && paste.Slots.HasKind(place->Kind)) {
            ++paste.SecondOfAKind;
            continue;
        }
        const AddResult added = paste.Slots.Add(place->Kind, place->Col, place->Row, place->Span);
        if (added)
            paste.Added.push_back(added.Slot);
        else
            ++paste.NoRoom;
    }
    return paste;
}
// ---- Keyboard focus -----------------------------------------------------------------------------

int NextPieceSlot(const ItemSlotTable& slots, int from, bool forward) {
    const int n = ItemSlotTable::kSlotCount;
    if (from < 0 || from > n)
        from = 0;
    int slot = from;
    // Enough steps to go round every slot and come back to `from`: if slot 7 holds the only piece,
    // the search from 7 returns 7.
    for (int step = 0; step < n + 1; ++step) {
        if (forward)
            slot = slot >= n ? 1 : slot + 1;
        else
            slot = slot <= 1 ? n : slot - 1;
        if (slots[slot].Kind != 0)
            return slot;
    }
    return 0;
}

} // namespace pimo
