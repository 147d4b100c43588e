#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pimo {

// One thing the screen panel shows after a screen string has been loaded, in
// panel pixels. Walls are filled rectangles with a one-pixel black outline;
// pictures come from the kind's picture file; a placeholder stands for an
// item without a picture (water entries, unknown letters).
struct PanelPiece {
    enum class Type { Wall, Picture, Placeholder };
    Type What = Type::Wall;
    int Slot = 0;
    int Kind = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::uint32_t Rgb = 0xFFFFFF; // walls only
    bool Stretch = false;         // pictures only

    bool operator==(const PanelPiece&) const = default;
};

// What the panel shows for one screen string, as the window builds it: the
// pieces in stacking order (the order the window creates their controls, the
// lowest first) and whether the water bar is shown. The neighbour previews
// are not part of it: they belong to the other screens.
struct PanelPicture {
    std::vector<PanelPiece> Pieces;
    bool Water = false;
};

// The walls of the wall rows take their row's colour (black when the row has
// no colour selection); walls written as "l" item entries stay white. A
// colour letter the selectors do not list leaves the start-up colour.
PanelPicture PanelPictureOf(std::string_view screenString);

} // namespace pimo
