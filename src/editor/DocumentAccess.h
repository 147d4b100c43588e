#pragma once

#include "uMain.h"

namespace pimo::ui {

// The document of a window, for tests, benchmarks and the screenshot tool
// that set a level up through its operations. The window follows what they
// do from its subscription, as it follows its own calls.
struct DocumentAccess {
    static LevelDocument& Of(TPimoEditor& form) { return form.document_; }
};

} // namespace pimo::ui
