/*
 * Loads screen strings into a ScreenState and, by encoding the result again, rewrites strings in
 * the encoder's form. ScreenStateLoader receives the walk's steps, changing the state it refers to
 * and gathering messages and preview digits in a report.
 */
#include "ScreenStateLoader.h"

#include "AutoReturn.h"
#include "ScreenEncoder.h"
#include "Selector.h"

namespace pimo {

void ScreenStateLoader::ClearAllItems() {
    // Leaves links and colours alone, so a value the load does not replace survives from the state
    // passed in.
    screen_.Slots.ClearAll();
}

void ScreenStateLoader::SetWaterVisible(bool visible) {
    screen_.Water = visible;
}

void ScreenStateLoader::SetNeighbourIndex(int position, int index) {
    ApplySelection(screen_.Neighbours[static_cast<std::size_t>(position - 1)], index,
                   kNeighbourEntries);
}

void ScreenStateLoader::SetColourIndex(int wallRow, int index) {
    ApplySelection(screen_.Colours[static_cast<std::size_t>(wallRow)], index, kColourEntries);
}

AddResult ScreenStateLoader::AddItem(int kind, int col, int row, int span) {
    return screen_.Slots.Add(kind, col, row, span);
}

void ScreenStateLoader::ShowNeighbourRows(int up, int down) {
    report_.PreviewUp = up;
    report_.PreviewDown = down;
}

void ScreenStateLoader::Report(const std::string& message) {
    report_.Messages.push_back(message);
}

ScreenLoadReport LoadScreenInto(ScreenState& screen, std::string_view text) {
    ScreenStateLoader loader(screen);
    LoadScreen(text, loader);
    return loader.Result();
}

std::string NormalizeScreen(std::string_view text) {
    // A fresh state, so a link digit that is not taken becomes 0 and a missing colour its default.
    ScreenState screen;
    LoadScreenInto(screen, text);
    return EncodeScreen(screen);
}

std::vector<std::string> NormalizeLevel(ScreenStrings& screens, bool autoReturn) {
    std::vector<std::string> messages;
    const auto pass = [&] {
        for (std::string& message : AutoReturnPass(screens))
            messages.push_back(std::move(message));
    };
    if (autoReturn)
        pass();
    // Encoding always writes three wall rows, so "0000" is skipped; otherwise FirstEmptyScreen
    // would no longer recognise it.
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (screens[screen] != kEmptyScreen)
            screens[screen] = NormalizeScreen(screens[screen]);
    if (autoReturn)
        pass();
    return messages;
}

} // namespace pimo
