#pragma once

#include "ScreenCheck.h"
#include "ScreenSummary.h"

#include "level/ScreenStrings.h"

#include <array>
#include <vector>

namespace pimo {

// The summaries of screens 1..20, at [1..20].
using LevelSummaries = std::array<ScreenSummary, ScreenStrings::kScreenCount + 1>;

// The findings of the rules that look at the level as a whole, read from the
// screens' summaries alone: one-way links, the player start, doors and keys,
// screens no links reach and links to empty screens. Only the rules `options`
// reports; appended to `findings` by rule, then screen.
void CheckLevelRules(const LevelSummaries& summaries, const CheckOptions& options,
                     std::vector<LevelFinding>& findings);

} // namespace pimo
