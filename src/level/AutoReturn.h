#pragma once

#include "ScreenStrings.h"

#include <string>
#include <vector>

namespace pimo {

// The position in a neighbour's string that holds the reverse of a link at
// position p (Up 1 <-> Down 3, Right 2 <-> Left 4).
int ReversePosition(int p);

// Writes the reverse link to screen i into position p of screen n's string when
// that position holds "0". Returns the message to report, or an empty string
// when nothing was written (already linked, beyond the end, or n names no screen).
std::string AutoReturn(ScreenStrings& screens, int i, int n, int p);

// Visits screens 1..20 and fills in every missing reverse link. Returns the
// messages in the order the links were written.
std::vector<std::string> AutoReturnPass(ScreenStrings& screens);

} // namespace pimo
