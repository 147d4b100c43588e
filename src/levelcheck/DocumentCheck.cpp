/*
 * Keeps the findings of an edited level up to date by doing the work late. A document change marks
 * the screens it touched as stale, and the next request for findings hands the stale strings to
 * the checker before it returns the list. The marks are cleared after that, so repeated requests
 * between changes check no string again.
 */
#include "DocumentCheck.h"

#include <algorithm>

namespace pimo {

std::vector<int> ScreensTouched(const LevelChange& change) {
    std::vector<int> screens = change.Screens;
    if (change.EditedChanged() || change.CurrentChanged())
        for (const int screen : {change.CurrentBefore, change.CurrentAfter})
            if (std::find(screens.begin(), screens.end(), screen) == screens.end())
                screens.push_back(screen);
    return screens;
}

DocumentCheck::DocumentCheck(const LevelDocument& document, CheckOptions options)
    : document_(document), checker_(options) {
    // All marks start set, so the first look takes the whole level.
    stale_.set();
    subscription_ = document_.Subscribe([this](const LevelChange& change) { Follow(change); });
}

void DocumentCheck::Follow(const LevelChange& change) {
    if (!change.LevelChanged())
        return;
    bool any = false;
    for (const int screen : ScreensTouched(change))
        if (screen >= 1 && screen <= ScreenStrings::kScreenCount) {
            stale_.set(static_cast<std::size_t>(screen));
            any = true;
        }
    if (any)
        ++revision_;
}

const std::vector<LevelFinding>& DocumentCheck::Findings() {
    if (stale_.any()) {
        for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
            if (stale_.test(static_cast<std::size_t>(screen)))
                checker_.Take(screen, document_.LevelString(screen));
        stale_.reset();
    }
    return checker_.Findings();
}

} // namespace pimo
