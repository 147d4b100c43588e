#pragma once

#include "level/ScreenOperations.h"
#include "level/ScreenStrings.h"

#include <string>
#include <vector>

namespace pimo::tool {

// One renumbering of screens, as the editor and pimo-level swap and move do it.
struct RenumberStep {
    enum class Kind { Swap, Move };
    Kind What = Kind::Swap;
    int From = 0; // Swap: one of the two screens; Move: the screen that moves
    int To = 0;   // Swap: the other one; Move: its new number

    Renumbering AsRenumbering() const;
    bool operator==(const RenumberStep&) const = default;
};

// "screens 3 and 7 swapped", "screen 2 moved to 9".
std::string RenumberStepText(const RenumberStep& step);

// The swaps and moves, in the order to apply them, that take `before` to
// screens that kept their contents under new numbers in `after`: each step
// makes more screens of the renumbered level equal to `after`, strings and
// rewritten links alike, and the search stops when no swap or move does.
// Screens that are written alike (such as the empty "0000") give no step,
// as a renumbering among them changes nothing. Empty when no screen was
// renumbered.
std::vector<RenumberStep> FindRenumbering(const ScreenStrings& before, const ScreenStrings& after);

} // namespace pimo::tool
