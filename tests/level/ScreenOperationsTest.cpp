/*
 * Checks the operations on whole levels and screens: renumbering, clearing, duplicating, linking
 * and pasting, with the messages they give. Tables of small cases fix exact strings before and
 * after, while random levels from fixed seeds check what must hold for a level as a whole: the map
 * and the one-way links keep their shape under new numbers, and linking both ways leaves no
 * one-way link. Make turns a short list of screens into a level, Shown turns a level back into
 * such a list, and Print writes it into failure messages. The player start rule is also run
 * through LevelDocument and the command table.
 */
#include "level/ScreenOperations.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/LevelDocument.h"
#include "level/LinkAnalysis.h"
#include "level/MapLayout.h"
#include "level/Messages.h"
#include "level/ScreenCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace pimo {
namespace {

// A level given by the screens that are not "0000".
using Level = std::map<int, std::string>;

// Screens that are not listed keep what a new ScreenStrings holds. The tables rely on that being
// "0000", since Shown would otherwise report those screens as differences.
ScreenStrings Make(const Level& level) {
    ScreenStrings screens;
    for (const auto& [screen, text] : level)
        screens[screen] = text;
    return screens;
}

// The screens that are not "0000", for messages that show what differs.
Level Shown(const ScreenStrings& screens) {
    Level level;
    // An empty string is not equal to "0000", so it is listed. That is how a case can expect {5,
    // ""} and tell it from a screen that holds nothing.
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (screens[screen] != kEmptyScreen)
            level[screen] = screens[screen];
    return level;
}

std::string Print(const Level& level) {
    std::string text;
    for (const auto& [screen, string] : level)
        text += std::to_string(screen) + ":\"" + string + "\" ";
    return text;
}

// ---- Renumbering -------------------------------------------------------------

TEST(Renumber, EveryLinkStillLeadsToTheSameRoom) {
    // The link digits stand for Up, Right, Down and Left, and Rewritten counts changed digits, not
    // screens. Move(2, 5) sends 2 to 5 and 3, 4, 5 to 2, 3, 4, so "2345" on screen 1 becomes
    // "5234" with 4 rewritten. A digit whose number stays the same keeps its byte, which is why
    // ":" survives unless 10 itself moves.
    const struct Case {
        const char* Name;
        bool Swap; // else a move
        int A;
        int B;
        Level Before;
        Level After;
        int Rewritten;
    } cases[] = {
        {"swap: the strings exchange places", true, 3, 5, Level{{3, "0000three"}, {5, "0000five"}},
         Level{{3, "0000five"}, {5, "0000three"}}, 0},
        {"swap: links to both screens from all four sides", true, 3, 5, Level{{1, "3535"}},
         Level{{1, "5353"}}, 4},
        {"swap: the two screens link to each other", true, 3, 5,
         Level{{3, "0500c0Wk0Wd0W"}, {5, "0003"}}, Level{{3, "0005"}, {5, "0300c0Wk0Wd0W"}}, 2},
        {"swap: a screen linking to itself still does", true, 3, 5, Level{{3, "3000"}},
         Level{{5, "5000"}}, 1},
        {"swap: a one-way link follows its screen", true, 3, 5, Level{{2, "0030"}, {3, "0000x"}},
         Level{{2, "0050"}, {5, "0000x"}}, 1},
        {"swap: crossed links stay crossed", true, 2, 3,
         Level{{1, "0200"}, {2, "0003"}, {3, "0001"}}, Level{{1, "0300"}, {3, "0002"}, {2, "0001"}},
         2},
        {"swap: links to 0 and digits that name no screen are left alone", true, 1, 2,
         Level{{1, "0L/Z"}, {3, "0a~0"}}, Level{{2, "0L/Z"}, {3, "0a~0"}}, 0},
        {"swap: screens above 9", true, 12, 15, Level{{12, "00F0"}, {15, "C000"}},
         Level{{15, "00C0"}, {12, "F000"}}, 2},
        {"swap: \":\" reads as 10 and is rewritten when 10 moves", true, 10, 12, Level{{1, ":0:0"}},
         Level{{1, "C0C0"}}, 2},
        {"swap: \":\" is left as it is when 10 keeps its number", true, 3, 5, Level{{1, ":300"}},
         Level{{1, ":500"}}, 1},
        {"swap: a string shorter than 4 has no links and moves as it is", true, 3, 5,
         Level{{1, "353"}, {3, ""}}, Level{{1, "353"}, {5, ""}}, 0},
        {"swap of a screen with itself changes nothing", true, 4, 4, Level{{4, "4444"}},
         Level{{4, "4444"}}, 0},
        {"move forward: the screens between shift down", false, 2, 5,
         Level{{1, "2345"}, {2, "0000two"}, {3, "0000three"}, {4, "0000four"}, {5, "0000five"}},
         Level{{1, "5234"}, {2, "0000three"}, {3, "0000four"}, {4, "0000five"}, {5, "0000two"}}, 4},
        {"move back: the screens between shift up", false, 5, 2,
         Level{{1, "2345"}, {2, "0000two"}, {3, "0000three"}, {4, "0000four"}, {5, "0000five"}},
         Level{{1, "3452"}, {3, "0000two"}, {4, "0000three"}, {5, "0000four"}, {2, "0000five"}}, 4},
        {"move: the moved screen's own links are rewritten", false, 2, 5,
         Level{{2, "3020"}, {3, "0000x"}}, Level{{5, "2050"}, {2, "0000x"}}, 2},
        {"move: screens outside the range keep their numbers and links", false, 2, 4,
         Level{{1, "6000"}, {6, "0010"}, {20, "K0K0"}},
         Level{{1, "6000"}, {6, "0010"}, {20, "K0K0"}}, 0},
        {"move: the first screen to the last", false, 1, 20, Level{{1, "0K00"}, {20, "000A"}},
         Level{{20, "0J00"}, {19, "0009"}}, 2},
        {"move of a screen onto itself changes nothing", false, 7, 7, Level{{7, "7777"}},
         Level{{7, "7777"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScreenStrings screens = Make(c.Before);
        const Renumbering renumbering =
            c.Swap ? Renumbering::Swap(c.A, c.B) : Renumbering::Move(c.A, c.B);
        EXPECT_EQ(Renumber(screens, renumbering), c.Rewritten);
        EXPECT_EQ(Shown(screens), c.After) << Print(Shown(screens));
    }
}

TEST(Renumber, NumbersOutsideTheLevelAreRefused) {
    // One number outside 1 to 20, in either place, is enough for a refusal. It is thrown when the
    // renumbering is made, before there is a level to change.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 3}, {3, 21}, {-1, 2}}) {
        EXPECT_THROW(Renumbering::Swap(a, b), std::out_of_range) << a << " " << b;
        EXPECT_THROW(Renumbering::Move(a, b), std::out_of_range) << a << " " << b;
    }
    // A valid renumbering passes numbers outside the level through unchanged, so links to 0 and
    // digits that name no screen keep their meaning.
    const Renumbering move = Renumbering::Move(2, 5);
    EXPECT_EQ(move(0), 0);
    EXPECT_EQ(move(21), 21);
    EXPECT_EQ(move(-3), -3);
}

// A level of random strings whose link digits are written as the editor
// writes them (0..20), with some short strings and digits naming no screen.
ScreenStrings RandomLevel(std::mt19937& random) {
    ScreenStrings screens;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen) {
        // About one screen in ten stays "0000" and one in ten gets 0 to 3 characters, too few to
        // hold links.
        const int kind = static_cast<int>(random() % 10);
        if (kind == 0)
            continue; // "0000"
        if (kind == 1) {
            screens[screen] = std::string(random() % 4, '3');
            continue;
        }
        std::string text;
        for (int position = 1; position <= 4; ++position) {
            // Of the 26 values, 0 to 20 become their digit, 21 becomes Z, which names no screen,
            // and 22 to 25 add to the zeros. HexDigit gives 10 a single spelling here. ":" reads
            // as 10 too, but a link rewritten twice could not remember which of the two it was,
            // and the byte-for-byte comparison would fail.
            const int link = static_cast<int>(random() % 26);
            text += link <= 20 ? HexDigit(link) : link == 21 ? 'Z' : '0';
        }
        // The number after "#" is the screen's old one, so two screens with equal links still
        // differ and a string that lands in the wrong place is noticed.
        screens[screen] = text + "c0Wk0Wd0W#" + std::to_string(screen);
    }
    return screens;
}

// The one-way links of a level with their screens given new numbers.
std::vector<OneWayLink> Renumbered(std::vector<OneWayLink> links, const Renumbering& r) {
    // Screen, Neighbour and Back are screen numbers and change together. Position, the side of the
    // link, is left alone because renumbering moves no link to another side.
    for (OneWayLink& link : links) {
        link.Screen = r(link.Screen);
        link.Neighbour = r(link.Neighbour);
        link.Back = r(link.Back);
    }
    // New numbers upset the order by screen. Sorting by screen and then side gives the order
    // expected from FindOneWayLinks, so the two vectors can be compared directly.
    std::sort(links.begin(), links.end(), [](const OneWayLink& x, const OneWayLink& y) {
        return std::pair(x.Screen, x.Position) < std::pair(y.Screen, y.Position);
    });
    return links;
}

TEST(Renumber, KeepsTheLevelsShapeAndUndoesByteForByte) {
    // The fixed seed produces the same 300 levels on each run, so a failing round can be repeated.
    std::mt19937 random(21);
    for (int round = 0; round < 300; ++round) {
        const ScreenStrings before = RandomLevel(random);
        const int a = 1 + static_cast<int>(random() % 20);
        const int b = 1 + static_cast<int>(random() % 20);
        for (const bool swap : {true, false}) {
            SCOPED_TRACE(std::string(swap ? "swap " : "move ") + std::to_string(a) + " " +
                         std::to_string(b) + " of " + Print(Shown(before)));
            const Renumbering r = swap ? Renumbering::Swap(a, b) : Renumbering::Move(a, b);
            // Renumber works in place, so the level before is kept for comparison. The substr
            // calls below skip the link digits, which may change; taking the smaller of 4 and the
            // size keeps substr from throwing on short strings.
            ScreenStrings after = before;
            Renumber(after, r);
            // Each screen is where it was sent; the check finds the same
            // one-way links under the new numbers.
            for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
                EXPECT_EQ(
                    after[r(screen)].substr(std::min<std::size_t>(4, after[r(screen)].size())),
                    before[screen].substr(std::min<std::size_t>(4, before[screen].size())));
            EXPECT_EQ(FindOneWayLinks(after), Renumbered(FindOneWayLinks(before), r));
            // The opposite operation gives the level back.
            Renumber(after, swap ? Renumbering::Swap(a, b) : Renumbering::Move(b, a));
            // A swap undoes itself, while a move is undone by the move with its ends exchanged:
            // Move(2, 5) sends 3 to 2, and Move(5, 2) sends 2 back to 3.
            EXPECT_EQ(after, before);
        }
    }
}

TEST(Renumber, TheMapShowsTheSameShapeWithNewNumbers) {
    // Screens 1..12 on a grid of 4 columns and 3 rows, each linked both ways
    // to its neighbours; screen 13 links one way into the grid, and screen 15,
    // with a wall but no link, sits on the row below the map.
    constexpr int kColumns = 4;
    ScreenStrings grid;
    for (int screen = 1; screen <= 12; ++screen) {
        // Screen 6 gets column 1 and row 1, so its links become 2 up, 7 right, 10 down, written A,
        // and 5 left. On the border of the grid the digit stays 0, which keeps the links paired
        // both ways.
        const int col = (screen - 1) % kColumns;
        const int row = (screen - 1) / kColumns;
        std::string text = "0000c0Wk0Wd0W";
        if (row > 0)
            text[0] = HexDigit(screen - kColumns);
        if (col < kColumns - 1)
            text[1] = HexDigit(screen + 1);
        if (row < 2)
            text[2] = HexDigit(screen + kColumns);
        if (col > 0)
            text[3] = HexDigit(screen - 1);
        grid[screen] = text;
    }
    grid[13] = "6000c0Wk0Wd0W";
    grid[15] = "0000cWk0Wd0W";
    const MapLayout before = MapLayout::Of(grid);
    // A conflict already in the starting map would make the later check, that renumbering brings
    // none, meaningless.
    ASSERT_TRUE(before.Conflicts().empty());

    std::mt19937 random(12);
    for (int round = 0; round < 100; ++round) {
        ScreenStrings level = grid;
        std::array<int, 21> where{}; // where each screen of the grid is now
        for (int screen = 0; screen <= 20; ++screen)
            where[static_cast<std::size_t>(screen)] = screen;
        std::string steps;
        for (int step = 0; step < 6; ++step) {
            const int a = 1 + static_cast<int>(random() % 20);
            const int b = 1 + static_cast<int>(random() % 20);
            const bool swap = random() % 2 == 0;
            const Renumbering r = swap ? Renumbering::Swap(a, b) : Renumbering::Move(a, b);
            // The step is tried on a copy first. The indices of where are the original numbers and
            // its values the present ones, so r is applied to the values and the steps chain:
            // screen 3 sent to 7, and then 7 to 2, ends as where[3] = 2.
            std::array<int, 21> next = where;
            for (int& screen : next)
                screen = r(screen);
            // The map is laid out from screen 1: keep a room of the grid there.
            if (std::find(next.begin() + 1, next.begin() + 13, 1) == next.begin() + 13)
                continue;
            // The level and the positions advance together. A step skipped above has changed
            // neither, so where still describes the level.
            Renumber(level, r);
            where = next;
            steps += (swap ? " swap " : " move ") + std::to_string(a) + " " + std::to_string(b);
        }
        SCOPED_TRACE(steps);
        const MapLayout after = MapLayout::Of(level);
        const auto now = [&](int screen) { return where[static_cast<std::size_t>(screen)]; };
        // The expected links are the old ones with both ends renamed and the direction kept.
        // Because new numbers change the order, both lists are sorted by source screen and
        // direction before they are compared.
        std::vector<MapLink> renamed = before.Links();
        for (MapLink& link : renamed) {
            link.From = now(link.From);
            link.To = now(link.To);
        }
        std::vector<MapLink> links = after.Links();
        const auto order = [](const MapLink& x, const MapLink& y) {
            return std::pair(x.From, static_cast<int>(x.Direction)) <
                   std::pair(y.From, static_cast<int>(y.Direction));
        };
        std::sort(renamed.begin(), renamed.end(), order);
        std::sort(links.begin(), links.end(), order);
        EXPECT_EQ(links, renamed);
        EXPECT_TRUE(after.Conflicts().empty());

        // Every room keeps its place relative to the room at the origin.
        const int root = [&] {
            // Looks for the grid screen that now carries number 1, from which the new map is laid
            // out. The steps skipped above guarantee that there is one; the assertion on 0 comes
            // before the place of that screen is dereferenced.
            for (int screen = 1; screen <= 12; ++screen)
                if (now(screen) == 1)
                    return screen;
            return 0;
        }();
        ASSERT_NE(root, 0);
        const MapPlace origin = *before.PlaceOf(root);
        for (const MapPlace& place : before.Places()) {
            const std::optional<MapPlace> moved = after.PlaceOf(now(place.Screen));
            ASSERT_TRUE(moved.has_value()) << place.Screen;
            EXPECT_EQ(moved->OffGrid, place.OffGrid) << place.Screen;
            // A room off the grid need only stay off it; its column and row are not compared.
            if (!place.OffGrid) {
                // If screen 6 now carries number 1, the new map has it at column 0, row 0. Screen
                // 7, one column to its right in the old map, must then be at column 1, row 0.
                EXPECT_EQ(moved->Col, place.Col - origin.Col) << place.Screen;
                EXPECT_EQ(moved->Row, place.Row - origin.Row) << place.Screen;
            }
        }
    }
}

// ---- Clearing and duplicating ------------------------------------------------

TEST(ClearedScreen, KeepsLinksAndColoursOnly) {
    // The links are kept as bytes, so "L/0:" comes through whole, while the rows are written anew
    // with the empty run list "0W". The refused letter z gives way to c, the default of the first
    // row. Strings of up to 5 characters come back untouched.
    const struct {
        const char* Name;
        std::string Before;
        std::string After;
    } cases[] = {
        {"a wall and a spider", "30C1c0Wk044Od0We4A", "30C1c0Wk0Wd0W"},
        {"walls in every row, items and water", "020Ka3Q3o0Wh0J2AaE2hHFs00", "020Ka0Wo0Wh0W"},
        {"link digits that name no screen stay as written", "L/0:c0Wk0Wd0We4A", "L/0:c0Wk0Wd0W"},
        {"a colour letter the selector refuses reads as the default", "0000z0Wk0Wd0W",
         "0000c0Wk0Wd0W"},
        {"already clear", "0300c0Wk0Wd0W", "0300c0Wk0Wd0W"},
        {"\"0000\" holds nothing to clear", "0000", "0000"},
        {"nor does a string of 5 characters", "0300c", "0300c"},
        {"nor an empty one", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClearedScreen(c.Before), c.After) << c.Name;
}

TEST(ClearScreenState, TakesWallsItemsAndWaterOnly) {
    ScreenState screen;
    screen.Neighbours = {3, 0, 12, 1};
    screen.Colours = {0, 14, 7};
    screen.Water = true;
    // Kind 12 is a wall, here at column 5, row 8 with span 4, and kind 5 below is a spider. Having
    // one of each shows that walls and items are both taken out.
    screen.Slots.Add(12, 5, 8, 4);
    screen.Slots.Add(5, 10, 4, 2);
    ClearScreenState(screen);
    EXPECT_EQ(screen.Neighbours, (std::array<int, 4>{3, 0, 12, 1}));
    EXPECT_EQ(screen.Colours, (std::array<int, 3>{0, 14, 7}));
    EXPECT_FALSE(screen.Water);
    EXPECT_EQ(screen.Slots.OccupiedCount(), 0);
}

TEST(Duplicate, FindsTheFirstEmptyScreenAndClearsTheCopysLinks) {
    ScreenStrings screens;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        screens[screen] = "0000c0Wk0Wd0W";
    // 0 means that no screen is empty; it cannot be mistaken for a screen because their numbers
    // start at 1.
    EXPECT_EQ(FirstEmptyScreen(screens), 0);
    screens[17] = "";
    EXPECT_EQ(FirstEmptyScreen(screens), 0) << "an empty string is no \"0000\"";
    screens[18] = "0000";
    screens[9] = "0000";
    // The lowest number wins, not the screen emptied first: 18 was set to "0000" before 9.
    EXPECT_EQ(FirstEmptyScreen(screens), 9);

    EXPECT_EQ(WithoutLinks("30C1c0Wk044Od0We4A"), "0000c0Wk044Od0We4A");
    // The four link characters become zeros whatever they held, and the rest is copied byte for
    // byte, so even the 0xE9 at the end stays.
    EXPECT_EQ(WithoutLinks("L/0:c0Wk0Wd0W\xe9"), "0000c0Wk0Wd0W\xe9");
    EXPECT_EQ(WithoutLinks("353"), "353") << "no links to clear";
}

// Taking the player start entries out leaves the rest of a string as
// written: a damaged screen keeps its damage.
TEST(Duplicate, WithoutPlayerStartTakesOnlyItsEntries) {
    // Entries are read in threes after the wall rows, so ":x?" passes as one damaged entry and the
    // "aA5" behind it is still found. A final "a1" without its column counts as a player start,
    // but "a1" as the whole string has no entries and is kept.
    const struct {
        const char* text;
        const char* without;
        int removed;
    } cases[] = {
        {"0000c0Wk0Wd0WaA5e7F", "0000c0Wk0Wd0We7F", 1},
        {"0000c0Wk0Wd0We7FaA5a11", "0000c0Wk0Wd0We7F", 2},
        {"0000c0Wk0Wd0We7F", "0000c0Wk0Wd0We7F", 0},
        // A damaged entry stays; one cut short still places a player start.
        {"0000c0Wk0Wd0W:x?aA5e1", "0000c0Wk0Wd0W:x?e1", 1},
        {"0000c0Wk0Wd0We11a1", "0000c0Wk0Wd0We11", 1},
        {"0000", "0000", 0},
        {"a1", "a1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WithoutPlayer out = WithoutPlayerStart(c.text);
        EXPECT_EQ(out.Text, c.without);
        EXPECT_EQ(out.Removed, c.removed);
    }
}

// Paste (pieces and screens) and Duplicate leave the player start out of
// every screen but 1, and say so at the end of their one status line.
TEST(PlayerStart, StaysOnScreenOne) {
    const std::string withPlayer = "0000c0Wk0Wd0WaA5e7F"; // the player start and a spider
    const std::string without = "0000c0Wk0Wd0We7F";
    // These slots are filled as column, row, span, kind, a different order from Slots.Add. {5, 10,
    // 2, ikPlayer} is written "aA5": the letter, row A for 10, then column 5.
    const std::vector<TItemSlot> pieces{{5, 10, 2, ikPlayer}, {15, 7, 2, ikSpider}};
    // Run makes the copy in a new document, Status is the last status line it must give, and
    // Landed is the string the target screen must then hold. Pasted pieces, pasted screens and
    // duplicates are each tried on screen 1, where the player start stays, and on another screen,
    // where it is dropped.
    const struct Case {
        const char* Name;
        int Screen; // where the copy lands
        std::function<LevelChange(LevelDocument&)> Run;
        std::string Status;
        std::string Landed;
    } cases[] = {
        {"pieces pasted on screen 2", 2,
         [&](LevelDocument& d) {
             d.GoToScreen(2, false);
             return d.PastePieces(pieces, false);
         },
         "1 pasted; the player start stays on screen 1.", without},
        {"only the player start pasted on screen 3", 3,
         [&](LevelDocument& d) {
             d.GoToScreen(3, false);
             return d.PastePieces({pieces[0]}, false);
         },
         "Nothing pasted; the player start stays on screen 1.", "0000c0Wk0Wd0W"},
        {"pieces pasted on screen 1", 1,
         [&](LevelDocument& d) { return d.PastePieces(pieces, false); }, "2 pasted.", withPlayer},
        {"a screen pasted into stored screen 2", 2,
         [&](LevelDocument& d) { return d.PasteScreen(2, withPlayer, false); },
         "Screen 2 pasted from the clipboard, links kept; the player start stays on screen 1.",
         without},
        {"a screen pasted into screen 4 being edited", 4,
         [&](LevelDocument& d) {
             d.GoToScreen(4, false);
             return d.PasteScreen(4, withPlayer, true);
         },
         "Screen 4 pasted from the clipboard, links included; the player start stays on screen 1.",
         without},
        {"a screen pasted into screen 1", 1,
         [&](LevelDocument& d) { return d.PasteScreen(1, withPlayer, false); },
         "Screen 1 pasted from the clipboard, links kept.", withPlayer},
        {"screen 1 duplicated", 2,
         [&](LevelDocument& d) {
             // A new document is on screen 1, so this fills screen 1, and the duplicate goes to
             // the first empty screen, which is 2.
             d.LoadIntoScreen(withPlayer);
             return d.DuplicateScreen(1);
         },
         "Screen 1 duplicated into screen 2; the player start stays on screen 1.", without},
        {"a screen duplicated into an empty screen 1", 1,
         [&](LevelDocument& d) {
             // Screen 5 can land on screen 1 only if 1 is the first empty screen, so 1 is set to
             // "0000" and screen 3 made the current one. The player start is then kept and the
             // status has no note about it.
             ScreenReplacement setup;
             setup.Strings = {{1, "0000"}, {5, withPlayer}};
             setup.Current = 3;
             d.Replace(setup, "set up");
             return d.DuplicateScreen(5);
         },
         "Screen 5 duplicated into screen 1.", withPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelDocument doc;
        doc.SetColourDefaults();
        const LevelChange change = c.Run(doc);
        ASSERT_FALSE(change.Status.empty());
        EXPECT_EQ(change.Status.back(), c.Status);
        // Nothing placed is no step.
        EXPECT_EQ(change.StepText, change.HistoryChanged ? c.Status : "");
        // rfind with position 0 tests whether the status begins with "Nothing". Such a paste must
        // leave the history unchanged and, by the check above, give no step text.
        EXPECT_EQ(change.HistoryChanged, c.Status.rfind("Nothing", 0) != 0);
        EXPECT_EQ(doc.LevelString(c.Screen), c.Landed);
    }
    // pimo-level's duplicate follows the same rule.
    ScreenStrings screens;
    screens[1] = withPlayer;
    // An empty Refusal means that the command was carried out. The copy lands on screen 2, the
    // first one still holding "0000".
    ASSERT_TRUE(FindScreenCommand("duplicate")->RunOnLevel(screens, 1, 0, false).Refusal.empty());
    EXPECT_EQ(screens[2], without);
}

// ---- Linking -----------------------------------------------------------------

TEST(LinkBothWays, PlacesAOnTheSideOfB) {
    // Side is where a lies as seen from b: 1 Up, 2 Right, 3 Down, 4 Left. The first screen
    // therefore gets the opposite digit: with side 4 the second digit of 3 becomes 7 and the
    // fourth digit of 7 becomes 3. A replaced link also clears the other screen's digit, but only
    // if that one led back: in the one-way case 5 keeps "0009" because its Left leads to 9.
    const struct Case {
        const char* Name;
        int Side;
        Level Before;
        Level After;
    } cases[] = {
        {"left of b: a's Right is b, b's Left is a", 4, Level{}, Level{{3, "0700"}, {7, "0003"}}},
        {"above b: a's Down is b, b's Up is a", 1, Level{}, Level{{3, "0070"}, {7, "3000"}}},
        {"right of b", 2, Level{{3, "0000c0Wk0Wd0W"}}, Level{{3, "0007c0Wk0Wd0W"}, {7, "0300"}}},
        {"below b", 3, Level{}, Level{{3, "7000"}, {7, "0030"}}},
        {"the links they held are dropped with their way back", 4,
         Level{{3, "0500"}, {5, "0003"}, {6, "0700"}, {7, "0006"}},
         Level{{3, "0700"}, {7, "0003"}}}, // 5 and 6 are "0000"
        {"a link held one way leaves its other screen alone", 4,
         Level{{3, "0500"}, {5, "0009"}, {7, "000L"}},
         Level{{3, "0700"}, {7, "0003"}, {5, "0009"}}},
        {"a self link that was its own way back is dropped", 4, Level{{3, "0303"}},
         Level{{3, "0700"}, {7, "0003"}}},
        {"already linked", 4, Level{{3, "0700"}, {7, "0003"}}, Level{{3, "0700"}, {7, "0003"}}},
        {"linked on another side before", 1, Level{{3, "0700"}, {7, "0003"}},
         Level{{3, "0770"}, {7, "3003"}}},
        {"strings shorter than 4 read as \"0000\"", 4, Level{{3, ""}, {7, "5"}},
         Level{{3, "0700"}, {7, "0003"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScreenStrings screens = Make(c.Before);
        EXPECT_TRUE(LinkBothWays(screens, 3, 7, c.Side));
        EXPECT_EQ(Shown(screens), c.After) << Print(Shown(screens));
    }
}

TEST(LinkBothWays, RefusesWhatNamesNoLink) {
    const ScreenStrings level = Make({{3, "0500"}, {5, "0003"}});
    // Refused are a screen paired with itself, numbers outside 1 to 20 and sides outside 1 to 4.
    // Comparing the whole level afterwards shows that a refusal does not leave half a link behind.
    for (const auto& [a, b, side] : std::vector<std::tuple<int, int, int>>{
             {3, 3, 4}, {0, 3, 4}, {3, 21, 4}, {3, 5, 0}, {3, 5, 5}}) {
        ScreenStrings screens = level;
        EXPECT_FALSE(LinkBothWays(screens, a, b, side)) << a << " " << b << " " << side;
        EXPECT_EQ(screens, level);
    }
}

TEST(LinkBothWays, LeavesNoOneWayLinkBehind) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        // A level whose links all lead both ways, built by linking at random.
        ScreenStrings screens;
        for (int k = 0; k < 40; ++k) {
            const int a = 1 + static_cast<int>(random() % 20);
            const int b = 1 + static_cast<int>(random() % 20);
            const int side = 1 + static_cast<int>(random() % 4);
            // The result is not checked because a and b may be equal, which is refused and changes
            // nothing. With 40 tries on 20 screens, new links often replace older ones, and a way
            // back left standing would show up as a one-way link.
            LinkBothWays(screens, a, b, side);
            ASSERT_EQ(FindOneWayLinks(screens), std::vector<OneWayLink>{})
                << a << " " << b << " " << side << ": " << Print(Shown(screens));
        }
    }
}

TEST(NearestSide, SplitsTheRectangleAlongItsDiagonals) {
    // Distances count as shares of the width and height. At (20, 20) the left edge is 20/160,
    // about 0.13, away and the top 20/90, about 0.22, so the answer is Left. At (30, 80) the
    // bottom, 10/90, beats the left, 30/160. In the ties listed Up or Down wins: the centre and
    // (0, 0) give 1, (160, 90) gives 3.
    const struct {
        int X, Y, Side;
    } cases[] = {
        {80, 5, 1},   {80, 85, 3}, {5, 45, 4}, {155, 45, 2}, {20, 20, 4},
        {150, 80, 2}, {80, 45, 1}, {0, 0, 1},  {160, 90, 3}, {30, 80, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestSide(c.X, c.Y, 160, 90), c.Side) << c.X << "," << c.Y;
}

// ---- Paste -------------------------------------------------------------------

TEST(ReadPastedScreen, TakesOneLineAndSaysWhyNot) {
    // The limit applies to the text without its line end, so a string of exactly this length still
    // passes with CR LF after it.
    const std::string longest(kMaxPastedBytes, '0');
    // The NUL cases give std::string a length, since the literal alone would end at the first NUL.
    // The literal split after \xbd keeps the following zeros out of the hex escape. Columns count
    // characters from 1, so a two-byte letter after 7 characters is at column 8. Bytes that do not
    // form valid UTF-8 are named by value, other characters by code point.
    const struct {
        const char* Name;
        std::string Clipboard;
        std::string Text;
        std::string Refusal; // a fragment
    } cases[] = {
        {"one string", "30C1c0Wk044Od0We4A", "30C1c0Wk044Od0We4A", ""},
        {"a trailing CR LF", "30C1c0Wk044Od0We4A\r\n", "30C1c0Wk044Od0We4A", ""},
        {"a trailing LF", "0300\n", "0300", ""},
        {"a trailing CR", "0300\r", "0300", ""},
        {"spaces belong to it", " 0000c0Wk0Wd0W~ ", " 0000c0Wk0Wd0W~ ", ""},
        {"4,096 bytes", longest, longest, ""},
        {"4,096 bytes and a line end", longest + "\r\n", longest, ""},
        {"4,097 bytes", longest + "0", "", "longer than 4,096 bytes"},
        {"nothing", "", "", "no screen definition string"},
        {"a line end alone", "\r\n", "", "no screen definition string"},
        {"two lines", "0300\r\n0400", "", "more than one line"},
        {"two line ends", "0300\r\n\r\n", "", "more than one line"},
        {"a CR inside", "03\r00", "", "more than one line"},
        {"a LF inside", "03\n00", "", "more than one line"},
        {"a Ctrl-Z", "0300\x1a", "", "Ctrl-Z"},
        {"a NUL", std::string("0300\0c0W", 8), "", "holds a NUL byte"},
        {"a NUL before a second line", std::string("03\0\r\n00", 7), "", "holds a NUL byte"},
        {"a NUL at the end", std::string("0300\0", 5), "", "holds a NUL byte"},
        {"a byte above 127 (Latin-1)", "0000c0Wk0Wd0W\xe9", "",
         "holds byte 0xE9 at column 14; a screen definition string is printable ASCII."},
        {"a letter of UTF-8", "0000c0W\xc3\xa9k0W", "", "holds U+00E9 at column 8;"},
        {"columns count characters", "\xe2\x82\xac\t", "", "holds U+20AC at column 1;"},
        {"the replacement character",
         "00\xef\xbf\xbd"
         "00",
         "", "holds U+FFFD at column 3;"},
        {"an overlong sequence", "00\xc0\xaf", "", "holds byte 0xC0 at column 3;"},
        {"a surrogate", "00\xed\xa0\x80", "", "holds byte 0xED at column 3;"},
        {"a cut sequence", "00\xe2\x82", "", "holds byte 0xE2 at column 3;"},
        {"a tab", "03\t00", "", "holds U+0009 at column 3;"},
        {"a DEL", "0300\x7f", "", "holds U+007F at column 5;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const PastedScreen pasted = ReadPastedScreen(c.Clipboard);
        EXPECT_EQ(pasted.Text, c.Text);
        if (c.Refusal.empty()) {
            EXPECT_EQ(pasted.Refusal, "");
        } else {
            // A refusal must open with "Not pasted: " and contain the fragment of its case, so the
            // rest of the wording can change without touching the table.
            EXPECT_EQ(pasted.Refusal.rfind("Not pasted: ", 0), 0u) << pasted.Refusal;
            EXPECT_NE(pasted.Refusal.find(c.Refusal), std::string::npos) << pasted.Refusal;
        }
    }
}

// A link digit the loader does not take leaves the screen its own link; the
// status says which, so "links included" is never said of a link kept.
TEST(PastedMessage, SaysWhichLinksThePasteKept) {
    // Kept lists sides as 1 to 4 for Up, Right, Down and Left. In "z5~ " the second character
    // alone is a valid link digit, so sides 1, 3 and 4 are kept. An empty Status leaves out the
    // wording check with links included.
    const struct {
        const char* Name;
        std::string Text;
        std::vector<int> Kept;
        std::string Status;
    } cases[] = {
        {"all four taken",
         "0500a0Wo0Wh0W",
         {},
         "Screen 3 pasted from the clipboard, links included."},
        {"\"/\" clears the link: taken", "/500a0Wo0Wh0W", {}, ""},
        {"a string too short for links is read as \"0000\"", "05", {}, ""},
        {"21 is no screen",
         "L500a0Wo0Wh0W",
         {1},
         "Screen 3 pasted from the clipboard, links included but Up kept: its pasted digit is "
         "not valid."},
        {"two",
         "05zLa0Wo0Wh0W",
         {3, 4},
         "Screen 3 pasted from the clipboard, links included but Down and Left kept: their "
         "pasted digits are not valid."},
        {"three",
         "z5~ a0Wo0Wh0W",
         {1, 3, 4},
         "Screen 3 pasted from the clipboard, links included but Up, Down and Left kept: their "
         "pasted digits are not valid."},
        {"none taken",
         "zzzza0Wo0Wh0W",
         {1, 2, 3, 4},
         "Screen 3 pasted from the clipboard, links kept: the pasted link digits are not valid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LinksNotTaken(c.Text), c.Kept);
        if (!c.Status.empty()) {
            EXPECT_EQ(PastedMessage(3, true, c.Kept), c.Status);
        }
        // When the links were not asked for, refused digits play no part: the message is the same
        // whatever Kept holds.
        EXPECT_EQ(PastedMessage(3, false, c.Kept),
                  "Screen 3 pasted from the clipboard, links kept.");
    }
}

TEST(PasteIntoScreen, ReplacesWhatTheScreenHoldsAndKeepsItsLinksUnlessAsked) {
    ScreenState screen;
    screen.Neighbours = {3, 0, 12, 1};
    screen.Water = true;
    screen.Slots.Add(12, 5, 8, 4);
    for (const bool takeLinks : {false, true}) {
        SCOPED_TRACE(takeLinks);
        // Both passes start from a copy of the same filled screen, so the links taken in one
        // cannot affect the other.
        ScreenState pasted = screen;
        const std::vector<std::string> messages =
            PasteIntoScreen(pasted, "0500a0Wo0Wh0We4Ab11b22b33", takeLinks);
        // Two victims refused, reported once.
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Item already on screen. (2 entries were not placed.)"});
        EXPECT_EQ(pasted.Neighbours,
                  (takeLinks ? std::array<int, 4>{0, 5, 0, 0} : screen.Neighbours));
        EXPECT_EQ(pasted.Colours, (std::array<int, 3>{0, 14, 7}));
        EXPECT_FALSE(pasted.Water);
        // The spider and the first victim remain. The old wall is gone, so the spider gets slot 1,
        // and the water went because the pasted text has no s entry.
        EXPECT_EQ(pasted.Slots.OccupiedCount(), 2);
        EXPECT_EQ(pasted.Slots[1].Kind, 5);
    }
}

TEST(PasteIntoString, IsTheStoredScreenEnteredPastedIntoAndLeft) {
    // Kept links are copied as stored, so "L/0:" stays. Taken links are read digit by digit:
    // "L000" over "3300" leaves the refused first digit at 3 and sets the others to 0, giving
    // "3000". Colours work alike, with z keeping the stored d. The result is in the encoder's
    // form, so a gap of V, 31, comes out as W, 32.
    const struct {
        const char* Name;
        std::string Stored;
        std::string Text;
        bool TakeLinks;
        std::string After;
    } cases[] = {
        {"own links kept", "30C1c0Wk044Od0W", "0500a0Wb0Wc0Ws00", false, "30C1a0Wb0Wc0Ws00"},
        {"links taken", "30C1c0Wk044Od0W", "0500a0Wb0Wc0Ws00", true, "0500a0Wb0Wc0Ws00"},
        {"kept links are the stored bytes", "L/0:c0Wk0Wd0W", "0500a0Wb0Wc0W", false,
         "L/0:a0Wb0Wc0W"},
        {"a short stored string has no links", "", "0500a0Wb0Wc0W", false, "0000a0Wb0Wc0W"},
        {"the pasted text as the loader reads it", "0000c0Wk0Wd0W", "0500c0Vk0Wd0W", true,
         "0500c0Wk0Wd0W"},
        {"a colour the selector refuses keeps the stored one", "0000d0Wd0Wd0W", "0000z0Wk0We0W",
         false, "0000d0Wk0We0W"},
        {"a link digit the selector refuses keeps the stored one", "3300c0Wk0Wd0W", "L000c0Wk0Wd0W",
         true, "3000c0Wk0Wd0W"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasteIntoString(c.Stored, c.Text, c.TakeLinks).Text, c.After) << c.Name;
}

TEST(ScreenOperationMessages, NameTheScreensAndSides) {
    EXPECT_EQ(SwappedMessage(3, 7), "Screens 3 and 7 swapped.");
    EXPECT_EQ(MovedMessage(12, 2), "Screen 12 moved to 2.");
    // The side is that of the first screen as seen from the second, as in LinkBothWays: 4 puts 3
    // to the left of 7, so 3 links Right and 7 links Left.
    EXPECT_EQ(LinkedMessage(3, 7, 4),
              "Screen 3 links Right to screen 7, screen 7 Left to screen 3.");
    EXPECT_EQ(LinkedMessage(3, 7, 1), "Screen 3 links Down to screen 7, screen 7 Up to screen 3.");
}

} // namespace
} // namespace pimo
