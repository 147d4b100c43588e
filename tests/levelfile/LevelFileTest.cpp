/*
 * Checks the text format of a level file in memory, without touching the disk. A level is a set of
 * screen strings numbered from 1, and line k of the file holds screen k, so the position of a line
 * is all that says which screen it belongs to. LevelFileBytes turns the screens into bytes,
 * ParseLevelFile turns bytes back into screens plus facts about what did not fit or was hidden,
 * and CheckLevelFileBytes tells beforehand whether bytes look like a level at all. The last test
 * joins writer and parser in a round trip.
 */
#include "levelfile/LevelFile.h"

#include <gtest/gtest.h>

namespace pimo {
namespace {

TEST(LevelFileBytes, WritesUpToTheLastUsedScreen) {
    ScreenStrings screens;
    EXPECT_EQ(LevelFileBytes(screens), "") << "only an empty level has no lines";
    screens[1] = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
    screens[2] = "0001c0Wk0WdWf9K";
    const std::string bytes = LevelFileBytes(screens);
    EXPECT_EQ(bytes, "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82\r\n0001c0Wk0WdWf9K\r\n");
    // 43 and 15 characters plus a two-byte CR LF for each line: 45 + 17 = 62.
    EXPECT_EQ(bytes.size(), 62u);

    // Unset screens 2 to 4 must still be written as "0000", or screen 5 would be read back as
    // screen 2.
    ScreenStrings gaps;
    gaps[1] = "0000c0Wk0Wd0W";
    gaps[5] = "0000c0Wk0Wd0W";
    EXPECT_EQ(LevelLineCount(gaps), 5);
    EXPECT_EQ(LevelFileBytes(gaps), "0000c0Wk0Wd0W\r\n0000\r\n0000\r\n0000\r\n0000c0Wk0Wd0W\r\n");

    // A screen set to the empty string counts as used: it makes three lines, the last a bare CR
    // LF.
    ScreenStrings empty;
    empty[3] = "";
    EXPECT_EQ(LevelFileBytes(empty), "0000\r\n0000\r\n\r\n") << "an empty string is not \"0000\"";
}

TEST(CheckLevelFileBytes, TellsTextFromOtherFiles) {
    using Why = NotLevelFile::Why;
    const std::string longest(kMaxLevelLineBytes, 'W');
    // Byte strings that hold a NUL are built with an explicit length, since the literal would
    // otherwise end at the first NUL. The PNG and BMP samples hold NUL bytes too, yet must be
    // reported as pictures, not as NulByte.
    const struct {
        const char* name;
        std::string bytes;
        Why reason;
        int line;
        std::string picture;
    } cases[] = {
        {"a level file", "0000c0Wk0Wd0W\r\n0001\r\n", Why::IsLevelFile, 0, ""},
        {"an empty file", "", Why::IsLevelFile, 0, ""},
        {"a line of 4,096 bytes", "0000\r\n" + longest + "\r\n", Why::IsLevelFile, 0, ""},
        {"a line of 4,097 bytes after CR LF", "0000\r\n0000\r\n" + longest + "W", Why::LongLine, 3,
         ""},
        {"a line of 4,097 bytes after lone CRs", "0\r0\r" + longest + "W", Why::LongLine, 3, ""},
        {"a NUL byte on line 2", std::string("0000\n00\0000\n", 10), Why::NulByte, 2, ""},
        {"a PNG picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), Why::Picture, 1, "PNG"},
        {"a JPEG picture", "\xFF\xD8\xFF\xE0 JFIF", Why::Picture, 1, "JPEG"},
        {"a GIF picture", "GIF89a\x01\x02", Why::Picture, 1, "GIF"},
        {"a BMP picture", std::string("BM\x36\0\0\0", 6), Why::Picture, 1, "BMP"},
        {"a WebP picture", "RIFF\x10\x20\x30\x40WEBPVP8 ", Why::Picture, 1, "WebP"},
        {"a screen that starts with BM", "BM00\r\n", Why::IsLevelFile, 0, ""},
    };
    for (const auto& c : cases) {
        const NotLevelFile check = CheckLevelFileBytes(c.bytes);
        EXPECT_EQ(check.Reason, c.reason) << c.name;
        // The result converts to true when the bytes are not a level file, so a true check means
        // refusal.
        EXPECT_EQ(static_cast<bool>(check), c.reason != Why::IsLevelFile) << c.name;
        EXPECT_EQ(check.Line, c.line) << c.name;
        EXPECT_EQ(check.Picture, c.picture) << c.name;
    }
}

TEST(ParseLevelFile, LineEndsAndEndOfData) {
    // The literals with \x1A are split where a hex digit follows, because "\x1Aef" would be read
    // as one long escape.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF", "ab\ncd\n", {"ab", "cd"}},
        {"CR", "ab\rcd\r", {"ab", "cd"}},
        {"mixed", "ab\r\ncd\nef\rgh", {"ab", "cd", "ef", "gh"}},
        {"no last line end", "ab\r\ncd", {"ab", "cd"}},
        {"empty file", "", {}},
        {"empty line at the end", "ab\r\n\r\n", {"ab", ""}},
        {"CR CR is two line ends", "ab\r\rcd", {"ab", "", "cd"}},
        {"LF CR is two line ends", "ab\n\rcd", {"ab", "", "cd"}},
        {"Ctrl-Z inside a line",
         "ab\r\ncd\x1A"
         "ef\r\ngh\r\n",
         {"ab", "cd"}},
        {"Ctrl-Z at a line start", "ab\r\n\x1A\r\ncd", {"ab"}},
        {"spaces, tabs, high bytes kept", " a\tb \r\n\xC3\xA9\x01\r\n", {" a\tb ", "\xC3\xA9\x01"}},
    };
    for (const auto& c : cases) {
        const LevelFileContent content = ParseLevelFile(c.bytes);
        EXPECT_FALSE(content.TooManyLines) << c.name;
        EXPECT_EQ(content.LinesStored, static_cast<int>(c.lines.size())) << c.name;
        // Screens past the last stored line must keep "0000"; a stored empty line must stay "", as
        // in "ab\r\n\r\n", where screen 2 is empty and screen 3 is "0000".
        for (int k = 1; k <= 20; ++k) {
            const std::string expected = k <= static_cast<int>(c.lines.size())
                                             ? c.lines[static_cast<std::size_t>(k - 1)]
                                             : "0000";
            EXPECT_EQ(content.Screens[k], expected) << c.name << ": line " << k;
        }
    }
}

TEST(ParseLevelFile, TwentyLinesFitAndTheTwentyFirstIsAnError) {
    std::string twenty;
    // Appended piece by piece: GCC 12 at -O3 warns falsely of "s" + std::string (-Wrestrict).
    for (int k = 1; k <= 20; ++k) {
        twenty += 's';
        twenty += std::to_string(k) + "\r\n";
    }
    const LevelFileContent exact = ParseLevelFile(twenty);
    EXPECT_FALSE(exact.TooManyLines);
    EXPECT_EQ(exact.Screens[20], "s20");

    for (const std::string extra : {"\r\n", "s21\r\n", "s21\r\ns22", "s21"}) {
        const LevelFileContent content = ParseLevelFile(twenty + extra);
        EXPECT_TRUE(content.TooManyLines);
        EXPECT_EQ(content.FirstExtraLine, 21);
        EXPECT_EQ(content.LinesStored, 20);
        EXPECT_EQ(content.Screens[1], "s1");
        EXPECT_EQ(content.Screens[20], "s20");
    }
}

// The lines a Save of what was read would drop: those after the Ctrl-Z that
// hold data, the rest of the Ctrl-Z's own line counting as one.
TEST(ParseLevelFile, CountsTheLinesHiddenAfterACtrlZ) {
    const struct {
        const char* name;
        std::string bytes;
        int hidden;
    } cases[] = {
        {"six screens cut after line 2",
         "s1\r\ns2\r\n\x1A"
         "s3\r\ns4\r\ns5\r\ns6\r\n",
         4},
        {"Ctrl-Z inside a line: its rest is one line",
         "ab\x1A"
         "cd\r\nef\r\n",
         2},
        {"empty lines and further Ctrl-Z are no data", "ab\r\n\x1A\r\n\r\n\x1A\r\ncd\n\x1A", 1},
        {"a last line without a line end", "ab\r\n\x1A\ncd\rde", 2},
        {"only line ends after it", "ab\r\n\x1A\r\n\r\n", 0},
        {"a Ctrl-Z as the last byte", "ab\r\n\x1A", 0},
        {"no Ctrl-Z", "ab\r\ncd\r\n", 0},
    };
    for (const auto& c : cases) {
        const LevelFileContent content = ParseLevelFile(c.bytes);
        EXPECT_EQ(content.LinesAfterCtrlZ, c.hidden) << c.name;
        // CtrlZLine is set only when data is hidden: a Ctrl-Z followed by nothing but line ends
        // leaves it at 0.
        EXPECT_EQ(content.CtrlZLine > 0, c.hidden > 0) << c.name;
    }
}

TEST(LevelFile, SaveThenParseRestoresAllScreens) {
    ScreenStrings screens;
    // Each screen gets a different length, so a swapped or shifted line would show, and screen 20
    // is used, so all 20 lines are written.
    for (int k = 1; k <= 20; ++k)
        screens[k] = "0000c0Wk0Wd0W" + std::string(static_cast<std::size_t>(k), 'e');
    // An empty string in the middle must come back as "" and not as the "0000" of an unset screen.
    screens[7] = "";
    EXPECT_EQ(ParseLevelFile(LevelFileBytes(screens)).Screens, screens);
}

} // namespace
} // namespace pimo
