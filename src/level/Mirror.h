#pragma once

#include "ItemSlotTable.h"
#include "ScreenState.h"
#include "ScreenTransform.h"
#include "Selection.h"

#include <string>
#include <vector>

namespace pimo {

// Mirror images of a screen and of a selection. Left-right: each piece keeps
// its rows and takes the columns the mirror gives it (a piece w cells wide at
// column c goes to column 34 - c - w). Up-down: the three wall rows change
// places (the first and the third; the second stays), each wall keeping its
// place within its row, and each item's rows are reflected within the rows
// its kind may take (an item h cells high at row r goes to row 19 - r - h).
// Links, colours and the water bar stay; a wall takes the colour of the row
// it lands in. Where a piece has no place in the mirror image, nothing
// changes and the refusal says why. Mirroring twice gives back the same screen.

enum class MirrorAxis { LeftRight, UpDown };

// The whole cells a piece covers from its corner: walls Span columns (only
// those up to column 32 count) and one wall row's five cell rows, items the
// size of their picture rounded up to cells (a picture-less item 90 x 90
// pixels: 3 x 3).
int PieceColumns(const TItemSlot& piece);
int PieceRows(const TItemSlot& piece);

// The screen mirrored in place, or, when a piece has no place, the screen as
// it was and the reason (not empty).
std::string MirrorScreenState(ScreenState& screen, MirrorAxis axis);

// The mirror as a transform of one screen, for the screen being edited and
// stored strings alike; it keeps the links as written, and a string of 5
// characters or fewer, which holds no walls or items, stays as it is.
ScreenTransform MirrorTransform(MirrorAxis axis);

// What mirroring a selection made of the screen: the slots afterwards and
// the pieces that moved, or the reason nothing changed.
struct GroupMirror {
    ItemSlotTable Slots;
    std::vector<int> Moved;
    std::string Refusal; // not empty: nothing changes
    // Wall rows (1..3) that end in a lone wall cell at column 32 afterwards
    // and did not before: the screen string cannot hold that cell.
    std::vector<int> LoneCellRows;
};

// The selected pieces mirrored within the place they take together: left-
// right within the columns from the group's leftmost to its rightmost cell;
// up-down the walls among the wall rows the selected walls take, the items
// within the rows the selected items take. Refused when a piece would land
// off the panel (items outside columns 1..32 and rows 1..17) or the group
// is empty.
GroupMirror MirrorGroup(const ItemSlotTable& slots, const Selection& group, MirrorAxis axis);

// "left-right", "up-down".
std::string MirrorAxisWords(MirrorAxis axis);
// "Screen 3 mirrored left-right."
std::string ScreenMirroredMessage(int screen, MirrorAxis axis);
// "3 mirrored up-down.", with the lone wall cells it leaves.
std::string GroupMirroredMessage(const GroupMirror& mirror, MirrorAxis axis);

} // namespace pimo
