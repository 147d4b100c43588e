/*
 * Builds the editor's variable texts from counts, screen numbers and earlier messages; the
 * functions keep no state.
 */
#include "Messages.h"

#include "ItemKind.h"

namespace pimo {

std::string RepeatedRefusalMessage(const std::string& message, int count) {
    if (count <= 1)
        return message;
    return message + " (" + std::to_string(count) + " entries were not placed.)";
}

std::string EntriesNotPlacedMessage(int count) {
    // Noun and verb change together: "1 wall or item was", "2 walls and items were".
    return std::to_string(count) + (count == 1 ? " wall or item was" : " walls and items were") +
           " not placed: a screen holds at most 100 walls and items.";
}

std::string AutoReturnMessage(int from, int to) {
    return "Auto-Return from " + std::to_string(from) + " to " + std::to_string(to) + " added.";
}

std::string PlayerStartStaysMessage(std::string_view message) {
    std::string text(message);
    // Drops one closing full stop so that the sentence can go on: "Pasted." becomes "Pasted; the
    // player start stays on screen 1."
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text + "; the player start stays on screen " + std::to_string(kPlayerStartScreen) + ".";
}

std::string LoneWallCellMessage(int wallRow) {
    return "a lone wall cell at column 32 of wall row " + std::to_string(wallRow) +
           " cannot be stored and is dropped";
}

} // namespace pimo
