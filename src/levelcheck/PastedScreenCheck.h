#pragma once

#include <string>
#include <string_view>

namespace pimo {

// Why one line of clipboard text (as ReadPastedScreen took it) is no screen
// definition string, as the window's Paste screen says it; empty when it is
// one. It is none when its reading reports an error (what `pimo-level check`
// calls one), or when it lacks the string's shape: four link digits and three
// wall rows, "0000" alone being the empty screen. The reason names the first
// such finding and its column. Link digits that are not valid are no
// reason: Paste leaves them out itself.
std::string PastedScreenRefusal(std::string_view text);

} // namespace pimo
