#pragma once

#include "LevelMapSource.h"

#include <functional>

namespace pimo {
class LevelDocument;
struct LevelChange;
} // namespace pimo

namespace pimo::ui {

// The level map's view of the level document: it listens to the document's
// change records and tells the map which screens each one touched. It knows
// no window; going to a screen is the command it is given.
class DocumentMapSource : public LevelMapSource {
    Q_OBJECT
  public:
    DocumentMapSource(LevelDocument& document, std::function<void(int)> goToScreen,
                      QObject* parent = nullptr);
    ~DocumentMapSource() override;

    ScreenStrings Screens() const override;
    std::string ScreenString(int screen) const override;
    int CurrentScreen() const override;
    void GoToScreen(int screen) override;
    // Off while the map is hidden: changes are not passed on (the map reads
    // the whole level when it is shown again).
    void SetWatching(bool watching) override { watching_ = watching; }

  private:
    void Follow(const LevelChange& change);

    LevelDocument& document_;
    std::function<void(int)> goToScreen_;
    int subscription_ = 0;
    bool watching_ = false;
};

} // namespace pimo::ui
