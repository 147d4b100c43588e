#pragma once

#include "CheckRules.h"
#include "ScreenSummary.h"

#include "levelfile/LevelFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace pimo {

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
    AsmApostrophe,   // an apostrophe, which ends the export's TEXT literal early
    OneWayLink,      // warning: a neighbour link without its reverse link
    DataAfterCtrlZ,  // warning: lines after a Ctrl-Z, which ends the data
    MoreFindings,    // "and N more on this screen": the rest of a screen's findings
    // The level-wide rules, over the screens' summaries:
    PlayerStart,       // none on screen 1, one on another screen, more than one
    DoorWithoutKey,    // doors of a colour whose key is nowhere in the level
    KeyWithoutDoor,    // keys of a colour whose door is nowhere in the level
    UnreachableScreen, // warning: no chain of links from screen 1 reaches the screen
    LinkToEmpty,       // a link to an empty screen (warning) or to no screen (error)
};

// The rule a kind of finding belongs to (MoreFindings: load-changes).
CheckRule RuleOf(FindingKind kind);

// Findings shown per screen; the rest are counted in one MoreFindings finding.
inline constexpr std::size_t kMaxFindingsPerScreen = 20;

struct ScreenFinding {
    int Column = 0; // 1-based position in the string; one past the end for "the string ends"
    Severity Level = Severity::Error;
    FindingKind Kind = FindingKind::RowNotKept;
    std::string Message;
    // The rule it is reported under: that of its kind (MoreFindings: that of
    // the first finding it counts).
    CheckRule Rule = CheckRule::LoadChanges;
    // The walls and items it names, and the neighbour link (1..4: Up, Right,
    // Down, Left) it is about, 0 for none.
    std::vector<FindingPiece> Pieces;
    int Link = 0;

    bool operator==(const ScreenFinding&) const = default;
};

// A finding of a kind, under its kind's rule.
ScreenFinding MakeFinding(int column, Severity level, FindingKind kind, std::string message);

struct LevelFinding {
    int Line = 0; // the screen's line, 1-based
    ScreenFinding Finding;

    // The screen it is about: its line, but 0 for what concerns the file
    // itself (a 21st line, lines after a Ctrl-Z).
    int Screen() const;

    bool operator==(const LevelFinding&) const = default;
};

// The findings of one screen string, in order of column. Walks the string by
// the loader's reading rules: what the editor would not keep as written is an
// error; a string it keeps but the game or the export may not use as meant is
// a warning.
std::vector<ScreenFinding> CheckScreen(std::string_view text);

// A screen's own findings and the summary the level-wide rules read, from
// one walk of its string.
struct CheckedScreen {
    std::vector<ScreenFinding> Findings;
    ScreenSummary Summary;
};
CheckedScreen CheckAndSummarise(std::string_view text);

// The error of a file with more than 20 lines, at its line 21.
LevelFinding ExtraLinesFinding(const LevelFileContent& level);

// The warning for lines hidden by a Ctrl-Z; Line 0 when the file has none.
LevelFinding CtrlZFinding(const LevelFileContent& level);

// "FILE:LINE:COLUMN: error: message", the file's name shown on one line.
std::string FormatFinding(std::string_view fileName, const LevelFinding& finding);

// A string quoted for a message, bytes outside printable ASCII as \xNN.
std::string Shown(std::string_view text);

} // namespace pimo
