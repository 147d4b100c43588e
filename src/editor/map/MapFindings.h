#pragma once

#include "level/ScreenStrings.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pimo::ui {

// What `pimo-level check` reports for each screen of the level being edited,
// as the level would be saved now: "column C: error: message" per finding.
using ScreenFindings = std::array<std::vector<std::string>, ScreenStrings::kScreenCount + 1>;

ScreenFindings FindingsOf(const ScreenStrings& screens);

// The findings of a level that changes a few screens at a time: the check of
// a screen's own string is kept until that string changes; only the links
// between screens are looked at again as a whole.
class MapChecker {
  public:
    MapChecker();
    ~MapChecker();
    MapChecker(const MapChecker&) = delete;
    MapChecker& operator=(const MapChecker&) = delete;

    // Checks `screens`, of which only `changed` differ from the last call
    // (every screen at the first).
    const ScreenFindings& Check(const ScreenStrings& screens, const std::vector<int>& changed);
    const ScreenFindings& Check(const ScreenStrings& screens); // every screen
    int ScreensChecked() const { return screensChecked_; }     // own strings checked so far

  private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
    ScreenFindings findings_;
    int screensChecked_ = 0;
};

} // namespace pimo::ui
