#pragma once

#include "ScreenStrings.h"

#include <vector>

namespace pimo {

// One grey strip that shows a wall run of a neighbour screen.
struct PreviewShape {
    int Row = 0;   // cell row: 2 for the screen above, 18 for the screen below
    int Col = 0;   // first cell column
    int Width = 0; // in cells

    int Left() const { return (Col - 1) * 40; }
    int Top() const { return (Row - 1) * 40; }
    int PixelWidth() const { return Width * 40; }
    static constexpr int kPixelHeight = 38;

    bool operator==(const PreviewShape&) const = default;
};

constexpr int kMaxPreviewShapes = 32;

// The previews of wall row 3 of screen `up` (along the top) and of wall row 1
// of screen `down` (along the bottom), read from their stored strings. 0, or a
// number that names no screen, gives none; so does a string of 8 characters
// or fewer, or one whose row cannot be found before its end. At most 32.
std::vector<PreviewShape> NeighbourRowPreviews(const ScreenStrings& screens, int up, int down);

} // namespace pimo
