#include "level/LevelDocument.h"
#include "level/ItemKind.h"
#include "level/ScreenCommands.h"
#include "level/WallColours.h"

#include "ShownLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

using namespace pimo;
using pimo::test::Shown;
using pimo::test::ShownOf;

namespace {

// A document as the window has it once shown: the colour defaults given.
class LevelDocumentTest : public ::testing::Test {
  protected:
    LevelDocumentTest() { doc.SetColourDefaults(); }

    void UndoAll() {
        while (doc.Undo().HistoryChanged) {
        }
    }
    void RedoAll() {
        while (doc.Redo().HistoryChanged) {
        }
    }

    LevelDocument doc;
};

TEST_F(LevelDocumentTest, StartsUnmodifiedWithNothingToUndo) {
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(doc.EncodeCurrentScreen(), "0000c0Wk0Wd0W");
}

TEST_F(LevelDocumentTest, DropsFollowTheSnapAndDeleteRules) {
    const int spider = doc.PlaceFromPalette(ikSpider).Slots.front();
    LevelChange drop = doc.DropItem(spider, 779, 371);
    EXPECT_EQ(doc.Slots()[spider], (TItemSlot{20, 10, 2, ikSpider}));
    EXPECT_EQ(drop.Status, std::vector<std::string>{"Item 1 new Position: (20,10)"});
    EXPECT_EQ(drop.Slots, std::vector<int>{1});
    drop = doc.DropItem(spider, 100, 660);
    EXPECT_EQ(drop.Status.back(), "Item 1 deleted.");
    EXPECT_EQ(doc.Slots()[1].Kind, 0);

    const int wall = doc.PlaceFromPalette(ikWall).Slots.front();
    EXPECT_EQ(doc.WallShade(wall), kWhiteWall);
    drop = doc.DropWall(wall, 560, 240, 149);
    EXPECT_EQ(drop.Status.back(), "Wall 1 new Position: (15,8), width 3");
    EXPECT_EQ(doc.WallShade(wall), 10); // the second row's default colour
    EXPECT_EQ(doc.Slots()[wall].Span, 3);
    drop = doc.DropWall(wall, 0, 500, 80);
    EXPECT_EQ(drop.Status.back(), "Wall 1 deleted.");
    EXPECT_EQ(doc.Slots()[wall].Kind, 0);

    // A wall is cut at the panel's right edge; one wholly right of it is gone.
    const int wide = doc.PlaceFromPalette(ikWall).Slots.front();
    drop = doc.DropWall(wide, 1160, 80, 240);
    EXPECT_EQ(drop.Status.back(), "Wall 1 new Position: (30,3), width 3");
    EXPECT_EQ(doc.Slots()[wide].Span, 3);
    drop = doc.DropWall(wide, 1280, 80, 80);
    EXPECT_EQ(drop.Status, std::vector<std::string>{"Wall 1 deleted."});
    EXPECT_EQ(doc.Slots()[wide].Kind, 0);
}

// A drop or a resize that leaves a lone wall cell at column 32 says that the
// screen string cannot hold it; the step keeps the drop's own text.
TEST_F(LevelDocumentTest, ALoneWallCellAtColumn32IsNamed) {
    const int wall = doc.PlaceFromPalette(ikWall).Slots.front();
    LevelChange drop = doc.DropWall(wall, 1240, 80, 80); // cut to column 32 of wall row 1
    EXPECT_EQ(drop.Status,
              (std::vector<std::string>{"Wall 1 new Position: (32,3), width 1",
                                        "Wall 1: a lone wall cell at column 32 of wall row 1 "
                                        "cannot be stored and is dropped."}));
    EXPECT_EQ(drop.StepText, "Wall 1 new Position: (32,3), width 1");
    EXPECT_EQ(doc.EncodeCurrentScreen(), "0000c0Vk0Wd0W");
    drop = doc.DropWall(wall, 1200, 80, 80); // columns 31 and 32: stored
    EXPECT_EQ(drop.Status.size(), 1u);
    drop = doc.DropWall(wall, 1240, 480, 40); // wall row 3
    EXPECT_EQ(drop.Status.back(), "Wall 1: a lone wall cell at column 32 of wall row 3 cannot "
                                  "be stored and is dropped.");
    // A second wall that fills column 31 makes the cell storable.
    const int left = doc.PlaceFromPalette(ikWall).Slots.front();
    drop = doc.DropWall(left, 1200, 480, 40);
    EXPECT_EQ(drop.Status.size(), 1u);
}

TEST_F(LevelDocumentTest, UndoRestoresSlotNumbersAndRedoGivesThemBack) {
    doc.PlaceFromPalette(ikSpider);
    doc.PlaceFromPalette(ikBat);
    doc.DropItem(1, 0, 700); // deleted: slot 1 is free again
    doc.PlaceFromPalette(ikSnake);
    ASSERT_EQ(doc.Slots()[1].Kind, ikSnake);
    const EditedScreen after = doc.Edited();

    LevelChange undone = doc.Undo();
    EXPECT_EQ(undone.StepText, "Item 1 placed.");
    EXPECT_EQ(undone.Status, std::vector<std::string>{"Undone: Item 1 placed."});
    undone = doc.Undo();
    EXPECT_EQ(undone.StepText, "Item 1 deleted.");
    EXPECT_EQ(doc.Slots()[1].Kind, ikSpider);
    EXPECT_EQ(doc.Slots()[2].Kind, ikBat);
    RedoAll();
    EXPECT_EQ(doc.Edited(), after);
}

TEST_F(LevelDocumentTest, ADragOffThePanelIsOneStep) {
    doc.PlaceFromPalette(ikSpider);
    EXPECT_EQ(doc.TakeOutItem(1).Status, std::vector<std::string>{"Deleted item type 5"});
    doc.DropItem(1, 1280, 100);
    EXPECT_EQ(doc.History().UndoCount(), 2);
    EXPECT_EQ(doc.Slots()[1].Kind, 0);
    EXPECT_EQ(doc.Undo().StepText, "Item 1 deleted."); // right of the last column
    EXPECT_EQ(doc.Slots()[1], (TItemSlot{15, 7, 2, ikSpider}));
}

TEST_F(LevelDocumentTest, UndoNeverLoadsAString) {
    // Two touching walls in wall row 1 load back as one: an undo keeps two.
    doc.PlaceFromPalette(ikWall);
    doc.DropWall(1, 160, 80, 160); // columns 5..8
    doc.PlaceFromPalette(ikWall);
    doc.DropWall(2, 320, 80, 120); // columns 9..11
    doc.GoToScreen(2, true);
    doc.GoToScreen(1, true);
    EXPECT_EQ(doc.Slots()[1].Span, 7);
    EXPECT_EQ(doc.Slots()[2].Kind, 0);
    const LevelChange undone = doc.Undo();
    EXPECT_FALSE(undone.CurrentChanged());
    EXPECT_EQ(doc.Slots()[1], (TItemSlot{5, 3, 4, ikWall}));
    EXPECT_EQ(doc.Slots()[2], (TItemSlot{15, 7, 2, ikWall}));
    EXPECT_EQ(doc.WallShade(2), kWhiteWall);
}

TEST_F(LevelDocumentTest, UndoOfAChangeOnAnotherScreenShowsThatScreen) {
    doc.ToggleWater();
    doc.GoToScreen(3, true);
    const LevelChange undone = doc.Undo();
    EXPECT_EQ(undone.StepText, "Water bar shown.");
    EXPECT_TRUE(undone.CurrentChanged());
    EXPECT_TRUE(undone.ScreenRebuilt);
    EXPECT_EQ(doc.CurrentScreen(), 1);
    EXPECT_FALSE(doc.Screen().Water);
}

TEST_F(LevelDocumentTest, AutoReturnLinksAreOneStepAndMovingAloneIsNone) {
    doc.GoToScreen(2, true);
    doc.GoToScreen(1, true);
    EXPECT_EQ(doc.History().UndoCount(), 0);
    doc.SetNeighbour(1, 5); // Up 5: stored at once
    EXPECT_EQ(doc.Screens()[1].substr(0, 4), "5000");
    const LevelChange links = doc.GoToScreen(4, true);
    ASSERT_EQ(links.Status, std::vector<std::string>{"Auto-Return from 5 to 1 added."});
    EXPECT_EQ(links.Kind, ChangeKind::Navigate);
    EXPECT_EQ(links.Screens, std::vector<int>{5}); // screen 1 was stored with its pick
    EXPECT_EQ(doc.Screens()[5], "0010");
    EXPECT_EQ(doc.Undo().StepText, "Auto-Return from 5 to 1 added.");
    EXPECT_EQ(doc.Screens()[5], "0000");
    EXPECT_EQ(doc.CurrentScreen(), 4); // the links were written on entering screen 4
    EXPECT_EQ(doc.Undo().StepText, "Up neighbour: 5");
    EXPECT_EQ(doc.CurrentScreen(), 1);
    EXPECT_EQ(doc.Screen().Neighbours[0], 0);
}

// The step of an auto-return pass was made on the screen entered: its undo
// and its redo both show that screen, and its text names every link.
TEST_F(LevelDocumentTest, AnAutoReturnStepShowsTheScreenEnteredBothWays) {
    doc.SetNeighbour(2, 6); // Right 6 and Down 7 from screen 1
    doc.SetNeighbour(3, 7);
    const LevelChange links = doc.GoToScreen(6, true);
    ASSERT_EQ(links.Status.size(), 2u);
    const std::string all = links.Status[0] + " " + links.Status[1];
    EXPECT_EQ(links.StepText, all);
    for (int round = 0; round < 2; ++round) {
        const LevelChange undone = doc.Undo();
        EXPECT_EQ(undone.StepText, all);
        EXPECT_EQ(undone.Status.back(), "Undone: " + all);
        EXPECT_EQ(doc.CurrentScreen(), 6);
        EXPECT_EQ(doc.Screens()[6].substr(0, 4), "0000");
        const LevelChange redone = doc.Redo();
        EXPECT_EQ(redone.Status.back(), "Redone: " + all);
        EXPECT_EQ(doc.CurrentScreen(), 6);
        EXPECT_EQ(doc.Screens()[6].substr(0, 4), "0001");
        EXPECT_EQ(doc.Screens()[7].substr(0, 4), "1000");
        EXPECT_EQ(doc.Screen().Neighbours[3], 1);
    }
}

// A step made on a screen is shown on that screen when undone and when
// redone, whichever screens were visited since.
TEST_F(LevelDocumentTest, UndoAndRedoShowTheScreenOfTheStep) {
    doc.GoToScreen(2, true);
    doc.PlaceFromPalette(ikSpider);
    doc.DropItem(1, 200, 200);
    doc.GoToScreen(13, true);
    doc.GoToScreen(2, true);
    const LevelChange undone = doc.Undo();
    EXPECT_FALSE(undone.StepText.empty());
    EXPECT_EQ(doc.CurrentScreen(), 2);
    doc.Redo();
    EXPECT_EQ(doc.CurrentScreen(), 2);
    doc.GoToScreen(13, true);
    doc.Undo();
    EXPECT_EQ(doc.CurrentScreen(), 2);
    doc.GoToScreen(13, true);
    doc.Redo();
    EXPECT_EQ(doc.CurrentScreen(), 2);
}

// New and Load carry the name of the file the level belonged to before and
// after; their undo and redo give it back, other steps give none.
TEST_F(LevelDocumentTest, NewAndLoadCarryTheFileName) {
    ScreenStrings read;
    read[1] = "0000c0Wk0Wd0W";
    FileRecord record;
    record.Exists = true;
    record.Size = 14;
    doc.BelongTo(DocumentFile{"a.lvl", {}});
    doc.OpenLevel(read, "File b.lvl read.", {}, DocumentFile{"b.lvl", record});
    EXPECT_EQ(doc.File(), (DocumentFile{"b.lvl", record}));
    doc.ToggleWater();
    // A level started afresh belongs to no file, under any name.
    doc.NewLevel("typed.lvl");
    EXPECT_EQ(doc.File(), (DocumentFile{"typed.lvl", {}}));
    doc.ToggleWater();
    const auto name = [](const LevelChange& change) {
        return change.File ? std::optional<std::string>(change.File->Name) : std::nullopt;
    };
    EXPECT_EQ(name(doc.Undo()), std::nullopt);
    EXPECT_EQ(name(doc.Undo()), "b.lvl");
    EXPECT_EQ(doc.File(), (DocumentFile{"b.lvl", record}));
    EXPECT_EQ(name(doc.Undo()), std::nullopt);
    EXPECT_EQ(name(doc.Undo()), "a.lvl");
    EXPECT_EQ(name(doc.Redo()), "b.lvl");
    EXPECT_EQ(name(doc.Redo()), std::nullopt);
    EXPECT_EQ(name(doc.Redo()), "typed.lvl");
    doc.NewLevel("typed.lvl");
    EXPECT_EQ(doc.File().Name, "typed.lvl");
    // Without names (a document used on its own) the steps carry none.
    doc.ToggleWater();
    doc.NewLevel();
    EXPECT_FALSE(doc.Undo().File.has_value());
}

// New under the very name of the file the level came from belongs to no
// file, and says so; its undo gives the file back with its record, its redo
// takes it away again.
TEST_F(LevelDocumentTest, NewUnderTheSameNameBelongsToNoFile) {
    FileRecord record;
    record.Exists = true;
    record.Size = 15;
    ScreenStrings three;
    three[1] = "0000c0Wk0Wd0Wa5A";
    doc.OpenLevel(three, "File three.lvl read.", {}, DocumentFile{"three.lvl", record});
    const LevelChange started = doc.NewLevel("three.lvl");
    EXPECT_EQ(started.Status, std::vector<std::string>{"New level."});
    EXPECT_EQ(doc.File(), (DocumentFile{"three.lvl", {}}));
    ASSERT_TRUE(started.File.has_value());
    EXPECT_FALSE(started.File->Record.Exists);
    doc.Undo();
    EXPECT_EQ(doc.File(), (DocumentFile{"three.lvl", record}));
    doc.Redo();
    EXPECT_EQ(doc.File(), (DocumentFile{"three.lvl", {}}));
    // A level read after New gives back, on its undo, the level that belonged to none.
    doc.OpenLevel(three, "File three.lvl read.", {}, DocumentFile{"three.lvl", record});
    doc.Undo();
    EXPECT_EQ(doc.File(), (DocumentFile{"three.lvl", {}}));
}

TEST_F(LevelDocumentTest, ASlotOutsideTheTableLeavesTheHistoryWorking) {
    doc.ToggleWater();
    EXPECT_THROW(doc.DropItem(101, 0, 0), std::out_of_range);
    EXPECT_THROW(doc.DropWall(0, 0, 0, 80), std::out_of_range);
    doc.ToggleWater();
    EXPECT_EQ(doc.History().UndoCount(), 2);
    EXPECT_EQ(doc.Undo().StepText, "Water bar hidden.");
}

TEST_F(LevelDocumentTest, ANewChangeAfterAnUndoDropsTheRedoSteps) {
    doc.ToggleWater();
    doc.ToggleWater();
    doc.Undo();
    EXPECT_TRUE(doc.CanRedo());
    doc.PlaceFromPalette(ikBat);
    EXPECT_FALSE(doc.CanRedo());
}

TEST_F(LevelDocumentTest, KeepsAThousandSteps) {
    for (int i = 0; i < UndoHistory::kMaxSteps + 5; ++i)
        doc.ToggleWater();
    int undone = 0;
    while (doc.Undo().HistoryChanged)
        ++undone;
    EXPECT_EQ(undone, UndoHistory::kMaxSteps);
    EXPECT_TRUE(doc.Screen().Water); // five toggles are beyond reach
    EXPECT_EQ(doc.History().FoldedSteps(), 5);
}

TEST_F(LevelDocumentTest, ModifiedFollowsTheLevelNotTheMoves) {
    doc.GoToScreen(2, true);
    doc.GoToScreen(1, true);
    EXPECT_FALSE(doc.IsModified());
    doc.PlaceFromPalette(ikBat);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.Redo();
    doc.MarkSaved();
    EXPECT_FALSE(doc.IsModified());
}

// Whether Save would write another level than the one saved depends on the
// whole level: a change undone by hand differs from nothing, a change on a
// screen no longer on view does.
TEST_F(LevelDocumentTest, DiffersFromSavedComparesEveryScreen) {
    const auto placeAndDragOff = [](LevelDocument& d) {
        const int spider = d.PlaceFromPalette(ikSpider).Slots.front();
        d.DropItem(spider, 100, 700); // below the last row: deleted
    };
    const struct Case {
        const char* Name;
        std::function<void(LevelDocument&)> Edit;
        bool Differs;
    } cases[] = {
        {"screens visited only",
         [](LevelDocument& d) {
             d.GoToScreen(3, true);
             d.GoToScreen(1, true);
         },
         false},
        {"a spider placed, then dragged off the panel", placeAndDragOff, false},
        {"a colour picked, then picked back",
         [](LevelDocument& d) {
             d.SetColours({2, 7, 3});
             d.SetColours({2, 10, 3});
         },
         false},
        {"a neighbour below picked, then set back to none",
         [](LevelDocument& d) {
             d.SetNeighbour(3, 4); // stored at once
             d.SetNeighbour(3, 0);
         },
         false},
        {"a spider on screen 3, screen 1 on view",
         [](LevelDocument& d) {
             d.GoToScreen(3, true);
             d.PlaceFromPalette(ikSpider);
             d.GoToScreen(1, true);
         },
         true},
        {"a change on screen 3 undone by hand, screen 1 on view",
         [&](LevelDocument& d) {
             d.GoToScreen(3, true);
             placeAndDragOff(d);
             d.GoToScreen(1, true);
         },
         false},
        {"a change on screen 3 undone by hand, then screen 2 changed, screen 1 on view",
         [&](LevelDocument& d) {
             d.GoToScreen(3, true);
             placeAndDragOff(d);
             d.GoToScreen(2, true);
             d.SetColours({2, 7, 3});
             d.GoToScreen(1, true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelDocument d;
        d.SetColourDefaults();
        c.Edit(d);
        EXPECT_EQ(d.DiffersFromSaved(), c.Differs);
        EXPECT_TRUE(d.IsModified() || !c.Differs);
    }
}

// A level read in another form than Save writes (a lone wall cell at column
// 32, a short string) is the same level once its screens were entered and left.
TEST_F(LevelDocumentTest, ALevelReadInAnotherFormDiffersOnlyOnceChanged) {
    ScreenStrings file;
    file[1] = "0200c0Vk0Wd0Wa11";
    file[2] = "0001";
    doc.OpenLevel(file, "File L read.", {});
    doc.ToggleWater();
    doc.GoToScreen(2, false);
    doc.GoToScreen(1, false);
    doc.ToggleWater();
    ASSERT_TRUE(doc.IsModified());
    ASSERT_NE(doc.LevelStrings(), file);
    EXPECT_FALSE(doc.DiffersFromSaved());
    doc.GoToScreen(2, false);
    doc.ToggleWater();
    doc.GoToScreen(1, false);
    EXPECT_TRUE(doc.DiffersFromSaved());
}

TEST_F(LevelDocumentTest, EveryOperationAnnouncesTheChangeItReturns) {
    std::vector<LevelChange> heard;
    Subscription subscription =
        doc.Subscribe([&heard](const LevelChange& change) { heard.push_back(change); });
    const LevelChange placed = doc.PlaceFromPalette(ikBat);
    const LevelChange moved = doc.DropItem(1, 200, 200);
    const LevelChange left = doc.GoToScreen(2, true);
    const LevelChange undone = doc.Undo();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].Slots, placed.Slots);
    EXPECT_EQ(heard[1].Status, moved.Status);
    EXPECT_EQ(moved.Slots, std::vector<int>{1});
    EXPECT_FALSE(moved.ScreenRebuilt);
    EXPECT_EQ(heard[2].Kind, ChangeKind::Navigate);
    EXPECT_EQ(left.Screens, std::vector<int>{1}); // the screen left, stored
    EXPECT_TRUE(left.ScreenRebuilt);
    EXPECT_TRUE(left.StepText.empty()); // no link written: no step
    EXPECT_EQ(heard[3].Kind, ChangeKind::Undo);
    EXPECT_EQ(undone.CurrentAfter, 1);
    EXPECT_EQ(undone.StepText, "Item 1 new Position: (6,6)");

    // Nothing to undo any more than the placing: an empty change, not heard.
    doc.Undo();
    const std::size_t count = heard.size();
    EXPECT_FALSE(doc.Undo().HistoryChanged);
    EXPECT_EQ(heard.size(), count);

    subscription.Reset();
    doc.ToggleWater();
    EXPECT_EQ(heard.size(), count);
}

// A listener follows a change; it may not make one while it is told of
// another, and the document goes on working once it has been refused.
TEST_F(LevelDocumentTest, AListenerThatCallsAnOperationIsRefused) {
    int refused = 0;
    Subscription subscription = doc.Subscribe([&](const LevelChange&) {
        EXPECT_THROW(doc.ToggleWater(), std::logic_error);
        EXPECT_THROW(doc.Undo(), std::logic_error);
        ++refused;
    });
    doc.PlaceFromPalette(ikBat);
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(doc.Screen().Water);
    EXPECT_EQ(doc.History().UndoCount(), 1);
    subscription.Reset();
    EXPECT_EQ(doc.ToggleWater().StepText, "Water bar shown.");
    EXPECT_EQ(doc.Undo().StepText, "Water bar shown.");
}

// A refusal touches nothing: no step, no gap, nothing announced but its notice.
TEST_F(LevelDocumentTest, ARefusalRecordsNothing) {
    doc.PlaceFromPalette(ikVictim);
    const ScreenStrings level = doc.LevelStrings();
    std::vector<LevelChange> heard;
    Subscription subscription =
        doc.Subscribe([&](const LevelChange& change) { heard.push_back(change); });
    const LevelChange refused = doc.PlaceFromPalette(ikVictim);
    EXPECT_FALSE(refused.LevelChanged());
    EXPECT_FALSE(refused.HistoryChanged);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Notices, std::vector<std::string>{"Item already on screen."});
    EXPECT_EQ(doc.LevelStrings(), level);
    EXPECT_EQ(doc.Undo().StepText, "Item 1 placed.");
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(LevelDocumentTest, ARefusedPlacingIsANoticeAndNoStep) {
    doc.PlaceFromPalette(ikVictim);
    const LevelChange second = doc.PlaceFromPalette(ikVictim);
    EXPECT_TRUE(second.Slots.empty());
    EXPECT_EQ(second.Notices, std::vector<std::string>{"Item already on screen."});
    EXPECT_FALSE(second.HistoryChanged);
    EXPECT_EQ(doc.History().UndoCount(), 1);
}

TEST_F(LevelDocumentTest, OpenLevelLoadsScreenOneAsOneSavedStep) {
    doc.PlaceFromPalette(ikBat);
    doc.GoToScreen(4, false);
    ScreenStrings file;
    file[1] = "0200c0Wk0Wd0WeA5";
    file[2] = "0001";
    const LevelChange opened = doc.OpenLevel(file, "File L read.", {"File L read."});
    EXPECT_EQ(opened.Kind, ChangeKind::Open);
    EXPECT_EQ(opened.Status, std::vector<std::string>{"File L read."});
    EXPECT_EQ(opened.CurrentBefore, 4);
    EXPECT_EQ(opened.CurrentAfter, 1);
    EXPECT_TRUE(opened.ScreenRebuilt);
    EXPECT_EQ(doc.Screens(), file);
    EXPECT_EQ(doc.Slots()[1].Kind, ikSpider);
    EXPECT_EQ(doc.Screen().Neighbours[1], 2);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Undo().StepText, "File L read.");
    EXPECT_EQ(doc.CurrentScreen(), 4);
    EXPECT_TRUE(doc.IsModified());
    doc.Redo();
    EXPECT_FALSE(doc.IsModified());

    // New from another screen stores the empty screen 1 in its encoded form.
    doc.GoToScreen(2, false);
    const LevelChange fresh = doc.NewLevel();
    EXPECT_EQ(fresh.Kind, ChangeKind::New);
    EXPECT_EQ(doc.Screens()[1], "0000c0Wk0Wd0W");
    EXPECT_EQ(doc.Screens()[2], "0000");
    EXPECT_EQ(doc.Slots().OccupiedCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(LevelDocumentTest, ReplaceIsOneStepThatRebuildsTheEditedScreenWhenItsStringChanges) {
    doc.PlaceFromPalette(ikBat);
    ScreenReplacement swap;
    swap.Strings = {{1, "0000c0Wk0Wd0WbA5"}, {3, doc.EncodeCurrentScreen()}};
    const LevelChange change = doc.Replace(swap, "Screens 1 and 3 swapped.");
    EXPECT_EQ(change.Screens, (std::vector<int>{1, 3}));
    EXPECT_TRUE(change.ScreenRebuilt);
    EXPECT_EQ(doc.Slots()[1].Kind, ikVictim);
    EXPECT_EQ(doc.Undo().StepText, "Screens 1 and 3 swapped.");
    EXPECT_EQ(doc.Slots()[1].Kind, ikBat);
    EXPECT_EQ(doc.Screens()[3], "0000");

    ScreenReplacement move;
    move.Current = 3;
    doc.Replace(move, "Screen 3 shown.");
    EXPECT_EQ(doc.CurrentScreen(), 3);
    EXPECT_EQ(doc.Screens()[1].substr(0, 4), "0000"); // the screen left stored
    EXPECT_NE(doc.Screens()[1], "0000");
}

TEST_F(LevelDocumentTest, ModifiedIsARevisionNotAComparison) {
    doc.ToggleWater();
    doc.ToggleWater();
    EXPECT_TRUE(doc.IsModified()); // two steps, though the level is as it was
    doc.Undo();
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.ToggleWater();
    const LevelChange saved = doc.MarkSaved();
    EXPECT_TRUE(saved.SavedStateChanged);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.Undo().SavedStateChanged);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(LevelDocumentTest, MovingOneItemCostsLittleAndTheHistoryIsBoundedInBytes) {
    doc.PlaceFromPalette(ikBat);
    const std::size_t before = doc.History().Bytes();
    doc.DropItem(1, 200, 200);
    EXPECT_LE(doc.History().Bytes() - before, 512u);

    // Steps of a megabyte each: the oldest go once 32 MB are held.
    const std::string huge(1 << 20, 'x');
    for (int k = 0; k < 40; ++k) {
        ScreenReplacement replacement;
        replacement.Strings = {{2 + k % 2, huge + std::to_string(k)}};
        doc.Replace(replacement, "Screen replaced.");
    }
    EXPECT_LE(doc.History().Bytes(), UndoHistory::kMaxBytes);
    EXPECT_GT(doc.History().FoldedSteps(), 0);
}

// Random editing, moving between screens, undoing and redoing: after every
// undo the document shows exactly what it showed before the step undone, and
// after every redo what it showed after it, the screen being edited slot by
// slot. The expectations are the states seen while editing, on screens with
// touching walls (which a load would join) and gaps between slots.
TEST_F(LevelDocumentTest, UndoAndRedoAreExactAcrossScreens) {
    std::mt19937 random(12);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    struct Made {
        Shown Before;
        Shown After;
    };
    std::vector<Made> done;
    std::vector<Made> undone;
    // stepStart: where the step begins, when not where the operation began.
    const auto run = [&](auto&& operation, std::optional<Shown> stepStart = std::nullopt) {
        const Shown before = stepStart ? *stepStart : ShownOf(doc);
        const LevelChange change = operation();
        if (change.HistoryChanged) {
            done.push_back({before, ShownOf(doc)});
            undone.clear();
        }
    };
    // Two screens with touching walls and a gap between slots.
    for (int screen : {1, 2}) {
        run([&] { return doc.GoToScreen(screen, false); });
        run([&] { return doc.PlaceFromPalette(ikWall); });
        run([&] { return doc.DropWall(doc.Slots().FirstFreeSlot() - 1, 160, 80, 160); });
        run([&] { return doc.PlaceFromPalette(ikBat); });
        run([&] { return doc.PlaceFromPalette(ikWall); });
        run([&] { return doc.DropWall(doc.Slots().FirstFreeSlot() - 1, 320, 80, 120); });
        run([&] { return doc.ClearItem(2); }); // the bat: slot 2 stays free
    }
    for (int action = 0; action < 1500; ++action) {
        const int slot = pick(1, 100);
        const int kind = doc.Slots()[slot].Kind;
        switch (pick(0, 9)) {
        case 0:
            run([&] { return doc.PlaceFromPalette(pick(1, 21) == 19 ? ikBat : pick(1, 21)); });
            break;
        case 1:
            if (kind != 0 && kind != ikWall)
                run([&] { return doc.DropItem(slot, pick(0, 1400), pick(0, 800)); });
            break;
        case 2:
            if (kind == ikWall)
                run([&] { return doc.DropWall(slot, pick(0, 1300), pick(0, 700), pick(20, 400)); });
            break;
        case 3: {
            // The links of the pass are a step made on the screen entered:
            // it begins where a change of screen without the pass ends.
            const int screen = pick(1, 3);
            const bool autoReturn = pick(0, 1) == 1;
            LevelDocument entered = doc;
            entered.GoToScreen(screen, false);
            run([&] { return doc.GoToScreen(screen, autoReturn); }, ShownOf(entered));
            break;
        }
        case 4:
            run([&] { return doc.SetNeighbour(pick(1, 4), pick(0, 3)); });
            break;
        case 5:
            run([&] { return doc.SetColours({pick(-1, 14), pick(0, 14), pick(0, 14)}); });
            break;
        case 6:
            run([&] { return doc.ToggleWater(); });
            break;
        case 7:
        case 8:
            if (!done.empty()) {
                ASSERT_TRUE(doc.Undo().HistoryChanged);
                ASSERT_EQ(ShownOf(doc), done.back().Before)
                    << "undo at action " << action << ": " << Describe(ShownOf(doc))
                    << " != " << Describe(done.back().Before);
                undone.push_back(done.back());
                done.pop_back();
            }
            break;
        default:
            if (!undone.empty()) {
                ASSERT_TRUE(doc.Redo().HistoryChanged);
                ASSERT_EQ(ShownOf(doc), undone.back().After)
                    << "redo at action " << action << ": " << Describe(ShownOf(doc))
                    << " != " << Describe(undone.back().After);
                done.push_back(undone.back());
                undone.pop_back();
            }
            break;
        }
    }
}

// ---- Screens as units -------------------------------------------------------------

// Screen 1 Right 2; screen 2 Down 3 and Left 1, a wall and a spider; screen
// 3 Up 2 with water; screen 5 a victim. Screen 2 is current, a bat placed on
// it and not yet stored.
void OpenScreensLevel(LevelDocument& doc) {
    ScreenStrings screens;
    screens[1] = "0200c0Wk0Wd0W";
    screens[2] = "0031c0Wk044Od0We4A";
    screens[3] = "2000a0Wb0Wc0Ws00";
    screens[5] = "0000c0Wk0Wd0Wb11";
    doc.OpenLevel(screens, "Level read.", {});
    doc.GoToScreen(2, false);
    doc.PlaceFromPalette(ikBat);
}

TEST_F(LevelDocumentTest, EachScreenOperationIsOneStepUndoneByteForByte) {
    const struct Case {
        const char* Name;
        std::function<LevelChange(LevelDocument&)> Operation;
        std::function<void(const LevelDocument&)> Check;
    } cases[] = {
        {"swap the edited screen with another",
         [](LevelDocument& d) { return d.SwapScreens(2, 5); },
         [](const LevelDocument& d) {
             EXPECT_EQ(d.CurrentScreen(), 5);
             EXPECT_EQ(d.Screen().Neighbours, (std::array<int, 4>{0, 0, 3, 1}));
             EXPECT_EQ(d.LevelString(1), "0500c0Wk0Wd0W");
             EXPECT_EQ(d.LevelString(3), "5000a0Wb0Wc0Ws00");
             EXPECT_EQ(d.LevelString(2), "0000c0Wk0Wd0Wb11");
         }},
        {"move a screen past the edited one", [](LevelDocument& d) { return d.MoveScreen(1, 4); },
         [](const LevelDocument& d) {
             EXPECT_EQ(d.CurrentScreen(), 1);
             EXPECT_EQ(d.Screen().Neighbours, (std::array<int, 4>{0, 0, 2, 4}));
             EXPECT_EQ(d.LevelString(4), "0100c0Wk0Wd0W");
             EXPECT_EQ(d.LevelString(2), "1000a0Wb0Wc0Ws00");
         }},
        {"clear the edited screen", [](LevelDocument& d) { return d.ClearScreen(2); },
         [](const LevelDocument& d) { EXPECT_EQ(d.EncodeCurrentScreen(), "0031c0Wk0Wd0W"); }},
        {"clear another screen", [](LevelDocument& d) { return d.ClearScreen(3); },
         [](const LevelDocument& d) { EXPECT_EQ(d.LevelString(3), "2000a0Wb0Wc0W"); }},
        {"duplicate the edited screen", [](LevelDocument& d) { return d.DuplicateScreen(2); },
         [](const LevelDocument& d) {
             EXPECT_EQ(d.LevelString(4), "0000" + d.LevelString(2).substr(4));
         }},
        {"paste into the edited screen, its links kept",
         [](LevelDocument& d) { return d.PasteScreen(2, "0500a0Wo0Wh0We4Ab11b22", false); },
         [](const LevelDocument& d) { EXPECT_EQ(d.EncodeCurrentScreen(), "0031a0Wo0Wh0We4Ab11"); }},
        {"paste into another screen with its links",
         [](LevelDocument& d) { return d.PasteScreen(5, "0300a0Wo0Wh0W", true); },
         [](const LevelDocument& d) { EXPECT_EQ(d.LevelString(5), "0300a0Wo0Wh0W"); }},
        {"link another screen above the edited one",
         [](LevelDocument& d) { return d.LinkScreens(5, 2, 1); },
         [](const LevelDocument& d) {
             EXPECT_EQ(d.Screen().Neighbours, (std::array<int, 4>{5, 0, 3, 1}));
             EXPECT_EQ(d.LevelString(5), "0020c0Wk0Wd0Wb11");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LevelDocument d;
        d.SetColourDefaults();
        OpenScreensLevel(d);
        const ScreenStrings stored = d.Screens();
        const ScreenStrings level = d.LevelStrings();
        const EditedScreen edited = d.Edited();
        const int current = d.CurrentScreen();
        const int steps = d.History().UndoCount();

        const LevelChange change = c.Operation(d);
        c.Check(d);
        EXPECT_EQ(change.Status.size(), 1u);
        EXPECT_EQ(change.StepText, change.Status.back());
        EXPECT_EQ(d.History().UndoCount(), steps + 1);
        const ScreenStrings after = d.LevelStrings();

        d.Undo();
        EXPECT_EQ(d.Screens(), stored);
        EXPECT_EQ(d.LevelStrings(), level);
        EXPECT_TRUE(d.Edited() == edited);
        EXPECT_EQ(d.CurrentScreen(), current);
        d.Redo();
        EXPECT_EQ(d.LevelStrings(), after);
    }
}

// Each screen command of the table does the same to a stored screen in the
// document as to a level file's strings in pimo-level.
TEST_F(LevelDocumentTest, EachScreenCommandDoesInTheDocumentWhatItDoesToALevelFile) {
    for (const ScreenCommand& row : ScreenCommands()) {
        if (row.Run == nullptr || row.RunOnLevel == nullptr)
            continue;
        for (const bool flag : {false, true}) {
            if (flag && row.Flag.empty())
                continue;
            for (const auto& [screen, other] :
                 {std::pair{3, 5}, std::pair{5, 1}, std::pair{2, 4}}) {
                SCOPED_TRACE(std::string(row.Name) + " " + std::to_string(screen) +
                             (flag ? " " + std::string(row.Flag) : std::string()));
                LevelDocument d;
                d.SetColourDefaults();
                OpenScreensLevel(d);
                ScreenStrings file = d.LevelStrings();
                const ScreenStrings before = file;
                const LevelCommandResult onFile = row.RunOnLevel(file, screen, other, flag);
                const LevelChange change = row.Run(d, screen, other, flag);
                // A step exactly when the level changed (a mirror of an empty
                // screen is no refusal, and no step).
                EXPECT_EQ(onFile.Refusal.empty() && file != before, change.HistoryChanged);
                EXPECT_EQ(d.LevelStrings(), file);
            }
        }
    }
}

TEST(ScreenCommandTable, NamesAreUniqueAndEachToolCommandRunsInTheDocument) {
    std::set<std::string_view> names;
    for (const ScreenCommand& row : ScreenCommands()) {
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_FALSE(row.MenuText.empty()) << row.Name;
        EXPECT_EQ(row.RunOnLevel != nullptr, !row.Help.empty()) << row.Name;
        if (row.RunOnLevel != nullptr) {
            EXPECT_NE(row.Run, nullptr) << row.Name;
        }
        EXPECT_EQ(row.SecondScreen, !row.AskText.empty()) << row.Name;
        EXPECT_EQ(FindScreenCommand(row.Name), &row);
    }
    EXPECT_EQ(FindScreenCommand("no such command"), nullptr);
}

TEST_F(LevelDocumentTest, ARefusedDuplicateSaysWhyAndIsNoStep) {
    OpenScreensLevel(doc);
    const int steps = doc.History().UndoCount();
    LevelChange change = doc.DuplicateScreen(6);
    EXPECT_EQ(change.Status, std::vector<std::string>{"Not duplicated: screen 6 is empty."});
    for (int screen = 4; screen <= ScreenStrings::kScreenCount; ++screen)
        if (doc.LevelString(screen) == kEmptyScreen)
            doc.DuplicateScreen(2);
    change = doc.DuplicateScreen(2);
    EXPECT_EQ(change.Status,
              std::vector<std::string>{"Not duplicated: no screen is empty (\"0000\")."});
    EXPECT_FALSE(change.HistoryChanged);
    EXPECT_EQ(doc.History().UndoCount(), steps + 16);
}

} // namespace
