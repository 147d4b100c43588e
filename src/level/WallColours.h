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

} // namespace pimo
