#pragma once

#include "NeighbourPreviews.h"
#include "ScreenLoader.h"
#include "ScreenState.h"
#include "ScreenStrings.h"

#include <string>
#include <vector>

namespace pimo {

// What a load showed beyond the screen itself.
struct ScreenLoadReport {
    std::vector<std::string> Messages;
    int PreviewUp = 0; // the screens whose wall rows the previews show
    int PreviewDown = 0;
};

// Applies a screen string to a ScreenState exactly as the window applies it to
// its widgets.
class ScreenStateLoader : public ScreenLoadTarget {
  public:
    explicit ScreenStateLoader(ScreenState& screen) : screen_(screen) {}

    void ClearAllItems() override;
    void SetWaterVisible(bool visible) override;
    void SetNeighbourIndex(int position, int index) override;
    void SetColourIndex(int wallRow, int index) override;
    AddResult AddItem(int kind, int col, int row, int span) override;
    void ColourLoadedWall(int, int) override {}
    void ShowNeighbourRows(int up, int down) override;
    void Report(const std::string& message) override;

    const ScreenLoadReport& Result() const { return report_; }

  private:
    ScreenState& screen_;
    ScreenLoadReport report_;
};

// Loads `text` into `screen` (which keeps any colour the string does not set).
ScreenLoadReport LoadScreenInto(ScreenState& screen, std::string_view text);

// Loads `text` into a screen in its start-up state and encodes it again: what
// the editor stores after a screen has been entered and left.
std::string NormalizeScreen(std::string_view text);

// The level as the editor stores it once every screen has been entered and
// left; screens still "0000" were never entered. With autoReturn, the pass
// runs before (for the links as read) and after (for the "0" a damaged digit
// or a short string became) as on the changes of screen. Returns the pass's
// messages in order.
std::vector<std::string> NormalizeLevel(ScreenStrings& screens, bool autoReturn);

} // namespace pimo
