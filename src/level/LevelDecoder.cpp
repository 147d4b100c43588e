/*
 * Decodes stored screen strings into what the editor shows for them, one screen or the whole
 * level.
 */
#include "LevelDecoder.h"

#include "ScreenStateLoader.h"

namespace pimo {

ShownScreen ShowScreen(const ScreenStrings& screens, int number) {
    ShownScreen shown;
    shown.Number = number;
    const ScreenLoadReport report = LoadScreenInto(shown.State, screens[number]);
    shown.Messages = report.Messages;
    shown.Previews = NeighbourRowPreviews(screens, report.PreviewUp, report.PreviewDown);
    return shown;
}

std::array<ShownScreen, ScreenStrings::kScreenCount> ShowLevel(const ScreenStrings& screens) {
    std::array<ShownScreen, ScreenStrings::kScreenCount> level;
    for (int number = 1; number <= ScreenStrings::kScreenCount; ++number)
        level[static_cast<std::size_t>(number - 1)] = ShowScreen(screens, number);
    return level;
}

bool IsStartUpScreen(const ScreenState& screen) {
    const ScreenState startUp;
    // Slots are judged by their count, not compared: a cleared slot keeps its Span, so a screen
    // emptied by hand could differ from a fresh table and still have nothing on it.
    return screen.Neighbours == startUp.Neighbours && screen.Colours == startUp.Colours &&
           screen.Water == startUp.Water && screen.Slots.OccupiedCount() == 0;
}

} // namespace pimo
