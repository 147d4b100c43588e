/*
 * Checks which walls of the screens above and below are previewed at the edges of the edited
 * screen. NeighbourRowPreviews takes the level and the numbers of both neighbours, and gives the
 * third wall row of the upper one at cell row 2, followed by the first wall row of the lower one
 * at cell row 18.
 */
#include "level/NeighbourPreviews.h"

#include <gtest/gtest.h>

namespace pimo {
namespace {

TEST(NeighbourRowPreviews, ShowsRowThreeAboveAndRowOneBelow) {
    ScreenStrings screens;
    screens[3] = "0000c0Wk0Wh0J2A"; // wall row 3: one wall at columns 20..21
    screens[12] = "0000aWk0Wd0W";   // wall row 1: wall from column 1 to 32
    const auto shapes = NeighbourRowPreviews(screens, 3, 12);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0], (PreviewShape{2, 20, 2}));
    // Cells are 40 pixels and count from 1, so column 20 starts at 19 * 40 = 760.
    EXPECT_EQ(shapes[0].Left(), 760);
    EXPECT_EQ(shapes[0].Top(), 40);
    EXPECT_EQ(shapes[0].PixelWidth(), 80);
    EXPECT_EQ(shapes[1].Left(), 0);
    EXPECT_EQ(shapes[1].Top(), 680);
    EXPECT_EQ(shapes[1].PixelWidth(), 1280);
}

TEST(NeighbourRowPreviews, NoPreviewsWithoutAUsableNeighbour) {
    ScreenStrings screens;
    screens[2] = "0000c3Wk0"; // 9 characters, but its third row is missing
    screens[4] = "0000c3Vk";  // 8 characters
    // The pairs cover no neighbour, numbers outside the level, an untouched screen and strings cut
    // short.
    const struct { int up, down; } cases[] = {{0, 0}, {-1, 21}, {1, 1}, {4, 4}, {2, 0}, {99, -5}};
    for (const auto& c : cases)
        EXPECT_TRUE(NeighbourRowPreviews(screens, c.up, c.down).empty()) << c.up << "," << c.down;
}

TEST(NeighbourRowPreviews, SecondRowOfTheScreenBelowIsNotShown) {
    ScreenStrings screens;
    screens[5] = "0000c0Wk1111111111111111111111111111111d0W";
    EXPECT_TRUE(NeighbourRowPreviews(screens, 0, 5).empty());
    EXPECT_EQ(NeighbourRowPreviews(screens, 5, 0).size(), 0u);
}

TEST(NeighbourRowPreviews, RowWithoutAColourIsStillARow) {
    ScreenStrings screens;
    // The backquote stands where a colour letter would, and must still count as a row start, or
    // the rows after it would be miscounted.
    screens[6] = "0000c0W`0Wd0We4A"; // row 2 lost its colour; row 3 is empty
    EXPECT_TRUE(NeighbourRowPreviews(screens, 6, 0).empty());
    screens[6] = "0000`4Sk0Wd0W"; // row 1 without a colour below
    EXPECT_EQ(NeighbourRowPreviews(screens, 0, 6), (std::vector<PreviewShape>{{18, 1, 4}}));
}

TEST(NeighbourRowPreviews, AtMostThirtyTwoShapes) {
    ScreenStrings screens;
    // 31 runs of one cell, starting with wall, make 16 walls at the odd columns, so both
    // neighbours together give exactly 32.
    std::string alternating(31, '1');
    screens[1] = "0000c" + alternating + "k0Wd" + alternating;
    const auto shapes = NeighbourRowPreviews(screens, 1, 1);
    EXPECT_EQ(shapes.size(), 32u);
    EXPECT_EQ(shapes.front().Row, 2);
    EXPECT_EQ(shapes.back().Row, 18);
}

} // namespace
} // namespace pimo
