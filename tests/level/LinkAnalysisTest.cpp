#include "level/LinkAnalysis.h"
#include "level/LevelDecoder.h"
#include "levelfile/LevelFile.h"

#include <gtest/gtest.h>

namespace pimo {
namespace {

TEST(FindOneWayLinks, ReadsTheStringsAsTheEditorDoes) {
    ScreenStrings screens;
    screens[1] = "0300c0Wk0Wd0W"; // Right 3; screen 3 has no Left link
    screens[2] = "0040";          // Down 4; screen 4 links Up to 5
    screens[4] = "5000";
    screens[5] = "0040";  // Down 4, and 4 links Up to 5: both ways
    screens[6] = "00K0";  // Down 20; "20" is too short and reads as "0000"
    screens[7] = "X000";  // a digit that names no screen is no link
    screens[8] = "8080";  // Up 8 and Down 8: each the other's reverse
    screens[9] = "0A00";  // Right 10, whose Left digit names no screen
    screens[10] = "000Z"; // Left names no screen: no link either
    screens[20] = "20";
    const std::vector<OneWayLink> expected{
        {1, 2, 3, 0}, {2, 3, 4, 5}, {6, 3, 20, 0}, {9, 2, 10, 35}};
    const std::vector<OneWayLink> found = FindOneWayLinks(screens);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t k = 0; k < found.size(); ++k)
        EXPECT_EQ(found[k], expected[k]) << k;

    EXPECT_EQ(OneWayLinkMessage(found[0]),
              "screen 1 links Right to screen 3, but screen 3 has no Left link");
    EXPECT_EQ(OneWayLinkMessage(found[1]),
              "screen 2 links Down to screen 4, but screen 4 links Up to screen 5");
    EXPECT_EQ(OneWayLinkMessage(found[3]),
              "screen 9 links Right to screen 10, but screen 10 has no valid Left link");
    // Only the screens up to the last one asked for link.
    EXPECT_EQ(FindOneWayLinks(screens, 2).size(), 2u);
}

TEST(ShowLevel, EachScreenAsEnteredFromTheStartUpState) {
    ScreenStrings screens;
    screens[1] = "0020c0Wk0Wd0Wb11b22"; // a second victim: refused during the load
    screens[2] = "0000aWk0Wd0W";
    const auto level = ShowLevel(screens);
    EXPECT_EQ(level[0].Number, 1);
    EXPECT_EQ(level[0].State.Neighbours[2], 2);
    EXPECT_EQ(level[0].State.Slots.OccupiedCount(), 1);
    EXPECT_EQ(level[0].Messages, std::vector<std::string>{"Item already on screen."});
    EXPECT_EQ(level[0].Previews, (std::vector<PreviewShape>{{18, 1, 32}}));
    EXPECT_FALSE(IsStartUpScreen(level[0].State));
    EXPECT_TRUE(IsStartUpScreen(level[19].State));
    EXPECT_EQ(level[19].Number, 20);
}

TEST(ExtraLinesMessage, OnlyForALevelOfMoreThanTwentyLines) {
    std::string bytes;
    for (int line = 1; line <= 20; ++line)
        bytes += "0000\r\n";
    EXPECT_EQ(ExtraLinesMessage(ParseLevelFile(bytes)), "");
    EXPECT_EQ(ExtraLinesMessage(ParseLevelFile(bytes + "0000")),
              "a level holds 20 screens; line 21 and any after it are not loaded");
}

} // namespace
} // namespace pimo
