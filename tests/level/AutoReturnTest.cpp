/*
 * Checks the pass that adds missing return links between screens. A screen string starts with four
 * link digits, up, right, down and left; where screen 3 has up 5, the pass writes down 3 into
 * screen 5 and reports it. Each case fills a table, runs one pass and compares the messages and
 * the strings.
 */
#include "level/AutoReturn.h"

#include <gtest/gtest.h>

namespace pimo {
namespace {

using Messages = std::vector<std::string>;

TEST(AutoReturnPass, WritesMissingReverseLinks) {
    // Screens left out of "before" hold "0000". Lower screens go first, so screen 2 takes the down
    // link of 5 and screen 3, which also has up 5, gets none. In "Z/0L" the digits stand for 35,
    // -1, 0 and 21, none of them a screen.
    const struct {
        const char* name;
        std::vector<std::pair<int, std::string>> before;
        std::vector<std::pair<int, std::string>> after;
        Messages messages;
    } cases[] = {
        {"up link gets its down link",
         {{3, "5000"}},
         {{5, "0030"}},
         {"Auto-Return from 5 to 3 added."}},
        {"self link", {{3, "3000"}}, {{3, "3030"}}, {"Auto-Return from 3 to 3 added."}},
        {"reverse already set elsewhere",
         {{3, "5000"}, {5, "0070"}},
         {{3, "5000"}, {5, "0070"}, {7, "5000"}},
         {"Auto-Return from 7 to 5 added."}},
        {"competing links: the lower screen wins",
         {{2, "5000"}, {3, "5000"}},
         {{5, "0020"}, {3, "5000"}},
         {"Auto-Return from 5 to 2 added."}},
        {"screens above nine in decimal",
         {{12, "00F0"}},
         {{15, "C000"}},
         {"Auto-Return from 15 to 12 added."}},
        {"right and left", {{1, "0200"}}, {{2, "0001"}}, {"Auto-Return from 2 to 1 added."}},
        {"short neighbour string is never written", {{1, "2000"}, {2, "00"}}, {{2, "00"}}, {}},
        {"short linking string is never visited", {{1, "200"}}, {{2, "0000"}}, {}},
        {"digit naming no screen is skipped", {{1, "Z/0L"}}, {{1, "Z/0L"}}, {}},
    };
    for (const auto& c : cases) {
        ScreenStrings screens;
        for (const auto& [screen, text] : c.before)
            screens[screen] = text;
        EXPECT_EQ(AutoReturnPass(screens), c.messages) << c.name;
        for (const auto& [screen, text] : c.after)
            EXPECT_EQ(screens[screen], text) << c.name << ": screen " << screen;
    }
}

TEST(AutoReturnPass, ReverseLinksWrittenEarlierAreSeenLaterInThePass) {
    ScreenStrings screens;
    screens[2] = "0000c0Wk0Wd0W";
    screens[9] = "2000";
    EXPECT_EQ(AutoReturnPass(screens), (Messages{"Auto-Return from 2 to 9 added."}));
    // Just the third digit, down, becomes 9; the text behind the links stays.
    EXPECT_EQ(screens[2], "0090c0Wk0Wd0W") << "the string keeps its length";
    EXPECT_TRUE(AutoReturnPass(screens).empty()) << "a second pass adds nothing";
}

} // namespace
} // namespace pimo
