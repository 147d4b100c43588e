// Runs the built pimo-level binary on the fixture levels in tests/data/tool.

#include "ToolTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pimo::test;
using nlohmann::json;

// Splits at LF only and keeps a CR, so callers see "...\r" for a CR LF line. A final LF opens no
// further entry: "a\r\n\r\n" gives {"a\r", "\r"}, and an empty text gives an empty vector, which
// is how tests count "no output" as 0 lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further LF, end is npos and end - start is a huge count. substr cuts that down
        // to the rest of the text, so an unterminated last line is still returned.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// A message of the tool is exactly one line.
void ExpectOneLine(const std::string& text, const std::string& fragment) {
    // One LF in the text and, by the next check, an LF as its last character: together they prove
    // a single terminated line. Either check alone would let a partial second line or a message
    // without its line end pass.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // The empty test comes first because back() on an empty string is undefined behaviour. A tool
    // that printed nothing fails here and does not crash the test.
    EXPECT_FALSE(text.empty() || text.back() != '\n') << text;
    EXPECT_NE(text.find(fragment), std::string::npos) << "\"" << fragment << "\" not in: " << text;
}

// Adds nothing to the base fixture. It only gives the tests below a suite name of their own.
class PimoLevelTest : public ToolRunTest {};

// ---- asm ------------------------------------------------------------------

TEST_F(PimoLevelTest, AsmOfTheTwoScreenExampleIsThe153ByteExport) {
    // The name is given with a folder part on purpose. Only what follows the last backslash may
    // reach the ROOM line, while -o decides the path, so nothing is written to a DSK folder.
    const ToolResult r = Run(
        {"asm", Fixture("two-screens.lvl"), "--name", "DSK\\RIRIZE-L01", "-o", Work("out.asm")});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, "");
    // A screen's string is cut into TEXT lines of 40 characters, and a comma is added after its
    // last character. Screen 1 has 43 characters: 40 on the first line, then "k82" and the comma.
    // Screen 2 has 15 and fits on one line with its comma.
    const std::string expected = "*      ROOM RIRIZE-L01\r\n"
                                 "*\r\n"
                                 "       TEXT '0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCS'\r\n"
                                 "       TEXT 'k82,'\r\n"
                                 "       TEXT '0001c0Wk0WdWf9K,'\r\n"
                                 "       BYTE 44\r\n"
                                 "\r\n";
    // Guards the literal above against edits: 24 + 3 bytes for the two comment lines, 56 + 20 + 32
    // for the three TEXT lines, 16 for BYTE and 2 for the empty line make 153.
    // AsmNameAndOutputFollowTheFileNameField does its size sum with the same total.
    ASSERT_EQ(expected.size(), 153u);
    EXPECT_EQ(ReadFile(work_ / "out.asm"), expected);
}

TEST_F(PimoLevelTest, AsmNameAndOutputFollowTheFileNameField) {
    struct Case {
        std::vector<std::string> Options;
        std::string Written; // below the work folder
        std::string RoomLine;
    };
    // The output is the name field plus ".asm", with backslashes taken as folder separators,
    // unless -o gives a path. The ROOM line follows the name field even when -o is present, and
    // keeps an extension such as ".TXT". A name that ends in a backslash leaves the room empty and
    // the file is just ".asm" in that folder.
    const std::vector<Case> cases{
        {{}, "DSK/RIRIZE-L01.asm", "*      ROOM RIRIZE-L01\r\n"},
        {{"--name", "LEVEL.TXT"}, "LEVEL.TXT.asm", "*      ROOM LEVEL.TXT\r\n"},
        {{"-o", "out.asm"}, "out.asm", "*      ROOM RIRIZE-L01\r\n"},
        {{"--name", "C:\\WORK\\LEVEL1", "-o", "DSK\\x.asm"}, "DSK/x.asm", "*      ROOM LEVEL1\r\n"},
        {{"--name", "", "-o", "empty.asm"}, "empty.asm", "*      ROOM \r\n"},
        {{"--name", "DSK\\"}, "DSK/.asm", "*      ROOM \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Written);
        // Each case compares the whole folder listing, so an export left by the case before would
        // make the next one fail. The level is therefore copied in afresh as well.
        fs::remove_all(work_);
        fs::create_directories(work_ / "DSK");
        fs::copy_file(Fixture("two-screens.lvl"), work_ / "DSK" / "RIRIZE-L01");
        std::vector<std::string> args{"asm", "DSK\\RIRIZE-L01"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const ToolResult r = Run(args);
        ASSERT_EQ(r.Code, 0) << r.Err;
        // The listing holds folders as well as files, with forward slashes and in sorted order.
        // The expected names must be sorted too, since the place of the written file differs from
        // case to case.
        std::vector<std::string> expected{"DSK", "DSK/RIRIZE-L01", c.Written};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(WorkFiles(), expected);
        const std::string text = ReadFile(work_ / c.Written);
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.RoomLine);
        // Only the ROOM line may differ from the 153-byte export. With LEVEL1 that line has 20
        // bytes, so the file must have 153 - 24 + 20 = 149.
        EXPECT_EQ(text.size(),
                  153 - 24 + c.RoomLine.size()); // "*      ROOM RIRIZE-L01\r\n" has 24 bytes
    }
}

TEST_F(PimoLevelTest, AsmCutsAScreenLongerThan80CharactersWithAWarning) {
    const std::string level = Fixture("long.lvl");
    // The fixture's first screen has 82 characters, two more than an export takes. The length
    // check below stops the test if the fixture changes, because the later substr calls and the
    // column in the warning rest on it.
    const std::string screen1 = Lines(ReadFile(level))[0].substr(0, 82); // without its CR
    ASSERT_EQ(screen1.size(), 82u);
    const ToolResult r = Run({"asm", level, "-o", Work("long.asm")});
    EXPECT_EQ(r.Code, 0);
    // The warning points at column 81, the first character that is dropped. The cut is only a
    // warning, so the exit code stays 0 and the file is written.
    EXPECT_EQ(r.Err,
              level +
                  ":1:81: warning: screen 1 is longer than 80 characters; only 80 were exported\n");
    const std::vector<std::string> lines = Lines(ReadFile(work_ / "long.asm"));
    // ROOM, "*", two TEXT lines for the cut screen, one for screen 2, BYTE and the empty line make
    // seven. An ASSERT is needed here because the checks below index into the vector.
    ASSERT_EQ(lines.size(), 7u); // the last one the empty line
    // The 80 kept characters fill two TEXT lines of 40. The closing comma comes on top of the 80
    // and does not push out a character, so the second line holds 41 characters between its
    // quotes.
    EXPECT_EQ(lines[2], "       TEXT '" + screen1.substr(0, 40) + "'\r");
    EXPECT_EQ(lines[3], "       TEXT '" + screen1.substr(40, 40) + ",'\r");
    EXPECT_EQ(lines[4], "       TEXT '0000c0Wk0Wd0W,'\r");
}

TEST_F(PimoLevelTest, LevelWithA21stLineIsRefusedAndNothingIsWritten) {
    const std::string level = Fixture("twenty-one.lvl");
    // The loop variable is a std::string, not the literal's pointer, so that it fits the argument
    // list of Run beside the other strings.
    for (const std::string command : {"asm", "normalize", "decode"}) {
        SCOPED_TRACE(command);
        // An -o is given for all three commands, so the empty folder below proves that the level
        // is refused before an output is opened.
        const ToolResult r = Run({command, level, "-o", Work("out")});
        EXPECT_EQ(r.Code, 1);
        ExpectOneLine(r.Err, level + ":21:1: error: a level holds 20 screens");
        EXPECT_EQ(r.Out, "");
        EXPECT_TRUE(WorkFiles().empty());
    }
}

// ---- check ----------------------------------------------------------------

struct Expected {
    // Both numbers count from 1, and the column is a position in the screen's own line of the
    // level file.
    const char* Where; // LINE:COLUMN
    const char* Severity;
    // Only a part of the message has to match, so the wording around it may change without
    // breaking the tables.
    const char* Fragment;
};

// Compares the findings one by one in the order of the table, so a table must list them as check
// prints them, with two findings at one place in the right order too. An extra or missing finding
// fails on the count.
void ExpectFindings(const std::string& file, const std::string& out,
                    const std::vector<Expected>& expected) {
    const std::vector<std::string> lines = Lines(out);
    // Stops before the loop indexes both vectors with the same k. In a helper, ASSERT returns from
    // the helper only, and the calling test goes on after it.
    ASSERT_EQ(lines.size(), expected.size()) << out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The file name is part of the prefix, so it must be the level's name exactly as it was
        // passed to check.
        const std::string prefix =
            file + ":" + expected[k].Where + ": " + expected[k].Severity + ": ";
        EXPECT_EQ(lines[k].substr(0, prefix.size()), prefix) << lines[k];
        EXPECT_NE(lines[k].find(expected[k].Fragment), std::string::npos)
            << "\"" << expected[k].Fragment << "\" not in: " << lines[k];
    }
}

// The rules of the level as a whole, left out where a test looks at the
// findings of the screens' own strings and of their links.
constexpr const char* kLevelWideRules =
    "player-start,door-without-key,key-without-door,unreachable-screen,link-to-empty";

TEST_F(PimoLevelTest, CheckReportsEachDamageAtItsLineAndColumn) {
    const std::string level = Fixture("check-screens.lvl");
    // The level-wide rules are switched off because nearly empty test screens would trigger them
    // too, and the table below must match the output line for line.
    const ToolResult r = Run({"check", level, "--ignore", kLevelWideRules});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "");
    ExpectFindings(level, r.Out,
                   {
                       // 1 "0000": a valid empty screen
                       {"2:1", "warning", "empty line"},              // ""
                       {"3:1", "error", "too short"},                 // "0"
                       {"4:5", "error", "character 5 is never read"}, // "0000c"
                       {"5:5", "warning",
                        "no wall rows"}, // "0600"
                                         // 6 "0005c0Wk0Wd0W": clean, the reverse of line 5's link
                       {"7:1", "error", "\"L\" reads as 21"}, // "L/0:c0Wk0Wd0W"
                       {"7:2", "error", "\"/\" reads as -1"},
                       {"7:4", "error", "\":\" reads as 10; the editor writes it as \"A\""},
                       {"7:4", "warning", "screen 10 has no Right link"},
                       {"8:5", "error", "colour letter \"z\" of wall row 1"},  // "0000z0Wk0Wd0W"
                       {"9:5", "warning", "wall row 1 without a colour"},      // "0000`0Wk0Wd0W"
                       {"10:11", "error", "wall row 3 has no colour letter"},  // "0000c0Wk0V"
                       {"11:10", "error", "wall row 2 runs past the end"},     // "0000c0Wk3"
                       {"12:6", "error", "\"/\" of wall row 1 reads as -1"},   // "0000c/Wk0Wd0W"
                       {"13:7", "error", "run of length 0 inside wall row 1"}, // "0000c404Nk0Wd0W"
                       {"14:7", "error", "wall row 1 add up to 33 cells"},     // "0000c0Xk0Wd0W"
                       {"15:17", "error", "second ikVictim"},                  // "...b11b22"
                       {"16:14", "error", "incomplete item entry \"e4\""},     // "...e4"
                       {"17:14", "error", "\"`\" names no item"},              // "...`11v11l11"
                       {"17:17", "error", "\"v\" names no item kind"},
                       {"17:20", "error", "\"l\" entry places a wall"},
                       {"18:14", "error", "\"s01\" is stored as \"s00\""}, // "...s01e11s00"
                       {"18:14", "error", "water marker before other items"},
                       {"18:20", "error", "second water marker"},
                       // 19 "0000c0Wk0Wd5Qe:1": "5Q" is a row whose lone cell at
                       // column 32 was left out, which is no finding
                       {"19:15", "error", "\":\" reads as 10"},
                       {"20:81", "warning", "316 characters"}, // 13 + 101 * "a11"
                       {"20:314", "error", "1 wall or item was not placed"},
                   });
}

TEST_F(PimoLevelTest, CheckReportsOneWayLinksAndShowsBytesOnOneLine) {
    const std::string level = Fixture("check-links.lvl");
    const ToolResult r = Run({"check", level, "--ignore", kLevelWideRules});
    EXPECT_EQ(r.Code, 1);
    // A link finding stands at the column of its digit. The four digits are Up, Right, Down and
    // Left, so "1:2" is screen 1's Right and "2:3" is screen 2's Down. The item letter is outside
    // ASCII and must be printed as a hex number, not as the raw byte.
    ExpectFindings(
        level, r.Out,
        {
            {"1:2", "warning", "screen 1 links Right to screen 3, but screen 3 has no Left link"},
            {"2:3", "warning",
             "screen 2 links Down to screen 4, but screen 4 links Up to screen 5"},
            // 4 links Up to 5 and 5 Down to 4: both ways
            {"6:3", "warning", "screen 6 links Down to screen 20, but screen 20 has no Up link"},
            {"7:14", "error", "item letter byte 0xE9"},
        });
}

TEST_F(PimoLevelTest, CheckExitsZeroWithoutErrors) {
    struct Case {
        std::string Level;
        std::size_t Findings;
    };
    // two-screens.lvl is clean; links.lvl has warnings only (an empty line,
    // one-way links, links to empty screens).
    for (const Case& c : {Case{"two-screens.lvl", 0}, Case{"links.lvl", 8}}) {
        SCOPED_TRACE(c.Level);
        // No rule is ignored here, so the 8 findings of links.lvl include those about the level as
        // a whole. A clean level prints nothing at all, not even a line that says so.
        const ToolResult r = Run({"check", Fixture(c.Level)});
        // Warnings alone leave the exit code at 0, so a build that runs check stops on errors
        // only.
        EXPECT_EQ(r.Code, 0) << r.Out;
        EXPECT_EQ(Lines(r.Out).size(), c.Findings) << r.Out;
        EXPECT_EQ(r.Out.find(": error: "), std::string::npos);
    }
}

TEST_F(PimoLevelTest, CheckReportsA21stLineAndStillChecksTheFirst20) {
    const std::string level = Fixture("twenty-one.lvl");
    // Where asm, normalize and decode refuse this level with a message on stderr, check reports
    // the extra line as an ordinary finding on stdout. The exit code is 1 in both cases.
    const ToolResult r = Run({"check", level});
    EXPECT_EQ(r.Code, 1);
    ExpectFindings(level, r.Out, {{"21:1", "error", "line 21 and any after it are not loaded"}});
}

// ---- normalize ------------------------------------------------------------

TEST_F(PimoLevelTest, NormalizeGivesWhatTheEditorStores) {
    // messy.lvl: LF, CR and CR LF line ends, a "0V" row, a second victim, the
    // water marker before an item, an empty and a short line, "0000", an "l"
    // entry, bytes 0xE9 and 0x01, a ":" digit, then a Ctrl-Z and junk.
    const ToolResult r = Run({"normalize", Fixture("messy.lvl")});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // The warning goes to stderr and the level to stdout, so a redirected result stays a pure
    // level file. The warning does not change the exit code.
    EXPECT_EQ(r.Err, Fixture("messy.lvl") +
                         ":9:1: warning: the lines after the Ctrl-Z at line 9 are not read\n");
    EXPECT_EQ(r.Out, ReadFile(Fixture("messy.normalized.lvl")));
}

TEST_F(PimoLevelTest, NormalizeOfItsOwnOutputChangesNothing) {
    // The list takes in the damaged fixtures as well: whatever normalize makes of bad input must
    // already be in the form that a second run would write.
    for (const std::string level : {"two-screens.lvl", "messy.lvl", "check-screens.lvl",
                                    "check-links.lvl", "links.lvl", "decode.lvl", "long.lvl"}) {
        for (const bool autoReturn : {false, true}) {
            SCOPED_TRACE(level + (autoReturn ? " --auto-return" : ""));
            // The optional flag is appended at the end so that the input stays at index 1 and the
            // output at index 3. The second run reuses the vector by replacing just these two.
            std::vector<std::string> args{"normalize", Fixture(level), "-o", Work("once")};
            if (autoReturn)
                args.push_back("--auto-return");
            // Only the exit code is checked for the first run, because it may rightly warn or
            // report added links. The second run must be silent.
            ASSERT_EQ(Run(args).Code, 0);
            args[1] = Work("once");
            args[3] = Work("twice");
            const ToolResult r = Run(args);
            ASSERT_EQ(r.Code, 0);
            EXPECT_EQ(r.Err, ""); // no reverse link is left to add either
            EXPECT_EQ(ReadFile(work_ / "twice"), ReadFile(work_ / "once"));
        }
    }
}

TEST_F(PimoLevelTest, NormalizeAutoReturnFillsReverseLinksAndReportsThem) {
    const std::string level = Fixture("links.lvl");
    const ToolResult r = Run({"normalize", "--auto-return", level});
    EXPECT_EQ(r.Code, 0);
    // A link is returned only where the opposite digit is still 0. Screen 1's Right 2 gives screen
    // 2 Left 1, and its Down 4 gives screen 4 Up 1. The Down 7 of screen 5 reaches past the last
    // line of the file, so the level grows to seven lines and screen 6 is filled in as "0000".
    EXPECT_EQ(r.Out, "0240c0Wk0Wd0W\r\n"   // Right 2, Down 4
                     "0001c0Wk0Wd0W\r\n"   // gets Left 1
                     "5000c0Wk0Wd0W\r\n"   // Up 5, whose Down is 7 already: stays one-way
                     "1000c0Wk0Wd0W\r\n"   // an empty line: stored, then gets Up 1
                     "0070c0Wk0Wd0W\r\n"   // Down 7
                     "0000\r\n"            //
                     "5000c0Wk0Wd0W\r\n"); // no line in the file: gets Up 5
    // The text also fixes the order of the reports, which does not follow the screen numbers: the
    // added Left link of screen 2 comes first, then the Up links of screens 7 and 4.
    EXPECT_EQ(r.Err, level + ": Auto-Return from 2 to 1 added.\n" + level +
                         ": Auto-Return from 7 to 5 added.\n" + level +
                         ": Auto-Return from 4 to 1 added.\n");

    const ToolResult plain = Run({"normalize", level});
    EXPECT_EQ(plain.Err, "");
    // Without the option the level keeps its five lines: screens 6 and 7 exist only because of the
    // returned link.
    EXPECT_EQ(Lines(plain.Out).size(), 5u);
}

TEST_F(PimoLevelTest, NormalizeCanReplaceItsInput) {
    fs::copy_file(Fixture("messy.lvl"), work_ / "level");
    // messy.lvl has junk after a Ctrl-Z, which only --force lets normalize drop.
    const ToolResult r = Run({"normalize", "level", "-o", "level", "--force"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(ReadFile(work_ / "level"), ReadFile(Fixture("messy.normalized.lvl")));
    // The listing also proves that writing over the input leaves no helper file beside it.
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"level"});
}

// ---- decode and encode ----------------------------------------------------

TEST_F(PimoLevelTest, DecodeShowsEachScreenAsTheEditorLoadsIt) {
    const ToolResult r = Run({"decode", Fixture("decode.lvl")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Bytes above 127 and control bytes appear as \u00XX: the output is ASCII.
    EXPECT_NE(r.Out.find(R"("string": "0000c0Wk0Wd0W\u00e9\u000111")"), std::string::npos);
    // Bytes above 127 are negative where char is signed and fail c > 0. Where it is unsigned they
    // fail c < 127. Both halves are needed for the test to hold on either kind of platform.
    EXPECT_TRUE(std::all_of(r.Out.begin(), r.Out.end(), [](char c) { return c > 0 && c < 127; }));

    const json level = json::parse(r.Out);
    const json& screens = level["screens"];
    // All 20 screens are listed however few lines the file has, so the indexes used below exist.
    // Index k holds screen k + 1.
    ASSERT_EQ(screens.size(), 20u);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(screens[k]["screen"], k + 1);

    // 1 "3040c0Wk0Wd0W": previews of screen 3's wall row 3 and screen 4's wall row 1
    EXPECT_EQ(screens[0]["neighbours"], json::parse(R"({"up":3,"right":0,"down":4,"left":0})"));
    // A cell is 40 pixels wide. The third wall row of screen 3 is "0J2A": no wall, a gap of 19,
    // two wall cells, so the preview starts at 19 * 40 = 760 and is 80 wide. The full first row of
    // screen 4 gives 32 * 40 = 1280.
    EXPECT_EQ(screens[0]["previews"],
              json::parse(R"([{"left":760,"top":40,"width":80,"height":38},)"
                          R"({"left":0,"top":680,"width":1280,"height":38}])"));
    // 2 "0000c0Wk0Wd0Wb11b22": the second victim is refused with the editor's message
    EXPECT_EQ(screens[1]["slots"],
              json::parse(R"([{"slot":1,"kind":2,"name":"ikVictim","col":1,"row":1,"span":2}])"));
    // The refused item shows up in the screen's own messages, and decode as a whole still ends
    // with 0.
    EXPECT_EQ(screens[1]["messages"], json::parse(R"(["Item already on screen."])"));
    // 3 "0000a3Q3o0Wh0J2A": one wall per run, colours from the letters
    EXPECT_EQ(screens[2]["colours"], json::parse("[0,14,7]"));
    // A wall row is a list of lengths that alternate between wall and gap, beginning with wall.
    // "3Q3" is 3 cells, a gap of 26 and 3 cells, so the second wall starts at column 3 + 26 + 1 =
    // 30. "0J2A" starts with no wall and puts two cells at column 20.
    EXPECT_EQ(screens[2]["slots"], json::parse(R"([
        {"slot":1,"kind":12,"name":"ikWall","col":1,"row":3,"span":3},
        {"slot":2,"kind":12,"name":"ikWall","col":30,"row":3,"span":3},
        {"slot":3,"kind":12,"name":"ikWall","col":20,"row":13,"span":2}])"));
    EXPECT_EQ(screens[2]["water"], false);
    // 5: byte 0xE9 is a kind without a name; byte 0x01 reads as row -47
    EXPECT_EQ(screens[4]["string"], "0000c0Wk0Wd0W\u00e9\u000111");
    // An item is a letter, a row and a column. The kind is the letter's byte minus 96, so "a" is 1
    // and 0xE9 is 233 - 96 = 137. The row byte 0x01 is read like a digit: 1 - 48 = -47. Neither is
    // clamped or refused when a level is loaded.
    EXPECT_EQ(screens[4]["slots"],
              json::parse(R"([{"slot":1,"kind":137,"name":null,"col":1,"row":-47,"span":2}])"));
    // 6 "/000`0Wk0Wd0W": a digit "/" and a letter "`" clear their selections
    EXPECT_EQ(screens[5]["neighbours"]["up"], -1);
    // A colour is the letter's distance from "a". The character before "a" therefore gives -1,
    // while "k" and "d" give 10 and 3.
    EXPECT_EQ(screens[5]["colours"], json::parse("[-1,10,3]"));
    // screens without a line are "0000" in the start-up state
    EXPECT_EQ(screens[19], json::parse(R"({"screen":20,"string":"0000",
        "neighbours":{"up":0,"right":0,"down":0,"left":0},"colours":[2,10,3],"water":false,
        "slots":[],"messages":[],"previews":[]})"));
}

TEST_F(PimoLevelTest, DecodeThenEncodeGivesTheNormalizedLevel) {
    for (const std::string level : {"two-screens.lvl", "messy.lvl", "check-screens.lvl",
                                    "check-links.lvl", "links.lvl", "decode.lvl", "long.lvl"}) {
        SCOPED_TRACE(level);
        // The path through JSON must lose nothing that normalize keeps, odd bytes included. That
        // is why the same list of damaged fixtures is used as for the test of normalize on its own
        // output.
        ASSERT_EQ(Run({"decode", Fixture(level), "-o", Work("level.json")}).Code, 0);
        const ToolResult encoded = Run({"encode", Work("level.json")});
        ASSERT_EQ(encoded.Code, 0) << encoded.Err;
        const ToolResult normalized = Run({"normalize", Fixture(level)});
        EXPECT_EQ(encoded.Out, normalized.Out);
    }
}

TEST_F(PimoLevelTest, EncodeBuildsScreensFromTheirFields) {
    // The entries show the ways a screen can be given: fields only, with a slot named by name, by
    // kind or by both, a string only, and a string together with fields. Screen 3 is left out on
    // purpose and must still take up a line, or the later screens would get wrong numbers.
    WriteFile(work_ / "level.json", R"({"screens":[
        {"screen":1,"neighbours":{"right":2,"left":20},"colours":[0,14,7],"water":true,"slots":[
            {"name":"ikWall","col":1,"row":3,"span":3},{"kind":12,"col":30,"row":3,"span":3},
            {"kind":12,"col":20,"row":13,"span":2},{"kind":12,"col":32,"row":13,"span":1},
            {"name":"ikPlayer","col":2,"row":14},{"kind":8,"name":"ikRaft","col":15,"row":17}]},
        {"screen":2,"neighbours":{"up":3,"right":0,"down":12,"left":1},
         "slots":[{"kind":12,"col":5,"row":8,"span":4},{"kind":5,"col":10,"row":4}]},
        {"screen":4,"string":"0000c0Wk0Wd0W\u00e9\u0001"},
        {"screen":5,"string":"0000","colours":[2,10,3]},
        {"screen":6,"string":"0000","colours":[-1,10,3]}
    ]})");
    const ToolResult r = Run({"encode", "level.json", "-o", "level"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // Left 20 is written "K", and the colours 0, 14, 7 become a, o, h. Items are letter, row,
    // column: the player at column 2, row 14 is "aE2". Water comes last as "s00". The single wall
    // cell at column 32 is not stored, so "0J2A" adds up to 0 + 19 + 2 + 10 = 31. In screen 2,
    // "044O" is a gap of 4, 4 wall cells from column 5 and a gap of 24.
    EXPECT_EQ(ReadFile(work_ / "level"), "020Ka3Q3o0Wh0J2AaE2hHFs00\r\n" // fields only
                                         "30C1c0Wk044Od0We4A\r\n"
                                         "0000\r\n"                  // not given
                                         "0000c0Wk0Wd0W\xe9\x01\r\n" // "string" alone: as written
                                         "0000\r\n"                  // start-up state and "0000"
                                         "0000`0Wk0Wd0W\r\n");       // a field changed
}

TEST_F(PimoLevelTest, EncodeReportsRefusedSlotEntriesAndGoesOn) {
    // The second victim is refused because a screen may hold only one. It must not use up a place,
    // which the count of spiders further down relies on.
    json slots = json::array({{{"name", "ikVictim"}, {"col", 1}, {"row", 1}},
                              {{"name", "ikVictim"}, {"col", 2}, {"row", 2}}});
    // The spiders are entries 2 to 101 of the array. The victim takes one of the 100 places, so 99
    // spiders fit and the last one, at index 101, is refused.
    for (int k = 0; k < 100; ++k)
        slots.push_back({{"name", "ikSpider"}, {"col", 3}, {"row", 3}});
    // Walls exist only in the three wall rows, which share rows 0 to 14 between them. Row 15 is
    // the first row below them.
    const json wallBelowTheRows =
        json::array({{{"kind", 12}, {"col", 1}, {"row", 15}, {"span", 3}}});
    // In a braced list the json type makes an object when each element is a pair that starts with
    // a string, and an array otherwise. Each inner list here is such a set of pairs, so "screens"
    // becomes an array of two objects. Dropping a pair of braces would change the shape of the
    // document.
    WriteFile(work_ / "level.json", json{{"screens",
                                          {{{"screen", 3}, {"slots", slots}},
                                           {{"screen", 4}, {"slots", wallBelowTheRows}}}}}
                                        .dump());

    const ToolResult r = Run({"encode", "level.json"});
    EXPECT_EQ(r.Code, 0);
    // The path in a message is a JSON pointer and counts from 0, while the words count from 1:
    // /slots/101 is slot entry 102. The refused entries are warnings, so encode still writes the
    // rest and ends with 0.
    EXPECT_EQ(
        r.Err,
        "pimo-level: level.json: /screens/0/slots/1: warning: screen 3, slot entry 2 (ikVictim) "
        "not placed: Item already on screen.\n"
        "pimo-level: level.json: /screens/0/slots/101: warning: screen 3, slot entry 102 "
        "(ikSpider) not placed: No room for another item: a screen holds at most 100 walls and "
        "items.\n"
        "pimo-level: level.json: /screens/1/slots/0: warning: screen 4, slot entry 1 (ikWall) "
        "has no cells in the three wall rows (rows 0..14, columns 1..32) and is not stored\n");
    const std::vector<std::string> lines = Lines(r.Out);
    // Screens 1 and 2 are not in the JSON but are written as "0000", which puts screen 3 at index
    // 2 and screen 4 at index 3.
    ASSERT_EQ(lines.size(), 4u);
    // Counting letters works because "b" and "e" occur nowhere in the links, colours and wall rows
    // of this screen. The result is one victim and 99 spiders, 100 places in all.
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), 'b'), 1);
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), 'e'), 99);
    // A screen that was given fields gets its colours and wall rows written out even when its only
    // slot was dropped. It does not fall back to the short "0000".
    EXPECT_EQ(lines[3], "0000c0Wk0Wd0W\r");
}

// ---- the assembler's quote ---------------------------------------------------

// A damaged level: screen 1's Right digit and screen 2's last character (column
// 44, on the export's second TEXT line of that screen) are apostrophes.
const std::string kQuoteLevel = "0'00c0Wk0Wd0W\r\n"
                                "0000c0Wk0Wd0We22e25e28e2Be2Ee2He2Ke2Ne2Qe2T'\r\n";

TEST_F(PimoLevelTest, AsmWarnsOfEachApostropheAndWritesItUnchanged) {
    WriteFile(work_ / "quote.lvl", kQuoteLevel);
    const ToolResult r = Run({"asm", "quote.lvl"});
    EXPECT_EQ(r.Code, 0);
    // Screen 2 has 13 characters before its items and ten items of 3, which makes 43, so the
    // apostrophe is at column 44. The column counts in the level's line, not in the TEXT line,
    // where the same character is the fourth.
    EXPECT_EQ(r.Err, "quote.lvl:1:2: warning: screen 1 holds an apostrophe at column 2, which "
                     "ends the assembler's text; the game's build will refuse this line\n"
                     "quote.lvl:2:44: warning: screen 2 holds an apostrophe at column 44, which "
                     "ends the assembler's text; the game's build will refuse this line\n");
    // The apostrophes are neither doubled nor left out. The export still cuts at 40 characters,
    // after "e2Q", so the second TEXT line carries "e2T", the apostrophe and the comma.
    EXPECT_EQ(ReadFile(work_ / "quote.lvl.asm"),
              "*      ROOM quote.lvl\r\n*\r\n"
              "       TEXT '0'00c0Wk0Wd0W,'\r\n"
              "       TEXT '0000c0Wk0Wd0We22e25e28e2Be2Ee2He2Ke2Ne2Q'\r\n"
              "       TEXT 'e2T','\r\n"
              "       BYTE 44\r\n\r\n");
}

TEST_F(PimoLevelTest, CheckReportsAnApostropheAsAnError) {
    WriteFile(work_ / "quote.lvl", kQuoteLevel);
    const ToolResult r = Run({"check", "quote.lvl", "--ignore", kLevelWideRules});
    EXPECT_EQ(r.Code, 1);
    // Each apostrophe gives two errors at one column: one for what the character means there and
    // one for the quote in the export. As a link digit it reads as 39 - 48 = -9, and at the end of
    // screen 2 it is an item letter without a row and a column.
    ExpectFindings("quote.lvl", r.Out,
                   {
                       {"1:2", "error", "Right neighbour \"'\" reads as -9"},
                       {"1:2", "error", "an apostrophe ends the assembler's text here"},
                       {"2:44", "error", "incomplete item entry"},
                       {"2:44", "error", "an apostrophe ends the assembler's text here"},
                   });
}

// ---- several files -----------------------------------------------------------

TEST_F(PimoLevelTest, CheckOfSeveralFilesReportsEachAsAloneAndSumsUp) {
    struct Case {
        std::vector<std::string> Levels;
        int Code;
        std::string Summary;
    };
    // check-links.lvl: 2 errors, 6 warnings; links.lvl: 8 warnings; two-screens.lvl: clean.
    const std::vector<Case> cases{
        {{"two-screens.lvl", "links.lvl"}, 0, "2 files, 0 errors, 8 warnings\n"},
        {{"check-links.lvl", "two-screens.lvl", "links.lvl"},
         1,
         "3 files, 2 errors, 14 warnings\n"},
        {{"links.lvl", "missing.lvl", "check-links.lvl"}, 1, "3 files, 3 errors, 14 warnings\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Levels));
        std::vector<std::string> args{"check"};
        std::string out;
        std::string err;
        for (const std::string& level : c.Levels) {
            const std::string name = level == "missing.lvl" ? level : Fixture(level);
            args.push_back(name);
            // The expected text is made by running check on each file alone and joining the
            // outputs in argument order. This works because a run with a single file prints no
            // summary, so only one has to be added at the end.
            const ToolResult alone = Run({"check", name});
            out += alone.Out;
            err += alone.Err;
        }
        const ToolResult r = Run(args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, out);
        EXPECT_EQ(r.Err, err + c.Summary);
    }
}

TEST_F(PimoLevelTest, AsmAndNormalizeOfSeveralFilesWriteOneOutputEach) {
    fs::create_directories(work_ / "levels");
    fs::create_directories(work_ / "out");
    fs::copy_file(Fixture("two-screens.lvl"), work_ / "levels" / "a.lvl");
    fs::copy_file(Fixture("long.lvl"), work_ / "levels" / "b.lvl");
    fs::copy_file(Fixture("messy.lvl"), work_ / "levels" / "c.lvl");
    const std::string cut = "levels/b.lvl:1:81: warning: screen 1 is longer than 80 characters; "
                            "only 80 were exported\n";
    const std::string hidden =
        "levels/c.lvl:9:1: warning: the lines after the Ctrl-Z at line 9 are not read\n";

    // Each export beside its level, as alone.
    ASSERT_EQ(Run({"asm", "levels/a.lvl", "-o", "a.asm"}).Code, 0);
    ASSERT_EQ(Run({"asm", "levels/b.lvl", "-o", "b.asm"}).Code, 0);
    ToolResult r = Run({"asm", "levels/a.lvl", "levels/b.lvl"});
    EXPECT_EQ(r.Code, 0);
    // The summary is the last line on stderr and follows the warnings of the files. It uses the
    // singular for a count of one, as in "1 warning".
    EXPECT_EQ(r.Err, cut + "2 files, 0 errors, 1 warning\n");
    const std::string a = ReadFile(work_ / "levels" / "a.lvl.asm");
    // Where the export is written has no effect on its content: the ROOM line comes from the
    // level's file name, not from -o or the output folder.
    EXPECT_EQ(a, ReadFile(work_ / "a.asm"));
    EXPECT_EQ(a.substr(0, a.find('\r')), "*      ROOM a.lvl");
    EXPECT_EQ(ReadFile(work_ / "levels" / "b.lvl.asm"), ReadFile(work_ / "b.asm"));

    // Into one folder; a file that fails does not stop the others.
    r = Run({"asm", "levels/a.lvl", "missing.lvl", "levels/b.lvl", "--out-dir", "out"});
    EXPECT_EQ(r.Code, 1);
    // Messages come in argument order, so the missing file is reported before the warning of
    // b.lvl. Its error raises the exit code to 1, yet both other exports must exist.
    EXPECT_EQ(r.Err, "pimo-level: Cannot read file \"missing.lvl\": No such file or directory\n" +
                         cut + "3 files, 1 error, 1 warning\n");
    EXPECT_EQ(ReadFile(work_ / "out" / "a.lvl.asm"), a);
    EXPECT_EQ(ReadFile(work_ / "out" / "b.lvl.asm"), ReadFile(work_ / "b.asm"));

    // The folder is given with a trailing slash here, which must make no difference to the output
    // paths. Unlike asm, normalize keeps the level's own file name and adds nothing to it.
    r = Run({"normalize", "levels/a.lvl", "levels/c.lvl", "--out-dir", "out/"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, hidden + "2 files, 0 errors, 1 warning\n");
    EXPECT_EQ(ReadFile(work_ / "out" / "a.lvl"), Run({"normalize", "levels/a.lvl"}).Out);
    EXPECT_EQ(ReadFile(work_ / "out" / "c.lvl"), ReadFile(Fixture("messy.normalized.lvl")));

    // In place: the level whose Ctrl-Z would drop lines is left alone.
    r = Run({"normalize", "levels/a.lvl", "levels/c.lvl", "--out-dir", "levels"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("would drop the lines after its Ctrl-Z"), std::string::npos) << r.Err;
    // The refused level must be byte for byte as before. The file named before it is still
    // rewritten, as the next check shows, so a failed run over several files can leave some of
    // them changed.
    EXPECT_EQ(ReadFile(work_ / "levels" / "c.lvl"), ReadFile(Fixture("messy.lvl")));
    EXPECT_EQ(ReadFile(work_ / "levels" / "a.lvl"), ReadFile(work_ / "out" / "a.lvl"));
}

// --strip-extension names the outputs as the Make and CMake rules of a game's
// build do: levels/L01.lvl gives L01.asm with "ROOM L01", and L01.png.
TEST_F(PimoLevelTest, StripExtensionNamesOutputsWithoutTheLevelsExtension) {
    fs::create_directories(work_ / "levels.d");
    fs::create_directories(work_ / "out");
    // The names cover the edge cases: "L02.old.lvl" loses only its last extension, "L03" has none
    // to lose, and the leading dot of ".hidden" does not start an extension. The dot in the folder
    // name "levels.d" must be ignored, or "L03" would be cut in the wrong place.
    for (const char* name : {"L01.lvl", "L02.old.lvl", "L03", ".hidden"})
        fs::copy_file(Fixture("two-screens.lvl"), work_ / "levels.d" / name);
    ToolResult r = Run({"asm", "levels.d/L01.lvl", "levels.d/L02.old.lvl", "levels.d/L03",
                        "levels.d/.hidden", "--out-dir", "out", "--strip-extension"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{
                               "levels.d", "levels.d/.hidden", "levels.d/L01.lvl",
                               "levels.d/L02.old.lvl", "levels.d/L03", "out", "out/.hidden.asm",
                               "out/L01.asm", "out/L02.old.asm", "out/L03.asm"}));
    const std::string l01 = ReadFile(work_ / "out" / "L01.asm");
    EXPECT_EQ(l01.substr(0, l01.find('\r')), "*      ROOM L01");
    // The same export as the rule of a Makefile writes.
    r = Run({"asm", "levels.d/L01.lvl", "--name", "L01", "-o", "make.asm"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadFile(work_ / "make.asm"), l01);
    // Alone and without -o, beside its level.
    r = Run({"asm", "levels.d/L01.lvl", "--strip-extension"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadFile(work_ / "levels.d" / "L01.asm"), l01);
#if PIMO_TOOL_RENDERS
    r = Run({"render", "levels.d/L01.lvl", "levels.d/L03", "--out-dir", "out", "--strip-extension",
             "--scale", "0.05", "--pictures", PIMO_PICTURES_DIR});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(fs::exists(work_ / "out" / "L01.png"));
    EXPECT_TRUE(fs::exists(work_ / "out" / "L03.png"));
#endif
    // The option belongs to commands that add an extension of their own. normalize writes under
    // the level's own name and so refuses it as unknown.
    r = Run({"normalize", "levels.d/L01.lvl", "--strip-extension"});
    EXPECT_EQ(r.Code, 2);
    ExpectOneLine(r.Err, "normalize: unknown option \"--strip-extension\"");
}

TEST_F(PimoLevelTest, SeveralFilesRefuseOutputsTheyCannotShare) {
    struct Case {
        // Exit code 2 stands for a wrong command line and 1 for a file or folder that cannot be
        // used. Hence the missing folder "nope" gives 1, while the other cases here give 2.
        std::vector<std::string> Args;
        int Code;
        std::string Fragment;
    };
    const std::string a = Fixture("two-screens.lvl");
    const std::string b = Fixture("links.lvl");
    const std::vector<Case> cases{
        {{"asm", a, b, "-o", "x.asm"},
         2,
         "asm: -o names the output of one LEVEL file; for 2 give --out-dir DIR"},
        {{"normalize", a, b, "-o", "x"}, 2, "normalize: -o names the output of one LEVEL file"},
        {{"render", a, b, "-o", "x.png"}, 2, "render: -o names the output of one LEVEL file"},
        {{"normalize", a, b}, 2, "normalize: 2 LEVEL files need --out-dir DIR"},
        {{"asm", a, b, "--name", "N"}, 2, "--name plays the file-name field of one LEVEL file"},
        {{"asm", a, "-o", "x", "--out-dir", "out"}, 2, "-o and --out-dir exclude each other"},
        {{"asm", a, b, "--out-dir", "nope"}, 1, "--out-dir \"nope\": No such folder"},
        {{"asm", "levels/a.lvl", "other\\a.lvl", "--out-dir", "out"},
         2,
         "\"levels/a.lvl\" and \"other\\a.lvl\" would both be written to \"out/a.lvl.asm\""},
        {{"normalize", "x/a.lvl", "./x/a.lvl", "--out-dir", "out"}, 2, "would both be written"},
        {{"decode", a, b}, 2, "one file only"},
        {{"check", a, "--out-dir", "out"}, 2, "check: unknown option \"--out-dir\""},
    };
    // The levels "levels/a.lvl" and "x/a.lvl" do not exist. Since the expected answer is the name
    // clash and not a missing file, the output names have to be compared before a level is read. A
    // backslash counts as a folder separator in that comparison.
    fs::create_directory(work_ / "out");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = Run(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        ExpectOneLine(r.Err, c.Fragment);
        EXPECT_EQ(r.Out, "");
        // No case may write a file, not even for the first level in the list, so the empty "out"
        // folder is all that remains after each of them.
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"out"});
    }
}

// ---- swap and move -----------------------------------------------------------

TEST_F(PimoLevelTest, SwapAndMoveRewriteEveryLinkThatNamesAMovedScreen) {
    // Screen 1 Right 2; screen 2 Down 3 and Left 1; screen 3 Up 2, with a
    // spider. LF line ends and a trailing "0000" line, as a script may write.
    WriteFile(work_ / "level", "0200c0Wk0Wd0W\n"
                               "0031c0Wk0Wd0W\n"
                               "2000c0Wk0Wd0We4A\n"
                               "0000\n");
    // All cases start from the same "level", which stays unchanged because results go to stdout or
    // to "out". A move shifts the screens in between: for "1 20", screens 2 to 20 each go down by
    // one and the old screen 1 becomes 20. Screen 2's Left 1 is then "K", and screen 3's Up 2
    // becomes Up 1. The level is written out to its last screen in use: 2 + 17 + 1 = 20 lines.
    const struct {
        std::vector<std::string> Args;
        std::string Level;
    } cases[] = {
        {{"swap", "level", "1", "3"},
         "2000c0Wk0Wd0We4A\r\n" // screen 3, its Up 2 untouched
         "0013c0Wk0Wd0W\r\n"    // Down and Left follow screens 3 and 1
         "0200c0Wk0Wd0W\r\n"},
        {{"move", "level", "3", "1"},
         "3000c0Wk0Wd0We4A\r\n" // screen 3 first; screen 2 is 3 now
         "0300c0Wk0Wd0W\r\n"    // screen 1, its Right 2 now 3
         "0012c0Wk0Wd0W\r\n"},  // screen 2: Down 1, Left 2
        {{"move", "level", "1", "3"},
         "0023c0Wk0Wd0W\r\n"
         "1000c0Wk0Wd0We4A\r\n"
         "0100c0Wk0Wd0W\r\n"},
        {{"swap", "level", "2", "2"}, // changes no link, writes as the editor saves
         "0200c0Wk0Wd0W\r\n"
         "0031c0Wk0Wd0W\r\n"
         "2000c0Wk0Wd0We4A\r\n"},
        {{"move", "level", "1", "20"}, // the level grows to 20 lines
         "002Kc0Wk0Wd0W\r\n"           // Left 1 is 20 now
         "1000c0Wk0Wd0We4A\r\n"
         "0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n"
         "0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n"
         "0100c0Wk0Wd0W\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = Run(c.Args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        EXPECT_EQ(r.Out, c.Level);

        std::vector<std::string> args = c.Args;
        // The same command is run again with -o, so that the file and stdout are held to the same
        // bytes, CR LF line ends included.
        args.insert(args.end(), {"-o", "out"});
        ASSERT_EQ(Run(args).Code, 0);
        EXPECT_EQ(ReadFile(work_ / "out"), c.Level);
    }
}

// ---- mirror -------------------------------------------------------------------

TEST_F(PimoLevelTest, MirrorWritesTheMirroredScreenOnlyAndRefusesWhatHasNoPlace) {
    // Screen 1 with odd links, kept as written; screen 2 a wall and a spider;
    // screen 3 a moth at row 15, which has no place up-down.
    WriteFile(work_ / "level", "Z:0!c0Wk0Wd0We4A\r\n"
                               "30C1c0Wk044Od0We4A\r\n"
                               "0000c0Wk0Wd0WgF6\r\n");
    // Left-right, the wall of 4 cells at column 5 ("044O") moves to column 25 ("0O44") and the
    // spider goes from column 10 to 22. Up-down, the spider goes from row 4 to 13, while the
    // middle wall row is its own mirror image. Links stay as they are in both. Screen 20 has no
    // line in the file, and mirroring it adds none.
    const struct {
        std::vector<std::string> Args;
        std::string Level; // empty: refused
        std::string Err;
    } cases[] = {
        {{"mirror", "level", "2"},
         "Z:0!c0Wk0Wd0We4A\r\n30C1c0Wk0O44d0We4M\r\n0000c0Wk0Wd0WgF6\r\n",
         ""},
        {{"mirror", "level", "--up-down", "2"},
         "Z:0!c0Wk0Wd0We4A\r\n30C1c0Wk044Od0WeDA\r\n0000c0Wk0Wd0WgF6\r\n",
         ""},
        {{"mirror", "level", "1"},
         "Z:0!c0Wk0Wd0We4M\r\n30C1c0Wk044Od0We4A\r\n0000c0Wk0Wd0WgF6\r\n",
         ""},
        {{"mirror", "level", "20"},
         "Z:0!c0Wk0Wd0We4A\r\n30C1c0Wk044Od0We4A\r\n0000c0Wk0Wd0WgF6\r\n",
         ""},
        {{"mirror", "level", "3", "--up-down"},
         "",
         "pimo-level: mirror: level: Not mirrored: Moth at column 6, row 15 has no place in "
         "the mirror image (rows 1 to 13 only).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = Run(c.Args);
        // An empty expected level marks the refused case, so the exit code follows from it and the
        // struct needs no field of its own.
        EXPECT_EQ(r.Code, c.Level.empty() ? 1 : 0);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, c.Level);
    }
    // Twice gives the level back, written over itself.
    const std::string before = ReadFile(work_ / "level");
    // A mirror is its own inverse. The second round reads what the first one wrote over the input,
    // so the test also covers writing in place.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(Run({"mirror", "level", "2", "--up-down", "-o", "level"}).Code, 0);
    EXPECT_EQ(ReadFile(work_ / "level"), before);
}

TEST_F(PimoLevelTest, ClearAndDuplicateWorkOnOneScreen) {
    WriteFile(work_ / "level", "0200c0Wk0Wd0W\n"
                               "1000c0Wk044Od0We4As00\n"
                               "0000\n");
    // clear puts back the start-up colours and removes walls, items and water, but keeps the
    // links: "1000" stays in front. duplicate does the reverse for the copy, which takes over the
    // content with all links 0, so no screen gains a link that is not returned. The copy lands in
    // screen 3, the empty one behind its source.
    const struct {
        std::vector<std::string> Args;
        int Code;
        std::string Level;
        std::string Err;
    } cases[] = {
        {{"clear", "level", "2"}, 0, "0200c0Wk0Wd0W\r\n1000c0Wk0Wd0W\r\n", ""},
        {{"clear", "level", "3"}, 0, "0200c0Wk0Wd0W\r\n1000c0Wk044Od0We4As00\r\n", ""},
        {{"duplicate", "level", "2"},
         0,
         "0200c0Wk0Wd0W\r\n1000c0Wk044Od0We4As00\r\n0000c0Wk044Od0We4As00\r\n",
         ""},
        {{"duplicate", "level", "3"},
         1,
         "",
         "pimo-level: duplicate: level: Not duplicated: screen 3 is empty.\n"},
        {{"clear", "level"},
         2,
         "",
         "pimo-level: clear: missing screen number N (see pimo-level --help)\n"},
        {{"duplicate", "level", "2", "3"},
         2,
         "",
         "pimo-level: duplicate: unexpected argument \"3\" (see pimo-level --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = Run(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, c.Level);
        EXPECT_EQ(r.Err, c.Err);
    }
}

TEST_F(PimoLevelTest, SwapsAndMovesKeepTheLinkFindingsAndUndoInPlace) {
    // check-links.lvl has one-way links and an error; after any swaps and
    // moves check finds the same number of each, under new numbers.
    fs::copy_file(Fixture("check-links.lvl"), work_ / "level");
    const std::string original = ReadFile(work_ / "level");
    // Returns the number of all findings and of those about links. The texts themselves cannot be
    // compared, since they name screens by numbers that each step changes.
    const auto findings = [&] {
        // Which screen is the first, where play starts, changes with the numbers.
        const std::vector<std::string> lines =
            Lines(Run({"check", "level", "--ignore", "player-start,unreachable-screen"}).Out);
        const auto links = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(" links ") != std::string::npos;
        });
        // count_if returns a signed difference type. The cast makes both halves of the pair
        // unsigned, so the second can be compared with 5u without mixing signs.
        return std::pair(lines.size(), static_cast<std::size_t>(links));
    };
    const auto before = findings();
    ASSERT_EQ(before.second, 5u); // 3 one-way links, 2 of them to empty screens
    const std::vector<std::vector<std::string>> steps{
        {"swap", "1", "3"}, {"move", "2", "20"}, {"swap", "6", "20"}, {"move", "18", "4"}};
    // The steps build on each other, as each one writes over "level". A link that went wrong in an
    // early step would therefore still show in the later counts.
    for (const auto& step : steps) {
        ASSERT_EQ(Run({step[0], "level", step[1], step[2], "-o", "level"}).Code, 0);
        EXPECT_EQ(findings(), before) << step[0] << " " << step[1] << " " << step[2];
    }
    // The opposite steps in reverse order give the file back byte for byte.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // A swap undoes itself with the same numbers, but a move needs them exchanged: "move 2 20"
        // is undone by "move 20 2". The steps must run backwards, because each one was made under
        // the numbering that the step before had left.
        const bool swap = (*step)[0] == "swap";
        ASSERT_EQ(Run({(*step)[0], "level", swap ? (*step)[1] : (*step)[2],
                       swap ? (*step)[2] : (*step)[1], "-o", "level"})
                      .Code,
                  0);
    }
    EXPECT_EQ(ReadFile(work_ / "level"), original);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"level"});
}

TEST_F(PimoLevelTest, SwapAndMoveGuardTheLinesAfterACtrlZ) {
    // The literal is split after the Ctrl-Z because a hex escape takes in all hex digits that
    // follow it. Without the break, the zeros of the next line would become part of the escape.
    const std::string level = "0200c0Wk0Wd0W\r\n\x1A"
                              "0000c0Wk0Wd0We7F\r\n";
    WriteFile(work_ / "level", level);
    const std::string warning = "level:2:1: warning: the lines after the Ctrl-Z at line 2 are "
                                "not read\n";
    for (const std::string command : {"swap", "move"}) {
        SCOPED_TRACE(command);
        // The output is the input here, so the unread lines would be lost for good. The command
        // then prints the usual warning, refuses, and must leave the file unchanged.
        ToolResult r = Run({command, "level", "1", "2", "-o", "level"});
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Err, warning + "pimo-level: " + command +
                             ": writing level would drop the lines after its Ctrl-Z; --force "
                             "writes it anyway\n");
        EXPECT_EQ(ReadFile(work_ / "level"), level);
        r = Run({command, "level", "1", "2"});
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.Err, warning);
        EXPECT_EQ(r.Out, "0000\r\n0100c0Wk0Wd0W\r\n");
    }
    const ToolResult r = Run({"swap", "level", "1", "2", "-o", "level", "--force"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(ReadFile(work_ / "level"), "0000\r\n0100c0Wk0Wd0W\r\n");
}

// ---- arguments, files, help -------------------------------------------------

TEST_F(PimoLevelTest, BadArgumentsAndFilesGiveOneLineAndANonZeroExit) {
    struct Case {
        std::vector<std::string> Args;
        int Code;
        std::string Fragment;
    };
    const std::string level = Fixture("two-screens.lvl");
    // Screen numbers must be plain whole numbers from 1 to 20: a leading blank, "4.0" and letters
    // are refused and quoted back as typed. "-1" never gets that far, because a leading dash makes
    // it an option. File names are quoted as given too, with their backslashes.
    const std::vector<Case> cases{
        {{}, 2, "missing command"},
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"asm"}, 2, "asm: missing LEVEL"},
        {{"encode"}, 2, "encode: missing JSON"},
        {{"decode", level, "other.lvl"}, 2, "one file only"},
        {{"asm", level, "--auto-return"}, 2, "asm: unknown option \"--auto-return\""},
        {{"check", level, "-o", "x"}, 2, "check: unknown option \"-o\""},
        {{"normalize", level, "-o"}, 2, "-o needs a value"},
        {{"normalize", level, "-o", "a", "-o", "b"}, 2, "-o is given twice"},
        {{"check", "missing.lvl"}, 1, "\"missing.lvl\": No such file or directory"},
        {{"asm", "DSK\\missing"}, 1, "\"DSK\\missing\": No such file or directory"},
        {{"decode", "."}, 1, "\".\": Is a directory"},
        {{"encode", "missing.json"}, 1, "\"missing.json\": No such file or directory"},
        {{"swap", level}, 2, "swap: missing screen numbers A and B"},
        {{"move", level, "3"}, 2, "move: missing screen number B"},
        {{"move", level, "3", "4", "5"}, 2, "move: unexpected argument \"5\""},
        {{"swap", level, "0", "4"}, 2, "swap: screen numbers go from 1 to 20, not \"0\""},
        {{"swap", level, "3", "21"}, 2, "not \"21\""},
        {{"move", level, "3", "x"}, 2, "not \"x\""},
        {{"move", level, " 3", "4"}, 2, "not \" 3\""},
        {{"move", level, "3", "4.0"}, 2, "not \"4.0\""},
        {{"swap", level, "3", "-1"}, 2, "swap: unknown option \"-1\""},
        {{"swap", level, "3", "4", "--name", "x"}, 2, "swap: unknown option \"--name\""},
        {{"swap", "missing.lvl", "1", "2"}, 1, "\"missing.lvl\": No such file or directory"},
        {{"mirror", level}, 2, "mirror: missing screen number N"},
        {{"mirror", level, "1", "2"}, 2, "mirror: unexpected argument \"2\""},
        {{"mirror", level, "1", "--left-right"}, 2, "mirror: unknown option \"--left-right\""},
        {{"swap", level, "1", "2", "--up-down"}, 2, "swap: unknown option \"--up-down\""},
        {{"move", Fixture("twenty-one.lvl"), "1", "2", "-o", "out"},
         1,
         ":21:1: error: a level holds 20 screens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = Run(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        ExpectOneLine(r.Err, c.Fragment);
        EXPECT_EQ(r.Out, "");
        EXPECT_TRUE(WorkFiles().empty());
    }
}

TEST_F(PimoLevelTest, FailedWriteLeavesNothingBehind) {
    const std::string level = Fixture("two-screens.lvl");
    // encode needs a valid JSON file, or it would fail on reading before it tries to write. That
    // file is in the folder from the start, so each listing is compared with the one taken here
    // and not with an empty one.
    ASSERT_EQ(Run({"decode", level, "-o", "level.json"}).Code, 0);
    const std::vector<std::string> before = WorkFiles();
    // The folder "missing" does not exist. For asm the path can also come from --name, as the
    // output name follows it when -o is absent.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"asm", level, "-o", "missing\\out.asm"},
             {"asm", level, "--name", "missing\\LEVEL"},
             {"normalize", level, "-o", "missing\\out"},
             {"decode", level, "-o", "missing\\out"},
             {"encode", "level.json", "-o", "missing\\out"},
             {"swap", level, "1", "2", "-o", "missing\\out"},
             {"move", level, "2", "1", "-o", "missing\\out"},
         }) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolResult r = Run(args);
        EXPECT_EQ(r.Code, 1);
        ExpectOneLine(r.Err, "Cannot write file \"missing\\");
        EXPECT_EQ(WorkFiles(), before);
    }
}

TEST_F(PimoLevelTest, HelpAndVersion) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"asm", "--help"}}) {
        const ToolResult r = Run(args);
        EXPECT_EQ(r.Code, 0);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the usage line. A plain find would accept it anywhere.
        EXPECT_EQ(r.Out.rfind("Usage: pimo-level", 0), 0u) << r.Out;
        for (const char* command :
             {"asm LEVEL", "check LEVEL", "normalize LEVEL", "decode LEVEL", "encode JSON",
              "render LEVEL", "swap LEVEL A B", "move LEVEL A B",
              "mirror LEVEL N [--up-down] [-o OUT] [--force]"})
            EXPECT_NE(r.Out.find(command), std::string::npos) << command;
        EXPECT_EQ(r.Err, "");
    }
    const ToolResult version = Run({"--version"});
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(version.Out, std::string("pimo-level ") + PIMO_VERSION + "\n");
}

// ---- render ------------------------------------------------------------------

#if PIMO_TOOL_RENDERS

// The width and height of a PNG file, from its header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature. The first chunk follows with 4 bytes of length and 4
    // of type, then the width at offset 16 and the height at 20. That takes 24 bytes, and checking
    // the size first keeps the reads below inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    const auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t k = 0; k < 4; ++k)
            value = value * 256 + static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    return {word(16), word(20)};
}

TEST_F(PimoLevelTest, RenderDrawsAScreenAtItsScale) {
    const std::string level = Fixture("two-screens.lvl");
    // A screen is 1280 x 720 pixels at scale 1. Each case writes to the same out.png, and since
    // the sizes all differ, a file left from the case before cannot pass for the new one. Screen
    // 20 has no line in the level and is still drawn.
    const struct {
        std::vector<std::string> Extra;
        std::pair<int, int> Size;
    } cases[] = {
        {{"--screen", "1"}, {1280, 720}},
        {{"--screen", "2", "--scale", "0.5"}, {640, 360}},
        {{"--screen", "20", "--scale", "0.25"}, {320, 180}},
        {{"--screen", "1", "--scale", "2"}, {2560, 1440}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"render",  level,        "-o",
                                      "out.png", "--pictures", PIMO_PICTURES_DIR};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolResult r = Run(args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(PngSize(ReadFile(work_ / "out.png")), c.Size);
    }
}

TEST_F(PimoLevelTest, RenderOfTheMapGivesTheSameBytesEveryTime) {
    const std::string level = Fixture("links.lvl");
    // The link lets the first run find the pictures by itself in the current folder, while the
    // second names the same folder with --pictures. Both must draw the same image, byte for byte.
    fs::create_directory_symlink(PIMO_PICTURES_DIR, work_ / "Pic");
    ASSERT_EQ(Run({"render", level, "-o", "a.png"}).Code, 0);
    const ToolResult again = Run({"render", level, "-o", "b.png", "--pictures", "Pic"});
    EXPECT_EQ(again.Code, 0) << again.Err;
    const std::string a = ReadFile(work_ / "a.png");
    EXPECT_GT(PngSize(a).first, 0);
    EXPECT_EQ(a, ReadFile(work_ / "b.png"));
    // A larger scale gives a larger map.
    ASSERT_EQ(Run({"render", level, "-o", "c.png", "--scale", "0.25"}).Code, 0);
    EXPECT_GT(PngSize(ReadFile(work_ / "c.png")).first, PngSize(a).first);
}

// Without --pictures, render looks where the editor looks: "Pic" here, then
// share/pimo-editor/Pic beside the program's bin folder, then, for a program
// still in its build folder, the source tree's Pic.
TEST_F(PimoLevelTest, RenderFindsThePicturesWhereTheEditorDoes) {
    // A copy of the programs outside the build folder, as an installation has them.
    const fs::path bin = root_ / "prefix" / "bin";
    fs::create_directories(bin);
    const fs::path built = fs::path(PIMO_LEVEL_EXE).parent_path();
    // Both programs are copied, so that they lie side by side in the new folder just as they do in
    // the build folder.
    for (const char* program : {"pimo-level", "pimo-level-render"})
        fs::copy_file(built / program, bin / program);
    RunOptions copied;
    copied.Exe = (bin / "pimo-level").string();

    // The build's own program, started where no "Pic" is: the source tree's.
    ToolResult r = Run({"render", Fixture("two-screens.lvl"), "-o", "map.png"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");

    // The copy finds none, draws placeholders and says so in one line.
    r = Run({"render", Fixture("two-screens.lvl"), "-o", "map.png"}, copied);
    // Missing pictures are no failure: the map is still drawn with placeholders, the exit code
    // stays 0, and one line on stderr names the files.
    EXPECT_EQ(r.Code, 0);
    ExpectOneLine(r.Err, "pimo-level: Pic: picture files missing or unreadable");
    EXPECT_NE(r.Err.find("Spider.png"), std::string::npos) << r.Err;
    EXPECT_GT(PngSize(ReadFile(work_ / "map.png")).first, 0);

    // The installed pictures beside its bin folder.
    fs::create_directories(root_ / "prefix" / "share" / "pimo-editor");
    fs::create_directory_symlink(PIMO_PICTURES_DIR,
                                 root_ / "prefix" / "share" / "pimo-editor" / "Pic");
    r = Run({"render", Fixture("two-screens.lvl"), "-o", "map.png"}, copied);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");

    // "Pic" in the current folder comes first: an empty one leaves placeholders.
    fs::create_directory(work_ / "Pic");
    // This is the build's own program again, which found the source tree's pictures at the start
    // of the test. An empty "Pic" here must still win: the search stops at the first folder that
    // exists and does not look for one that has the files.
    r = Run({"render", Fixture("two-screens.lvl"), "-o", "map.png"});
    EXPECT_EQ(r.Code, 0);
    ExpectOneLine(r.Err, "pimo-level: Pic: picture files missing or unreadable");
}

TEST_F(PimoLevelTest, RenderOfSeveralFilesDrawsEachIntoTheFolder) {
    fs::create_directory(work_ / "maps");
    const ToolResult r =
        Run({"render", Fixture("two-screens.lvl"), Fixture("links.lvl"), "--out-dir", "maps",
             "--screen", "2", "--scale", "0.5", "--pictures", PIMO_PICTURES_DIR});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // With several files the summary is printed even when there is nothing to report, while a
    // single render is silent.
    EXPECT_EQ(r.Err, "2 files, 0 errors, 0 warnings\n");
    // ".png" is added after the level's extension, as --strip-extension is not given. The --screen
    // and --scale options hold for all files, so both pictures are half of 1280 x 720.
    EXPECT_EQ(WorkFiles(),
              (std::vector<std::string>{"maps", "maps/links.lvl.png", "maps/two-screens.lvl.png"}));
    for (const char* png : {"maps/links.lvl.png", "maps/two-screens.lvl.png"})
        EXPECT_EQ(PngSize(ReadFile(work_ / png)), std::make_pair(640, 360)) << png;
}

TEST_F(PimoLevelTest, RenderRefusesBadArgumentsWithOneLine) {
    struct Case {
        std::vector<std::string> Args;
        int Code;
        std::string Fragment;
    };
    const std::string level = Fixture("two-screens.lvl");
    // Numbers must be read to their last character: "2x" is refused and not taken as 2, and so is
    // "1,5" with a decimal comma. "nan" needs attention when the range check is changed, because
    // every ordered comparison with it is false. The last three cases have valid arguments and
    // fail on a file or folder, hence exit code 1.
    const std::vector<Case> cases{
        {{"render", level}, 2, "render: missing -o OUT.png"},
        {{"render", "-o", "x.png"}, 2, "render: missing LEVEL"},
        {{"render", level, "-o", "x.png", "--screen", "0"}, 2, "from 1 to 20, not \"0\""},
        {{"render", level, "-o", "x.png", "--screen", "21"}, 2, "from 1 to 20, not \"21\""},
        {{"render", level, "-o", "x.png", "--screen", "2x"}, 2, "not \"2x\""},
        {{"render", level, "-o", "x.png", "--scale", "0"}, 2, "from 0.01 to 4, not \"0\""},
        {{"render", level, "-o", "x.png", "--scale", "5"}, 2, "not \"5\""},
        {{"render", level, "-o", "x.png", "--scale", "nan"}, 2, "not \"nan\""},
        {{"render", level, "-o", "x.png", "--scale", "1,5"}, 2, "not \"1,5\""},
        {{"render", level, "-o", "x.png", "--screen"}, 2, "--screen needs a value"},
        {{"render", level, "-o", "x.png", "--name", "n"}, 2, "unknown option \"--name\""},
        {{"asm", level, "--screen", "1"}, 2, "asm: unknown option \"--screen\""},
        {{"render", "missing.lvl", "-o", "x.png"}, 1, "\"missing.lvl\": No such file"},
        {{"render", level, "-o", "x.png", "--pictures", "nope"},
         1,
         "Picture folder \"nope\": No such folder"},
        {{"render", level, "-o", "missing/x.png"}, 1, "Cannot write file \"missing/x.png\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = Run(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        ExpectOneLine(r.Err, c.Fragment);
        EXPECT_EQ(r.Out, "");
        // Holds for the write failure too: a refused render leaves no picture, not even an empty
        // one.
        EXPECT_TRUE(WorkFiles().empty());
    }
}

#else

TEST_F(PimoLevelTest, RenderIsNotAvailableWithoutQt) {
    // The arguments are valid, yet the exit code is 2, the one for a wrong command line. A script
    // can thus tell a build without render from a level that could not be drawn.
    const ToolResult r = Run({"render", Fixture("two-screens.lvl"), "-o", "x.png"});
    EXPECT_EQ(r.Code, 2);
    ExpectOneLine(r.Err, "render is not available in this build");
    EXPECT_TRUE(WorkFiles().empty());
}

#endif

} // namespace
