#include "WallColours.h"

namespace pimo {

const std::array<WallColour, 15>& WallColours() {
    // Codes 3 to 16 are the colours 2 to 15 of the game machine's video chip;
    // 17 blinks in the game and shows purple here.
    static const std::array<WallColour, 15> colours{{
        {"  3 Medium Green", 0x21C842},
        {"  4 Light Green", 0x5EDC78},
        {"  5 Blue", 0x5455ED},
        {"  6 Light Blue", 0x7D76FC},
        {"  7 Dark Red", 0xD4524D},
        {"  8 Cyan", 0x42EBF5},
        {"  9 Red", 0xFC5554},
        {"10 Light Red", 0xFF7978},
        {"11 Dark Yellow", 0xD4C154},
        {"12 Light Yellow", 0xE6CE80},
        {"13 Dark Green", 0x21B03B},
        {"14 Magenta", 0xC95BBA},
        {"15 Gray", 0xCCCCCC},
        {"16 White", 0xFFFFFF},
        {"17 Blinking", 0x8564CA},
    }};
    return colours;
}

std::uint32_t WallShadeRgb(int shade) {
    if (shade == kWhiteWall)
        return 0xFFFFFF;
    if (shade < 0 || shade >= static_cast<int>(WallColours().size()))
        return 0x000000;
    return WallColours()[static_cast<std::size_t>(shade)].Rgb;
}

} // namespace pimo
