#include "DocumentMapSource.h"

#include "level/LevelDocument.h"

namespace pimo::ui {

DocumentMapSource::DocumentMapSource(LevelDocument& document, std::function<void(int)> goToScreen,
                                     QObject* parent)
    : LevelMapSource(parent), document_(document), goToScreen_(std::move(goToScreen)) {
    subscription_ = document_.Subscribe([this](const LevelChange& change) { Follow(change); });
}

DocumentMapSource::~DocumentMapSource() {
    document_.Unsubscribe(subscription_);
}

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
    goToScreen_(screen);
}

void DocumentMapSource::Follow(const LevelChange& change) {
    if (!watching_ || !change.LevelChanged())
        return;
    QList<int> screens;
    for (int screen : change.Screens)
        screens << screen;
    // The screen being edited is drawn as it would be stored now; after a
    // change of screen both the screen left and the one entered change form.
    if (change.EditedChanged() || change.CurrentChanged())
        for (int screen : {change.CurrentBefore, change.CurrentAfter})
            if (!screens.contains(screen))
                screens << screen;
    emit Changed(screens);
}

} // namespace pimo::ui
