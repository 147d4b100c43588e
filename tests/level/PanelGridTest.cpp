/*
 * Checks the arithmetic that turns pixels on the panel into cells and decides when a dropped piece
 * is deleted. The panel is 1280 by 680 pixels, 32 columns by 17 rows of 40-pixel cells counted
 * from 1, so column 33 and row 18 are the first ones outside.
 */
#include "level/PanelGrid.h"

#include <gtest/gtest.h>

using namespace pimo;

namespace {

struct SnapCase {
    int Pixel;
    int Snapped;
    // A cell number in the first two tests, but a count of cells in the width test.
    int Cell;
};

TEST(PanelGrid, ItemSnapRoundsHalfACellUpAndGivesTheCell) {
    const SnapCase cases[] = {
        {0, 0, 1},      {19, 0, 1},     {20, 40, 2},      {59, 40, 2},      {560, 560, 15},
        {659, 640, 17}, {660, 680, 18}, {1259, 1240, 32}, {1260, 1280, 33},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.Pixel);
        EXPECT_EQ(SnapToCell(c.Pixel), c.Snapped);
        EXPECT_EQ(CellOfPixel(SnapToCell(c.Pixel)), c.Cell);
    }
}

TEST(PanelGrid, WallTopSnapsToTheThreeWallRowsOrBelow) {
    // The result is not the nearest wall row: 100 already goes to 280, though 80 is closer. The
    // limits lie at 100, 300 and 500, and from 500 on the wall lands in row 18, where it is
    // deleted.
    const SnapCase cases[] = {
        {0, 80, 3},    {99, 80, 3},    {100, 280, 8},  {240, 280, 8},
        {299, 280, 8}, {300, 480, 13}, {499, 480, 13}, {500, 680, 18},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.Pixel);
        EXPECT_EQ(SnapWallTop(c.Pixel), c.Snapped);
        EXPECT_EQ(CellOfPixel(SnapWallTop(c.Pixel)), c.Cell);
    }
    EXPECT_FALSE(IsWallRowDeleted(13));
    EXPECT_TRUE(IsWallRowDeleted(18));
}

TEST(PanelGrid, WallWidthIsWholeCellsAndAtLeastTwo) {
    // Widths round up from 10 pixels short of a whole cell: 109 gives 80, 110 gives 120.
    const SnapCase cases[] = {
        {20, 80, 2}, {80, 80, 2}, {109, 80, 2}, {110, 120, 3}, {149, 120, 3}, {150, 160, 4},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.Pixel);
        EXPECT_EQ(SnapWallWidth(c.Pixel), c.Snapped);
        EXPECT_EQ(SnapWallWidth(c.Pixel) / kCellSize, c.Cell);
    }
}

TEST(PanelGrid, DropsOffThePanelAndDeleteLimits) {
    EXPECT_FALSE(IsDroppedOffPanel(1279, 679));
    EXPECT_TRUE(IsDroppedOffPanel(1280, 0));
    EXPECT_TRUE(IsDroppedOffPanel(0, 680));
    EXPECT_FALSE(IsItemRowDeleted(17));
    EXPECT_TRUE(IsItemRowDeleted(18));
    EXPECT_FALSE(IsItemDropDeleted(32, 17));
    EXPECT_TRUE(IsItemDropDeleted(33, 1));
    // Column 30 starts at pixel 1160, which leaves 120 of the 240 pixels before the edge.
    EXPECT_EQ(CutAtPanelEdge(30, 240), 120);
    EXPECT_EQ(CutAtPanelEdge(32, 80), 40);
    EXPECT_EQ(CutAtPanelEdge(1, 1400), 1280);
}

TEST(PanelGrid, ColourBandsAndCellEdges) {
    EXPECT_EQ(ColourBandOfTop(80), 0);
    EXPECT_EQ(ColourBandOfTop(199), 0);
    EXPECT_EQ(ColourBandOfTop(240), 1); // a new wall from the palette
    EXPECT_EQ(ColourBandOfTop(480), 2);
    EXPECT_EQ(ColourBandOfTop(900), 2);
    EXPECT_EQ(CellLeft(kPaletteCol), 560);
    EXPECT_EQ(CellTop(kPaletteRow), 240);
}

} // namespace
