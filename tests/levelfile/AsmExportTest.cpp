/*
 * Pins, byte for byte, the assembler source that BuildAsmExport makes from the screen strings. A
 * screen becomes one TEXT line, or two from 40 characters on, closed by a comma; what lies past
 * character 80 is dropped and the screen is named in CutScreens. The tests fill a ScreenStrings by
 * screen number, export it, and compare the text along with the apostrophes reported. The header
 * takes its name from the last part of the level's file field.
 */
#include "levelfile/AsmExport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pimo {
namespace {

TEST(AsmExport, TwoScreenExampleIs153Bytes) {
    ScreenStrings screens;
    screens[1] = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
    screens[2] = "0001c0Wk0WdWf9K";
    const AsmExport exported = BuildAsmExport(screens, "DSK\\RIRIZE-L01");
    EXPECT_EQ(exported.Bytes, "*      ROOM RIRIZE-L01\r\n"
                              "*\r\n"
                              "       TEXT '0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCS'\r\n"
                              "       TEXT 'k82,'\r\n"
                              "       TEXT '0001c0Wk0WdWf9K,'\r\n"
                              "       BYTE 44\r\n"
                              "\r\n");
    // 24 + 3 for the header, 56 + 20 for screen 1, 32 for screen 2, 16 for the BYTE line and 2 for
    // the last line end, with CR LF counted as two.
    EXPECT_EQ(exported.Bytes.size(), 153u);
    EXPECT_TRUE(exported.CutScreens.empty());
    EXPECT_EQ(AsmFileName("DSK\\RIRIZE-L01"), "DSK\\RIRIZE-L01.asm");
}

TEST(AsmExport, LinesSplitAtFortyAndStopAtEighty) {
    // Repeats the alphabet, so a split or cut that is one character off shows: character 41 is
    // "O".
    auto text = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += static_cast<char>('A' + i % 26);
        return s;
    };
    // The comma does not count towards the 40. At length 40 it moves to a TEXT line of its own,
    // while at 80 it follows the 40 characters of the second line. Length 81 gives the same lines
    // as 80, and the cut is reported.
    const struct {
        std::size_t length;
        std::string lines;
        bool cut;
    } cases[] = {
        {0, "       TEXT ','\r\n", false},
        {39, "       TEXT '" + text(39) + ",'\r\n", false},
        {40, "       TEXT '" + text(40) + "'\r\n       TEXT ','\r\n", false},
        {41, "       TEXT '" + text(40) + "'\r\n       TEXT '" + text(41).substr(40) + ",'\r\n",
         false},
        {80, "       TEXT '" + text(40) + "'\r\n       TEXT '" + text(80).substr(40) + ",'\r\n",
         false},
        {81, "       TEXT '" + text(40) + "'\r\n       TEXT '" + text(80).substr(40) + ",'\r\n",
         true},
    };
    for (const auto& c : cases) {
        ScreenStrings screens;
        screens[1] = text(c.length);
        const AsmExport exported = BuildAsmExport(screens, "L");
        EXPECT_EQ(exported.Bytes, "*      ROOM L\r\n*\r\n" + c.lines + "       BYTE 44\r\n\r\n")
            << c.length;
        EXPECT_EQ(exported.CutScreens, c.cut ? std::vector<int>{1} : std::vector<int>{})
            << c.length;
    }
}

// An apostrophe is written unchanged and ends its TEXT literal early; the
// export names each one it writes, and none of the characters it cuts.
TEST(AsmExport, NamesEachApostropheItWritesInsideATextLiteral) {
    ScreenStrings screens;
    screens[1] = "0'00c0Wk0Wd0W";                   // the digit -9 as the Up link
    screens[2] = "0000c0Wk0Wd0W";                   // none
    screens[3] = std::string(39, 'A') + "''" + "A"; // either side of the split
    screens[4] = std::string(80, 'B') + "'";        // column 81: cut, not written
    screens[5] = "''''";                            // a short string of apostrophes
    const AsmExport exported = BuildAsmExport(screens, "L");
    // Screen and column, in the order written. Columns count through the whole screen string, so
    // the apostrophe that starts the second TEXT line of screen 3 is at 41, not 1.
    const std::vector<std::pair<int, int>> expected{{1, 2}, {3, 40}, {3, 41}, {5, 1},
                                                    {5, 2}, {5, 3},  {5, 4}};
    std::vector<std::pair<int, int>> named;
    for (const AsmApostrophe& a : exported.Apostrophes)
        named.emplace_back(a.Screen, a.Column);
    EXPECT_EQ(named, expected);
    EXPECT_NE(exported.Bytes.find("       TEXT '0'00c0Wk0Wd0W,'\r\n"), std::string::npos);
    EXPECT_NE(exported.Bytes.find("       TEXT '" + std::string(39, 'A') + "''\r\n" +
                                  "       TEXT ''A,'\r\n"),
              std::string::npos);
    EXPECT_EQ(exported.CutScreens, std::vector<int>{4});
}

TEST(AsmExport, BaseNameAfterTheLastSeparator) {
    // Backslash, slash and colon end the folder part; nothing after the last one gives an empty
    // name, and an extension stays.
    const struct {
        const char* field;
        const char* base;
    } cases[] = {{"DSK\\RIRIZE-L01", "RIRIZE-L01"},
                 {"C:\\WORK\\LEVEL1", "LEVEL1"},
                 {"a/b/c", "c"},
                 {"C:LEVEL", "LEVEL"},
                 {"DSK\\", ""},
                 {"", ""},
                 {"LEVEL.TXT", "LEVEL.TXT"},
                 {"Ébauche", "Ébauche"}};
    for (const auto& c : cases)
        EXPECT_EQ(AsmBaseName(c.field), c.base) << c.field;
    ScreenStrings screens;
    // Untouched screens at the end give no TEXT lines, unlike a screen set to the empty string,
    // which gives a lone comma.
    EXPECT_EQ(BuildAsmExport(screens, "").Bytes, "*      ROOM \r\n*\r\n       BYTE 44\r\n\r\n");
}

TEST(AsmExport, ZeroScreensBetweenAreExported) {
    ScreenStrings screens;
    // Screens 1 and 2 keep their default and are written as "0000", so that screen 3 stays the
    // third entry.
    screens[3] = "0000c0Wk0Wd0W";
    const std::string bytes = BuildAsmExport(screens, "X").Bytes;
    EXPECT_NE(
        bytes.find("       TEXT '0000,'\r\n       TEXT '0000,'\r\n       TEXT '0000c0Wk0Wd0W,'"),
        std::string::npos);
}

} // namespace
} // namespace pimo
