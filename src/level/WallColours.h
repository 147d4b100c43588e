#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pimo {

// One entry of the wall colour list: colour code = index + 3.
struct WallColour {
    std::string_view Text; // "  5 Blue"
    std::uint32_t Rgb;     // 0xRRGGBB
};

// The 15 wall colours, index 0..14, the selection index of a colour selector.
const std::array<WallColour, 15>& WallColours();

// The shade of a wall fresh from the palette, not yet given its row's colour.
constexpr int kWhiteWall = -2;

// The colour (0xRRGGBB) a wall is drawn in from its shade: the colour list
// index its row's selector had when it was coloured; white for kWhiteWall;
// black for a selector without selection (-1) or an index outside the list.
std::uint32_t WallShadeRgb(int shade);

} // namespace pimo
