#include "level/LevelDocument.h"
#include "level/ItemKind.h"

#include <gtest/gtest.h>

#include <random>

using namespace pimo;

namespace {

// A document as the window has it once shown: the colour defaults given.
class LevelDocumentTest : public ::testing::Test {
  protected:
    LevelDocumentTest() { doc.SetColourDefaults(); }

    void UndoAll() {
        while (doc.Undo()) {
        }
    }
    void RedoAll() {
        while (doc.Redo()) {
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
    const int spider = doc.PlaceFromPalette(ikSpider).Slot;
    ItemDrop drop = doc.DropItem(spider, 779, 371);
    EXPECT_EQ(drop.Left, 760);
    EXPECT_EQ(drop.Top, 360);
    EXPECT_EQ(drop.Messages, std::vector<std::string>{"Item 1 new Position: (20,10)"});
    drop = doc.DropItem(spider, 100, 660);
    EXPECT_TRUE(drop.Deleted);
    EXPECT_EQ(drop.Messages.back(), "Item 1 deleted.");
    EXPECT_EQ(doc.Slots()[1].Kind, 0);

    const int wall = doc.PlaceFromPalette(ikWall).Slot;
    EXPECT_EQ(doc.WallShade(wall), kWhiteWall);
    drop = doc.DropWall(wall, 560, 240, 149);
    EXPECT_EQ(drop.Messages.back(), "Wall 1 new Position: (15,8), width 3");
    EXPECT_EQ(doc.WallShade(wall), 10); // the second row's default colour
    EXPECT_EQ(drop.Width, 120);
    drop = doc.DropWall(wall, 0, 500, 80);
    EXPECT_TRUE(drop.Deleted);
    EXPECT_EQ(drop.Messages.back(), "Wall 1 deleted.");

    // A wall is cut at the panel's right edge; one wholly right of it is gone.
    const int wide = doc.PlaceFromPalette(ikWall).Slot;
    drop = doc.DropWall(wide, 1160, 80, 240);
    EXPECT_EQ(drop.Messages.back(), "Wall 1 new Position: (30,3), width 3");
    EXPECT_EQ(drop.Width, 120);
    drop = doc.DropWall(wide, 1280, 80, 80);
    EXPECT_TRUE(drop.Deleted);
    EXPECT_EQ(drop.Messages, std::vector<std::string>{"Wall 1 deleted."});
}

// A drop or a resize that leaves a lone wall cell at column 32 says that the
// screen string cannot hold it; the step keeps the drop's own text.
TEST_F(LevelDocumentTest, ALoneWallCellAtColumn32IsNamed) {
    const int wall = doc.PlaceFromPalette(ikWall).Slot;
    ItemDrop drop = doc.DropWall(wall, 1240, 80, 80); // cut to column 32 of wall row 1
    EXPECT_EQ(drop.Messages,
              (std::vector<std::string>{"Wall 1 new Position: (32,3), width 1",
                                        "Wall 1: a lone wall cell at column 32 of wall row 1 "
                                        "cannot be stored and is dropped."}));
    EXPECT_EQ(doc.EncodeCurrentScreen(), "0000c0Vk0Wd0W");
    drop = doc.DropWall(wall, 1200, 80, 80); // columns 31 and 32: stored
    EXPECT_EQ(drop.Messages.size(), 1u);
    drop = doc.DropWall(wall, 1240, 480, 40); // wall row 3
    EXPECT_EQ(drop.Messages.back(), "Wall 1: a lone wall cell at column 32 of wall row 3 cannot "
                                    "be stored and is dropped.");
    // A second wall that fills column 31 makes the cell storable.
    const int left = doc.PlaceFromPalette(ikWall).Slot;
    drop = doc.DropWall(left, 1200, 480, 40);
    EXPECT_EQ(drop.Messages.size(), 1u);
}

TEST_F(LevelDocumentTest, UndoRestoresSlotNumbersAndRedoGivesThemBack) {
    doc.PlaceFromPalette(ikSpider);
    doc.PlaceFromPalette(ikBat);
    doc.DropItem(1, 0, 700); // deleted: slot 1 is free again
    doc.PlaceFromPalette(ikSnake);
    ASSERT_EQ(doc.Slots()[1].Kind, ikSnake);
    const EditedScreen after = doc.Edited();

    auto undone = doc.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->Text, "Item 1 placed.");
    undone = doc.Undo();
    EXPECT_EQ(undone->Text, "Item 1 deleted.");
    EXPECT_EQ(doc.Slots()[1].Kind, ikSpider);
    EXPECT_EQ(doc.Slots()[2].Kind, ikBat);
    RedoAll();
    EXPECT_EQ(doc.Edited(), after);
}

TEST_F(LevelDocumentTest, ADragOffThePanelIsOneStep) {
    doc.PlaceFromPalette(ikSpider);
    EXPECT_EQ(doc.TakeOutItem(1), "Deleted item type 5");
    doc.DropItem(1, 1280, 100);
    EXPECT_EQ(doc.History().UndoCount(), 2);
    EXPECT_EQ(doc.Slots()[1].Kind, 0);
    const auto undone = doc.Undo();
    EXPECT_EQ(undone->Text, "Item 1 deleted."); // right of the last column
    EXPECT_EQ(doc.Slots()[1], (TItemSlot{15, 7, 2, ikSpider}));
}

TEST_F(LevelDocumentTest, UndoNeverLoadsAString) {
    // Two touching walls in wall row 1 load back as one: an undo keeps two.
    doc.PlaceFromPalette(ikWall);
    doc.DropWall(1, 160, 80, 160); // columns 5..8
    doc.PlaceFromPalette(ikWall);
    doc.DropWall(2, 320, 80, 120); // columns 9..11
    doc.ChangeScreen(2, true);
    doc.ChangeScreen(1, true);
    EXPECT_EQ(doc.Slots()[1].Span, 7);
    EXPECT_EQ(doc.Slots()[2].Kind, 0);
    const auto undone = doc.Undo();
    EXPECT_TRUE(undone->ScreenChanged == false);
    EXPECT_EQ(doc.Slots()[1], (TItemSlot{5, 3, 4, ikWall}));
    EXPECT_EQ(doc.Slots()[2], (TItemSlot{15, 7, 2, ikWall}));
    EXPECT_EQ(doc.WallShade(2), kWhiteWall);
}

TEST_F(LevelDocumentTest, UndoOfAChangeOnAnotherScreenShowsThatScreen) {
    doc.ToggleWater();
    doc.ChangeScreen(3, true);
    const auto undone = doc.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->Text, "Water bar shown.");
    EXPECT_TRUE(undone->ScreenChanged);
    EXPECT_EQ(doc.CurrentScreen(), 1);
    EXPECT_FALSE(doc.Screen().Water);
}

TEST_F(LevelDocumentTest, AutoReturnLinksAreOneStepAndMovingAloneIsNone) {
    doc.ChangeScreen(2, true);
    doc.ChangeScreen(1, true);
    EXPECT_EQ(doc.History().UndoCount(), 0);
    doc.SetNeighbour(1, 5); // Up 5: stored at once
    EXPECT_EQ(doc.Screens()[1].substr(0, 4), "5000");
    const auto links = doc.ChangeScreen(4, true);
    ASSERT_EQ(links, std::vector<std::string>{"Auto-Return from 5 to 1 added."});
    EXPECT_EQ(doc.Screens()[5], "0010");
    auto undone = doc.Undo();
    EXPECT_EQ(undone->Text, "Auto-Return from 5 to 1 added.");
    EXPECT_EQ(doc.Screens()[5], "0000");
    EXPECT_EQ(doc.CurrentScreen(), 1);
    undone = doc.Undo();
    EXPECT_EQ(undone->Text, "Up neighbour: 5");
    EXPECT_EQ(doc.Screen().Neighbours[0], 0);
}

TEST_F(LevelDocumentTest, ASlotOutsideTheTableLeavesTheHistoryWorking) {
    doc.ToggleWater();
    EXPECT_THROW(doc.DropItem(101, 0, 0), std::out_of_range);
    EXPECT_THROW(doc.DropWall(0, 0, 0, 80), std::out_of_range);
    doc.ToggleWater();
    EXPECT_EQ(doc.History().UndoCount(), 2);
    EXPECT_EQ(doc.Undo()->Text, "Water bar hidden.");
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
    while (doc.Undo())
        ++undone;
    EXPECT_EQ(undone, UndoHistory::kMaxSteps);
    EXPECT_TRUE(doc.Screen().Water); // five toggles are beyond reach
    EXPECT_EQ(doc.LevelStrings(), doc.OldestLevel());
}

TEST_F(LevelDocumentTest, ModifiedFollowsTheLevelNotTheMoves) {
    doc.ChangeScreen(2, true);
    doc.ChangeScreen(1, true);
    EXPECT_FALSE(doc.IsModified());
    doc.PlaceFromPalette(ikBat);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    EXPECT_FALSE(doc.IsModified());
    doc.Redo();
    doc.MarkSaved();
    EXPECT_FALSE(doc.IsModified());
}

// Random editing, moving between screens and undoing: undoing everything
// gives the first level, and redoing everything the last one. (A screen
// entered and left is stored in its encoded form: the same level.)
TEST_F(LevelDocumentTest, UndoAllAndRedoAllAreExactAfterRandomEditing) {
    std::mt19937 random(12);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const ScreenStrings start = doc.LevelStrings();
    for (int round = 0; round < 20; ++round) {
        for (int action = 0; action < 40; ++action) {
            const int slot = pick(1, 100);
            const int kind = doc.Slots()[slot].Kind;
            switch (pick(0, 8)) {
            case 0:
            case 1:
                doc.PlaceFromPalette(pick(1, 21) == 19 ? ikBat : pick(1, 21));
                break;
            case 2:
                if (kind != 0 && kind != ikWall)
                    doc.DropItem(slot, pick(0, 1400), pick(0, 800));
                break;
            case 3:
                if (kind == ikWall)
                    doc.DropWall(slot, pick(0, 1300), pick(0, 700), pick(20, 400));
                break;
            case 4:
                doc.ChangeScreen(pick(1, 20), pick(0, 1) == 1);
                break;
            case 5:
                doc.SetNeighbour(pick(1, 4), pick(0, 20));
                break;
            case 6:
                doc.SetColours({pick(0, 14), pick(0, 14), pick(0, 14)});
                break;
            case 7:
                doc.ToggleWater();
                break;
            default:
                for (int k = pick(0, 3); k > 0; --k)
                    doc.Undo();
                break;
            }
        }
        doc.ToggleWater(); // a change last: nothing left to redo
        const ScreenStrings before = doc.LevelStrings();
        UndoAll();
        for (int k = 1; k <= 20; ++k)
            ASSERT_EQ(NormalizeScreen(doc.LevelStrings()[k]), NormalizeScreen(start[k]))
                << "round " << round << " screen " << k << " current " << doc.CurrentScreen();
        RedoAll();
        for (int k = 1; k <= 20; ++k)
            ASSERT_EQ(NormalizeScreen(doc.LevelStrings()[k]), NormalizeScreen(before[k]))
                << "round " << round << " screen " << k << " current " << doc.CurrentScreen();
    }
}

} // namespace
