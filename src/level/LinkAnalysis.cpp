/*
 * Looks for neighbour links that the other screen does not answer and words each one for the user.
 * Each link is followed to its neighbour, where the digit at the reverse position is compared with
 * the starting screen. The digit found there is kept in the result, so the message can be worded
 * later without the strings.
 */
#include "LinkAnalysis.h"

#include "AutoReturn.h"
#include "HexDigit.h"

namespace pimo {

namespace {

constexpr std::string_view kDirections[4] = {"Up", "Right", "Down", "Left"};

bool NamesScreen(int number) {
    return number >= 1 && number <= ScreenStrings::kScreenCount;
}

// The text the loader reads in place of a stored string.
std::string_view LoadedText(const std::string& text) {
    // Gives at least four characters, so positions 1 to 4 can be read from any stored string.
    return text.size() < 4 ? std::string_view(kEmptyScreen) : std::string_view(text);
}

} // namespace

std::string_view DirectionName(int position) {
    return position >= 1 && position <= 4 ? kDirections[position - 1] : std::string_view();
}

std::vector<OneWayLink> FindOneWayLinks(const ScreenStrings& screens, int lastScreen) {
    std::vector<OneWayLink> links;
    for (int screen = 1; screen <= lastScreen && screen <= ScreenStrings::kScreenCount; ++screen) {
        const std::string_view text = LoadedText(screens[screen]);
        for (int position = 1; position <= 4; ++position) {
            const int neighbour = HexValue(text, position);
            if (!NamesScreen(neighbour))
                continue;
            const int back = HexValue(LoadedText(screens[neighbour]), ReversePosition(position));
            // If screen 3 names 5 at Up, screen 5 must name 3 at Down; 0, another screen or an
            // invalid digit there all count as no way back.
            if (back != screen)
                links.push_back({screen, position, neighbour, back});
        }
    }
    return links;
}

std::string OneWayLinkMessage(const OneWayLink& link) {
    const std::string neighbour = std::to_string(link.Neighbour);
    const std::string start = "screen " + std::to_string(link.Screen) + " links " +
                              std::string(DirectionName(link.Position)) + " to screen " +
                              neighbour + ", but screen " + neighbour + " ";
    const std::string direction(DirectionName(ReversePosition(link.Position)));
    // Tested before the range check, since 0 is no screen either and would otherwise be worded as
    // an invalid link.
    if (link.Back == 0)
        return start + "has no " + direction + " link";
    if (NamesScreen(link.Back))
        return start + "links " + direction + " to screen " + std::to_string(link.Back);
    return start + "has no valid " + direction + " link";
}

} // namespace pimo
