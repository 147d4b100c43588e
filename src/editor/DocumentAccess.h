#pragma once

#include "uMain.h"

#include <algorithm>

namespace pimo::ui {

// The document of a window, for tests, benchmarks and the screenshot tool
// that set a level up through its operations. The window follows what they
// do from its subscription, as it follows its own calls.
struct DocumentAccess {
    static LevelDocument& Of(TPimoEditor& form) { return form.document_; }

    // Shows the whole document as if every part of it had changed: what a
    // window made afresh on this document shows.
    static void ShowAfresh(TPimoEditor& form) {
        const LevelDocument& document = form.document_;
        LevelChange everything;
        everything.Kind = ChangeKind::Open;
        everything.ScreenRebuilt = true;
        everything.Selections = everything.Neighbours = everything.Water = true;
        everything.CurrentBefore = 0;
        everything.CurrentAfter = document.CurrentScreen();
        everything.PreviewUp = std::max(0, document.Screen().Neighbours[0]);
        everything.PreviewDown = std::max(0, document.Screen().Neighbours[2]);
        form.Apply(everything);
    }
};

} // namespace pimo::ui
