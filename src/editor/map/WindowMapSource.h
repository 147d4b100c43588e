#pragma once

#include "LevelMapSource.h"

namespace pimo::ui {

class TPimoEditor;

// The level map's view of the editor window. The window announces no changes
// of its own, so this looks at the level each time the event loop has run
// out of events (after every handler, before the loop waits) while the map
// is shown, and tells the map when a string or the current screen differs.
class WindowMapSource : public LevelMapSource {
    Q_OBJECT
  public:
    explicit WindowMapSource(TPimoEditor& form, QObject* parent = nullptr);

    ScreenStrings Screens() const override;
    int CurrentScreen() const override;
    void GoToScreen(int screen) override;

    // Off while the map is hidden: nothing is looked at.
    void SetWatching(bool watching) override;
    // Looks at the level now; emits Changed when it differs from the last look.
    void Look();

  private:
    TPimoEditor& form_;
    bool watching_ = false;
    ScreenStrings last_;
    int lastCurrent_ = 0;
};

} // namespace pimo::ui
