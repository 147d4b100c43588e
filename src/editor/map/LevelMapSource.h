#pragma once

#include "level/ScreenStrings.h"

#include <QList>
#include <QObject>

#include <string>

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

  signals:
    // The strings of these screens may have changed (none: only the current
    // screen may have).
    void Changed(const QList<int>& screens);
};

} // namespace pimo::ui
