#include "Selection.h"

#include "ItemKind.h"
#include "PanelGrid.h"
#include "ScreenEncoder.h"
#include "ScreenStateLoader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace pimo {

namespace {

constexpr int kPictureLessSize = 90; // an image control without a picture

std::string Count(int count, const char* tail) {
    return std::to_string(count) + tail;
}

std::string WallsAndItems(int count) {
    return std::to_string(count) + (count == 1 ? " wall or item" : " walls and items");
}

bool IsOneOfAKind(int kind) {
    return kind == ikPlayer || IsOnePerScreen(kind);
}

// Whether a wall lying in this wall row over these columns overlaps `wall`.
bool WallsOverlap(const TItemSlot& a, const TItemSlot& b) {
    if (WallRowOf(a.Row) < 0 || WallRowOf(a.Row) != WallRowOf(b.Row))
        return false;
    return a.Col <= b.Col + b.Span - 1 && b.Col <= a.Col + a.Span - 1;
}

// Whether the screen already holds a piece of this piece's kind in its place.
bool IsTaken(const ItemSlotTable& slots, const TItemSlot& piece) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = slots[slot];
        if (s.Kind != piece.Kind)
            continue;
        if (piece.Kind == ikWall ? WallsOverlap(s, piece)
                                 : s.Col == piece.Col && s.Row == piece.Row)
            return true;
    }
    return false;
}

// A piece released one cell lower and right of its place, snapped as a single
// drop is; nullopt when it lands off the panel.
std::optional<TItemSlot> OneCellLowerAndRight(const TItemSlot& piece) {
    TItemSlot moved = piece;
    moved.Col = CellOfPixel(SnapToCell(CellLeft(piece.Col) + kCellSize));
    if (piece.Kind == ikWall) {
        moved.Row = CellOfPixel(SnapWallTop(CellTop(piece.Row) + kCellSize));
        if (moved.Col > kLastPanelColumn || IsWallRowDeleted(moved.Row))
            return std::nullopt;
        moved.Span = CutAtPanelEdge(moved.Col, piece.Span * kCellSize) / kCellSize;
        return moved;
    }
    moved.Row = CellOfPixel(SnapToCell(CellTop(piece.Row) + kCellSize));
    if (IsItemDropDeleted(moved.Col, moved.Row))
        return std::nullopt;
    return moved;
}

// Whether a piece read from the clipboard has a place on the panel.
bool IsPlaceable(const TItemSlot& piece) {
    if (piece.Kind < kFirstKind || piece.Kind > kLastKind || piece.Kind == ikWater)
        return false;
    if (piece.Col < 1 || piece.Col > kLastPanelColumn)
        return false;
    if (piece.Kind == ikWall)
        return piece.Row >= 1 && WallRowOf(piece.Row) >= 0 && piece.Span >= 1 &&
               piece.Col + piece.Span - 1 <= kLastPanelColumn;
    return piece.Row >= 1 && piece.Row <= kLastItemRow;
}

constexpr std::string_view kPiecesHeader = "PIMO-PIECES 1";

} // namespace

// ---- Selection ----------------------------------------------------------------------

std::vector<int> Selection::Slots() const {
    std::vector<int> slots;
    slots.reserve(bits_.count());
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (bits_.test(Index(slot)))
            slots.push_back(slot);
    return slots;
}

void Selection::KeepOccupied(const ItemSlotTable& slots) {
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (slots[slot].Kind == 0)
            bits_.reset(Index(slot));
}

Selection Selection::AllOf(const ItemSlotTable& slots) {
    Selection all;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (slots[slot].Kind != 0)
            all.Add(slot);
    return all;
}

// ---- Rubber band --------------------------------------------------------------------

PixelRect BandBetween(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
}

PixelRect PieceRect(const TItemSlot& piece) {
    PixelRect rect{CellLeft(piece.Col), CellTop(piece.Row), kPictureLessSize, kPictureLessSize};
    if (piece.Kind == ikWall) {
        rect.Width = piece.Span * kCellSize;
        rect.Height = kWallHeight;
    } else if (HasPicture(piece.Kind)) {
        const ItemKindInfo* kind = FindItemKind(piece.Kind);
        rect.Width = kind->Width;
        rect.Height = kind->Height;
    }
    return rect;
}

Selection PiecesTouching(const ItemSlotTable& slots, const PixelRect& band) {
    Selection touched;
    if (band.Width <= 0 || band.Height <= 0)
        return touched;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = slots[slot];
        if (s.Kind == 0)
            continue;
        const PixelRect r = PieceRect(s);
        if (r.Left < band.Left + band.Width && band.Left < r.Left + r.Width &&
            r.Top < band.Top + band.Height && band.Top < r.Top + r.Height)
            touched.Add(slot);
    }
    return touched;
}

// ---- Moving -----------------------------------------------------------------------------

void ClampGroupOffset(const ItemSlotTable& slots, const Selection& group, int& dx, int& dy) {
    for (int slot : group.Slots()) {
        const TItemSlot& s = slots[slot];
        if (s.Kind == 0)
            continue;
        dx = std::max(dx, -CellLeft(s.Col));
        dy = std::max(dy, -CellTop(s.Row));
    }
}

GroupMove MoveGroup(const ItemSlotTable& slots, const Selection& group, int dx, int dy) {
    GroupMove move;
    move.Slots = slots;
    ClampGroupOffset(slots, group, dx, dy);
    move.DX = dx;
    move.DY = dy;
    for (int slot : group.Slots()) {
        TItemSlot& s = move.Slots[slot];
        if (s.Kind == 0)
            continue;
        const int left = CellLeft(s.Col) + dx;
        const int top = CellTop(s.Row) + dy;
        bool gone = false;
        if (s.Kind == ikWall) {
            const int col = CellOfPixel(SnapToCell(left));
            const int row = CellOfPixel(SnapWallTop(top));
            gone = col > kLastPanelColumn || IsWallRowDeleted(row);
            if (!gone) {
                s.Span = CutAtPanelEdge(col, SnapWallWidth(s.Span * kCellSize)) / kCellSize;
                s.Col = col;
                s.Row = row;
            }
        } else {
            const int col = CellOfPixel(SnapToCell(left));
            const int row = CellOfPixel(SnapToCell(top));
            gone = IsDroppedOffPanel(left, top) || IsItemDropDeleted(col, row);
            if (!gone) {
                s.Col = col;
                s.Row = row;
            }
        }
        if (gone) {
            move.Slots.Clear(slot);
            move.LeftOut.push_back(slot);
        } else {
            move.Moved.push_back(slot);
        }
    }
    return move;
}

std::optional<GroupMove> NudgeGroup(const ItemSlotTable& slots, const Selection& group,
                                    NudgeDirection direction) {
    const int dCol = direction == NudgeDirection::Left    ? -1
                     : direction == NudgeDirection::Right ? 1
                                                          : 0;
    const int dRow = direction == NudgeDirection::Up     ? -1
                     : direction == NudgeDirection::Down ? 1
                                                         : 0;
    GroupMove move;
    move.Slots = slots;
    move.DX = dCol * kCellSize;
    move.DY = dRow * kCellSize;
    for (int slot : group.Slots()) {
        TItemSlot& s = move.Slots[slot];
        if (s.Kind == 0)
            continue;
        if (s.Kind == ikWall) {
            const int wallRow = WallRowOf(s.Row) + dRow;
            if (wallRow < 0 || wallRow >= kWallRowCount)
                return std::nullopt;
            if ((dCol < 0 && s.Col + dCol < 1) ||
                (dCol > 0 && s.Col + s.Span - 1 + dCol > kLastPanelColumn))
                return std::nullopt;
            s.Col += dCol;
            s.Row = kWallRowCellRows[static_cast<std::size_t>(wallRow)];
        } else {
            const int col = s.Col + dCol;
            const int row = s.Row + dRow;
            if ((dCol < 0 && col < 1) || (dCol > 0 && col > kLastPanelColumn) ||
                (dRow < 0 && row < 1) || (dRow > 0 && row > kLastItemRow))
                return std::nullopt;
            s.Col = col;
            s.Row = row;
        }
        move.Moved.push_back(slot);
    }
    if (move.Moved.empty())
        return std::nullopt;
    return move;
}

// ---- Deleting -------------------------------------------------------------------------------

ItemSlotTable DeleteGroup(const ItemSlotTable& slots, const Selection& group) {
    ItemSlotTable after = slots;
    for (int slot : group.Slots())
        if (after[slot].Kind != 0)
            after.Clear(slot);
    return after;
}

// ---- Copy and paste ---------------------------------------------------------------------------

std::vector<TItemSlot> CopyPieces(const ItemSlotTable& slots, const Selection& group) {
    std::vector<TItemSlot> pieces;
    for (int slot : group.Slots())
        if (slots[slot].Kind != 0)
            pieces.push_back(slots[slot]);
    return pieces;
}

std::string PiecesScreenString(const std::vector<TItemSlot>& pieces,
                               const std::array<int, kWallRowCount>& colours) {
    ScreenState screen;
    screen.Colours = colours;
    for (const TItemSlot& piece : pieces)
        screen.Slots.Add(piece.Kind, piece.Col, piece.Row, piece.Span);
    return EncodeScreen(screen);
}

std::string PiecesClipboardText(const std::vector<TItemSlot>& pieces) {
    std::string text(kPiecesHeader);
    text += '\n';
    for (const TItemSlot& piece : pieces)
        text += std::to_string(piece.Kind) + ' ' + std::to_string(piece.Col) + ' ' +
                std::to_string(piece.Row) + ' ' + std::to_string(piece.Span) + '\n';
    return text;
}

PiecesRead ReadPiecesClipboardText(std::string_view text) {
    PiecesRead read;
    auto fail = [&read](std::string error) {
        read.Pieces.clear();
        read.Error = std::move(error);
        return read;
    };
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.empty() || lines.front() != kPiecesHeader)
        return fail("The clipboard holds no walls or items of this editor.");
    if (lines.size() == 1)
        return fail("The clipboard's list of walls and items is empty.");
    if (lines.size() - 1 > static_cast<std::size_t>(ItemSlotTable::kSlotCount))
        return fail("The clipboard holds more than 100 walls and items.");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view rest = lines[i];
        int values[4] = {};
        bool ok = true;
        for (int& value : values) {
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos) {
                ok = false;
                break;
            }
            rest.remove_prefix(start);
            const auto [end, error] =
                std::from_chars(rest.data(), rest.data() + rest.size(), value);
            if (error != std::errc()) {
                ok = false;
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
        const TItemSlot piece{values[1], values[2], values[3], values[0]};
        if (!ok || rest.find_first_not_of(' ') != std::string_view::npos || !IsPlaceable(piece))
            return fail("Line " + std::to_string(i + 1) +
                        " of the clipboard's walls and items is damaged: \"" +
                        std::string(lines[i]) + "\".");
        read.Pieces.push_back(piece);
    }
    return read;
}

std::vector<TItemSlot> PiecesOfScreenString(std::string_view text) {
    ScreenState screen;
    LoadScreenInto(screen, text);
    return CopyPieces(screen.Slots, Selection::AllOf(screen.Slots));
}

PasteResult PastePieces(const ItemSlotTable& slots, const std::vector<TItemSlot>& pieces,
                        bool offset) {
    PasteResult paste;
    paste.Slots = slots;
    paste.Offset = offset || std::any_of(pieces.begin(), pieces.end(),
                                         [&](const TItemSlot& p) { return IsTaken(slots, p); });
    for (const TItemSlot& piece : pieces) {
        std::optional<TItemSlot> place = piece;
        if (paste.Offset)
            place = OneCellLowerAndRight(piece);
        if (!place) {
            ++paste.OffPanel;
            continue;
        }
        if (IsOneOfAKind(place->Kind) && paste.Slots.HasKind(place->Kind)) {
            ++paste.SecondOfAKind;
            continue;
        }
        const AddResult added = paste.Slots.Add(place->Kind, place->Col, place->Row, place->Span);
        if (added)
            paste.Added.push_back(added.Slot);
        else
            ++paste.NoRoom;
    }
    return paste;
}

// ---- Keyboard focus -----------------------------------------------------------------------------

int NextPieceSlot(const ItemSlotTable& slots, int from, bool forward) {
    const int n = ItemSlotTable::kSlotCount;
    if (from < 0 || from > n)
        from = 0;
    int slot = from;
    for (int step = 0; step < n + 1; ++step) {
        if (forward)
            slot = slot >= n ? 1 : slot + 1;
        else
            slot = slot <= 1 ? n : slot - 1;
        if (slots[slot].Kind != 0)
            return slot;
    }
    return 0;
}

// ---- Texts --------------------------------------------------------------------------------------

std::string KindWords(int kind) {
    static const char* const words[] = {
        "Player start", "Victim",  "Lamp",        "Bat",        "Spider",
        "Snake",        "Moth",    "Raft",        "Barrier",    "Magenta door",
        "Magenta key",  "Wall",    "Medical kit", "Green door", "Green key",
        "Red door",     "Red key", "Scorpion",    "Water",      "Blinking barrier",
        "Grenade",
    };
    if (kind < kFirstKind || kind > kLastKind)
        return "Item";
    return words[kind - 1];
}

std::string PieceWords(const TItemSlot& piece) {
    if (piece.Kind == ikWall && WallRowOf(piece.Row) >= 0) {
        std::string text = "Wall in wall row " + std::to_string(WallRowOf(piece.Row) + 1) + ", ";
        if (piece.Span <= 1)
            return text + "column " + std::to_string(piece.Col);
        return text + "columns " + std::to_string(piece.Col) + " to " +
               std::to_string(piece.Col + piece.Span - 1);
    }
    return KindWords(piece.Kind) + " at column " + std::to_string(piece.Col) + ", row " +
           std::to_string(piece.Row);
}

std::string SelectedMessage(int count) {
    return count == 0 ? "Nothing selected" : Count(count, " selected");
}

std::string GroupDeletedMessage(int count) {
    return Count(count, " deleted.");
}

std::string GroupCutMessage(int count) {
    return Count(count, " cut.");
}

std::string GroupCopiedMessage(int count) {
    return Count(count, " copied.");
}

std::string NothingToPasteMessage() {
    return "Nothing to paste: the clipboard holds no walls or items of this editor.";
}

std::string GroupMovedMessage(const GroupMove& move) {
    const int moved = static_cast<int>(move.Moved.size());
    const int gone = static_cast<int>(move.LeftOut.size());
    if (gone == 0)
        return Count(moved, " moved.");
    if (moved == 0)
        return WallsAndItems(gone) + " left the level.";
    return Count(moved, " moved, ") + Count(gone, " left the level.");
}

std::string NudgeRefusedMessage() {
    return "Not moved: the selection is at the panel's edge.";
}

std::string PasteLeftOutMessage(const PasteResult& paste) {
    const int count = paste.LeftOutCount();
    if (count == 0)
        return "";
    std::string reasons;
    auto reason = [&reasons](const char* text) {
        reasons += reasons.empty() ? "" : "; ";
        reasons += text;
    };
    if (paste.SecondOfAKind > 0)
        reason("a screen holds one player start, one victim, one moth and one raft");
    if (paste.NoRoom > 0)
        reason("a screen holds at most 100 walls and items");
    if (paste.OffPanel > 0)
        reason("one cell lower and right lies off the panel");
    return WallsAndItems(count) + (count == 1 ? " was" : " were") + " left out: " + reasons + ".";
}

std::string PastedMessage(const PasteResult& paste, bool duplicate) {
    const std::string leftOut = PasteLeftOutMessage(paste);
    if (paste.Added.empty())
        return leftOut;
    const std::string done =
        Count(static_cast<int>(paste.Added.size()), duplicate ? " duplicated." : " pasted.");
    return leftOut.empty() ? done : done + " " + leftOut;
}

} // namespace pimo
