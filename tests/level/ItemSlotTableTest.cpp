/*
 * Checks the table of item kinds and the 100 numbered slots that hold a screen's items. Adding
 * refuses a kind that cannot be stored, a second item of a one-per-screen kind, or any item once
 * the table is full; otherwise it takes the lowest free slot. The result carries the slot number
 * or the reason for the refusal, and converts to true on success.
 */
#include "level/ItemSlotTable.h"
#include "level/ItemKind.h"

#include <gtest/gtest.h>

namespace pimo {
namespace {

TEST(ItemKinds, TableMatchesCodesLettersAndFlags) {
    for (int code = kFirstKind; code <= kLastKind; ++code) {
        const ItemKindInfo* kind = FindItemKind(code);
        // Ends the test on a null, as the next lines read through the pointer.
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->Code, code);
        // Code 1 gives 97, 'a', and code 21 gives 117, 'u'.
        EXPECT_EQ(kind->Letter, static_cast<char>(code + 96));
    }
    EXPECT_EQ(FindItemKind(0), nullptr);
    EXPECT_EQ(FindItemKind(22), nullptr);
    EXPECT_EQ(FindItemKind(ikPlayer)->Height, 139);
    EXPECT_EQ(FindItemKind(ikSpider)->PictureFile, "Pic\\Spider.png");
    EXPECT_EQ(FindItemKindByName("ikGranade")->Code, 21);
    for (int code : {ikVictim, ikMoth, ikRaft})
        EXPECT_TRUE(IsOnePerScreen(code));
    EXPECT_FALSE(IsOnePerScreen(ikSpider));
    EXPECT_FALSE(HasPicture(ikWall));
    EXPECT_FALSE(HasPicture(ikWater));
    EXPECT_TRUE(HasPicture(ikGranade));
}

TEST(ItemSlotTable, FillsLowestFreeSlotFirst) {
    ItemSlotTable slots;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(slots.Add(ikSpider, i, 1, 2).Slot, i);
    // The items in slots 4 and 5 are not moved up; the bat fills the gap at 3 instead of taking
    // slot 6.
    slots.Clear(3);
    EXPECT_EQ(slots[3].Kind, 0);
    EXPECT_EQ(slots[3].Col, 0);
    EXPECT_EQ(slots[3].Span, 2) << "clearing leaves the span";
    EXPECT_EQ(slots.Add(ikBat, 9, 9, 2).Slot, 3);
    EXPECT_EQ(slots[3].Kind, ikBat);
}

TEST(ItemSlotTable, OnePerScreenKindsAreRefusedTheSecondTime) {
    for (int kind : {ikVictim, ikMoth, ikRaft}) {
        ItemSlotTable slots;
        EXPECT_TRUE(slots.Add(kind, 15, 7, 2));
        const AddResult second = slots.Add(kind, 15, 7, 2);
        EXPECT_FALSE(second);
        EXPECT_EQ(second.Refusal, AddRefusal::AlreadyOnScreen);
        EXPECT_EQ(slots.OccupiedCount(), 1);
    }
    ItemSlotTable slots;
    EXPECT_TRUE(slots.Add(ikSpider, 15, 7, 2));
    EXPECT_TRUE(slots.Add(ikSpider, 15, 7, 2));
}

TEST(ItemSlotTable, DuplicateIsReportedEvenWhenFull) {
    ItemSlotTable slots;
    // One victim and 99 spiders fill all 100 slots. The duplicate check has to come before the
    // search for a free slot, or the second victim would be refused with NoFreeSlot.
    EXPECT_TRUE(slots.Add(ikVictim, 1, 1, 2));
    for (int i = 2; i <= 100; ++i)
        ASSERT_TRUE(slots.Add(ikSpider, 1, 1, 2));
    EXPECT_EQ(slots.Add(ikVictim, 1, 1, 2).Refusal, AddRefusal::AlreadyOnScreen);
    EXPECT_EQ(slots.Add(ikSpider, 1, 1, 2).Refusal, AddRefusal::NoFreeSlot);
}

TEST(ItemSlotTable, RefusesKindsThatCannotBeStored) {
    ItemSlotTable slots;
    EXPECT_EQ(slots.Add(0, 1, 1, 2).Refusal, AddRefusal::InvalidKind);
    EXPECT_EQ(slots.Add(-3, 1, 1, 2).Refusal, AddRefusal::InvalidKind);
    // By the letter rule, code + 96, kind 159 gives 255, the highest value of a byte; 160 would no
    // longer fit.
    EXPECT_EQ(slots.Add(160, 1, 1, 2).Refusal, AddRefusal::InvalidKind);
    EXPECT_TRUE(slots.Add(159, 1, 1, 2));
    EXPECT_TRUE(slots.Add(ikWater, 1, 1, 2)) << "a picture-less image still takes a slot";
}

TEST(ItemSlotTable, SlotNumbersOutsideTheTableThrow) {
    ItemSlotTable slots;
    EXPECT_THROW(slots[0], std::out_of_range);
    EXPECT_THROW(slots[101], std::out_of_range);
}

} // namespace
} // namespace pimo
