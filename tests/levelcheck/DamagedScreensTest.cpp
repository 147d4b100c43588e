// Damaged screen strings, read by the loader's one walk: what check finds in
// each, and the previews each shows as the screen above and below. Check and
// the previews ride on the loader's walk, so a change of that walk that moves
// a finding or a preview shows here.
#include "levelcheck/ScreenCheck.h"

#include "level/NeighbourPreviews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pimo {
namespace {

using K = FindingKind;
constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// What one finding must look like. Column counts the characters of the screen string from 1, so
// the first colour letter, after the four neighbour digits, is column 5. Message is compared
// whole, so a message reworded in the check has to change here too.
struct Expected {
    int Column;
    Severity Level;
    FindingKind Kind;
    std::string Message;
};

// One row of the table. Rows fill it by position, and the two preview lists have the same type, so
// swapping those members would still compile and would expect the shapes on the wrong side.
// Findings are listed in the order the check returns them, since they are compared index by index.
struct DamagedScreen {
    std::string Text;
    std::vector<Expected> Findings;
    std::vector<PreviewShape> AsUpperNeighbour; // row 3 along the top
    std::vector<PreviewShape> AsLowerNeighbour; // row 1 along the bottom
};

// Row data of one-cell runs, wall and gap in turn, wall first. 31 of them put walls in columns 1,
// 3 .. 31 and complete the row, so the next character is read as a colour letter. After 30 the row
// is still open, so the "k" that follows in the last table row is taken as a run of 52, and 30 +
// 52 gives the 82 in its message.
std::string Ones(std::size_t count) {
    // Parentheses matter: braces would make the two arguments a list of characters.
    return std::string(count, '1');
}

// One-cell previews at every other column from `first` on.
std::vector<PreviewShape> EveryOther(int row, int first, int count) {
    std::vector<PreviewShape> shapes;
    // Wall and gap are one cell each, hence the step of 2: from column 6, 13 shapes end at 6 + 2 *
    // 12 = 30.
    for (int k = 0; k < count; ++k)
        shapes.push_back({row, first + 2 * k, 1});
    return shapes;
}

// Takes head by value, so a braced list or the result of EveryOther can be passed and extended
// without touching anything of the caller's.
std::vector<PreviewShape> Join(std::vector<PreviewShape> head,
                               const std::vector<PreviewShape>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// 101 spiders: one more entry than the slots hold.
std::string ManySpiders() {
    // Four neighbour digits and three empty rows take 13 characters, and 101 entries of 3 bring
    // the total to 316. The last entry starts at 13 + 300 + 1 = 314, the column of the
    // TooManyEntries finding.
    std::string text = "0000c0Wk0Wd0W";
    for (int k = 0; k < 101; ++k)
        text += "e11";
    return text;
}

// The rows both tests walk, built on the first call and then shared. In "0000c0Wk0Wd4" the 4 is
// character 12, so the end is reported at column 13. In the preview the missing runs count as 1
// cell: a wall in columns 1 to 4, a gap at 5, then single cells at 6, 8 .. 30. An empty list
// expects no findings or no shapes.
const std::vector<DamagedScreen>& Table() {
    static const std::vector<DamagedScreen> table{
        {"0000c0Wk0Wd0W", {}, {}, {}},
        {"0000c4", {{7, E, K::RowPastEnd, "wall row 1 runs past the end of the string"}}, {}, {}},
        {"0000c0Wk0W",
         {{11, E, K::RowPastEnd, "wall row 3 has no colour letter: the string ends"}},
         {},
         {}},
        {"0000c0Wk0Wd4",
         {{13, E, K::RowPastEnd, "wall row 3 runs past the end of the string"}},
         Join({{2, 1, 4}}, EveryOther(2, 6, 13)),
         {}},
        {"0000c0Wk/Wd0W",
         {{9, E, K::NegativeRun, "run digit \"/\" of wall row 2 reads as -1"}},
         {},
         {}},
        {"0000c4040Sk0Wd0W",
         {{7, E, K::ZeroRun, "a run of length 0 inside wall row 1; the runs beside it join"}},
         {},
         {{18, 1, 4}, {18, 5, 4}, {18, 9, 28}}},
        {"0000cVVk0Wd0W",
         {{7, E, K::ColourLetter,
           "colour letter \"V\" of wall row 2 is outside \"a\"..\"o\"; the editor keeps the colour "
           "it had"},
          {8, E, K::RowPastColumn32, "the runs of wall row 2 add up to 52 cells; a row has 32"},
          {9, E, K::ColourLetter,
           "colour letter \"0\" of wall row 3 is outside \"a\"..\"o\"; the editor keeps the colour "
           "it had"}},
         {},
         {{18, 1, 31}}},
        {"0000c0Wk0Wd0Wb11b22",
         {{17, E, K::SecondItem,
           "a second ikVictim on the screen; the editor keeps the first (Item already on "
           "screen.)"}},
         {},
         {}},
        {"0000c0Wk0Wd0Ws00e45",
         {{14, E, K::WaterMarker,
           "water marker before other items; the editor writes it after them"}},
         {},
         {}},
        {"0000c0Wk0Wd0We4",
         {{14, E, K::IncompleteEntry, "incomplete item entry \"e4\": an entry has 3 characters"}},
         {},
         {}},
        {"0000c0Wk0Wd0We4Ad",
         {{17, E, K::IncompleteEntry,
           "incomplete item entry \"d\": an entry has 3 characters; this one is not read"}},
         {},
         {}},
        {"0000c0Wk0Wd0Wl8A",
         {{14, E, K::WallEntry,
           "an \"l\" entry places a wall of span 2, which the editor stores in the wall rows"}},
         {},
         {}},
        {"0:00c0Wk0Wd0W",
         {{2, E, K::DigitSpelling, "digit \":\" reads as 10; the editor writes it as \"A\""}},
         {},
         {}},
        {"0000c0Wk0Wd0W!11z22",
         {{14, E, K::ItemLetter, "item letter \"!\" names no item; the entry is dropped"},
          {17, E, K::ItemLetter, "item letter \"z\" names no item kind (\"a\"..\"u\")"}},
         {},
         {}},
        {"0000p1:1Vk0Wd0W",
         {{5, E, K::ColourLetter,
           "colour letter \"p\" of wall row 1 is outside \"a\"..\"o\"; the editor keeps the colour "
           "it had"},
          {7, E, K::DigitSpelling, "digit \":\" reads as 10; the editor writes it as \"A\""}},
         {},
         {{18, 1, 1}, {18, 12, 1}}},
        {"0000`4Sk0W\x01"
         "0W",
         {{5, W, K::NoColour, "colour letter \"`\" leaves wall row 1 without a colour"},
          {11, E, K::ColourLetter,
           "colour letter byte 0x01 of wall row 3 is outside \"a\"..\"o\"; the editor keeps the "
           "colour it had"}},
         {},
         {{18, 1, 4}}},
        {"ZZZZ",
         {{1, E, K::NeighbourRange,
           "Up neighbour \"Z\" reads as 35; a neighbour is 0..20 (\"0\"..\"9\", \"A\"..\"K\")"},
          {2, E, K::NeighbourRange,
           "Right neighbour \"Z\" reads as 35; a neighbour is 0..20 (\"0\"..\"9\", \"A\"..\"K\")"},
          {3, E, K::NeighbourRange,
           "Down neighbour \"Z\" reads as 35; a neighbour is 0..20 (\"0\"..\"9\", \"A\"..\"K\")"},
          {4, E, K::NeighbourRange,
           "Left neighbour \"Z\" reads as 35; a neighbour is 0..20 (\"0\"..\"9\", \"A\"..\"K\")"},
          {5, W, K::NoWallRows,
           "no wall rows: the editor stores this screen with three empty rows in the default "
           "colours"}},
         {},
         {}},
        {ManySpiders(),
         {{81, W, K::LongString,
           "the string has 316 characters; the assembler export keeps the first 80"},
          {314, E, K::TooManyEntries,
           "1 wall or item was not placed: a screen holds at most 100 walls and items."}},
         {},
         {}},
        {"0000c" + Ones(31) + "k0Wd" + Ones(31), {}, EveryOther(2, 1, 16), EveryOther(18, 1, 16)},
        {"0000c" + Ones(30) + "k0Wd" + Ones(30),
         {{36, E, K::RowPastColumn32, "the runs of wall row 1 add up to 82 cells; a row has 32"},
          {37, E, K::ColourLetter,
           "colour letter \"0\" of wall row 2 is outside \"a\"..\"o\"; the editor keeps the colour "
           "it had"},
          {70, E, K::RowPastEnd, "wall row 3 runs past the end of the string"}},
         EveryOther(2, 1, 16),
         Join(EveryOther(18, 1, 15), {{18, 31, 52}})},
    };
    return table;
}

TEST(DamagedScreens, CheckFindings) {
    for (const DamagedScreen& screen : Table()) {
        const std::vector<ScreenFinding> found = CheckScreen(screen.Text);
        std::vector<Expected> got;
        for (const ScreenFinding& f : found)
            got.push_back({f.Column, f.Level, f.Kind, f.Message});
        // ASSERT, since the loop below indexes both lists by k and would read past the end of a
        // shorter list of expectations. It ends the whole test, so later rows are not looked at
        // after a mismatch in number.
        ASSERT_EQ(got.size(), screen.Findings.size()) << Shown(screen.Text);
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].Column, screen.Findings[k].Column) << Shown(screen.Text);
            EXPECT_EQ(got[k].Level, screen.Findings[k].Level) << Shown(screen.Text);
            EXPECT_EQ(got[k].Kind, screen.Findings[k].Kind) << Shown(screen.Text);
            EXPECT_EQ(got[k].Message, screen.Findings[k].Message) << Shown(screen.Text);
        }
    }
}

TEST(DamagedScreens, Previews) {
    for (const DamagedScreen& screen : Table()) {
        // Fresh strings for each row, with the damaged text in slot 2. Passing 2 for one side and
        // 0 for the other asks for the shapes of that side alone, first as the screen above, then
        // as the screen below.
        ScreenStrings screens;
        screens[2] = screen.Text;
        EXPECT_EQ(NeighbourRowPreviews(screens, 2, 0), screen.AsUpperNeighbour)
            << Shown(screen.Text);
        EXPECT_EQ(NeighbourRowPreviews(screens, 0, 2), screen.AsLowerNeighbour)
            << Shown(screen.Text);
    }
}

} // namespace
} // namespace pimo
