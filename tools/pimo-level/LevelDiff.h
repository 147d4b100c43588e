#pragma once

#include "RenumberSearch.h"

#include "level/ScreenStrings.h"

#include <string>
#include <vector>

namespace pimo::tool {

// What changed on one screen between two levels, in a level designer's words.
struct ScreenDiff {
    int Screen = 0;
    std::vector<std::string> Changes; // "Right 0 -> 4", "spider (10,4) -> (12,5)", ...
    int Links = 0;
    int Colours = 0;
    bool Water = false;
    int Moved = 0;
    int Added = 0;
    int Removed = 0;
    // The strings differ but both load as the same screen.
    bool OnlyWrittenDifferently = false;
    // The level exists on one side only: the screen is new, or gone.
    bool ScreenAdded = false;
    bool ScreenRemoved = false;
};

enum class WholeScreen { Added, Removed };

// Screen by screen, the changes from `before` to `after`; screens without a
// change are left out. Each screen is decoded as the editor loads it; items
// are paired by kind and nearest place, not by slot number, so a screen
// saved in another order shows only what really moved.
std::vector<ScreenDiff> DiffLevels(const ScreenStrings& before, const ScreenStrings& after);

// For a level file that is new (or deleted): every screen it holds is marked
// as added (removed) before its contents, instead of as written differently.
void MarkWholeScreens(std::vector<ScreenDiff>& diffs, WholeScreen how);

// One line per change: "screen 3: Right 0 -> 4".
std::string FormatDiff(const std::vector<ScreenDiff>& diffs);

// One line per changed screen with its counts, then the number of screens changed.
std::string FormatDiffStat(const std::vector<ScreenDiff>& diffs);

// Two levels compared as a designer sees them: screens that kept their
// contents under new numbers (a swap, a move), then what else changed,
// screen by screen under the new numbers.
struct LevelDifference {
    std::vector<RenumberStep> Renumbered;
    std::vector<ScreenDiff> Screens;

    bool Empty() const { return Renumbered.empty() && Screens.empty(); }
};

// The renumbering of FindRenumbering, then DiffLevels of the renumbered
// `before` and `after`.
LevelDifference DiffLevelsRenumbered(const ScreenStrings& before, const ScreenStrings& after);

// A line per swap and move ("screens 3 and 7 swapped", "screen 2 moved to 9"),
// then FormatDiff's lines.
std::string FormatDifference(const LevelDifference& difference);

// The swaps and moves, FormatDiffStat's lines per screen, and a last line
// that counts the screens renumbered and the screens changed.
std::string FormatDifferenceStat(const LevelDifference& difference);

} // namespace pimo::tool
