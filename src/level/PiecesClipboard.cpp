/*
 * Carries walls and items over the clipboard in two forms: a screen string, made by filling an
 * empty screen and encoding it, and a private text with a header line and four numbers per piece.
 * Reading the private text is all or nothing: lines are split first, then counted, then parsed and
 * checked one by one, and the first bad line discards what was read before it. A screen string is
 * read by loading it into a temporary screen and copying all its pieces.
 */
#include "PiecesClipboard.h"

#include "ItemKind.h"
#include "PanelGrid.h"
#include "ScreenEncoder.h"
#include "ScreenStateLoader.h"

#include <charconv>

namespace pimo {

namespace {

// Whether a piece read from the clipboard has a place on the panel.
bool IsPlaceable(const TItemSlot& piece) {
    if (piece.Kind < kFirstKind || piece.Kind > kLastKind || piece.Kind == ikWater)
        return false;
    if (piece.Col < 1 || piece.Col > kLastPanelColumn)
        return false;
    // The last column covered is Col + Span - 1: a wall at column 31 with Span 2 ends at 32 and
    // fits, with Span 3 it would end at 33 and is refused.
    if (piece.Kind == ikWall)
        return piece.Row >= 1 && WallRowOf(piece.Row) >= 0 && piece.Span >= 1 &&
               piece.Col + piece.Span - 1 <= kLastPanelColumn;
    // Only an item's corner is tested, so its picture may reach past the panel; its Span is not
    // looked at.
    return piece.Row >= 1 && piece.Row <= kLastItemRow;
}

// Compared as a whole line when reading, so changing it makes text copied earlier unreadable.
constexpr std::string_view kPiecesHeader = "PIMO-PIECES 1";

} // namespace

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
    // Only the colours are set; links and water bar keep what a new ScreenState starts with.
    screen.Colours = colours;
    for (const TItemSlot& piece : pieces)
        screen.Slots.Add(piece.Kind, piece.Col, piece.Row, piece.Span);
    return EncodeScreen(screen);
}

// The order is Kind, Col, Row, Span, and ReadPiecesClipboardText relies on it: an item of kind 7
// at column 3, row 9 with Span 2 becomes "7 3 9 2".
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
    // Clearing Pieces here keeps a damaged text from giving half a paste.
    auto fail = [&read](std::string error) {
        read.Pieces.clear();
        read.Error = std::move(error);
        return read;
    };
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Text that ends its lines with CR LF must still match the header and leave nothing after
        // the last number.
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
            // from_chars does not skip leading spaces itself, so they are removed before each
            // number.
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos) {
                ok = false;
                break;
            }
            rest.remove_prefix(start);
            const auto [end, error] =
                std::from_chars(rest.data(), rest.data() + rest.size(), value);
            // A number too large for an int is an error too, not a wrapped value.
            if (error != std::errc()) {
                ok = false;
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
        // Kind comes first in the text but last in this initialiser.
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

} // namespace pimo
