#pragma once

#include "level/ScreenStrings.h"
#include "levelcheck/LevelChecker.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <string>
#include <vector>

namespace pimo::ui {

// What the level map needs of the level being edited: the 20 screen strings
// (the screen being edited as it would be stored now), the current screen, a
// notice naming the screens each change touched, and a way to go to another
// screen.
class LevelMapSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual ScreenStrings Screens() const = 0;
    // One screen's string as it would be stored now.
    virtual std::string ScreenString(int screen) const { return Screens()[screen]; }
    virtual int CurrentScreen() const = 0;
    // Goes to a screen as a click on its tab does.
    virtual void GoToScreen(int screen) = 0;
    // Whether the map is shown and wants change notices.
    virtual void SetWatching(bool) {}
    // The screen operations the map offers: the context menu of a screen, a
    // drag onto another screen (the two swap) and a Shift+drag (linked both
    // ways, the dragged screen on `side` (1..4: Up, Right, Down, Left) of
    // the other).
    virtual void ShowScreenMenu(int /*screen*/, const QPoint& /*globalPos*/) {}
    virtual void SwapScreens(int /*a*/, int /*b*/) {}
    virtual void LinkScreens(int /*a*/, int /*b*/, int /*side*/) {}
    // What the level check finds in the level as the source gives it now;
    // by itself, the check of the strings Screens() gives, each string
    // checked again only when it changed.
    virtual const std::vector<LevelFinding>& Findings();
    // How many screen strings that check has read so far.
    virtual int ScreensChecked() const { return ownCheck_.ScreensChecked(); }

  signals:
    // The strings of these screens may have changed (none: only the current
    // screen may have).
    void Changed(const QList<int>& screens);

  private:
    LevelChecker ownCheck_;
};

} // namespace pimo::ui
