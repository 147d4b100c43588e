#pragma once

#include "LevelChange.h"
#include "ScreenStrings.h"

#include <span>
#include <string>
#include <string_view>

namespace pimo {

class LevelDocument;

// What a screen command did to a level file's strings: nothing and why, when
// Refusal is not empty.
struct LevelCommandResult {
    std::string Refusal;
};

// One command on a screen as a unit. The table of them feeds the context
// menu of the tabs and of the level map (in its order) and pimo-level's
// commands and usage text; adding a command is one function and one row.
struct ScreenCommand {
    std::string_view Name;     // pimo-level's command and the row's key: "swap"
    std::string_view MenuText; // "Swap with screen N…"
    // pimo-level --help: the lines under "pimo-level NAME LEVEL ...", each
    // indented by six spaces; empty for a command of the window only.
    std::string_view Help;
    bool SecondScreen = false;    // takes a second screen number: "Swap with screen N…"
    bool SeparatorBefore = false; // a menu separator goes before it
    // The window's question for the second screen number: its title, and its
    // text with %1 for the screen the command is on.
    std::string_view AskTitle;
    std::string_view AskText;
    // The operation of the document on `screen` (and `other`; `flag` when
    // the row's Flag is given), one step with its status text. Null for the
    // window's clipboard commands (Copy, Paste), which the window gives a
    // handler of its own by Name.
    LevelChange (*Run)(LevelDocument& document, int screen, int other, bool flag) = nullptr;
    // The same on a level file's strings (pimo-level); null when the command
    // has no form there.
    LevelCommandResult (*RunOnLevel)(ScreenStrings& screens, int screen, int other,
                                     bool flag) = nullptr;
    // For a second screen number: how a refusal begins ("Not swapped"), and
    // why the screen itself is no second screen, %1 for its number.
    std::string_view NotDone = {};
    std::string_view SameScreen = {};
    // An option of the command that makes it do its other form: pimo-level's
    // "--up-down", offered in the menus as a second entry with FlagMenuText.
    // Empty for a command without one.
    std::string_view Flag = {};
    std::string_view FlagMenuText = {};
};

// Why the second screen number given to a row is refused, as the window's
// status line says it: a number outside 1..20, or the screen the command is
// on. Empty when the row takes it.
std::string SecondScreenRefusal(const ScreenCommand& row, int screen, int other);

// Every screen command, in the menus' order.
std::span<const ScreenCommand> ScreenCommands();
// The row named `name`, or null.
const ScreenCommand* FindScreenCommand(std::string_view name);

} // namespace pimo
