// pimo-level diff: pairs of levels built from screen states, and the command's
// exit status and forms.

#include "LevelDiff.h"
#include "Commands.h"

#include "level/ItemKind.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenOperations.h"
#include "level/ScreenState.h"
#include "level/ScreenStateLoader.h"
#include "levelfile/LevelFile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace pimo::tool {
namespace {

namespace fs = std::filesystem;

// A screen with a wall in each row, a player, two spiders and a bat.
ScreenState BaseScreen() {
    ScreenState screen;
    screen.Neighbours = {0, 2, 0, 0};
    screen.Slots.Add(ikWall, 1, 3, 32);
    screen.Slots.Add(ikWall, 10, 8, 11);
    screen.Slots.Add(ikWall, 1, 13, 32);
    screen.Slots.Add(ikPlayer, 2, 3, 2);
    screen.Slots.Add(ikSpider, 10, 4, 2);
    screen.Slots.Add(ikSpider, 20, 4, 2);
    screen.Slots.Add(ikBat, 5, 10, 2);
    return screen;
}

// Moves the first slot of a kind found at (col,row).
void MoveItem(ScreenState& screen, int kind, int col, int row, int toCol, int toRow) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        TItemSlot& s = screen.Slots[slot];
        if (s.Kind == kind && s.Col == col && s.Row == row) {
            s.Col = toCol;
            s.Row = toRow;
            return;
        }
    }
    FAIL() << "no item " << kind << " at " << col << "," << row;
}

// The same items added in the reverse order: other slot numbers, same screen.
ScreenState Reordered(const ScreenState& screen) {
    ScreenState copy = screen;
    copy.Slots.ClearAll();
    for (int slot = ItemSlotTable::kSlotCount; slot >= 1; --slot) {
        const TItemSlot& s = screen.Slots[slot];
        if (s.Kind != 0)
            copy.Slots.Add(s.Kind, s.Col, s.Row, s.Span);
    }
    return copy;
}

struct DiffCase {
    const char* Name;
    int Screen;
    std::function<void(ScreenState&)> Change;
    std::string Expected; // FormatDiff's text
    std::string Stat;     // FormatDiffStat's first line
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.Name;
}

class LevelDiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(LevelDiffTest, SaysWhatChanged) {
    const DiffCase& c = GetParam();
    ScreenStrings before;
    before[1] = EncodeScreen(BaseScreen());
    before[2] = EncodeScreen(BaseScreen());
    ScreenStrings after = before;
    ScreenState changed = BaseScreen();
    c.Change(changed);
    after[c.Screen] = EncodeScreen(changed);

    const std::vector<ScreenDiff> diffs = DiffLevels(before, after);
    EXPECT_EQ(FormatDiff(diffs), c.Expected);
    const std::string stat = FormatDiffStat(diffs);
    EXPECT_EQ(stat.substr(0, stat.find('\n') + 1), c.Stat);
    EXPECT_TRUE(DiffLevels(before, before).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, LevelDiffTest,
    testing::Values(
        DiffCase{"Link", 2, [](ScreenState& s) { s.Neighbours[1] = 4; }, "screen 2: Right 2 -> 4\n",
                 "screen 2: 1 link\n"},
        DiffCase{"TwoLinks", 1,
                 [](ScreenState& s) {
                     s.Neighbours[0] = 3;
                     s.Neighbours[3] = 20;
                 },
                 "screen 1: Up 0 -> 3\nscreen 1: Left 0 -> 20\n", "screen 1: 2 links\n"},
        DiffCase{"Colour", 1, [](ScreenState& s) { s.Colours[1] = 9; },
                 "screen 1: wall row 2: 13 Dark Green -> 12 Light Yellow\n",
                 "screen 1: 1 colour\n"},
        DiffCase{"Water", 1, [](ScreenState& s) { s.Water = true; }, "screen 1: water off -> on\n",
                 "screen 1: water\n"},
        DiffCase{"ItemMoved", 1, [](ScreenState& s) { MoveItem(s, ikBat, 5, 10, 12, 5); },
                 "screen 1: bat (5,10) -> (12,5)\n", "screen 1: 1 moved\n"},
        // The spider at (10,4) moves next to the one at (20,4): the nearest
        // pairing says one spider moved a little, not that both swapped.
        DiffCase{"NearestOfTwoSpiders", 1,
                 [](ScreenState& s) { MoveItem(s, ikSpider, 10, 4, 18, 5); },
                 "screen 1: spider (10,4) -> (18,5)\n", "screen 1: 1 moved\n"},
        DiffCase{"SlotOrderIgnored", 1, [](ScreenState& s) { s = Reordered(s); },
                 "screen 1: written differently, same screen\n", "screen 1: written differently\n"},
        DiffCase{"ItemAdded", 2, [](ScreenState& s) { s.Slots.Add(ikKeyR, 7, 6, 2); },
                 "screen 2: added red key (7,6)\n", "screen 2: 1 added\n"},
        DiffCase{"ItemRemoved", 1,
                 [](ScreenState& s) {
                     for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
                         if (s.Slots[slot].Kind == ikPlayer)
                             s.Slots.Clear(slot);
                 },
                 "screen 1: removed player start (2,3)\n", "screen 1: 1 removed\n"},
        DiffCase{"WallWidened", 1,
                 [](ScreenState& s) {
                     for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
                         if (s.Slots[slot].Kind == ikWall && s.Slots[slot].Row == 8)
                             s.Slots[slot].Span = 14;
                 },
                 "screen 1: wall (10,8) width 11 -> (10,8) width 14\n", "screen 1: 1 moved\n"},
        DiffCase{"WallAdded", 1, [](ScreenState& s) { s.Slots.Add(ikWall, 25, 8, 3); },
                 "screen 1: added wall (25,8) width 3\n", "screen 1: 1 added\n"},
        DiffCase{"ScreenEmptied", 2, [](ScreenState& s) { s = ScreenState(); },
                 "screen 2: Right 2 -> 0\n"
                 "screen 2: removed player start (2,3)\n"
                 "screen 2: removed bat (5,10)\n"
                 "screen 2: removed spider (10,4)\n"
                 "screen 2: removed spider (20,4)\n"
                 "screen 2: removed wall (1,3) width 32\n"
                 "screen 2: removed wall (10,8) width 11\n"
                 "screen 2: removed wall (1,13) width 32\n",
                 "screen 2: 1 link, 7 removed\n"},
        DiffCase{"Everything", 1,
                 [](ScreenState& s) {
                     s.Neighbours[2] = 5;
                     s.Colours[0] = 4;
                     s.Water = true;
                     MoveItem(s, ikSpider, 20, 4, 21, 4);
                     s.Slots.Add(ikMoth, 3, 15, 2);
                 },
                 "screen 1: Down 0 -> 5\n"
                 "screen 1: wall row 1: 5 Blue -> 7 Dark Red\n"
                 "screen 1: water off -> on\n"
                 "screen 1: spider (20,4) -> (21,4)\n"
                 "screen 1: added moth (3,15)\n",
                 "screen 1: 1 link, 1 colour, water, 1 moved, 1 added\n"}),
    [](const testing::TestParamInfo<DiffCase>& info) { return info.param.Name; });

TEST(LevelDiffStat, EndsWithTheNumberOfScreensChanged) {
    ScreenStrings before;
    ScreenStrings after;
    after[3] = EncodeScreen(BaseScreen());
    after[7] = "1000";
    EXPECT_EQ(FormatDiffStat(DiffLevels(before, after)),
              "screen 3: 1 link, 7 added\nscreen 7: 1 link\n2 screens changed\n");
    EXPECT_EQ(FormatDiffStat({}), "0 screens changed\n");
}

// ---- Screens renumbered ------------------------------------------------------

// Eight rooms in a row, each linked Right and Left to the next, each known by
// a spider at its own column; screen 8 also links Down to screen 3.
ScreenStrings EightRooms() {
    ScreenStrings level;
    for (int screen = 1; screen <= 8; ++screen) {
        ScreenState room;
        room.Neighbours = {0, screen < 8 ? screen + 1 : 0, screen == 8 ? 3 : 0, screen - 1};
        room.Slots.Add(ikWall, 1, 13, 32);
        room.Slots.Add(ikSpider, screen + 2, 4, 2);
        level[screen] = EncodeScreen(room);
    }
    return level;
}

ScreenStrings Renumbered(ScreenStrings level, const std::vector<Renumbering>& steps) {
    for (const Renumbering& step : steps)
        Renumber(level, step);
    return level;
}

struct RenumberCase {
    const char* Name;
    std::function<ScreenStrings(const ScreenStrings&)> Change;
    std::string Expected; // FormatDifference's text
    std::string Stat;     // FormatDifferenceStat's last line
};

void PrintTo(const RenumberCase& c, std::ostream* os) {
    *os << c.Name;
}

class RenumberedDiffTest : public testing::TestWithParam<RenumberCase> {};

// What `swap` and `move` did is one line each, then only what else changed,
// under the new numbers; the links they rewrote are no change of their own.
TEST_P(RenumberedDiffTest, SaysSwapsAndMovesFirst) {
    const RenumberCase& c = GetParam();
    const ScreenStrings before = EightRooms();
    const ScreenStrings after = c.Change(before);
    const LevelDifference difference = DiffLevelsRenumbered(before, after);
    EXPECT_EQ(FormatDifference(difference), c.Expected);
    const std::string stat = FormatDifferenceStat(difference);
    EXPECT_EQ(stat.substr(stat.rfind('\n', stat.size() - 2) + 1), c.Stat) << stat;
    // Applied to `before`, the steps and the remaining changes explain `after`.
    ScreenStrings renumbered = before;
    for (const RenumberStep& step : difference.Renumbered)
        Renumber(renumbered, step.AsRenumbering());
    std::vector<int> changed;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (renumbered[screen] != after[screen])
            changed.push_back(screen);
    std::vector<int> reported;
    for (const ScreenDiff& diff : difference.Screens)
        reported.push_back(diff.Screen);
    EXPECT_EQ(changed, reported);
}

INSTANTIATE_TEST_SUITE_P(
    Renumberings, RenumberedDiffTest,
    testing::Values(
        RenumberCase{
            "Swap",
            [](const ScreenStrings& level) { return Renumbered(level, {Renumbering::Swap(3, 7)}); },
            "screens 3 and 7 swapped\n", "2 screens renumbered, 0 screens changed\n"},
        RenumberCase{
            "MoveUp",
            [](const ScreenStrings& level) { return Renumbered(level, {Renumbering::Move(2, 6)}); },
            "screen 2 moved to 6\n", "5 screens renumbered, 0 screens changed\n"},
        // Past the last used screen: the empty screens shift too.
        RenumberCase{
            "MoveDownFromBeyond",
            [](const ScreenStrings& level) { return Renumbered(level, {Renumbering::Move(8, 1)}); },
            "screen 8 moved to 1\n", "8 screens renumbered, 0 screens changed\n"},
        RenumberCase{"MoveIntoTheEmptyScreens",
                     [](const ScreenStrings& level) {
                         return Renumbered(level, {Renumbering::Move(2, 12)});
                     },
                     "screen 2 moved to 12\n", "11 screens renumbered, 0 screens changed\n"},
        // Two neighbours exchanged by a move are a swap.
        RenumberCase{
            "MoveByOneIsASwap",
            [](const ScreenStrings& level) { return Renumbered(level, {Renumbering::Move(4, 5)}); },
            "screens 4 and 5 swapped\n", "2 screens renumbered, 0 screens changed\n"},
        RenumberCase{"SwapThenAnEdit",
                     [](const ScreenStrings& level) {
                         ScreenStrings after = Renumbered(level, {Renumbering::Swap(3, 7)});
                         ScreenState room;
                         LoadScreenInto(room, after[3]);
                         room.Water = true;
                         after[3] = EncodeScreen(room);
                         return after;
                     },
                     "screens 3 and 7 swapped\nscreen 3: water off -> on\n",
                     "2 screens renumbered, 1 screen changed\n"},
        // A link of the renumbered level that the user changed too is a change.
        RenumberCase{"MoveThenALink",
                     [](const ScreenStrings& level) {
                         ScreenStrings after = Renumbered(level, {Renumbering::Move(2, 6)});
                         after[8][2] = '0';
                         return after;
                     },
                     "screen 2 moved to 6\nscreen 8: Down 2 -> 0\n",
                     "5 screens renumbered, 1 screen changed\n"},
        RenumberCase{
            "TwoSwaps",
            [](const ScreenStrings& level) {
                return Renumbered(level, {Renumbering::Swap(1, 2), Renumbering::Swap(5, 8)});
            },
            "screens 5 and 8 swapped\nscreens 1 and 2 swapped\n",
            "4 screens renumbered, 0 screens changed\n"},
        RenumberCase{
            "SwapAndMove",
            [](const ScreenStrings& level) {
                return Renumbered(level, {Renumbering::Swap(1, 8), Renumbering::Move(3, 6)});
            },
            // The same renumbering, the other way round.
            "screen 3 moved to 6\nscreens 1 and 8 swapped\n",
            "6 screens renumbered, 0 screens changed\n"},
        // Rooms written alike exchanged change nothing, and say nothing.
        RenumberCase{"EmptyScreensSwapped",
                     [](const ScreenStrings& level) {
                         return Renumbered(level, {Renumbering::Swap(12, 15)});
                     },
                     "", "0 screens changed\n"},
        // The contents of two rooms exchanged by hand, their links left as
        // they were, is no renumbering: every room still has its links.
        RenumberCase{"ContentsExchangedLinksKept",
                     [](const ScreenStrings& level) {
                         ScreenStrings after = level;
                         after[3] = level[3].substr(0, 4) + level[7].substr(4);
                         after[7] = level[7].substr(0, 4) + level[3].substr(4);
                         return after;
                     },
                     "screen 3: spider (5,4) -> (9,4)\nscreen 7: spider (9,4) -> (5,4)\n",
                     "2 screens changed\n"},
        RenumberCase{"NoRenumbering",
                     [](const ScreenStrings& level) {
                         ScreenStrings after = level;
                         after[2][1] = '5';
                         return after;
                     },
                     "screen 2: Right 3 -> 5\n", "1 screen changed\n"}),
    [](const testing::TestParamInfo<RenumberCase>& info) { return info.param.Name; });

// The cases of single changes above find no renumbering: two rooms alike
// (screens 1 and 2 of those pairs) are no swap.
TEST(RenumberSearch, FindsNoneWhereNoScreenMoved) {
    ScreenStrings before;
    before[1] = EncodeScreen(BaseScreen());
    before[2] = EncodeScreen(BaseScreen());
    ScreenStrings after = before;
    after[2] = "0000";
    EXPECT_TRUE(FindRenumbering(before, after).empty());
    EXPECT_TRUE(FindRenumbering(before, before).empty());
    EXPECT_TRUE(FindRenumbering(ScreenStrings(), EightRooms()).empty());
}

// ---- The command ----------------------------------------------------------

class DiffCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        Write("a.lvl", EncodeScreen(BaseScreen()) + "\r\n");
        ScreenState moved = BaseScreen();
        MoveItem(moved, ikBat, 5, 10, 6, 10);
        Write("b.lvl", EncodeScreen(moved) + "\r\n");
        Write("a-lf.lvl", EncodeScreen(BaseScreen()) + "\n");
    }
    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    void Write(const std::string& name, const std::string& bytes) const {
        test::ScratchFolder::Write(dir_ / name, bytes);
    }
    int Run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = RunTool(args, out, err);
        Out = out.str();
        Err = err.str();
        return code;
    }

    test::ScratchFolder scratch_{"pimo-diff-test"};
    const fs::path& dir_ = scratch_.Root();
    std::string Out;
    std::string Err;
};

TEST_F(DiffCommandTest, ExitStatusAsDiffHasIt) {
    EXPECT_EQ(Run({"diff", Path("a.lvl"), Path("a-lf.lvl")}), 0) << Err;
    EXPECT_EQ(Out, "");
    EXPECT_EQ(Run({"diff", Path("a.lvl"), Path("b.lvl")}), 1) << Err;
    EXPECT_EQ(Out, "screen 1: bat (5,10) -> (6,10)\n");
    EXPECT_EQ(Run({"diff", "--stat", Path("a.lvl"), Path("b.lvl")}), 1);
    EXPECT_EQ(Out, "screen 1: 1 moved\n1 screen changed\n");
}

TEST_F(DiffCommandTest, TroubleIsTwo) {
    std::string lines;
    for (int k = 0; k < 21; ++k)
        lines += "0000\r\n";
    Write("long.lvl", lines);
    const std::vector<std::vector<std::string>> troubles{
        {"diff", Path("a.lvl")},
        {"diff", Path("a.lvl"), Path("missing.lvl")},
        {"diff", Path("a.lvl"), Path("long.lvl")},
        {"diff", "--bogus", Path("a.lvl"), Path("b.lvl")},
        {"diff", "--git", Path("a.lvl"), Path("b.lvl")},
    };
    for (const auto& args : troubles) {
        EXPECT_EQ(Run(args), 2) << args.back();
        EXPECT_EQ(Out, "");
        EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;
    }
}

// git calls a diff driver with path, old file, hex, mode, new file, hex, mode,
// and /dev/null for the side where the file does not exist.
TEST_F(DiffCommandTest, GitDriverForm) {
    EXPECT_EQ(Run({"diff", "--git", "levels/a.lvl", Path("a.lvl"), "1111", "100644", Path("b.lvl"),
                   "2222", "100644"}),
              0)
        << Err;
    EXPECT_EQ(Out, "pimo-level diff a/levels/a.lvl b/levels/a.lvl\n"
                   "screen 1: bat (5,10) -> (6,10)\n");
    EXPECT_EQ(
        Run({"diff", "--git", "new.lvl", "/dev/null", ".", ".", Path("a.lvl"), "2222", "100644"}),
        0)
        << Err;
    EXPECT_NE(Out.find("screen 1: added bat (5,10)\n"), std::string::npos) << Out;
}

// After the tool's own swap and move, diff and the git driver say so in one
// line each instead of every field of every renumbered screen.
TEST_F(DiffCommandTest, SwapsAndMovesAreOneLineEach) {
    Write("rooms.lvl", LevelFileBytes(EightRooms()));
    ASSERT_EQ(Run({"swap", Path("rooms.lvl"), "3", "7", "-o", Path("swapped.lvl")}), 0) << Err;
    ASSERT_EQ(Run({"move", Path("swapped.lvl"), "2", "9", "-o", Path("moved.lvl")}), 0) << Err;
    EXPECT_EQ(Run({"diff", Path("rooms.lvl"), Path("swapped.lvl")}), 1) << Err;
    EXPECT_EQ(Out, "screens 3 and 7 swapped\n");
    EXPECT_EQ(Run({"diff", Path("rooms.lvl"), Path("moved.lvl")}), 1) << Err;
    // One of the ways to get there, in two steps.
    EXPECT_EQ(Out, "screen 2 moved to 9\nscreens 2 and 6 swapped\n");
    EXPECT_EQ(Run({"diff", "--stat", Path("swapped.lvl"), Path("moved.lvl")}), 1) << Err;
    EXPECT_EQ(Out, "screen 2 moved to 9\n8 screens renumbered, 0 screens changed\n");
    EXPECT_EQ(Run({"diff", "--git", "levels/rooms.lvl", Path("rooms.lvl"), "1111", "100644",
                   Path("swapped.lvl"), "2222", "100644"}),
              0)
        << Err;
    EXPECT_EQ(Out, "pimo-level diff a/levels/rooms.lvl b/levels/rooms.lvl\n"
                   "screens 3 and 7 swapped\n");
}

// git stops at a driver that fails and shows no later file: trouble with one
// side is a line of this file's diff, and the driver exits 0.
TEST_F(DiffCommandTest, GitDriverShowsTroubleAsALineAndGoesOn) {
    std::string lines;
    for (int k = 0; k < 21; ++k)
        lines += "0000\r\n";
    Write("long.lvl", lines);
    EXPECT_EQ(Run({"diff", "--git", "levels/a.lvl", Path("a.lvl"), "1111", "100644",
                   Path("long.lvl"), "2222", "100644"}),
              0);
    EXPECT_EQ(Out, "pimo-level diff a/levels/a.lvl b/levels/a.lvl\n"
                   "b/levels/a.lvl: cannot be read: more than 20 lines (line 21); a level holds "
                   "20 screens\n");
    EXPECT_EQ(Err, "");
    EXPECT_EQ(Run({"diff", "--git", "levels/a.lvl", Path("missing.lvl"), "1111", "100644",
                   Path("a.lvl"), "2222", "100644"}),
              0);
    EXPECT_EQ(Out, "pimo-level diff a/levels/a.lvl b/levels/a.lvl\n"
                   "a/levels/a.lvl: cannot be read: No such file or directory\n");
}

// A new or deleted level shows its screens as added or removed, also a
// screen that loads as an empty one.
TEST_F(DiffCommandTest, GitDriverShowsNewAndDeletedLevelsScreenByScreen) {
    Write("new.lvl", "0000c0Wk0Wd0W\r\n" + EncodeScreen(BaseScreen()) + "\r\n");
    EXPECT_EQ(
        Run({"diff", "--git", "new.lvl", "/dev/null", ".", ".", Path("new.lvl"), "2222", "100644"}),
        0);
    EXPECT_EQ(Out.find("written differently"), std::string::npos) << Out;
    EXPECT_NE(Out.find("screen 1: screen added\nscreen 2: screen added\nscreen 2: "),
              std::string::npos)
        << Out;
    EXPECT_EQ(Run({"diff", "--git", "--stat", "new.lvl", Path("new.lvl"), "2222", "100644",
                   "/dev/null", ".", "."}),
              0);
    EXPECT_NE(Out.find("screen 1: removed\nscreen 2: removed, "), std::string::npos) << Out;
}

// What follows a Ctrl-Z is no part of the level and is not compared; diff
// says so rather than letting "same" pass unremarked.
TEST_F(DiffCommandTest, DataAfterACtrlZIsNotedOnStderr) {
    const std::string screen = EncodeScreen(BaseScreen()) + "\r\n";
    Write("z1.lvl", screen + "\x1a" + "0100\r\n");
    Write("z2.lvl", screen + "\x1a" + "0200\r\n");
    EXPECT_EQ(Run({"diff", Path("z1.lvl"), Path("z2.lvl")}), 0);
    EXPECT_EQ(Out, "");
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 2) << Err;
    EXPECT_NE(Err.find(Path("z2.lvl") + ":2:1: warning: the lines after the Ctrl-Z"),
              std::string::npos)
        << Err;
    EXPECT_NE(Err.find("diff does not compare them"), std::string::npos) << Err;
}

} // namespace
} // namespace pimo::tool
