/*
 * Reports what in a level's screen strings would be lost, changed or misread between loading and
 * storing them. CheckScreen runs a Checker over one string, which reads neighbours, wall rows and
 * items from left to right with one shared position. CheckLevel joins those findings with the ones
 * that need the whole level, such as links with no way back, then sorts by line and column and
 * caps the number per screen. FormatFinding turns a finding into a line of output.
 */
#include "ScreenCheck.h"

#include "level/AutoReturn.h"
#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/Messages.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenState.h"
#include "level/Selector.h"
#include "levelfile/FileAccess.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace pimo::tool {

namespace {

constexpr int kExportedChars = 80;
// In the order of the link characters: position p of a string is direction p - 1 here.
constexpr std::string_view kDirections[4] = {"Up", "Right", "Down", "Left"};

// A character as a message shows it: printable ones in quotes, others by code,
// so that a finding always stays on one line.
std::string Shown(unsigned char c) {
    // A space fails this test too and comes out as "byte 0x20".
    if (c > 32 && c < 127)
        return std::string("\"") + static_cast<char>(c) + "\"";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned>(c));
    return buffer;
}

using pimo::tool::Shown; // the string form, declared in the header

// The run list the encoder writes for the walls (column, span) of one row.
std::string StoredRunList(const std::vector<std::pair<int, int>>& walls) {
    // The walls are put into the first row whichever row they came from, on a screen that holds
    // nothing else, so the result can be cut out at a known place.
    ScreenState screen;
    for (const auto& [column, span] : walls)
        screen.Slots.Add(ikWall, column, kWallRowCellRows[0], span);
    const std::string text = EncodeScreen(screen);
    // "0000" + colour letter of row 1, then its runs up to row 2's letter.
    const std::size_t next = text.find('a' + kDefaultColours[1], 5);
    // Index 4 is the colour letter of row 1, so searching from index 5 cannot take that letter for
    // row 2's.
    return text.substr(5, next - 5);
}

// Walks a screen string with the loader's reading rules (ScreenLoader.cpp):
// the same positions, HexValue for every digit, a row that ends once its runs
// cover 31 cells, items from the position after row 3 while at least two
// characters are left, and the slot table's own rules for adding.
class Checker {
  public:
    // Keeps only a view, so the string must outlive the checker.
    explicit Checker(std::string_view text) : text_(text) {}

    // Meant to be called once per object: the position, the slot table and the findings are not
    // reset.
    std::vector<ScreenFinding> Run() {
        // Without this exit the plain empty screen would get the warning for strings of 4
        // characters below.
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
            return findings_;
        }
        // Points at column 81, the first character the export drops; the rest of the string is
        // still checked.
        if (Length() > kExportedChars)
            Warn(kExportedChars + 1, FindingKind::LongString,
                 "the string has " + std::to_string(Length()) +
                     " characters; the assembler export keeps the first 80");
        for (int position = 1; position <= 4; ++position)
            CheckNeighbour(position);
        if (Length() == 4) {
            Warn(5, FindingKind::NoWallRows,
                 "no wall rows: the editor stores this screen with three empty rows in the default "
                 "colours");
        } else if (Length() == 5) {
            Error(5, FindingKind::FifthNotRead,
                  "a string of 5 characters keeps only its neighbours; character 5 is never read");
        } else {
            // The items begin where row 3 ends, so when a row breaks off there is no place to read
            // them from.
            bool rowsComplete = true;
            for (int wallRow = 0; wallRow < kWallRowCount && rowsComplete; ++wallRow)
                rowsComplete = CheckRow(wallRow);
            if (rowsComplete)
                CheckItems();
        }
        // One finding stands for all the entries that got no slot, placed at the first of them.
        if (notPlaced_ > 0)
            Error(firstNotPlaced_, FindingKind::TooManyEntries,
                  EntriesNotPlacedMessage(notPlaced_));
        // Some findings come late but belong further left, such as the long string at column 81 or
        // a water marker noticed at a later item. A stable sort keeps those of one column in the
        // order they were found.
        std::stable_sort(
            findings_.begin(), findings_.end(),
            [](const ScreenFinding& a, const ScreenFinding& b) { return a.Column < b.Column; });
        return findings_;
    }

  private:
    void CheckNeighbour(int position) {
        const unsigned char c = At(position);
        const int value = DigitValue(c);
        // 0 is in range and means no neighbour. The spelling is looked at only for a value in
        // range, so one character gives one finding.
        if (value < 0 || value > ScreenStrings::kScreenCount)
            Error(position, FindingKind::NeighbourRange,
                  std::string(kDirections[position - 1]) + " neighbour " + Shown(c) + " reads as " +
                      std::to_string(value) +
                      "; a neighbour is 0..20 (\"0\"..\"9\", \"A\"..\"K\")");
        else
            CheckSpelling(position, value);
    }

    // ":" to "@" read as values that the editor writes with other digits.
    bool CheckSpelling(int position, int value) {
        // Turns the value back into the digit the editor would write and compares. The result
        // tells whether a finding was made, which readRun takes over as its flag.
        const unsigned char c = At(position);
        const auto written = static_cast<unsigned char>(HexDigit(value));
        if (written == c)
            return false;
        Error(position, FindingKind::DigitSpelling,
              "digit " + Shown(c) + " reads as " + std::to_string(value) +
                  "; the editor writes it as " + Shown(written));
        return true;
    }

    // Returns false where the loader stops: the string ends inside the rows.
    bool CheckRow(int wallRow) {
        const std::string number = std::to_string(wallRow + 1);
        // The finding goes one column past the last character, where the missing letter would
        // stand.
        if (position_ > Length()) {
            Error(Length() + 1, FindingKind::RowPastEnd,
                  "wall row " + number + " has no colour letter: the string ends");
            return false;
        }
        const unsigned char letter = At(position_);
        if (letter == 'a' - 1)
            Warn(position_, FindingKind::NoColour,
                 "colour letter \"`\" leaves wall row " + number + " without a colour");
        else if (letter < 'a' || letter >= 'a' + kColourEntries)
            Error(position_, FindingKind::ColourLetter,
                  "colour letter " + Shown(letter) + " of wall row " + number +
                      " is outside \"a\"..\"o\"; the editor keeps the colour it had");
        ++position_;

        const int rowStart = position_;
        const int cellRow = kWallRowCellRows[static_cast<std::size_t>(wallRow)];
        std::vector<std::pair<int, int>> walls;
        bool flagged = false; // one finding per row is enough
        bool firstRun = true;
        bool endsInGap = false;
        // The next cell to fill, counted from 1, so column - 1 cells are covered so far.
        int column = 1;

        // Reads one run digit; nullopt when the row runs past the end.
        const auto readRun = [&]() -> std::optional<int> {
            if (position_ > Length()) {
                Error(Length() + 1, FindingKind::RowPastEnd,
                      "wall row " + number + " runs past the end of the string");
                return std::nullopt;
            }
            // Remembered before stepping on, so that the findings point at the digit just read.
            const int position = position_++;
            const unsigned char c = At(position);
            const int value = DigitValue(c);
            // Once the row is flagged its digits are still read, as position_ and column must go
            // on as the loader's would; only the reports stop.
            if (!flagged) {
                if (value < 0) {
                    Error(position, FindingKind::NegativeRun,
                          "run digit " + Shown(c) + " of wall row " + number + " reads as " +
                              std::to_string(value));
                    flagged = true;
                } else if (value == 0 && !firstRun) {
                    // A row starts with a wall run, so a first run of 0 is how a row that begins
                    // with a gap is written. Further on, a 0 leaves two walls or two gaps
                    // touching.
                    Error(position, FindingKind::ZeroRun,
                          "a run of length 0 inside wall row " + number +
                              "; the runs beside it join");
                    flagged = true;
                } else {
                    flagged = CheckSpelling(position, value);
                }
            }
            firstRun = false;
            return value;
        };
        const auto checkWidth = [&]() {
            // A full row of 32 cells leaves column at 33, so 34 is the first value that is too
            // wide. The finding points at the digit that went over, the last one read.
            if (!flagged && column > 33) {
                Error(position_ - 1, FindingKind::RowPastColumn32,
                      "the runs of wall row " + number + " add up to " +
                          std::to_string(column - 1) + " cells; a row has 32");
                flagged = true;
            }
        };

        // Wall and gap lengths alternate: runs of 5, 10 and 17 take column from 1 to 6, 16 and 33,
        // and the row ends without another gap. A negative gap moves column back, but each pass
        // reads at least one digit, so the end of the string stops the loop at the latest.
        do {
            const int wallPosition = position_;
            const std::optional<int> wall = readRun();
            if (!wall)
                return false;
            endsInGap = false;
            // A length of 0 or less places no wall and leaves column where it is.
            if (*wall > 0) {
                AddEntry(wallPosition, ikWall, column, cellRow, *wall);
                walls.emplace_back(column, *wall);
                column += *wall;
                checkWidth();
            }
            // A wall that reaches cell 31 ends the row, and the next character is then no gap but
            // the start of the next part.
            if (column < 32) {
                const std::optional<int> gap = readRun();
                if (!gap)
                    return false;
                column += *gap;
                endsInGap = true;
                checkWidth();
            }
        } while (column < 32);

        // The comparison catches what no single digit shows; a flagged row is left out, as its
        // cause is already reported.
        if (!flagged) {
            // Positions count from 1 and indexes from 0: a row start of 6 and a position_ of 9
            // give the three characters from index 5.
            const std::string written(text_.substr(static_cast<std::size_t>(rowStart - 1),
                                                   static_cast<std::size_t>(position_ - rowStart)));
            const std::string stored = StoredRunList(walls);
            // Runs that cover 31 cells and end in a gap are what the encoder
            // writes for a lone wall cell at column 32; that cell is lost on
            // loading and the last gap comes back one longer.
            std::string lostLastCell = written;
            // A wall of 1 and a gap of 30 leave column at 32, with cell 32 not covered. Stored
            // again, the gap is 31, and that difference alone is accepted.
            if (column == 32 && endsInGap)
                lostLastCell.back() =
                    HexDigit(DigitValue(static_cast<unsigned char>(written.back())) + 1);
            if (stored != written && stored != lostLastCell)
                Error(rowStart, FindingKind::RowNotKept,
                      "wall row " + number + " runs " + Shown(written) + " are stored as " +
                          Shown(stored));
        }
        return true;
    }

    void CheckItems() {
        // 0 stands for no marker seen, which no real position can be, as items come after the
        // neighbours and rows.
        int waterPosition = 0;
        bool waterMoved = false;
        // As the loader: an entry must begin at least one character before the end.
        while (position_ < Length()) {
            const int position = position_;
            // Counts the entry's own letter: at position 19 of 20 characters, 2 are left, so the
            // entry is reported as incomplete but still goes through the checks below.
            const int left = Length() - position + 1;
            const unsigned char letter = At(position);
            const std::string entry(text_.substr(static_cast<std::size_t>(position - 1), 3));
            if (left < 3)
                Error(position, FindingKind::IncompleteEntry,
                      "incomplete item entry " + Shown(entry) + ": an entry has 3 characters");
            if (letter == 's') {
                if (waterPosition != 0) {
                    Error(position, FindingKind::WaterMarker,
                          "a second water marker; the editor writes one");
                } else {
                    waterPosition = position;
                    // A marker that is cut short already has its finding from above.
                    if (left >= 3 && entry != "s00")
                        Error(position, FindingKind::WaterMarker,
                              "water marker " + Shown(entry) + " is stored as \"s00\"");
                }
            } else {
                // "a" has code 97 and becomes kind 1, "l" becomes 12. Characters up to "`" give 0
                // or less and never reach the slot table.
                const int kind = static_cast<int>(letter) - 96;
                if (kind < 1) {
                    Error(position, FindingKind::ItemLetter,
                          "item letter " + Shown(letter) + " names no item; the entry is dropped");
                } else {
                    // Both cases are reported yet still handed to the slot table below, which
                    // decides about them as it does for any other entry.
                    if (kind == ikWall)
                        Error(position, FindingKind::WallEntry,
                              "an \"l\" entry places a wall of span 2, which the editor stores in "
                              "the wall rows");
                    else if (kind > kLastKind)
                        Error(position, FindingKind::ItemLetter,
                              "item letter " + Shown(letter) +
                                  " names no item kind (\"a\"..\"u\")");
                    // The upper bound keeps an incomplete entry from being checked past the end of
                    // the string.
                    for (int digit = position + 1; digit <= std::min(position + 2, Length());
                         ++digit)
                        CheckSpelling(digit, HexValue(text_, digit));
                    // In the string the row digit comes before the column digit, the reverse of
                    // the argument order here.
                    const AddResult added = AddEntry(position, kind, HexValue(text_, position + 2),
                                                     HexValue(text_, position + 1), 2);
                    if (added.Refusal == AddRefusal::AlreadyOnScreen)
                        Error(position, FindingKind::SecondItem,
                              "a second " + std::string(FindItemKind(kind)->Name) +
                                  " on the screen; the editor keeps the first (" +
                                  kItemAlreadyOnScreen + ")");
                    // Only an item that was really placed counts, and walls do not, since they are
                    // stored in the rows. The finding sits on the marker and is made once, however
                    // many items follow.
                    if (added && kind != ikWall && waterPosition != 0 && !waterMoved) {
                        Error(waterPosition, FindingKind::WaterMarker,
                              "water marker before other items; the editor writes it after them");
                        waterMoved = true;
                    }
                }
            }
            // Steps a full entry even when only 2 characters were left; position_ then lies past
            // the end and the check after the loop stays quiet.
            position_ += 3;
        }
        // True when a single character is left over: with items from position 20 to 23, 20 to 22
        // make an entry and 23 remains.
        if (position_ == Length())
            Error(position_, FindingKind::IncompleteEntry,
                  "incomplete item entry " +
                      Shown(text_.substr(static_cast<std::size_t>(position_ - 1))) +
                      ": an entry has 3 characters; this one is not read");
    }

    // Counts only refusals for want of a slot; the caller sees any other refusal in the result.
    AddResult AddEntry(int position, int kind, int col, int row, int span) {
        const AddResult added = slots_.Add(kind, col, row, span);
        if (added.Refusal == AddRefusal::NoFreeSlot) {
            if (notPlaced_ == 0)
                firstNotPlaced_ = position;
            ++notPlaced_;
        }
        return added;
    }

    void Error(int column, FindingKind kind, std::string message) {
        findings_.push_back({column, Severity::Error, kind, std::move(message)});
    }
    void Warn(int column, FindingKind kind, std::string message) {
        findings_.push_back({column, Severity::Warning, kind, std::move(message)});
    }

    int Length() const { return static_cast<int>(text_.size()); }
    // Positions count from 1, and there is no range check: callers make sure that position is
    // within 1..Length().
    unsigned char At(int position) const {
        return static_cast<unsigned char>(text_[static_cast<std::size_t>(position - 1)]);
    }

    std::string_view text_;
    std::vector<ScreenFinding> findings_;
    // Walls and items share this one table and are added in reading order, so walls can use up
    // slots that later items would need.
    ItemSlotTable slots_;
    int position_ = 5;
    int notPlaced_ = 0;
    int firstNotPlaced_ = 0;
};

// The text the loader reads in place of a stored string.
std::string_view LoadedText(const std::string& text) {
    // Strings too short to hold four links are read as the empty screen, so the link check can use
    // positions 1 to 4 of any result.
    return text.size() < 4 ? std::string_view(kEmptyScreen) : std::string_view(text);
}

// A 1 MiB line of rubbish holds hundreds of thousands of findings; a reader
// needs the first few of each screen and how many more there are.
std::vector<LevelFinding> CapPerScreen(std::vector<LevelFinding> findings) {
    // Expects findings sorted by line, as each run of equal lines is taken as one screen. A screen
    // with 3 findings above the cap keeps the first ones and gains one more that says "and 3 more
    // on this screen".
    std::vector<LevelFinding> kept;
    std::size_t k = 0;
    while (k < findings.size()) {
        std::size_t end = k;
        while (end < findings.size() && findings[end].Line == findings[k].Line)
            ++end;
        const std::size_t shown = std::min(end - k, kMaxFindingsPerScreen);
        for (std::size_t n = k; n < k + shown; ++n)
            kept.push_back(std::move(findings[n]));
        if (k + shown < end) {
            bool errors = false;
            // The closing entry is an error if any of those it replaces is one, so that capping
            // does not hide that a screen has errors.
            for (std::size_t n = k + shown; n < end; ++n)
                errors = errors || findings[n].Finding.Level == Severity::Error;
            kept.push_back(
                {findings[k].Line,
                 {findings[k + shown].Finding.Column, errors ? Severity::Error : Severity::Warning,
                  FindingKind::MoreFindings,
                  "and " + std::to_string(end - k - shown) + " more on this screen"}});
        }
        k = end;
    }
    return kept;
}

} // namespace

std::string Shown(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte above 127 would be negative and print
        // with extra digits.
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

std::vector<LevelFinding> CheckLevel(const LevelFileContent& level) {
    std::vector<LevelFinding> findings;
    for (int line = 1; line <= level.LinesStored; ++line)
        for (ScreenFinding& finding : CheckScreen(level.Screens[line]))
            findings.push_back({line, std::move(finding)});

    // A second pass, since a link can only be judged against the screen it leads to. If screen 3
    // links Right to screen 7, then screen 7 must link Left to 3.
    for (int screen = 1; screen <= level.LinesStored; ++screen) {
        const std::string_view text = LoadedText(level.Screens[screen]);
        for (int position = 1; position <= 4; ++position) {
            const int neighbour = HexValue(text, position);
            // 0 is no link, and a value out of range already has its finding from CheckNeighbour.
            // The test also keeps the index into Screens below within 1..20.
            if (neighbour < 1 || neighbour > ScreenStrings::kScreenCount)
                continue;
            const int reverse = ReversePosition(position);
            const int back = HexValue(LoadedText(level.Screens[neighbour]), reverse);
            if (back == screen)
                continue;
            const std::string link = "screen " + std::to_string(screen) + " links " +
                                     std::string(kDirections[position - 1]) + " to screen " +
                                     std::to_string(neighbour) + ", but screen " +
                                     std::to_string(neighbour) + " ";
            const std::string direction(kDirections[reverse - 1]);
            std::string message;
            if (back == 0)
                message = link + "has no " + direction + " link";
            else if (back >= 1 && back <= ScreenStrings::kScreenCount)
                message = link + "links " + direction + " to screen " + std::to_string(back);
            else
                message = link + "has no valid " + direction + " link";
            // The link's position is also its column, as the links are the first characters of the
            // line.
            findings.push_back(
                {screen,
                 {position, Severity::Warning, FindingKind::OneWayLink, std::move(message)}});
        }
    }

    if (const LevelFinding hidden = CtrlZFinding(level); hidden.Line > 0)
        findings.push_back(hidden);

    if (level.TooManyLines)
        findings.push_back(
            {level.FirstExtraLine,
             {1, Severity::Error, FindingKind::TooManyLines,
              "a level holds 20 screens; line " + std::to_string(level.FirstExtraLine) +
                  " and any after it are not loaded"}});

    // Sorting by line also brings each screen's findings together, which CapPerScreen relies on;
    // it must therefore come first.
    std::stable_sort(
        findings.begin(), findings.end(), [](const LevelFinding& a, const LevelFinding& b) {
            return a.Line != b.Line ? a.Line < b.Line : a.Finding.Column < b.Finding.Column;
        });
    return CapPerScreen(std::move(findings));
}

LevelFinding CtrlZFinding(const LevelFileContent& level) {
    if (level.CtrlZLine == 0)
        return {};
    return {level.CtrlZLine,
            {level.CtrlZColumn, Severity::Warning, FindingKind::DataAfterCtrlZ,
             "the lines after the Ctrl-Z at line " + std::to_string(level.CtrlZLine) +
                 " are not read"}};
}

// Gives the form name:line:column: severity: message, for example "level:3:81: warning: " and then
// the text. Line and column both count from 1.
std::string FormatFinding(std::string_view fileName, const LevelFinding& finding) {
    return ShownFileName(fileName) + ":" + std::to_string(finding.Line) + ":" +
           std::to_string(finding.Finding.Column) + ": " +
           (finding.Finding.Level == Severity::Error ? "error: " : "warning: ") +
           finding.Finding.Message;
}

} // namespace pimo::tool
