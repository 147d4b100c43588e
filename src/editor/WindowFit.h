#pragma once

#include "controls/TScrollFrame.h"

#include <QRect>

#include <memory>

class QScreen;

namespace pimo::ui {

class TPimoEditor;

// The screen the window opens on: the one under its designed position, or
// the primary screen when none is.
QScreen* ScreenOfWindow(const QWidget& window);

// Whether a window of the designed size fits into a screen's free area.
bool FitsInto(QSize designed, QSize available);

// Where a window that fits into the free area opens: at its designed place
// when it lies wholly in the area there, else moved just far enough to lie
// wholly inside.
QPoint PlaceInto(const QRect& designed, const QRect& available);

// Where a second window of the editor (the level map) opens: beside the
// editor's window where the free area has room for it, else beside the part
// of the panel that is seen, so that it never covers the screen being edited.
// It keeps its size where the room allows, shrinks down to `minimum` where
// not; the result lies wholly in `available`.
QRect PlaceBeside(QSize wanted, QSize minimum, const QRect& available, const QRect& editor,
                  const QRect& panel);

// Shows the editor's window. Where the free area of its screen holds the
// designed window it opens in its designed size, placed by PlaceInto. Otherwise it
// opens maximised to that area, its designed content unchanged inside scroll
// bars: the returned frame, which gives the window back when it goes.
std::unique_ptr<TScrollFrame> ShowOnScreen(TPimoEditor& form);

// Places the level map by PlaceBeside, on the editor's screen, before it is
// shown.
void PlaceLevelMap(const TPimoEditor& form, QWidget& map);

// Places the problems window before it is shown: beside the editor's window
// where the free area has room, else over the editor's own free strip below
// the screen panel (left of the colour box), where it covers no control;
// only where neither holds it, beside the panel as the level map goes.
void PlaceProblems(const TPimoEditor& form, QWidget& problems);

} // namespace pimo::ui
