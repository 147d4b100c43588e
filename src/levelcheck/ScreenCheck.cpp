/*
 * Checks one screen string by letting the editor's own loader read it and watching the steps.
 * Checker is the loader's target: it passes the loading on to its base and compares the characters
 * with what the encoder would write back, and differences become findings with a 1-based column.
 * The same walk gathers the summary for the level-wide rules. When a wall row runs out of
 * characters, the later steps report nothing more, but pieces still added are loaded and
 * summarised. The functions at the end build, classify and print findings.
 */
#include "ScreenCheck.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/LinkAnalysis.h"
#include "level/Messages.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenLoader.h"
#include "level/ScreenState.h"
#include "level/ScreenStateLoader.h"
#include "level/Selector.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace pimo {

namespace {

constexpr int kExportedChars = 80;

// A character as a message shows it: printable ones in quotes, others by code,
// so that a finding always stays on one line.
std::string Shown(unsigned char c) {
    if (c > 32 && c < 127)
        return std::string("\"") + static_cast<char>(c) + "\"";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned>(c));
    return buffer;
}

using pimo::Shown; // the string form, declared in the header

// The run list the encoder writes for the walls (column, span) of one row:
// their cells marked as the encoder marks them, cells past column 32 folded
// into column 32.
std::string StoredRunList(const std::vector<std::pair<int, int>>& walls) {
    std::array<bool, 32> cells{};
    for (const auto& [column, span] : walls) {
        if (column < 1)
            continue;
        // A wall at column 31 with span 3 marks cells[30], then cells[31] at col 32, where the
        // loop ends; its third cell adds nothing.
        for (int col = column; col < column + span; ++col) {
            if (col >= 32) {
                cells[31] = true;
                break;
            }
            cells[static_cast<std::size_t>(col - 1)] = true;
        }
    }
    return EncodeRunList(cells);
}

// The screen the checker loads into; a base, so it exists before the loader
// that fills it.
struct LoadedScreen {
    ScreenState Screen;
};

// The kinds the level-wide rules name by place: the player start, the doors
// and the keys.
constexpr bool IsSummarisedKind(int kind) {
    return kind == ikPlayer || kind == ikDoorM || kind == ikKeyM || kind == ikDoorG ||
           kind == ikKeyG || kind == ikDoorR || kind == ikKeyR;
}

// Rides along the loader's own walk of a screen string (ScreenLoader.cpp) as
// its target: the loader tells where each colour letter, run and item entry
// lies and adds the walls and items to this target's slot table, so check
// reads every string exactly as the editor does. Where the editor would read
// past the end of the string, check reports that and looks no further.
class Checker : private LoadedScreen, public ScreenStateLoader {
  public:
    // The checker keeps a view, so the text must outlive it, and it gathers its state from one
    // walk, so a string needs a new Checker.
    explicit Checker(std::string_view text) : ScreenStateLoader(Screen), text_(text) {}

    // The findings, and the summary of what the editor loads.
    CheckedScreen RunAndSummarise() {
        CheckedScreen checked;
        // Run has to come first: the walk fills Screen, placedAny_, kinds_ and items_. For
        // kEmptyScreen it returns at once, and they stay as they were made.
        checked.Findings = Run();
        ScreenSummary& summary = checked.Summary;
        // Links are the values of the digits as written, also when out of range, so the level-wide
        // rules can name a wrong number. Below 4 characters there are not enough digits to read.
        if (Length() >= 4)
            for (int position = 1; position <= 4; ++position)
                summary.Links[static_cast<std::size_t>(position - 1)] = DigitValue(At(position));
        summary.HoldsPieces = Screen.Water || placedAny_;
        summary.Kinds = kinds_;
        summary.Items = std::move(items_);
        return checked;
    }

    // Settles the strings too short for a walk first, then loads the rest and adds what is known
    // only at the end. A column may lie one past the text: a string of 4 characters other than
    // kEmptyScreen is warned at column 5, where its first wall row would start.
    std::vector<ScreenFinding> Run() {
        if (text_ == kEmptyScreen)
            return {};
        if (text_.empty()) {
            Warn(1, FindingKind::EmptyLine, "empty line: loads as an empty screen");
            return findings_;
        }
        if (Length() < 4) {
            Error(1, FindingKind::TooShort,
                  "too short: a string of fewer than 4 characters loads as the empty screen "
                  "\"0000\"");
            CheckApostrophes();
            return findings_;
        }
        if (Length() > kExportedChars)
            Warn(kExportedChars + 1, FindingKind::LongString, AsmLongStringFinding(Length()));
        LoadScreen(text_, *this);
        if (Length() == 4)
            Warn(5, FindingKind::NoWallRows,
                 "no wall rows: the editor stores this screen with three empty rows in the default "
                 "colours");
        else if (Length() == 5)
            Error(5, FindingKind::FifthNotRead,
                  "a string of 5 characters keeps only its neighbours; character 5 is never read");
        if (notPlaced_ > 0)
            Error(firstNotPlaced_, FindingKind::TooManyEntries,
                  EntriesNotPlacedMessage(notPlaced_));
        CheckApostrophes();
        // Findings do not arrive in column order: the length warning at column 81 is added before
        // the walk, the apostrophes after it, and a misplaced water marker is reported once a
        // later item is seen. Those at one column keep their order.
        std::stable_sort(
            findings_.begin(), findings_.end(),
            [](const ScreenFinding& a, const ScreenFinding& b) { return a.Column < b.Column; });
        return findings_;
    }

    // ---- The loader's steps -------------------------------------------------

    void SetNeighbourIndex(int position, int index) override {
        ScreenStateLoader::SetNeighbourIndex(position, index);
        CheckNeighbour(position);
    }

    // The column is one past the last character, where the missing letter would stand. From here
    // on stopped_ silences the other steps, so one cut string does not give a finding for each row
    // after it.
    void WallRowsCut(int wallRow) override {
        if (stopped_)
            return;
        Error(Length() + 1, FindingKind::RowPastEnd,
              "wall row " + std::to_string(wallRow + 1) + " has no colour letter: the string ends");
        stopped_ = true;
    }

    // Opens a row: row_ is reset here, after the letter is judged, so a bad letter does not use up
    // the row's one finding about its runs.
    void ColourLetter(int wallRow, int position) override {
        if (stopped_)
            return;
        const std::string number = std::to_string(wallRow + 1);
        const unsigned char letter = At(position);
        if (letter == 'a' - 1)
            Warn(position, FindingKind::NoColour,
                 "colour letter \"`\" leaves wall row " + number + " without a colour");
        else if (letter < 'a' || letter >= 'a' + kColourEntries)
            Error(position, FindingKind::ColourLetter,
                  "colour letter " + Shown(letter) + " of wall row " + number +
                      " is outside \"a\"..\"o\"; the editor keeps the colour it had");
        // A fresh row; the list of walls keeps its room.
        std::vector<std::pair<int, int>> walls = std::move(row_.Walls);
        walls.clear();
        row_ = RowState{};
        row_.Walls = std::move(walls);
        row_.Start = position + 1;
    }

    // Judges one run digit and notes where its wall lies. Once a row is flagged, its walls and
    // column are still followed, but apart from reaching the end of the string nothing more is
    // reported for its runs.
    void Run(int wallRow, const RunStep& step) override {
        if (stopped_)
            return;
        const std::string number = std::to_string(wallRow + 1);
        if (step.Position > Length()) {
            Error(Length() + 1, FindingKind::RowPastEnd,
                  "wall row " + number + " runs past the end of the string");
            stopped_ = true;
            return;
        }
        entryPosition_ = step.Position;
        const unsigned char c = At(step.Position);
        const int value = DigitValue(c);
        if (!row_.Flagged) {
            if (value < 0) {
                Error(step.Position, FindingKind::NegativeRun,
                      "run digit " + Shown(c) + " of wall row " + number + " reads as " +
                          std::to_string(value));
                row_.Flagged = true;
            } else if (value == 0 && !step.First) {
                // Only the first run may be 0, as no run stands before it to join with the next.
                Error(step.Position, FindingKind::ZeroRun,
                      "a run of length 0 inside wall row " + number + "; the runs beside it join");
                row_.Flagged = true;
            } else {
                row_.Flagged = CheckSpelling(step.Position, value);
            }
        }
        if (step.Wall) {
            row_.EndsInGap = false;
            if (step.Value <= 0)
                return;
            row_.Walls.emplace_back(step.ColumnBefore, step.Value);
        } else {
            row_.EndsInGap = true;
        }
        row_.Column = step.ColumnAfter;
        // Column is the next free column, starting at 1, so a full row of 32 cells ends at 33.
        // Runs of 30 and 4 leave it at 35, reported as 34 cells.
        if (!row_.Flagged && row_.Column > 33) {
            Error(step.Position, FindingKind::RowPastColumn32,
                  "the runs of wall row " + number + " add up to " +
                      std::to_string(row_.Column - 1) + " cells; a row has 32");
            row_.Flagged = true;
        }
    }

    // Compares the row's run digits with what the encoder would write for the walls loaded from
    // them; a difference means that storing the screen would change the row. ColourLetter must
    // have set Start for this row, and `position` is the first column after the digits: Start 6
    // and position 9 give the 3 characters from column 6.
    void RowEnds(int wallRow, int position) override {
        if (stopped_ || row_.Flagged)
            return;
        const std::string_view written =
            text_.substr(static_cast<std::size_t>(row_.Start - 1),
                         static_cast<std::size_t>(position - row_.Start));
        const std::string stored = StoredRunList(row_.Walls);
        if (stored == written)
            return;
        // Runs that cover 31 cells and end in a gap are what the encoder
        // writes for a lone wall cell at column 32; that cell is lost on
        // loading and the last gap comes back one longer.
        if (row_.Column == 32 && row_.EndsInGap && !written.empty()) {
            // If the last gap was written as 5, its digit is raised to 6 before the comparison;
            // when that equals the stored list, the row is the encoder's own text and gets no
            // finding.
            std::string lostLastCell(written);
            lostLastCell.back() =
                HexDigit(DigitValue(static_cast<unsigned char>(written.back())) + 1);
            if (stored == lostLastCell)
                return;
        }
        Error(row_.Start, FindingKind::RowNotKept,
              "wall row " + std::to_string(wallRow + 1) + " runs " + Shown(written) +
                  " are stored as " + Shown(stored));
    }

    // Judges an entry, a letter and two digits, and notes its place and kind for AddItem.
    // entryKind_ stays 0 for a water marker or a dropped entry, so that nothing is taken for an
    // item of that entry.
    void ItemEntry(int position) override {
        if (stopped_)
            return;
        entryPosition_ = position;
        entryKind_ = 0;
        const int left = Length() - position + 1;
        const unsigned char letter = At(position);
        const std::string_view entry = text_.substr(static_cast<std::size_t>(position - 1), 3);
        if (left < 3)
            Error(position, FindingKind::IncompleteEntry,
                  "incomplete item entry " + Shown(entry) + ": an entry has 3 characters");
        if (letter == 's') {
            if (waterPosition_ != 0) {
                Error(position, FindingKind::WaterMarker,
                      "a second water marker; the editor writes one");
            } else {
                waterPosition_ = position;
                if (left >= 3 && entry != "s00")
                    Error(position, FindingKind::WaterMarker,
                          "water marker " + Shown(entry) + " is stored as \"s00\"");
            }
            return;
        }
        // "a" (97) gives 1, "l" (108) gives 12 and "u" (117) gives 21; a backquote gives 0 and
        // anything below it a negative number.
        const int kind = static_cast<int>(letter) - 96;
        if (kind < 1) {
            Error(position, FindingKind::ItemLetter,
                  "item letter " + Shown(letter) + " names no item; the entry is dropped");
            return;
        }
        if (kind == ikWall)
            Error(position, FindingKind::WallEntry,
                  "an \"l\" entry places a wall of span 2, which the editor stores in the wall "
                  "rows");
        else if (kind > kLastKind)
            Error(position, FindingKind::ItemLetter,
                  "item letter " + Shown(letter) + " names no item kind (\"a\"..\"u\")");
        for (int digit = position + 1; digit <= std::min(position + 2, Length()); ++digit)
            CheckSpelling(digit, DigitValue(At(digit)));
        entryKind_ = kind;
    }

    // Lets the base place the piece, then learns from its result what the editor does with it.
    // Walls of run lists and item entries both come through here, told apart by entryKind_. The
    // summary is filled before the stopped_ test, so it holds what was loaded even after the
    // findings have stopped.
    AddResult AddItem(int kind, int col, int row, int span) override {
        const AddResult added = ScreenStateLoader::AddItem(kind, col, row, span);
        if (added) {
            placedAny_ = true;
            // A letter of 128 or above gives a kind of 32 or more, and shifting a 32-bit value
            // that far is undefined.
            if (kind < 32)
                kinds_ |= 1u << kind;
            if (IsSummarisedKind(kind) && entryKind_ != 0)
                items_.push_back({{kind, col, row}, entryPosition_});
        }
        if (stopped_)
            return added;
        if (added.Refusal == AddRefusal::NoFreeSlot) {
            if (notPlaced_ == 0)
                firstNotPlaced_ = entryPosition_;
            ++notPlaced_;
        }
        if (entryKind_ == 0) // a wall of a run list
            return added;
        if (added.Refusal == AddRefusal::AlreadyOnScreen)
            Error(entryPosition_, FindingKind::SecondItem,
                  "a second " + std::string(FindItemKind(kind)->Name) +
                      " on the screen; the editor keeps the first (" + kItemAlreadyOnScreen + ")");
        // The marker's error waits for another item to be placed after it, and waterMoved_ keeps
        // it to one: "s00" followed by two items gives a single error at the marker. An "l" entry
        // does not count, as it is stored in the wall rows.
        if (added && kind != ikWall && waterPosition_ != 0 && !waterMoved_) {
            Error(waterPosition_, FindingKind::WaterMarker,
                  "water marker before other items; the editor writes it after them");
            waterMoved_ = true;
        }
        return added;
    }

    // `position` is where the next entry would start. Equal to Length(), one character is left
    // over; past it, the entries used up the text.
    void ItemsEnd(int position) override {
        if (!stopped_ && position == Length())
            Error(position, FindingKind::IncompleteEntry,
                  "incomplete item entry " +
                      Shown(text_.substr(static_cast<std::size_t>(position - 1))) +
                      ": an entry has 3 characters; this one is not read");
    }

  private:
    // What check keeps of the wall row being read.
    struct RowState {
        int Start = 0; // position of the first run digit
        int Column = 1;
        bool Flagged = false; // one finding per row is enough
        bool EndsInGap = false;
        std::vector<std::pair<int, int>> Walls; // (column, span)
    };

    // A value outside 0..20 gets the range error alone; a value in range may still be spelled with
    // a character the editor would not write, which CheckSpelling looks at.
    void CheckNeighbour(int position) {
        const unsigned char c = At(position);
        const int value = DigitValue(c);
        if (value < 0 || value > ScreenStrings::kScreenCount)
            Error(position, FindingKind::NeighbourRange,
                  std::string(DirectionName(position)) + " neighbour " + Shown(c) + " reads as " +
                      std::to_string(value) +
                      "; a neighbour is 0..20 (\"0\"..\"9\", \"A\"..\"K\")");
        else
            CheckSpelling(position, value);
    }

    // ":" to "@" read as values that the editor writes with other digits.
    // `value` is the digit's own value (DigitValue).
    bool CheckSpelling(int position, int value) {
        const unsigned char c = At(position);
        if (c < ':' || c > '@') // every other character is the digit of its own value
            return false;
        const auto written = static_cast<unsigned char>(HexDigit(value));
        if (written == c)
            return false;
        Error(position, FindingKind::DigitSpelling,
              "digit " + Shown(c) + " reads as " + std::to_string(value) +
                  "; the editor writes it as " + Shown(written));
        return true;
    }

    // The export writes an apostrophe unchanged inside the TEXT literal, which
    // then ends there: the game's build refuses the line.
    void CheckApostrophes() {
        // Looks at the whole text, also past the point where the walk stopped.
        for (const int column : AsmApostropheColumns(text_))
            Error(column, FindingKind::AsmApostrophe, AsmApostropheFinding());
    }

    void Error(int column, FindingKind kind, std::string message) {
        findings_.push_back(MakeFinding(column, Severity::Error, kind, std::move(message)));
    }
    void Warn(int column, FindingKind kind, std::string message) {
        findings_.push_back(MakeFinding(column, Severity::Warning, kind, std::move(message)));
    }

    int Length() const { return static_cast<int>(text_.size()); }
    unsigned char At(int position) const {
        return static_cast<unsigned char>(text_[static_cast<std::size_t>(position - 1)]);
    }

    std::string_view text_;
    std::vector<ScreenFinding> findings_;
    bool stopped_ = false; // the string ended where the editor reads on
    RowState row_;
    int entryPosition_ = 0; // of the run or item entry being added
    int entryKind_ = 0;     // of the item entry being added; 0 in the wall rows
    int waterPosition_ = 0;
    bool waterMoved_ = false;
    int notPlaced_ = 0;
    int firstNotPlaced_ = 0;
    std::uint32_t kinds_ = 0;
    bool placedAny_ = false;
    std::vector<SummaryItem> items_;
};

} // namespace

std::string Shown(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        // Taken as unsigned first: where char is signed, a byte such as 0xE9 would widen to eight
        // hex digits and be cut off by the buffer. A tab shows as \x09.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            shown += c;
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(u));
            shown += buffer;
        }
    }
    return shown + "\"";
}

std::vector<ScreenFinding> CheckScreen(std::string_view text) {
    return Checker(text).Run();
}

CheckedScreen CheckAndSummarise(std::string_view text) {
    return Checker(text).RunAndSummarise();
}

// Kinds with a rule of their own are listed; the rest fall to load-changes, among them the two
// findings about the file, so ignoring load-changes hides those too.
CheckRule RuleOf(FindingKind kind) {
    switch (kind) {
    case FindingKind::LongString:
        return CheckRule::ExportCut;
    case FindingKind::AsmApostrophe:
        return CheckRule::Apostrophe;
    case FindingKind::OneWayLink:
        return CheckRule::OneWayLink;
    case FindingKind::PlayerStart:
        return CheckRule::PlayerStart;
    case FindingKind::DoorWithoutKey:
        return CheckRule::DoorWithoutKey;
    case FindingKind::KeyWithoutDoor:
        return CheckRule::KeyWithoutDoor;
    case FindingKind::UnreachableScreen:
        return CheckRule::UnreachableScreen;
    case FindingKind::LinkToEmpty:
        return CheckRule::LinkToEmpty;
    default:
        return CheckRule::LoadChanges;
    }
}

ScreenFinding MakeFinding(int column, Severity level, FindingKind kind, std::string message) {
    ScreenFinding finding;
    finding.Column = column;
    finding.Level = level;
    finding.Kind = kind;
    finding.Message = std::move(message);
    finding.Rule = RuleOf(kind);
    return finding;
}

int LevelFinding::Screen() const {
    const bool aboutFile =
        Finding.Kind == FindingKind::TooManyLines || Finding.Kind == FindingKind::DataAfterCtrlZ;
    return aboutFile || Line > ScreenStrings::kScreenCount ? 0 : Line;
}

// Without a Ctrl-Z the finding comes back with its default Line, so the caller has to test for
// Line > 0 before using it.
LevelFinding CtrlZFinding(const LevelFileContent& level) {
    if (level.CtrlZLine == 0)
        return {};
    return {level.CtrlZLine,
            MakeFinding(level.CtrlZColumn, Severity::Warning, FindingKind::DataAfterCtrlZ,
                        "the lines after the Ctrl-Z at line " + std::to_string(level.CtrlZLine) +
                            " are not read")};
}

// Does not ask whether there is an extra line at all; CheckLevel tests TooManyLines before the
// call.
LevelFinding ExtraLinesFinding(const LevelFileContent& level) {
    return {level.FirstExtraLine,
            MakeFinding(1, Severity::Error, FindingKind::TooManyLines, ExtraLinesMessage(level))};
}

std::string FormatFinding(std::string_view fileName, const LevelFinding& finding) {
    return ShownFileName(fileName) + ":" + std::to_string(finding.Line) + ":" +
           std::to_string(finding.Finding.Column) + ": " +
           (finding.Finding.Level == Severity::Error ? "error: " : "warning: ") +
           finding.Finding.Message;
}

} // namespace pimo
