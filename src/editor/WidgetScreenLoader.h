#pragma once

#include "level/ScreenLoader.h"

namespace pimo::ui {

class TPimoEditor;

// Replays the engine's screen loader onto the window's controls: the same
// steps, in the same order, as the engine applies to a ScreenState.
class WidgetScreenLoader : public ScreenLoadTarget {
  public:
    explicit WidgetScreenLoader(TPimoEditor& form) : form_(form) {}

    void ClearAllItems() override;
    void SetWaterVisible(bool visible) override;
    void SetNeighbourIndex(int position, int index) override;
    void SetColourIndex(int wallRow, int index) override;
    AddResult AddItem(int kind, int col, int row, int span) override;
    void ColourLoadedWall(int slot, int wallRow) override;
    void ShowNeighbourRows(int up, int down) override;
    void Report(const std::string& message) override;

  private:
    TPimoEditor& form_;
};

} // namespace pimo::ui
