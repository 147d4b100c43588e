#pragma once

#include "NeighbourPreviews.h"
#include "ScreenState.h"
#include "ScreenStrings.h"

#include <array>
#include <string>
#include <vector>

namespace pimo {

// One screen of a level as the editor shows it on entering the screen.
struct ShownScreen {
    int Number = 0;
    ScreenState State;                  // loaded into a screen in its start-up state
    std::vector<std::string> Messages;  // what the load showed the user
    std::vector<PreviewShape> Previews; // of the neighbours' stored strings
};

ShownScreen ShowScreen(const ScreenStrings& screens, int number);

// Screens 1..20 in order.
std::array<ShownScreen, ScreenStrings::kScreenCount> ShowLevel(const ScreenStrings& screens);

// Whether a screen is as the start-up state shows it: no neighbours, the
// default colours, no water and no slots in use.
bool IsStartUpScreen(const ScreenState& screen);

} // namespace pimo
