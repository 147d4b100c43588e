#include "level/PanelPicture.h"

#include "level/ItemKind.h"

#include <gtest/gtest.h>

namespace pimo {
namespace {

using T = PanelPiece::Type;

TEST(PanelPicture, WallsTakeTheirRowColourItemsTheirKindsSize) {
    // Walls in rows 1 and 3, a player, a raft and the water bar.
    const PanelPicture picture = PanelPictureOf("020Ka3Q3o0Wh0J2AaE2hHFs00");
    EXPECT_TRUE(picture.Water);
    const std::vector<PanelPiece> expected{
        {T::Wall, 1, ikWall, 0, 80, 120, 200, 0x21C842, false},
        {T::Wall, 2, ikWall, 1160, 80, 120, 200, 0x21C842, false},
        {T::Wall, 3, ikWall, 760, 480, 80, 200, 0xFF7978, false},
        {T::Picture, 4, ikPlayer, 40, 520, 80, 139, 0xFFFFFF, false},
        {T::Picture, 5, ikRaft, 560, 640, 80, 40, 0xFFFFFF, false},
    };
    EXPECT_EQ(picture.Pieces, expected);
}

TEST(PanelPicture, WallEntriesStayWhiteAndUnknownLettersArePlaceholders) {
    // An "l" entry at row 4, column 3; "v" names no kind; "b" is stretched.
    const PanelPicture picture = PanelPictureOf("0000c0Wk0Wd0Wl43v55b66");
    ASSERT_EQ(picture.Pieces.size(), 3u);
    EXPECT_EQ(picture.Pieces[0], (PanelPiece{T::Wall, 1, ikWall, 80, 120, 80, 200, 0xFFFFFF}));
    EXPECT_EQ(picture.Pieces[1], (PanelPiece{T::Placeholder, 2, 22, 160, 160, 90, 90}));
    EXPECT_EQ(picture.Pieces[2],
              (PanelPiece{T::Picture, 3, ikVictim, 200, 200, 80, 80, 0xFFFFFF, true}));
    EXPECT_FALSE(picture.Water);
}

TEST(PanelPicture, ARowWithoutAColourIsBlackAndAnUnlistedLetterKeepsTheStartUpColour) {
    // "`" clears the first row's colour; "z" is not listed: the second row
    // keeps its start-up colour, 13 Dark Green.
    const PanelPicture picture = PanelPictureOf("0000`2Uz2Ud0W");
    ASSERT_EQ(picture.Pieces.size(), 2u);
    EXPECT_EQ(picture.Pieces[0].Rgb, 0x000000u);
    EXPECT_EQ(picture.Pieces[1].Rgb, 0x21B03Bu);
}

TEST(PanelPicture, ShortAndEmptyStringsShowNothing) {
    for (const char* text : {"", "0", "0000", "1234c"}) {
        const PanelPicture picture = PanelPictureOf(text);
        EXPECT_TRUE(picture.Pieces.empty()) << text;
        EXPECT_FALSE(picture.Water) << text;
    }
}

} // namespace
} // namespace pimo
