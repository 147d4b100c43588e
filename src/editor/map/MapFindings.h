#pragma once

#include "level/ScreenStrings.h"
#include "levelcheck/ScreenCheck.h"

#include <array>
#include <string>
#include <vector>

namespace pimo::ui {

// What the level check reports for each screen of the level being edited, as
// the level would be saved now: "column C: error: message [rule]" per finding.
using ScreenFindings = std::array<std::vector<std::string>, ScreenStrings::kScreenCount + 1>;

ScreenFindings ByScreen(const std::vector<LevelFinding>& findings);

// One finding as a screen's tooltip shows it.
std::string FindingLine(const ScreenFinding& finding);

} // namespace pimo::ui
