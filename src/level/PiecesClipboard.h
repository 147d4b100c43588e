#pragma once

#include "ItemSlotTable.h"
#include "ScreenState.h"
#include "Selection.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// What a copy of walls and items puts on the clipboard, and how a paste reads it back.

// The group's pieces (Kind, Col, Row, Span) in slot order.
std::vector<TItemSlot> CopyPieces(const ItemSlotTable& slots, const Selection& group);

// The plain text of a copy: a screen definition string of just these pieces,
// with no neighbours, the colours of `colours` and no water bar.
std::string PiecesScreenString(const std::vector<TItemSlot>& pieces,
                               const std::array<int, kWallRowCount>& colours);

// The private format of a copy, which keeps each piece exactly as it was
// (a screen string joins touching walls and renumbers them).
std::string PiecesClipboardText(const std::vector<TItemSlot>& pieces);

struct PiecesRead {
    std::vector<TItemSlot> Pieces;
    std::string Error; // empty when the text was read
};
// Reads the private format; any damage gives an Error and no pieces.
PiecesRead ReadPiecesClipboardText(std::string_view text);
// The walls and items of a screen definition string, as loading it gives them.
std::vector<TItemSlot> PiecesOfScreenString(std::string_view text);

} // namespace pimo
