#pragma once

#include "LevelMapSource.h"

#include "level/LevelDocument.h"
#include "levelcheck/DocumentCheck.h"

#include <functional>

namespace pimo::ui {

// The level map's view of the level document: it listens to the document's
// change records and tells the map which screens each one touched, and gives
// the findings of the document's own check (the problems list's). It knows
// no window; going to a screen is the command it is given.
class DocumentMapSource : public LevelMapSource {
    Q_OBJECT
  public:
    // `check` follows `document` and outlives this source; it must listen to
    // the document from before this source does, so that a change notice
    // finds its findings up to date.
    DocumentMapSource(const LevelDocument& document, DocumentCheck& check,
                      std::function<void(int)> goToScreen, QObject* parent = nullptr);
    ~DocumentMapSource() override;

    ScreenStrings Screens() const override;
    std::string ScreenString(int screen) const override;
    int CurrentScreen() const override;
    void GoToScreen(int screen) override;
    // Off while the map is hidden: changes are not passed on (the map reads
    // the whole level when it is shown again).
    void SetWatching(bool watching) override { watching_ = watching; }

    // What the map's screen operations run: the window's commands.
    struct ScreenCommands {
        std::function<void(int, const QPoint&)> Menu;
        std::function<void(int, int)> Swap;
        std::function<void(int, int, int)> Link;
    };
    void SetScreenCommands(ScreenCommands commands) { commands_ = std::move(commands); }
    void ShowScreenMenu(int screen, const QPoint& globalPos) override;
    void SwapScreens(int a, int b) override;
    void LinkScreens(int a, int b, int side) override;
    const std::vector<LevelFinding>& Findings() override { return check_.Findings(); }
    int ScreensChecked() const override { return check_.ScreensChecked(); }

  private:
    void Follow(const LevelChange& change);

    const LevelDocument& document_;
    DocumentCheck& check_;
    std::function<void(int)> goToScreen_;
    ScreenCommands commands_;
    Subscription subscription_;
    bool watching_ = false;
};

} // namespace pimo::ui
