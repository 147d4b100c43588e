#pragma once

#include <string>
#include <string_view>

namespace pimo {

// Texts the editor shows to the user, in one place so the window, the loader
// and the command-line tool say the same thing.
inline constexpr const char* kItemAlreadyOnScreen = "Item already on screen.";
// The status line after New.
inline constexpr const char* kNewLevelMessage = "New level.";
inline constexpr const char* kScreenFull =
    "No room for another item: a screen holds at most 100 walls and items.";

// A refusal that one load met `count` times, shown once: the message alone
// for one entry, else followed by "(N entries were not placed.)".
std::string RepeatedRefusalMessage(const std::string& message, int count);

// A load that met more walls and items than the 100 slots hold.
std::string EntriesNotPlacedMessage(int count);

// The message of the auto-return pass for one reverse link written.
std::string AutoReturnMessage(int from, int to);

// A paste's or a duplicate's status line that goes on to say it left a player
// start out: its closing full stop becomes "; the player start stays on screen 1.".
std::string PlayerStartStaysMessage(std::string_view message);

// A wall cell at column 32 with a gap at column 31 (wall row 1..3), which a
// screen string cannot hold; without a capital or a full stop, for a prefix.
std::string LoneWallCellMessage(int wallRow);

} // namespace pimo
