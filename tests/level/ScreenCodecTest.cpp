/*
 * Checks the text form of a screen in both directions: a ScreenState built slot by slot is encoded
 * and compared with a literal string, and strings, whole or damaged, are loaded and then inspected
 * slot by slot or encoded again. The string holds four link digits, then three wall rows of a
 * colour letter and run lengths, then item triples of letter, row and column. MakeScreen and
 * RowOneRuns serve the encoding tests and Load the loading tests, while the round trips join the
 * two paths. The tests share no state, so their order does not matter.
 */
#include "level/ItemKind.h"
#include "level/Messages.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimo {
namespace {

// The order is kind, column, row, span, as Slots.Add takes them. The string writes an item's row
// before its column, so {ikSpider, 10, 4, 2} becomes "e4A".
struct Placed {
    int kind, col, row, span;
};

// Slots are filled in list order, which fixes the order in which items are written. A refused Add
// fails the calling test but does not stop it, so the screen returned then lacks that piece.
ScreenState MakeScreen(std::array<int, 4> neighbours, std::array<int, 3> colours,
                       const std::vector<Placed>& placed, bool water = false) {
    ScreenState screen;
    screen.Neighbours = neighbours;
    screen.Colours = colours;
    screen.Water = water;
    for (const auto& p : placed)
        EXPECT_TRUE(screen.Slots.Add(p.kind, p.col, p.row, p.span));
    return screen;
}

TEST(EncodeScreen, EmptyScreenSpiderScreenAndWaterScreen) {
    EXPECT_EQ(EncodeScreen(MakeScreen({0, 0, 0, 0}, {2, 10, 3}, {})), "0000c0Wk0Wd0W");
    // Digits run on past 9 as letters, from A for 10 to W for 32. The wall at column 5 with span 4
    // gives 0 wall cells, 4 gap cells, 4 wall cells and O, 24, gap cells: "044O", 32 columns
    // together.
    EXPECT_EQ(EncodeScreen(
                  MakeScreen({3, 0, 12, 1}, {2, 10, 3}, {{ikWall, 5, 8, 4}, {ikSpider, 10, 4, 2}})),
              "30C1c0Wk044Od0We4A");
    // The third row has walls at columns 20 to 21 and at 32. Its runs 0, J (19), 2 and A (10) add
    // up to 31: the lone wall cell at column 32 is not written. The link 20 becomes K.
    EXPECT_EQ(EncodeScreen(MakeScreen({0, 2, 0, 20}, {0, 14, 7},
                                      {{ikWall, 1, 3, 3},
                                       {ikWall, 30, 3, 3},
                                       {ikWall, 20, 13, 2},
                                       {ikWall, 32, 13, 1},
                                       {ikPlayer, 2, 14, 2},
                                       {ikRaft, 15, 17, 2}},
                                      true)),
              "020Ka3Q3o0Wh0J2AaE2hHFs00");
}

// The run list of wall row 1 for walls given as (column, span).
std::string RowOneRuns(const std::vector<std::pair<int, int>>& walls) {
    std::vector<Placed> placed;
    for (auto [col, span] : walls)
        placed.push_back({ikWall, col, 3, span});
    // The links and the first colour letter take 5 characters and the two empty rows at the end 6,
    // so the run list is what lies between. This holds because the walls above are placed on row
    // 3, inside the first wall row.
    const std::string text = EncodeScreen(MakeScreen({0, 0, 0, 0}, {2, 10, 3}, placed));
    // neighbours, "c", runs, then "k0Wd0W"
    return text.substr(5, text.size() - 5 - 6);
}

TEST(EncodeScreen, RunLists) {
    // Runs alternate wall and gap, beginning with a wall, so a row that opens with a gap starts
    // with 0. {1, 31} gives just "V": the single cell left at column 32 gets no run. {31, 5} is
    // cut at the edge to a gap of 30 and a wall of 2.
    const struct {
        std::vector<std::pair<int, int>> walls;
        std::string runs;
    } cases[] = {
        {{}, "0W"},
        {{{1, 32}}, "W"},
        {{{1, 31}}, "V"},
        {{{2, 31}}, "01V"},
        {{{32, 1}}, "0V"},
        {{{31, 5}}, "0U2"},
        {{{5, 4}, {9, 3}}, "047L"},
        {{{5, 4}, {7, 4}}, "046M"}, // overlapping walls form one run
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowOneRuns(c.walls), c.runs);
}

TEST(EncodeScreen, ItemsInSlotOrderAndWaterLast) {
    ScreenState screen =
        MakeScreen({0, 0, 0, 0}, {2, 10, 3}, {{ikSpider, 1, 1, 2}, {ikBat, 2, 2, 2}}, true);
    EXPECT_EQ(EncodeScreen(screen), "0000c0Wk0Wd0We11d22s00");
    // Clearing slot 1 leaves a hole ahead of the bat in slot 2, and the next Add fills it. The
    // snake is therefore written before the bat although it was added later.
    screen.Slots.Clear(1);
    ASSERT_EQ(screen.Slots.Add(ikSnake, 3, 3, 2).Slot, 1);
    EXPECT_EQ(EncodeScreen(screen), "0000c0Wk0Wd0Wf33d22s00");
    // What it wrote loads back to the same slots and encodes to the same string.
    ScreenState reloaded;
    EXPECT_TRUE(LoadScreenInto(reloaded, EncodeScreen(screen)).Messages.empty());
    EXPECT_EQ(reloaded.Slots[1].Kind, ikSnake);
    EXPECT_EQ(reloaded.Slots[2].Kind, ikBat);
    EXPECT_TRUE(reloaded.Water);
    EXPECT_EQ(EncodeScreen(reloaded), "0000c0Wk0Wd0Wf33d22s00");
}

TEST(EncodeScreen, FreshPaletteWallCountsInSecondRow) {
    // Row 7 falls in the second wall row, whose runs are 14 gap cells (E), 2 wall cells and 16 gap
    // cells (G).
    EXPECT_EQ(EncodeScreen(MakeScreen({0, 0, 0, 0}, {2, 10, 3}, {{ikWall, 15, 7, 2}})),
              "0000c0Wk0E2Gd0W");
}

TEST(EncodeScreen, StaysInsideItsThreeRows) {
    // Walls outside rows 0..14 or left of column 1 add no cells; a missing
    // neighbour selection is written as "0"; a missing colour as "`".
    ScreenState screen =
        MakeScreen({-1, 0, 0, 0}, {-1, 10, 3},
                   {{ikWall, 1, 15, 4}, {ikWall, 0, 3, 4}, {ikWall, -5, 8, 9}, {ikWall, 1, -1, 3}});
    EXPECT_EQ(EncodeScreen(screen), "0000`0Wk0Wd0W");
}

std::vector<std::string> Load(ScreenState& screen, const std::string& text) {
    return LoadScreenInto(screen, text).Messages;
}

// Which wall rows lose a cell when written: a wall cell at column 32 with a
// gap at column 31, whichever wall put it there.
TEST(EncodeScreen, RowsLosingTheirLastCell) {
    // Walls at rows 0 and 2 count in wall row 1, row 7 in 2 and row 14 in 3. A wall of span 3 at
    // column 32 is cut to one cell by the edge, so it is lost like a wall of span 1.
    const struct {
        const char* Name;
        std::vector<Placed> Walls;
        std::vector<int> Rows;
    } cases[] = {
        {"no walls", {}, {}},
        {"a wall on column 32 alone", {{ikWall, 32, 0, 1}}, {1}},
        {"a wall reaching past the edge", {{ikWall, 32, 7, 3}}, {2}},
        {"two cells to the edge", {{ikWall, 31, 12, 2}}, {}},
        {"a gap left of the lone cell",
         {{ikWall, 1, 0, 29}, {ikWall, 32, 2, 1}, {ikWall, 32, 14, 1}},
         {1, 3}},
        {"column 31 only", {{ikWall, 31, 5, 1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RowsLosingLastCell(MakeScreen({0, 0, 0, 0}, {2, 10, 3}, c.Walls)), c.Rows);
    }
}

TEST(LoadScreen, SpiderScreenAndWaterScreen) {
    ScreenState screen;
    Load(screen, "30C1c0Wk044Od0We4A");
    EXPECT_EQ(screen.Neighbours, (std::array<int, 4>{3, 0, 12, 1}));
    EXPECT_EQ(screen.Colours, (std::array<int, 3>{2, 10, 3}));
    EXPECT_EQ(screen.Slots[1].Kind, ikWall);
    EXPECT_EQ(screen.Slots[1].Col, 5);
    EXPECT_EQ(screen.Slots[1].Row, 8);
    EXPECT_EQ(screen.Slots[1].Span, 4);
    EXPECT_EQ(screen.Slots[2].Kind, ikSpider);
    EXPECT_EQ(screen.Slots[2].Col, 10);
    EXPECT_EQ(screen.Slots[2].Row, 4);
    EXPECT_EQ(screen.Slots.OccupiedCount(), 2);
    const ScreenLoadReport report = LoadScreenInto(screen, "30C1c0Wk044Od0We4A");
    EXPECT_EQ(report.PreviewUp, 3);
    EXPECT_EQ(report.PreviewDown, 12);

    // Loading over a filled screen replaces its contents. The encoding test made this string from
    // six pieces, but five come back because the wall at column 32 was not written.
    Load(screen, "020Ka3Q3o0Wh0J2AaE2hHFs00");
    const struct {
        int kind, col, row, span;
    } expected[] = {{ikWall, 1, 3, 3},
                    {ikWall, 30, 3, 3},
                    {ikWall, 20, 13, 2},
                    {ikPlayer, 2, 14, 2},
                    {ikRaft, 15, 17, 2}};
    for (int slot = 1; slot <= 5; ++slot) {
        const auto& e = expected[slot - 1];
        EXPECT_EQ(screen.Slots[slot].Kind, e.kind) << slot;
        EXPECT_EQ(screen.Slots[slot].Col, e.col) << slot;
        EXPECT_EQ(screen.Slots[slot].Row, e.row) << slot;
        EXPECT_EQ(screen.Slots[slot].Span, e.span) << slot;
    }
    EXPECT_EQ(screen.Slots.OccupiedCount(), 5);
    EXPECT_TRUE(screen.Water);
    EXPECT_EQ(screen.Colours, (std::array<int, 3>{0, 14, 7}));
}

TEST(LoadScreen, ShortStringsSetNeighboursOnly) {
    // With up to 5 characters the old slots and water go but the colours stay, even for "0000c",
    // where a colour letter is present. The four digits of "1234" still set the links.
    for (const std::string text : {"", "0", "000", "0000", "0000c", "1234"}) {
        ScreenState screen;
        screen.Colours = {5, 6, 7};
        screen.Water = true;
        screen.Slots.Add(ikSpider, 1, 1, 2);
        Load(screen, text);
        EXPECT_EQ(screen.Slots.OccupiedCount(), 0) << text;
        EXPECT_FALSE(screen.Water) << text;
        EXPECT_EQ(screen.Colours, (std::array<int, 3>{5, 6, 7})) << text;
        const std::array<int, 4> neighbours =
            text == "1234" ? std::array<int, 4>{1, 2, 3, 4} : std::array<int, 4>{0, 0, 0, 0};
        EXPECT_EQ(screen.Neighbours, neighbours) << text;
    }
}

TEST(LoadScreen, SelectorsIgnoreValuesTheyDoNotList) {
    ScreenState screen;
    // "Z" (35) is no neighbour; "/" (-1) clears; "z" (colour 25) is no colour; "`" clears.
    Load(screen, "Z/00z0W`0Wd0W");
    EXPECT_EQ(screen.Neighbours, (std::array<int, 4>{0, -1, 0, 0}));
    EXPECT_EQ(screen.Colours, (std::array<int, 3>{2, -1, 3}));
}

TEST(LoadScreen, DamagedStringsNeverReadPastTheEnd) {
    // The first case gives a gap of 19, then one-cell walls at columns 20, 22 and so on up to 30:
    // six slots. Column 32 would be a lone last cell, so the row closes with a gap of 2. "l35"
    // means row 3, column 5, hence 4 gap cells, 2 wall cells and Q, 26.
    const struct {
        std::string text;
        std::string encodedAgain;
        int slots;
    } cases[] = {
        // the third row ends inside its runs: the rest reads as alternate one-cell walls and gaps
        {"0000c0Wk0Wd0J", "0000c0Wk0Wd0J111111111112", 6},
        // a colour letter beyond the end ends the wall rows
        {"0000c0W", "0000c0Wk0Wd0W", 0},
        {"0000c0Wk0W", "0000c0Wk0Wd0W", 0},
        // an item triple without its column digit gets column 1
        {"0000c0Wk0Wd0We4", "0000c0Wk0Wd0We41", 1},
        // an entry must begin before the last character
        {"0000c0Wk0Wd0We", "0000c0Wk0Wd0W", 0},
        // a letter below "a" is skipped; "s" shows the water whatever its digits
        {"0000c0Wk0Wd0W#11sZZe11", "0000c0Wk0Wd0We11s00", 1},
        // an "l" entry is a wall of span 2
        {"0000c0Wk0Wd0Wl35", "0000c042Qk0Wd0W", 1},
        // letters after "u" are picture-less items written back unchanged
        {"0000c0Wk0Wd0Wz11", "0000c0Wk0Wd0Wz11", 1},
    };
    for (const auto& c : cases) {
        ScreenState screen;
        Load(screen, c.text);
        EXPECT_EQ(screen.Slots.OccupiedCount(), c.slots) << c.text;
        EXPECT_EQ(EncodeScreen(screen), c.encodedAgain) << c.text;
    }
}

TEST(LoadScreen, DuplicateOnePerScreenItemIsReportedAndSkipped) {
    ScreenState screen;
    const auto messages = Load(screen, "0000c0Wk0Wd0Wb11b22e33");
    EXPECT_EQ(messages, std::vector<std::string>{kItemAlreadyOnScreen});
    EXPECT_EQ(EncodeScreen(screen), "0000c0Wk0Wd0Wb11e33");
}

// However often a string repeats a refused entry, the load says so once,
// with the count; a single refusal keeps its message unchanged.
TEST(LoadScreen, RepeatedRefusalsAreReportedOnceWithTheirCount) {
    const auto repeated = [](const std::string& entry, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += entry;
        return text;
    };
    const std::string dry = "0000c0Wk0Wd0W";
    struct Case {
        std::string Text;
        std::vector<std::string> Messages;
    };
    // In the last case b11 takes one slot, b22 is refused without using one, and 99 of the 103 e
    // entries fill the remaining slots, so 4 are left over. Refusals of different letters, such as
    // b33 and g44, add to the same count.
    const std::vector<Case> cases = {
        {dry + "b11b22", {kItemAlreadyOnScreen}},
        {dry + "b11b22b33", {"Item already on screen. (2 entries were not placed.)"}},
        {dry + repeated("b11", 1000), {"Item already on screen. (999 entries were not placed.)"}},
        {dry + "b11g22b33g44h55h66", {"Item already on screen. (3 entries were not placed.)"}},
        {dry + "b11b22" + repeated("e11", 103),
         {kItemAlreadyOnScreen,
          "4 walls and items were not placed: a screen holds at most 100 walls and items."}},
    };
    for (const Case& c : cases) {
        ScreenState screen;
        EXPECT_EQ(Load(screen, c.Text), c.Messages) << c.Text.substr(0, 40);
    }
}

TEST(LoadScreen, EntriesBeyondTheHundredSlotsAreReportedOnce) {
    std::string text = "0000c0Wk0Wd0W";
    for (int i = 0; i < 103; ++i)
        text += "e11";
    ScreenState screen;
    const auto messages = Load(screen, text);
    EXPECT_EQ(screen.Slots.OccupiedCount(), 100);
    EXPECT_EQ(
        messages,
        std::vector<std::string>{
            "3 walls and items were not placed: a screen holds at most 100 walls and items."});
}

TEST(LoadScreen, NegativeGapRunsTerminate) {
    ScreenState screen;
    // "/" reads as -1, so a wall of 1 followed by a gap of -1 makes no headway along the row.
    // Loading must still end within the 100 slots, and the result must be stable once encoded.
    Load(screen, "0000c1/1/1/1/1/1/k0Wd0W");
    EXPECT_LE(screen.Slots.OccupiedCount(), 100);
    const std::string once = EncodeScreen(screen);
    ScreenState again;
    Load(again, once);
    EXPECT_EQ(EncodeScreen(again), once);
}

TEST(LoadScreen, EncodedStringsComeBackTheSame) {
    // These strings are already in the form the encoder writes, so a round trip may change
    // nothing. In the second row of the third one, "09BC", the runs are 9 gap, 11 wall and 12 gap
    // cells, 32 together.
    const std::string strings[] = {"0000c0Wk0Wd0W", "30C1c0Wk044Od0We4A",
                                   "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82", "0001c0Wk0WdWf9K",
                                   "K0K0a1111111111111111111111111111111o0Wh0J2BaE2hHFs00"};
    for (const std::string& text : strings) {
        ScreenState screen;
        Load(screen, text);
        EXPECT_EQ(EncodeScreen(screen), text);
        Load(screen, text);
        EXPECT_EQ(EncodeScreen(screen), text) << "loading twice gives the same screen";
    }
}

TEST(LoadScreen, LoneWallAtColumn32SettlesAfterOneRound) {
    // "020Ka3Q3o0Wh0J2AaE2hHFs00" lost its wall at column 32 when it was
    // written; the reloaded row's last gap comes back one cell longer.
    EXPECT_EQ(NormalizeScreen("0000c0Vk0Wd0W"), "0000c0Wk0Wd0W");
    EXPECT_EQ(NormalizeScreen("0000c0Wk0Wd0W"), "0000c0Wk0Wd0W");
    // The third row's runs 19, 2 and 10 stop at 31. Loading leaves column 32 as a gap, so the last
    // run is written as B, 11, and from then on the string no longer changes.
    EXPECT_EQ(NormalizeScreen("020Ka3Q3o0Wh0J2AaE2hHFs00"), "020Ka3Q3o0Wh0J2BaE2hHFs00");
    EXPECT_EQ(NormalizeScreen("020Ka3Q3o0Wh0J2BaE2hHFs00"), "020Ka3Q3o0Wh0J2BaE2hHFs00");
}

TEST(LoadScreen, TouchingWallsComeBackAsOneWall) {
    ScreenState screen;
    // A gap of 4 and a wall run of 7 load as one slot at column 5. How many walls made up the run
    // is not in the string: RunLists gets the same "047L" from spans 4 and 3.
    Load(screen, "0000c047Lk0Wd0W");
    EXPECT_EQ(screen.Slots.OccupiedCount(), 1);
    EXPECT_EQ(screen.Slots[1].Col, 5);
    EXPECT_EQ(screen.Slots[1].Span, 7);
    Load(screen, "0000c0U2k0Wd0W");
    EXPECT_EQ(screen.Slots[1].Col, 31);
    EXPECT_EQ(screen.Slots[1].Span, 2);
}

} // namespace
} // namespace pimo
