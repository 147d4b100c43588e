#include "ScreenStateLoader.h"

#include "ScreenEncoder.h"
#include "Selector.h"

namespace pimo {

void ScreenStateLoader::ClearAllItems() {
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
    ScreenState screen;
    LoadScreenInto(screen, text);
    return EncodeScreen(screen);
}

} // namespace pimo
