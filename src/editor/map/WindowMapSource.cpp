/*
 * Lets the level map follow the editor window by polling: Look compares the window's strings and
 * current screen with the copies it kept, and emits Changed only on a difference.
 */
#include "WindowMapSource.h"

#include "uMain.h"

#include "controls/HandlerGuard.h"

#include <QAbstractEventDispatcher>

namespace pimo::ui {

WindowMapSource::WindowMapSource(TPimoEditor& form, QObject* parent)
    : LevelMapSource(parent), form_(form) {
    // There is no dispatcher before the application object exists; then only direct calls of Look
    // report changes.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WindowMapSource::Look);
}

ScreenStrings WindowMapSource::Screens() const {
    ScreenStrings screens = form_.Screens;
    screens[form_.CurrentScreen] = form_.EncodeScreen();
    return screens;
}

int WindowMapSource::CurrentScreen() const {
    return form_.CurrentScreen;
}

void WindowMapSource::GoToScreen(int screen) {
    // The tab control runs the tab-change handler within the assignment,
    // exactly as for a click on the tab.
    RunGuarded([&] { form_.TabScreen->SetTabIndex(screen - 1); });
    // Reports the new screen at once instead of at the next idle moment.
    Look();
}

void WindowMapSource::SetWatching(bool watching) {
    watching_ = watching;
    if (watching)
        Look();
}

void WindowMapSource::Look() {
    if (!watching_)
        return;
    ScreenStrings screens = Screens();
    const int current = CurrentScreen();
    if (screens == last_ && current == lastCurrent_)
        return;
    // Stored before the signal, so a Look made by a listener finds no difference and does not emit
    // again.
    last_ = std::move(screens);
    lastCurrent_ = current;
    emit Changed();
}

} // namespace pimo::ui
