/*
 * Connects the level document to the map. Queries read the document at each call, so no copy of
 * the level is kept here, and the map's operations run functions handed in from outside. Document
 * changes reach Follow through the subscription and leave as Changed with the touched screens.
 */
#include "DocumentMapSource.h"

#include "level/LevelDocument.h"

namespace pimo::ui {

DocumentMapSource::DocumentMapSource(const LevelDocument& document, DocumentCheck& check,
                                     std::function<void(int)> goToScreen, QObject* parent)
    : LevelMapSource(parent), document_(document), check_(check),
      goToScreen_(std::move(goToScreen)) {
    subscription_ = document_.Subscribe([this](const LevelChange& change) { Follow(change); });
}

DocumentMapSource::~DocumentMapSource() = default;

ScreenStrings DocumentMapSource::Screens() const {
    return document_.LevelStrings();
}

std::string DocumentMapSource::ScreenString(int screen) const {
    return document_.LevelString(screen);
}

int DocumentMapSource::CurrentScreen() const {
    return document_.CurrentScreen();
}

void DocumentMapSource::GoToScreen(int screen) {
    // Called without a test, so the constructor needs a function that can be called; the commands
    // below may be left empty and then do nothing.
    goToScreen_(screen);
}

void DocumentMapSource::ShowScreenMenu(int screen, const QPoint& globalPos) {
    if (commands_.Menu)
        commands_.Menu(screen, globalPos);
}

void DocumentMapSource::SwapScreens(int a, int b) {
    if (commands_.Swap)
        commands_.Swap(a, b);
}

void DocumentMapSource::LinkScreens(int a, int b, int side) {
    if (commands_.Link)
        commands_.Link(a, b, side);
}

void DocumentMapSource::Follow(const LevelChange& change) {
    // Changes that come while not watching are dropped, not queued.
    if (!watching_ || !change.LevelChanged())
        return;
    // The screen being edited is drawn as it would be stored now; after a
    // change of screen both the screen left and the one entered change form.
    QList<int> screens;
    for (const int screen : ScreensTouched(change))
        screens << screen;
    emit Changed(screens);
}

} // namespace pimo::ui
