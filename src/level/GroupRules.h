#pragma once

#include "ItemSlotTable.h"
#include "ScreenState.h"
#include "Selection.h"

#include <optional>
#include <vector>

namespace pimo {

// The group rules: which walls and items of the screen being edited a rubber
// band touches, and what moving, nudging, deleting, copying and pasting a set
// of them does. Each rule is a pure function of the slots; nothing here
// changes a screen in place, so the document can take a result as one step.

// ---- Rubber band --------------------------------------------------------------

// A rectangle of panel pixels: [Left, Left + Width) x [Top, Top + Height).
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The rectangle between two pointer positions, both corners included, so a
// band dragged to a line or a point still touches what lies under it.
PixelRect BandBetween(int x0, int y0, int x1, int y1);

// Where the panel shows a wall or an item: its cell's corner and the size of
// its control (walls Span cells wide and 200 high, items the size of their
// kind, an item without a picture 90 x 90).
PixelRect PieceRect(const TItemSlot& piece);

// The occupied slots whose rectangle shares at least one pixel with the band.
Selection PiecesTouching(const ItemSlotTable& slots, const PixelRect& band);

// ---- Moving ---------------------------------------------------------------------

// What a group move or nudge made of the screen.
struct GroupMove {
    ItemSlotTable Slots;      // the slots afterwards
    std::vector<int> Moved;   // the slots that stay, at their new cells
    std::vector<int> LeftOut; // the slots whose piece left the level
    int DX = 0;               // the pixel offset taken, after the panel's
    int DY = 0;               //   left and top edges stopped the group
};

// The offset a group can take: like a single piece, none passes the panel's
// left or top edge, so the group stops as a whole where its first piece meets one.
void ClampGroupOffset(const ItemSlotTable& slots, const Selection& group, int& dx, int& dy);

// A group dragged by (dx, dy) pixels and released: each piece snaps as a single
// drop does (items to the nearest cell, walls to a wall row, their width to
// whole cells and cut at the panel's right edge), and a piece that lands off
// the panel leaves the level (items below row 17 or right of column 32, walls
// below the third wall row or wholly right of the panel).
GroupMove MoveGroup(const ItemSlotTable& slots, const Selection& group, int dx, int dy);

enum class NudgeDirection { Left, Right, Up, Down };

// One key press: every piece one cell over; walls go Up and Down by one wall
// row, and a wall fresh from the palette lands in its wall row's cell row.
// Refused (nullopt) when any piece would leave the panel (items stay in
// columns 1..32 and rows 1..17, walls whole within the 32 columns and in the
// three wall rows), or when the group is empty.
std::optional<GroupMove> NudgeGroup(const ItemSlotTable& slots, const Selection& group,
                                    NudgeDirection direction);

// ---- Deleting ---------------------------------------------------------------------

// The slots with the group's pieces freed.
ItemSlotTable DeleteGroup(const ItemSlotTable& slots, const Selection& group);

// ---- Paste -------------------------------------------------------------------------

struct PasteResult {
    ItemSlotTable Slots;    // the slots afterwards
    std::vector<int> Added; // the new pieces' slots, in the pieces' order
    bool Offset = false;    // placed one cell lower and right of where they came from
    int SecondOfAKind = 0;  // a second player start, victim, moth or raft, left out
    int NoRoom = 0;         // beyond the 100 slots, left out
    int OffPanel = 0;       // off the panel after the offset, left out
    int PlayerStartOut = 0; // a player start on a screen it does not belong on, left out
    // The pieces left out for want of room or place; the player start is told apart.
    int LeftOutCount() const { return SecondOfAKind + NoRoom + OffPanel; }
};

// Pastes the pieces onto a screen at their own cells or, when a piece finds
// one of its kind already there (an item of its kind in its cell, a wall
// overlapping it in its wall row) or `offset` asks for it, one cell lower and
// right, each piece snapped as a single drop is. Pieces that would give the
// screen a second player start, victim, moth or raft, more than 100 walls
// and items, or a place off the panel are left out; so is a player start on
// a screen other than the player's own (`playerStart` false).
PasteResult PastePieces(const ItemSlotTable& slots, const std::vector<TItemSlot>& pieces,
                        bool offset = false, bool playerStart = true);

// ---- Keyboard focus -----------------------------------------------------------------

// The occupied slot after (forward) or before `from` in slot order, wrapping
// around; from 0 the first or the last. 0 when the screen holds nothing.
int NextPieceSlot(const ItemSlotTable& slots, int from, bool forward);

} // namespace pimo
