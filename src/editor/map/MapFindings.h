#pragma once

#include "level/ScreenStrings.h"

#include <array>
#include <string>
#include <vector>

namespace pimo::ui {

// What `pimo-level check` reports for each screen of the level being edited,
// as the level would be saved now: "column C: error: message" per finding.
using ScreenFindings = std::array<std::vector<std::string>, ScreenStrings::kScreenCount + 1>;

ScreenFindings FindingsOf(const ScreenStrings& screens);

} // namespace pimo::ui
