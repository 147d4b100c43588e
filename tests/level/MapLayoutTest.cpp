/*
 * Checks how a level's screens are laid out on a map by following the four link characters at the
 * start of each screen string, which name the screens above, right, below and left. The table
 * cases fill a ScreenStrings, pass it to MapLayout::Of and compare places, links and conflicts
 * whole, so the order within each list counts: places by screen number, links by source screen and
 * then up, right, down, left. Two further tests look at the map's bounds and at a fully linked
 * level of twenty screens.
 */
#include "level/MapLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace pimo {

// The three printers stand in pimo itself, outside the unnamed namespace, because GoogleTest finds
// them by argument-dependent lookup in the namespace of the printed type. Without them a failed
// comparison would show raw bytes.
static std::ostream& operator<<(std::ostream& out, const MapPlace& p) {
    return out << "{" << p.Screen << " at " << p.Col << "," << p.Row
               << (p.OffGrid ? " off grid" : "") << "}";
}
static std::ostream& operator<<(std::ostream& out, const MapLink& l) {
    return out << "{" << l.From << " " << static_cast<int>(l.Direction) << " " << l.To << " kind "
               << static_cast<int>(l.Kind) << (l.Adjacent ? " adjacent" : " apart") << "}";
}
static std::ostream& operator<<(std::ostream& out, const MapConflict& c) {
    return out << "{" << c.From << " " << static_cast<int>(c.Direction) << " " << c.To << " kind "
               << static_cast<int>(c.Kind) << "}";
}

namespace {

using D = MapDirection;
using K = LinkKind;

constexpr const char* kWallRow1 = "a3Q3o0Wd0W"; // walls, no items: a screen with content

// One level and the complete layout expected from it. Screens is a map, so the order in which a
// case lists its screens has no effect: 7 written before 5 is still stored after it.
struct LayoutCase {
    const char* Name;
    std::map<int, std::string> Screens; // the others stay "0000"
    std::vector<MapPlace> Places;
    std::vector<MapLink> Links;
    std::vector<MapConflict> Conflicts;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.Name;
}

std::string With(const char* links, const char* rest = "") {
    return std::string(links) + rest;
}

// Screen 1 stands at column 0, row 0, and rows grow downwards, so an up link leads to row -1. In
// ReachedAgainAtAnotherPlace screen 3 gets its place from screen 1's down link, (0,1); the right
// link of screen 2 would put it at (2,0), so that link is kept as not adjacent and reported.
// PlaceTaken is the opposite clash: screen 2's left link points at (0,0), where screen 1 already
// stands, so screen 3 drops to the off-grid row. Two off-grid screens side by side still do not
// count as adjacent.
const LayoutCase kCases[] = {
    {"AnEmptyLevelShowsScreenOne", {}, {{1, 0, 0, false}}, {}, {}},
    {"TwoWayRight",
     {{1, "0200"}, {2, "0001"}},
     {{1, 0, 0, false}, {2, 1, 0, false}},
     {{1, D::Right, 2, K::TwoWay, true}, {2, D::Left, 1, K::TwoWay, true}},
     {}},
    {"EachDirectionItsStep",
     {{1, "2345"}, {2, "0100"}, {3, "0001"}, {4, "1000"}, {5, "0100"}},
     {{1, 0, 0, false}, {2, 0, -1, false}, {3, 1, 0, false}, {4, 0, 1, false}, {5, -1, 0, false}},
     {{1, D::Up, 2, K::OneWay, true},
      {1, D::Right, 3, K::TwoWay, true},
      {1, D::Down, 4, K::TwoWay, true},
      {1, D::Left, 5, K::TwoWay, true},
      {2, D::Right, 1, K::Crossed, false},
      {3, D::Left, 1, K::TwoWay, true},
      {4, D::Up, 1, K::TwoWay, true},
      {5, D::Right, 1, K::TwoWay, true}},
     {{2, D::Right, 1, ConflictKind::ReachedElsewhere}}},
    {"OneWayLinkToAnUntouchedScreen",
     {{1, "0020"}},
     {{1, 0, 0, false}, {2, 0, 1, false}},
     {{1, D::Down, 2, K::OneWay, true}},
     {}},
    {"CrossedWhenTheReverseNamesAThirdScreen",
     {{1, "0200"}, {2, "0003"}, {3, With("0000", kWallRow1)}},
     {{1, 0, 0, false}, {2, 1, 0, false}, {3, 0, 1, true}},
     {{1, D::Right, 2, K::Crossed, true}, {2, D::Left, 3, K::OneWay, false}},
     {{2, D::Left, 3, ConflictKind::PlaceTaken}}},
    {"ReachedAgainAtAnotherPlace",
     {{1, "0230"}, {2, "0301"}, {3, "1000"}},
     {{1, 0, 0, false}, {2, 1, 0, false}, {3, 0, 1, false}},
     {{1, D::Right, 2, K::TwoWay, true},
      {1, D::Down, 3, K::TwoWay, true},
      {2, D::Right, 3, K::OneWay, false},
      {2, D::Left, 1, K::TwoWay, true},
      {3, D::Up, 1, K::TwoWay, true}},
     {{2, D::Right, 3, ConflictKind::ReachedElsewhere}}},
    {"UnreachedScreensGoBelowInScreenOrder",
     {{1, "0200"}, {2, "2001"}, {7, With("0000", kWallRow1)}, {5, "0000c0Wk0Wd0Ws00"}},
     {{1, 0, 0, false}, {2, 1, 0, false}, {5, 0, 1, true}, {7, 1, 1, true}},
     {{1, D::Right, 2, K::TwoWay, true},
      {2, D::Up, 2, K::OneWay, false},
      {2, D::Left, 1, K::TwoWay, true}},
     {{2, D::Up, 2, ConflictKind::ReachedElsewhere}}},
    {"TheOffGridRowStartsAtTheMapsFirstColumn",
     {{1, "0004"}, {4, "0100"}, {9, "0000k0Wk0Wd0Wb3H"}},
     {{1, 0, 0, false}, {4, -1, 0, false}, {9, -1, 1, true}},
     {{1, D::Left, 4, K::TwoWay, true}, {4, D::Right, 1, K::TwoWay, true}},
     {}},
    {"UntouchedAndDamagedLinksAreLeftOut",
     // An empty screen the editor stored, and a digit that names no screen.
     {{1, "L000"}, {3, "0000c0Wk0Wd0W"}, {4, "00"}},
     {{1, 0, 0, false}},
     {},
     {}},
    {"LinksBetweenOffGridScreensAreKept",
     {{6, "0700"}, {7, "0006"}},
     {{1, 0, 0, false}, {6, 0, 1, true}, {7, 1, 1, true}},
     {{6, D::Right, 7, K::TwoWay, false}, {7, D::Left, 6, K::TwoWay, false}},
     {}},
};

class MapLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(MapLayoutTable, PlacesLinksAndConflicts) {
    const LayoutCase& c = GetParam();
    ScreenStrings screens;
    for (const auto& [screen, text] : c.Screens)
        screens[screen] = text;
    const MapLayout layout = MapLayout::Of(screens);
    EXPECT_EQ(layout.Places(), c.Places);
    EXPECT_EQ(layout.Links(), c.Links);
    EXPECT_EQ(layout.Conflicts(), c.Conflicts);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MapLayoutTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MapLayout, BoundsCoverTheGridAndTheRowBelow) {
    ScreenStrings screens;
    // Up to screen 2 and left to screen 4 stretch the grid to row -1 and column -1. Screen 8 is
    // linked from nowhere, so it takes the row below the grid, row 1, starting at the leftmost
    // column, -1. That row counts towards MaxRow.
    screens[1] = "2004";
    screens[2] = "0010";
    screens[4] = "0100";
    screens[8] = "0000c0Wk0Wd0Ws00";
    const MapLayout layout = MapLayout::Of(screens);
    EXPECT_EQ(layout.MinCol(), -1);
    EXPECT_EQ(layout.MaxCol(), 0);
    EXPECT_EQ(layout.MinRow(), -1);
    EXPECT_EQ(layout.MaxRow(), 1);
    EXPECT_EQ(layout.PlaceOf(8), (MapPlace{8, -1, 1, true}));
    EXPECT_FALSE(layout.Shows(3));
}

TEST(MapLayout, ALevelOfTwentyLinkedScreensFillsAGrid) {
    // Five columns by four rows, every screen linked both ways to its neighbours.
    ScreenStrings screens;
    // Link characters go on with letters after 9, so 10 is 'A' and 20 is 'K'.
    const auto digit = [](int n) { return n < 10 ? char('0' + n) : char('A' + n - 10); };
    for (int s = 1; s <= 20; ++s) {
        const int col = (s - 1) % 5;
        const int row = (s - 1) / 5;
        // Screen 7, at column 1 and row 1, gets "28C6": 2 above, 8 right, 12 below and 6 left.
        // Screens on the rim keep '0' where they have no neighbour.
        std::string links = "0000";
        if (row > 0)
            links[0] = digit(s - 5);
        if (col < 4)
            links[1] = digit(s + 1);
        if (row < 3)
            links[2] = digit(s + 5);
        if (col > 0)
            links[3] = digit(s - 1);
        screens[s] = links;
    }
    const MapLayout layout = MapLayout::Of(screens);
    // ASSERT stops here on a wrong count, since the loops below would pass on an empty layout.
    ASSERT_EQ(layout.Places().size(), 20u);
    for (const MapPlace& place : layout.Places()) {
        EXPECT_EQ(place.Col, (place.Screen - 1) % 5) << place;
        EXPECT_EQ(place.Row, (place.Screen - 1) / 5) << place;
    }
    for (const MapLink& link : layout.Links())
        EXPECT_TRUE(link.Kind == LinkKind::TwoWay && link.Adjacent) << link;
    EXPECT_TRUE(layout.Conflicts().empty());
}

} // namespace
} // namespace pimo
