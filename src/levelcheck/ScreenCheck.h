#pragma once

#include "levelfile/LevelFile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

enum class Severity { Warning, Error };

// What a finding is about; the tests and scripts can tell findings apart by it.
enum class FindingKind {
    EmptyLine,       // warning: loads as an empty screen
    TooShort,        // 1..3 characters: loads as "0000"
    NoWallRows,      // warning: 4 characters other than "0000"
    FifthNotRead,    // 5 characters: the fifth is never read
    NeighbourRange,  // neighbour digit outside 0..20
    DigitSpelling,   // ":" .. "@": reads as a value the editor writes with another digit
    ColourLetter,    // colour letter outside "a".."o" (other than "`")
    NoColour,        // warning: "`", a row without a colour selection
    RowPastEnd,      // a wall row (or its colour letter) runs past the end of the string
    NegativeRun,     // a run digit below "0"
    ZeroRun,         // a run of length 0 after the first run of a row
    RowPastColumn32, // the runs of a row add up to more than 32 cells
    RowNotKept,      // any other row that the editor stores differently
    IncompleteEntry, // an item entry with fewer than 3 characters left
    ItemLetter,      // item letter outside "a".."u"
    WallEntry,       // an "l" entry: becomes a wall
    WaterMarker,     // water marker other than "s00", a second one, or one before other items
    SecondItem,      // a second victim, moth or raft
    TooManyEntries,  // more than 100 walls and items
    TooManyLines,    // a 21st line
    LongString,      // warning: longer than 80 characters
    OneWayLink,      // warning: a neighbour link without its reverse link
    DataAfterCtrlZ,  // warning: lines after a Ctrl-Z, which ends the data
    MoreFindings,    // "and N more on this screen": the rest of a screen's findings
};

// Findings shown per screen; the rest are counted in one MoreFindings finding.
inline constexpr std::size_t kMaxFindingsPerScreen = 20;

struct ScreenFinding {
    int Column = 0; // 1-based position in the string; one past the end for "the string ends"
    Severity Level = Severity::Error;
    FindingKind Kind = FindingKind::RowNotKept;
    std::string Message;
};

struct LevelFinding {
    int Line = 0; // the screen's line, 1-based
    ScreenFinding Finding;
};

// The findings of one screen string, in order of column. Walks the string by
// the loader's reading rules: what the editor would not keep as written is an
// error; a string it keeps but the game or the export may not use as meant is
// a warning.
std::vector<ScreenFinding> CheckScreen(std::string_view text);

// The findings of a level file: every line, a 21st line, data hidden after a
// Ctrl-Z, and neighbour links whose reverse link is missing. In order of line,
// then column; at most kMaxFindingsPerScreen per line, then one that counts
// the rest (an error when any of them is).
std::vector<LevelFinding> CheckLevel(const LevelFileContent& level);

// The same, with the findings of each line's own string (CheckScreen) taken
// from `ownFindings`: for a caller that keeps them for the strings that did
// not change since its last check.
using OwnFindings = std::function<const std::vector<ScreenFinding>&(int line)>;
std::vector<LevelFinding> CheckLevel(const LevelFileContent& level, const OwnFindings& ownFindings);

// The error of a file with more than 20 lines, at its line 21.
LevelFinding ExtraLinesFinding(const LevelFileContent& level);

// The warning for lines hidden by a Ctrl-Z; Line 0 when the file has none.
LevelFinding CtrlZFinding(const LevelFileContent& level);

// "FILE:LINE:COLUMN: error: message", the file's name shown on one line.
std::string FormatFinding(std::string_view fileName, const LevelFinding& finding);

// A string quoted for a message, bytes outside printable ASCII as \xNN.
std::string Shown(std::string_view text);

} // namespace pimo
