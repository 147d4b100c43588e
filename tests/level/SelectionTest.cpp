/*
 * Checks how a selection of slots is picked, moved, nudged, deleted, copied, pasted and put into
 * words. The earlier tests pass an ItemSlotTable to free functions that return the outcome as a
 * value, then compare its slots and its message. The last group runs the same operations through a
 * LevelDocument, which adds undo steps, status lines and wall colours. Both share one three-piece
 * screen, and expected values rely on its slot order. Edge values sit in tables of named cases,
 * with SCOPED_TRACE naming the case that fails.
 */
#include "level/Selection.h"
#include "level/GroupRules.h"
#include "level/PiecesClipboard.h"
#include "level/SelectionWords.h"

#include "level/ItemKind.h"
#include "level/LevelDocument.h"
#include "level/WallColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pimo {
namespace {

// A small screen: a wall in wall row 2 (slot 1, pixels 160..319 x 280..479), a
// spider (slot 2, 360..439 x 120..199) and a green key (slot 3, 1160..1199 x
// 600..639), a wall and a spider with a key added.
ItemSlotTable SmallScreen() {
    // Add takes kind, column, row, span, while a TItemSlot literal is written column, row, span,
    // kind. The order of these calls fixes the slot numbers, so a piece inserted earlier would
    // shift what the tests below expect. Cells are 40 pixels and count from 1: column 5 starts at
    // (5 - 1) * 40 = 160.
    ItemSlotTable slots;
    slots.Add(ikWall, 5, 8, 4);
    slots.Add(ikSpider, 10, 4, 2);
    slots.Add(ikKeyG, 30, 16, 2);
    return slots;
}

// Numbers go to Add unchecked, so a test can hand over bad ones and see what Selection does with
// them.
Selection Of(std::initializer_list<int> slots) {
    Selection s;
    for (int slot : slots)
        s.Add(slot);
    return s;
}

// Slot numbers run from 1 to 100, so 0 and 101 are dropped and the others come back sorted,
// whatever the order of adding. KeepOccupied then removes 7 and 100, which hold nothing on the
// small screen.
TEST(Selection, KeepsSlotsInSlotOrderAndOnlyOccupiedOnes) {
    Selection s = Of({7, 2, 100, 0, 101});
    EXPECT_EQ(s.Slots(), (std::vector<int>{2, 7, 100}));
    EXPECT_EQ(s.Count(), 3);
    s.KeepOccupied(SmallScreen());
    EXPECT_EQ(s.Slots(), (std::vector<int>{2}));
    EXPECT_EQ(Selection::AllOf(SmallScreen()).Slots(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Selection::AllOf(ItemSlotTable()).Empty());
}

struct BandCase {
    const char* Name;
    // The corners as dragged, in any order. Both corner pixels belong to the band, so equal
    // corners still make a band of one pixel.
    int X0, Y0, X1, Y1;
    std::vector<int> Touched;
};

TEST(RubberBand, SelectsEveryPieceItTouches) {
    // The edge cases sit one pixel apart: the wall's last column is 319, so a band from 319
    // touches it and one from 320 does not. The line from (200,150) to (400,300) counts as the
    // whole rectangle between its ends, which meets the wall in rows 280 to 300 and the spider in
    // rows 150 to 199.
    const BandCase cases[] = {
        {"empty black panel", 500, 500, 700, 600, {}},
        {"over the spider only", 370, 130, 380, 140, {2}},
        {"dragged up and left", 380, 140, 370, 130, {2}},
        {"the wall's last pixel column", 319, 479, 330, 500, {1}},
        {"one pixel right of the wall", 320, 300, 330, 400, {}},
        {"a line over wall and spider", 200, 150, 400, 300, {1, 2}},
        {"a point on the key", 1199, 639, 1199, 639, {3}},
        {"the whole panel", 0, 0, 1279, 719, {1, 2, 3}},
    };
    const ItemSlotTable slots = SmallScreen();
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PiecesTouching(slots, BandBetween(c.X0, c.Y0, c.X1, c.Y1)).Slots(), c.Touched);
    }
}

TEST(RubberBand, PieceRectanglesAreTheControlsThePanelShows) {
    // A wall's width follows its span, 4 * 40 = 160. The other kinds here all have span 2 yet
    // differ in size, so their rectangles do not come from the span. A kind with no picture still
    // gets 90 by 90 pixels.
    EXPECT_EQ(PieceRect({5, 8, 4, ikWall}), (PixelRect{160, 280, 160, 200}));
    EXPECT_EQ(PieceRect({1, 1, 2, ikPlayer}), (PixelRect{0, 0, 80, 139}));
    EXPECT_EQ(PieceRect({2, 3, 2, ikMoth}), (PixelRect{40, 80, 200, 200}));
    EXPECT_EQ(PieceRect({2, 3, 2, 40}), (PixelRect{40, 80, 90, 90})) << "no picture";
}

// One piece moved alone, or with a partner that shows the whole group takes
// one offset.
struct MoveCase {
    const char* Name;
    TItemSlot Piece;
    // Pixels, not cells. Positive values go right and down.
    int DX, DY;
    std::optional<TItemSlot> After; // nullopt: left the level
};

TEST(GroupMove, EachPieceSnapsAndLeavesTheLevelByTheSingleDropRules) {
    // Pieces snap to the nearest cell, with halves going up: left 360 + 20 = 380 is 9.5 cells, so
    // column 11, while 379 stays in column 10. Top 120 + 519 = 639 gives row 17, the last for
    // items, and 660 gives row 18, which is out. Walls then go down to the next of rows 3, 8 and
    // 13: top 80 + 40 = 120 is row 4, hence row 8, but 99 still rounds to row 3. A wall crossing
    // the right edge is cut, not removed, as long as it starts on the panel.
    const MoveCase cases[] = {
        {"item one cell right", {10, 4, 2, ikSpider}, 40, 0, TItemSlot{11, 4, 2, ikSpider}},
        {"item under half a cell stays",
         {10, 4, 2, ikSpider},
         19,
         -19,
         TItemSlot{10, 4, 2, ikSpider}},
        {"item half a cell rounds up", {10, 4, 2, ikSpider}, 20, 20, TItemSlot{11, 5, 2, ikSpider}},
        {"item to row 17", {10, 4, 2, ikSpider}, 0, 519, TItemSlot{10, 17, 2, ikSpider}},
        {"item into the water row", {10, 4, 2, ikSpider}, 0, 540, std::nullopt},
        {"item right of column 32", {10, 4, 2, ikSpider}, 900, 0, std::nullopt},
        {"item stopped at the left edge",
         {3, 4, 2, ikSpider},
         -400,
         0,
         TItemSlot{1, 4, 2, ikSpider}},
        {"wall one cell down jumps a wall row",
         {5, 3, 4, ikWall},
         0,
         40,
         TItemSlot{5, 8, 4, ikWall}},
        {"wall 99 pixels down keeps its row", {5, 3, 4, ikWall}, 0, 19, TItemSlot{5, 3, 4, ikWall}},
        {"wall below the third row", {5, 13, 4, ikWall}, 0, 40, std::nullopt},
        {"fresh wall lands in row 8", {15, 7, 2, ikWall}, 0, 0, TItemSlot{15, 8, 2, ikWall}},
        {"one-cell wall widens to two", {5, 8, 1, ikWall}, 40, 0, TItemSlot{6, 8, 2, ikWall}},
        {"wall cut at the right edge", {30, 8, 3, ikWall}, 40, 0, TItemSlot{31, 8, 2, ikWall}},
        {"wall wholly right of the panel", {30, 8, 3, ikWall}, 120, 0, std::nullopt},
    };
    // Each case gets a fresh table, so its piece is in slot 1 and the selection of slot 1 names
    // it.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemSlotTable slots;
        slots.Add(c.Piece.Kind, c.Piece.Col, c.Piece.Row, c.Piece.Span);
        const GroupMove move = MoveGroup(slots, Of({1}), c.DX, c.DY);
        if (c.After) {
            EXPECT_EQ(move.Slots[1], *c.After);
            EXPECT_EQ(move.Moved, std::vector<int>{1});
            EXPECT_TRUE(move.LeftOut.empty());
        } else {
            // A piece that leaves frees its slot in the returned table, which shows as kind 0.
            // With nothing moved, the message drops its "moved" part and spells out "wall or
            // item".
            EXPECT_EQ(move.Slots[1].Kind, 0);
            EXPECT_EQ(move.LeftOut, std::vector<int>{1});
            EXPECT_EQ(GroupMovedMessage(move), "1 wall or item left the level.");
        }
    }
}

// The offset is limited once for the whole group, before any piece snaps, so the distances between
// pieces survive at the left and top edges. There is no such limit to the right or below, where
// pieces leave one by one.
TEST(GroupMove, TheGroupKeepsItsShapeAtTheEdgesAndOthersStayPut) {
    const ItemSlotTable slots = SmallScreen();
    // The wall's left edge at 160 limits DX and the spider's top at 120 limits DY, so different
    // pieces can set the two limits. The wall's top becomes 280 - 120 = 160, which is row 5, and
    // that goes down to row 8 again. The spider moves the full four columns and three rows.
    const GroupMove move = MoveGroup(slots, Of({1, 2}), -400, -400);
    EXPECT_EQ(move.DX, -160) << "the wall at column 5 stops the group";
    EXPECT_EQ(move.DY, -120) << "the spider at row 4 stops the group";
    EXPECT_EQ(move.Slots[1], (TItemSlot{1, 8, 4, ikWall})) << "160 pixels up snaps back to its row";
    EXPECT_EQ(move.Slots[2], (TItemSlot{6, 1, 2, ikSpider}));
    EXPECT_EQ(move.Slots[3], slots[3]);
    EXPECT_EQ(GroupMovedMessage(move), "2 moved.");

    // Two cells down takes the key from row 16 to 18, outside the item rows. The wall passes from
    // row 8 to 10 and ends in row 13.
    const GroupMove down = MoveGroup(slots, Selection::AllOf(slots), 0, 80);
    EXPECT_EQ(down.Moved, (std::vector<int>{1, 2}));
    EXPECT_EQ(down.LeftOut, (std::vector<int>{3}));
    EXPECT_EQ(GroupMovedMessage(down), "2 moved, 1 left the level.");
    EXPECT_EQ(down.Slots.OccupiedCount(), 2);
}

// A group of one dragged by any offset ends where the window's single drop of
// the same piece at the same pixels ends: the group rules are the drop rules.
TEST(GroupMove, AGroupOfOneEndsWhereASingleDropEnds) {
    // The pieces start near the places where the rules change: the lower right corner, a one-cell
    // wall, a wall off its wall row, and a wall that already reaches column 32 in the third row.
    const TItemSlot pieces[] = {{10, 4, 2, ikSpider},
                                {31, 16, 2, ikKeyR},
                                {5, 3, 1, ikWall},
                                {15, 7, 2, ikWall},
                                {29, 13, 4, ikWall}};
    for (const TItemSlot& piece : pieces) {
        // The steps 29 and 23 share no factor with the cell size of 40, so the offsets fall on
        // many different positions within a cell, on both sides of the rounding point, without
        // trying each pixel.
        for (int dx = -440; dx <= 200; dx += 29) {
            for (int dy = -200; dy <= 560; dy += 23) {
                SCOPED_TRACE(PieceWords(piece) + " by " + std::to_string(dx) + "," +
                             std::to_string(dy));
                LevelDocument doc;
                doc.AddItem(piece.Kind, piece.Col, piece.Row, piece.Span);
                const GroupMove move = MoveGroup(doc.Slots(), Of({1}), dx, dy);
                // A single drag never passes the left or top edge either.
                const int left = std::max(0, CellLeft(piece.Col) + dx);
                // MoveGroup limits the offset itself, but the document's drop calls take a final
                // position, so the test has to apply the same limit first.
                const int top = std::max(0, CellTop(piece.Row) + dy);
                if (piece.Kind == ikWall) {
                    doc.DropWall(1, left, top, piece.Span * kCellSize);
                } else {
                    // An item past the panel is taken out before the drop, and the drop that
                    // follows must leave the emptied slot empty for the kinds to agree. Walls need
                    // no such step here, as DropWall gets the width in pixels and settles the
                    // outcome itself.
                    if (IsDroppedOffPanel(left, top))
                        doc.TakeOutItem(1);
                    doc.DropItem(1, left, top);
                }
                ASSERT_EQ(move.Slots[1].Kind, doc.Slots()[1].Kind);
                // For a freed slot the kind alone is compared, since its other fields carry no
                // meaning here. The fatal asserts end the test at the first mismatch instead of
                // reporting thousands of them.
                if (doc.Slots()[1].Kind != 0) {
                    ASSERT_EQ(move.Slots[1], doc.Slots()[1]);
                }
            }
        }
    }
}

struct NudgeCase {
    const char* Name;
    TItemSlot Piece;
    NudgeDirection Direction;
    std::optional<TItemSlot> After; // nullopt: refused
};

// A nudge is stricter than a drag: a piece that would leave or be cut makes it return nullopt. A
// wall at column 29 with span 4 ends at 29 + 4 - 1 = 32, so going right is refused, though a drag
// would shorten it.
TEST(Nudge, OneCellOrOneWallRowAndRefusedAtTheEdges) {
    using D = NudgeDirection;
    // Up and down move a wall by five rows, from one wall row to the next. A fresh wall in row 7
    // counts as being in row 8 already: left puts it there, and up takes it to row 3.
    const NudgeCase cases[] = {
        {"item left", {10, 4, 2, ikSpider}, D::Left, TItemSlot{9, 4, 2, ikSpider}},
        {"item down", {10, 4, 2, ikSpider}, D::Down, TItemSlot{10, 5, 2, ikSpider}},
        {"item at column 1 going left", {1, 4, 2, ikSpider}, D::Left, std::nullopt},
        {"item at column 32 going right", {32, 4, 2, ikSpider}, D::Right, std::nullopt},
        {"item at row 1 going up", {10, 1, 2, ikSpider}, D::Up, std::nullopt},
        {"item at row 17 going down", {10, 17, 2, ikSpider}, D::Down, std::nullopt},
        {"wall down a wall row", {5, 3, 4, ikWall}, D::Down, TItemSlot{5, 8, 4, ikWall}},
        {"wall up a wall row", {5, 13, 4, ikWall}, D::Up, TItemSlot{5, 8, 4, ikWall}},
        {"wall in the first row going up", {5, 3, 4, ikWall}, D::Up, std::nullopt},
        {"wall in the third row going down", {5, 13, 4, ikWall}, D::Down, std::nullopt},
        {"wall reaching column 32 going right", {29, 8, 4, ikWall}, D::Right, std::nullopt},
        {"wall at column 1 going left", {1, 8, 4, ikWall}, D::Left, std::nullopt},
        {"wall to column 1", {2, 8, 4, ikWall}, D::Left, TItemSlot{1, 8, 4, ikWall}},
        {"wall one cell right", {28, 8, 4, ikWall}, D::Right, TItemSlot{29, 8, 4, ikWall}},
        {"fresh wall lands in its row", {15, 7, 2, ikWall}, D::Left, TItemSlot{14, 8, 2, ikWall}},
        {"fresh wall up", {15, 7, 2, ikWall}, D::Up, TItemSlot{15, 3, 2, ikWall}},
    };
    for (const NudgeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ItemSlotTable slots;
        slots.Add(c.Piece.Kind, c.Piece.Col, c.Piece.Row, c.Piece.Span);
        const std::optional<GroupMove> move = NudgeGroup(slots, Of({1}), c.Direction);
        // Fatal, because going on after a mismatch would dereference an empty After.
        ASSERT_EQ(move.has_value(), c.After.has_value());
        if (move) {
            EXPECT_EQ(move->Slots[1], *c.After);
        }
    }
}

TEST(Nudge, OnePieceAtAnEdgeRefusesTheWholeGroup) {
    const ItemSlotTable slots = SmallScreen(); // the key sits in row 16
    EXPECT_TRUE(NudgeGroup(slots, Of({1, 2, 3}), NudgeDirection::Down)) << "row 16 to 17";
    // Dereferencing is fine because the key still has row 17 to go to. That puts it in the last
    // item row, so the second nudge is refused for the spider too, although the spider has room.
    const GroupMove once = *NudgeGroup(slots, Of({2, 3}), NudgeDirection::Down);
    EXPECT_FALSE(NudgeGroup(once.Slots, Of({2, 3}), NudgeDirection::Down));
    EXPECT_FALSE(NudgeGroup(slots, Selection(), NudgeDirection::Down)) << "nothing selected";
    EXPECT_EQ(GroupMovedMessage(once), "2 moved.");
}

TEST(GroupDelete, FreesTheSelectedSlotsOnly) {
    // Slot 50 is empty and is passed over. The remaining spider keeps slot 2 rather than closing
    // up, which leaves slot 1 as the first free one.
    const ItemSlotTable after = DeleteGroup(SmallScreen(), Of({1, 3, 50}));
    EXPECT_EQ(after.OccupiedCount(), 1);
    EXPECT_EQ(after[2], SmallScreen()[2]);
    EXPECT_EQ(after.FirstFreeSlot(), 1);
    EXPECT_EQ(GroupDeletedMessage(2), "2 deleted.");
}

// ---- Copy and paste --------------------------------------------------------------

TEST(Copy, PlainTextIsAScreenStringOfJustThePieces) {
    const ItemSlotTable slots = SmallScreen();
    const auto pieces = CopyPieces(slots, Of({1, 2}));
    // The three numbers are the wall row colours that go into the text along with the pieces. An
    // empty list still gives a complete screen string.
    EXPECT_EQ(PiecesScreenString(pieces, {2, 10, 3}), "0000c0Wk044Od0We4A");
    // This text differs from the one above in its first four characters, yet yields the same
    // pieces.
    EXPECT_EQ(PiecesOfScreenString("30C1c0Wk044Od0We4A"), pieces);
    EXPECT_EQ(PiecesScreenString({}, {2, 10, 3}), "0000c0Wk0Wd0W");
}

TEST(Copy, PrivateFormatKeepsEachPieceExactly) {
    // Touching walls and a fresh wall: a screen string would join and move them.
    const std::vector<TItemSlot> pieces{
        {5, 3, 4, ikWall}, {9, 3, 3, ikWall}, {15, 7, 2, ikWall}, {33 - 1, 17, 2, ikRaft}};
    const PiecesRead read = ReadPiecesClipboardText(PiecesClipboardText(pieces));
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Pieces, pieces);
    // Each line after the header reads kind, column, row, span, so "5 10 4 2" is a spider at
    // column 10, row 4. Windows line ends are accepted.
    EXPECT_EQ(ReadPiecesClipboardText("PIMO-PIECES 1\r\n5 10 4 2\r\n").Pieces,
              (std::vector<TItemSlot>{{10, 4, 2, ikSpider}}));
}

// Reading is all or nothing: one bad line, or one piece too many, gives an empty list and a
// message, not the pieces read up to there.
TEST(Copy, DamagedPrivateTextIsRefusedWithAMessage) {
    // Each of the 101 lines is valid by itself, so the count alone is what gets refused.
    std::string tooMany = "PIMO-PIECES 1\n";
    for (int i = 0; i < 101; ++i)
        tooMany += "5 1 1 2\n";
    const std::pair<const char*, std::string> cases[] = {
        {"plain text", "0000c0Wk0Wd0W"},
        {"another version", "PIMO-PIECES 2\n5 10 4 2\n"},
        {"no pieces", "PIMO-PIECES 1\n"},
        {"a word for a number", "PIMO-PIECES 1\n5 ten 4 2\n"},
        {"three numbers", "PIMO-PIECES 1\n5 10 4\n"},
        {"five numbers", "PIMO-PIECES 1\n5 10 4 2 1\n"},
        {"the water", "PIMO-PIECES 1\n19 1 1 2\n"},
        {"an unknown kind", "PIMO-PIECES 1\n22 1 1 2\n"},
        {"an item in the water row", "PIMO-PIECES 1\n5 1 18 2\n"},
        {"column 33", "PIMO-PIECES 1\n5 33 1 2\n"},
        {"a wall below the third row", "PIMO-PIECES 1\n12 1 15 2\n"},
        {"a wall past column 32", "PIMO-PIECES 1\n12 30 3 4\n"},
        {"a huge number", "PIMO-PIECES 1\n5 99999999999 4 2\n"},
        {"more than 100", tooMany},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const PiecesRead read = ReadPiecesClipboardText(text);
        EXPECT_TRUE(read.Pieces.empty());
        EXPECT_FALSE(read.Error.empty());
    }
    EXPECT_EQ(ReadPiecesClipboardText("PIMO-PIECES 1\n5 ten 4 2\n").Error,
              "Line 2 of the clipboard's walls and items is damaged: \"5 ten 4 2\".");
}

struct PasteCase {
    const char* Name;
    ItemSlotTable Target;
    std::vector<TItemSlot> Pieces;
    // Asks for the shift at once, as duplicating does. Offsetted below is what happened, which can
    // be true without being asked for.
    bool Offset;
    std::vector<TItemSlot> Added; // in the pieces' order
    bool Offsetted;
    std::string LeftOut; // the message said once, "" for none
};

ItemSlotTable With(std::initializer_list<TItemSlot> pieces) {
    ItemSlotTable slots;
    for (const TItemSlot& p : pieces)
        slots.Add(p.Kind, p.Col, p.Row, p.Span);
    return slots;
}

// Fills rows of 32 from the top left, one bat per cell: number 99 lands at column 3, row 4. The
// lower rows stay free for the pieces a test pastes.
ItemSlotTable FullOfBats(int count) {
    ItemSlotTable slots;
    for (int i = 0; i < count; ++i)
        slots.Add(ikBat, 1 + i % 32, 1 + i / 32, 2);
    return slots;
}

// Pieces keep their cells unless one meets the same kind in its cell, or a wall overlaps a wall of
// its row. Then the whole paste shifts, items by one cell down and right, walls by one column and
// one wall row, so its shape holds.
TEST(Paste, SameCellsOrOneCellLowerAndRightAndTheRefusals) {
    const TItemSlot spider{10, 4, 2, ikSpider};
    const TItemSlot wall{5, 8, 4, ikWall};
    // In the "same kind" case the spider alone collides, yet the wall moves along from {5, 8} to
    // {6, 13}. A wall at columns 8 to 9 overlaps one at 5 to 8 in a single column, which is
    // enough. The one-per-screen kinds count both the target's pieces and those pasted just
    // before, so the first of two player starts wins. When room runs out, earlier pieces are kept.
    const PasteCase cases[] = {
        {"an empty screen takes them at their cells",
         {},
         {wall, spider},
         false,
         {wall, spider},
         false,
         ""},
        {"an item of another kind in the cell",
         With({{10, 4, 2, ikBat}}),
         {spider},
         false,
         {spider},
         false,
         ""},
        {"the same kind in the cell",
         With({spider}),
         {spider, wall},
         false,
         {{11, 5, 2, ikSpider}, {6, 13, 4, ikWall}},
         true,
         ""},
        {"an overlapping wall of the row",
         With({{8, 8, 2, ikWall}}),
         {wall},
         false,
         {{6, 13, 4, ikWall}},
         true,
         ""},
        {"a wall in another row", With({{5, 3, 4, ikWall}}), {wall}, false, {wall}, false, ""},
        {"duplicate in place", {}, {spider}, true, {{11, 5, 2, ikSpider}}, true, ""},
        {"off the panel after the offset",
         With({{32, 4, 2, ikSpider}, {1, 13, 2, ikWall}}),
         {{32, 4, 2, ikSpider}, {1, 13, 2, ikWall}, spider},
         false,
         {{11, 5, 2, ikSpider}},
         true,
         "2 walls and items were left out: one cell lower and right lies off the panel."},
        {"a second victim, moth, raft and player start",
         With({{1, 1, 2, ikVictim}, {3, 1, 2, ikMoth}, {8, 1, 2, ikRaft}, {20, 1, 2, ikPlayer}}),
         {{1, 9, 2, ikVictim}, {3, 9, 2, ikMoth}, {8, 9, 2, ikRaft}, {20, 9, 2, ikPlayer}, spider},
         false,
         {spider},
         false,
         "4 walls and items were left out: a screen holds one player start, one victim, one "
         "moth and one raft."},
        {"two of a kind in one paste",
         {},
         {{1, 9, 2, ikPlayer}, {2, 9, 2, ikPlayer}},
         false,
         {{1, 9, 2, ikPlayer}},
         false,
         "1 wall or item was left out: a screen holds one player start, one victim, one moth "
         "and one raft."},
        {"room for one of three",
         FullOfBats(99),
         {spider, {1, 16, 2, ikKeyR}, {2, 16, 2, ikVictim}},
         false,
         {spider},
         false,
         "2 walls and items were left out: a screen holds at most 100 walls and items."},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const PasteResult paste = PastePieces(c.Target, c.Pieces, c.Offset);
        std::vector<TItemSlot> added;
        // Added holds slot numbers in the returned table, in the order of the pasted pieces, so
        // the pieces are looked up before comparing.
        for (int slot : paste.Added)
            added.push_back(paste.Slots[slot]);
        EXPECT_EQ(added, c.Added);
        EXPECT_EQ(paste.Offset, c.Offsetted);
        EXPECT_EQ(PasteLeftOutMessage(paste), c.LeftOut);
        EXPECT_EQ(paste.Slots.OccupiedCount(),
                  c.Target.OccupiedCount() + static_cast<int>(c.Added.size()))
            << "nothing else changes";
    }
}

TEST(Paste, ReasonsOfOnePasteAreSaidInOneLine) {
    // 98 bats and a victim leave one free slot. The second victim is refused without using it, the
    // first spider takes it and the second finds the screen full, so one paste has two reasons.
    ItemSlotTable target = FullOfBats(98);
    target.Add(ikVictim, 1, 17, 2);
    const PasteResult paste = PastePieces(
        target, {{2, 17, 2, ikVictim}, {3, 17, 2, ikSpider}, {4, 17, 2, ikSpider}}, false);
    EXPECT_EQ(PasteLeftOutMessage(paste),
              "2 walls and items were left out: a screen holds one player start, one victim, one "
              "moth and one raft; a screen holds at most 100 walls and items.");
    EXPECT_EQ(PastedMessage(paste),
              "1 pasted. 2 walls and items were left out: a screen holds one player start, one "
              "victim, one moth and one raft; a screen holds at most 100 walls and items.");
    // The last argument swaps "pasted" for "duplicated". When nothing was added, as on the full
    // screen below, the message starts with what was left out.
    EXPECT_EQ(PastedMessage(PastePieces({}, {{3, 16, 2, ikSpider}}, true), true), "1 duplicated.");
    EXPECT_EQ(PastedMessage(PastePieces(FullOfBats(100), {{3, 17, 2, ikSpider}})),
              "1 wall or item was left out: a screen holds at most 100 walls and items.");
}

// ---- Keyboard focus and words ------------------------------------------------------------

TEST(KeyboardFocus, TabGoesThroughOccupiedSlotsInSlotOrderAndWraps) {
    // Clearing slot 2 leaves 1, 3 and 4 occupied. The bat is at the top left of the panel but in
    // slot 4, so going by position would give another order.
    ItemSlotTable slots = SmallScreen();
    slots.Add(ikBat, 1, 1, 2);
    slots.Clear(2);
    // Slot 0 stands for no focus: forward from it gives the first piece and backward the last. An
    // empty table gives 0 back.
    EXPECT_EQ(NextPieceSlot(slots, 0, true), 1);
    EXPECT_EQ(NextPieceSlot(slots, 1, true), 3);
    EXPECT_EQ(NextPieceSlot(slots, 4, true), 1);
    EXPECT_EQ(NextPieceSlot(slots, 0, false), 4);
    EXPECT_EQ(NextPieceSlot(slots, 1, false), 4);
    EXPECT_EQ(NextPieceSlot(ItemSlotTable(), 0, true), 0);
}

TEST(PieceWords, SayKindAndPlaceInWords) {
    // Walls are named by wall row 1 to 3, and a fresh wall in row 7 already by the row it will
    // land in. A one-cell wall says "column" without a range. A kind without words is called
    // "Item".
    const std::pair<TItemSlot, const char*> cases[] = {
        {{10, 4, 2, ikSpider}, "Spider at column 10, row 4"},
        {{5, 8, 4, ikWall}, "Wall in wall row 2, columns 5 to 8"},
        {{15, 7, 2, ikWall}, "Wall in wall row 2, columns 15 to 16"},
        {{32, 13, 1, ikWall}, "Wall in wall row 3, column 32"},
        {{2, 14, 2, ikPlayer}, "Player start at column 2, row 14"},
        {{1, 1, 2, ikKeyM}, "Magenta key at column 1, row 1"},
        {{1, 1, 2, ikBarrierBlink}, "Blinking barrier at column 1, row 1"},
        {{1, 1, 2, 40}, "Item at column 1, row 1"},
    };
    for (const auto& [piece, words] : cases)
        EXPECT_EQ(PieceWords(piece), words);
    // Guards against a kind being added without words, which would fall back to "Item".
    for (int kind = kFirstKind; kind <= kLastKind; ++kind)
        EXPECT_NE(KindWords(kind), "Item") << kind;
    EXPECT_EQ(SelectedMessage(3), "3 selected");
    EXPECT_EQ(SelectedMessage(0), "Nothing selected");
    EXPECT_EQ(GroupCopiedMessage(1), "1 copied.");
    EXPECT_EQ(GroupCutMessage(2), "2 cut.");
}

// ---- The document's group operations -----------------------------------------------

// The small screen in a document with the start-up colours 2, 10, 3.
void PlaceSmallScreen(LevelDocument& doc) {
    doc.SetColourDefaults();
    doc.AddItem(ikWall, 5, 8, 4);
    doc.AddItem(ikSpider, 10, 4, 2);
    doc.AddItem(ikKeyG, 30, 16, 2);
}

TEST(GroupOperations, EachIsOneStepThatUndoesExactly) {
    const Selection all = Of({1, 2, 3});
    // Pasting these onto the same screen meets the originals, so plain paste shifts as duplicate
    // does. All three still fit: the key goes from column 30, row 16 to column 31, row 17.
    const std::vector<TItemSlot> pieces = CopyPieces(SmallScreen(), all);
    struct Case {
        const char* Name;
        std::function<LevelChange(LevelDocument&)> Run;
        const char* Status;
    };
    const Case cases[] = {
        {"drag", [&](LevelDocument& d) { return d.MoveGroup(all, 80, 80); },
         "2 moved, 1 left the level."},
        {"arrow", [&](LevelDocument& d) { return d.NudgeGroup(all, NudgeDirection::Right); },
         "3 moved."},
        {"delete", [&](LevelDocument& d) { return d.DeleteGroup(all); }, "3 deleted."},
        {"cut", [&](LevelDocument& d) { return d.DeleteGroup(all, true); }, "3 cut."},
        {"paste", [&](LevelDocument& d) { return d.PastePieces(pieces, false); }, "3 pasted."},
        {"duplicate", [&](LevelDocument& d) { return d.PastePieces(pieces, true); },
         "3 duplicated."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelDocument doc;
        PlaceSmallScreen(doc);
        const EditedScreen start = doc.Edited();
        // Placing the pieces may have left steps of its own, so the count is taken here and
        // compared by difference.
        const int steps = doc.History().UndoCount();
        const LevelChange change = c.Run(doc);
        // Must come first and be fatal, as back() on an empty vector is undefined.
        ASSERT_FALSE(change.Status.empty());
        EXPECT_EQ(change.Status.back(), c.Status);
        EXPECT_EQ(change.StepText, c.Status);
        EXPECT_FALSE(change.Slots.empty());
        EXPECT_EQ(doc.History().UndoCount(), steps + 1);
        doc.Undo();
        EXPECT_EQ(doc.Edited(), start);
        doc.Redo();
        EXPECT_FALSE(doc.Edited() == start);
    }
}

TEST(GroupOperations, ARefusedNudgeChangesNothingAndIsNoStep) {
    LevelDocument doc;
    PlaceSmallScreen(doc);
    // Brings the key to the last item row, so that the next nudge has a piece that cannot move.
    doc.NudgeGroup(Of({3}), NudgeDirection::Down); // the key from row 16 to 17
    const EditedScreen before = doc.Edited();
    const int steps = doc.History().UndoCount();
    const LevelChange refused = doc.NudgeGroup(Of({2, 3}), NudgeDirection::Down);
    EXPECT_EQ(doc.Edited(), before);
    EXPECT_EQ(doc.History().UndoCount(), steps);
    // A refusal still reports a status line, but names no changed slots.
    EXPECT_EQ(refused.Status,
              std::vector<std::string>{"Not moved: the selection is at the panel's edge."});
    EXPECT_TRUE(refused.Slots.empty());
}

// The colours 2, 10 and 3 belong to wall rows 3, 8 and 13. Shade follows the row a wall ends in:
// the nudged wall in row 13 gets 3 and the pasted one in row 3 gets 2. Moving that one 200 pixels
// takes its top from 80 to 280, row 8, and its shade to 10.
TEST(GroupOperations, WallsMovedOrPastedTakeTheColourOfTheirRow) {
    LevelDocument doc;
    PlaceSmallScreen(doc);
    doc.NudgeGroup(Of({1}), NudgeDirection::Down);
    EXPECT_EQ(doc.Slots()[1].Row, 13);
    EXPECT_EQ(doc.WallShade(1), 3);
    doc.PastePieces({{1, 3, 2, ikWall}}, false);
    EXPECT_EQ(doc.WallShade(4), 2);
    doc.MoveGroup(Of({4}), 0, 200);
    EXPECT_EQ(doc.WallShade(4), 10);
    EXPECT_EQ(doc.WallShade(2), 0) << "items have no shade";
}

} // namespace
} // namespace pimo
