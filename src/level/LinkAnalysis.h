#pragma once

#include "ScreenStrings.h"

#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// "Up", "Right", "Down" or "Left": the direction of a neighbour position 1..4.
std::string_view DirectionName(int position);

// A neighbour link whose reverse link is not the way back.
struct OneWayLink {
    int Screen = 0;    // the linking screen
    int Position = 0;  // of the link in its string, 1..4
    int Neighbour = 0; // the screen it names, 1..20
    int Back = 0;      // what the neighbour holds at the reverse position: 0 no link,
                       // 1..20 a link to another screen, anything else no valid screen

    bool operator==(const OneWayLink&) const = default;
};

// The links of screens 1..lastScreen whose neighbour does not link back, as
// the editor reads the strings (one shorter than 4 characters as "0000"; a
// digit that names no screen is no link). In order of screen, then position.
// The auto-return pass fills those whose Back is 0.
std::vector<OneWayLink> FindOneWayLinks(const ScreenStrings& screens,
                                        int lastScreen = ScreenStrings::kScreenCount);

// "screen 3 links Up to screen 5, but screen 5 has no Down link", and the like.
std::string OneWayLinkMessage(const OneWayLink& link);

} // namespace pimo
