/*
 * Passes each step of a screen load on to the editor window, whose controls hold the result;
 * messages are queued there, not shown during the load.
 */
#include "WidgetScreenLoader.h"

#include "uMain.h"

namespace pimo::ui {

void WidgetScreenLoader::ClearAllItems() {
    form_.ClearAllItems();
}

void WidgetScreenLoader::SetWaterVisible(bool visible) {
    form_.ImageWaterBar->setVisible(visible);
}

void WidgetScreenLoader::SetNeighbourIndex(int position, int index) {
    TComboBox* selectors[] = {form_.cbNeigbourUp, form_.cbNeigbourRight, form_.cbNeigbourDown,
                              form_.cbNeigbourLeft};
    // `position` runs from 1 to 4, clockwise from the top: 3 picks selectors[2], the box for the
    // screen below.
    selectors[position - 1]->SetItemIndex(index);
}

void WidgetScreenLoader::SetColourIndex(int wallRow, int index) {
    form_.ColourBoxOfRow(wallRow)->SetItemIndex(index);
}

AddResult WidgetScreenLoader::AddItem(int kind, int col, int row, int span) {
    return form_.PlaceItem(kind, col, row, span);
}

void WidgetScreenLoader::ColourLoadedWall(int slot, int wallRow) {
    // The cast gives null for an empty slot or a control that is no TShape, which then keeps its
    // colour.
    if (auto* wall = qobject_cast<TShape*>(form_.SlotControls[static_cast<std::size_t>(slot)]))
        wall->SetBrushColor(form_.WallRowColour(wallRow));
}

void WidgetScreenLoader::ShowNeighbourRows(int up, int down) {
    form_.ShowNeighbourRows(up, down);
}

void WidgetScreenLoader::Report(const std::string& message) {
    // Passing the length keeps text that follows a zero byte.
    form_.pendingMessages_ << QString::fromUtf8(message.data(),
                                                static_cast<qsizetype>(message.size()));
}

} // namespace pimo::ui
