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
// while at least three quarters of it lie in the area there (on a large
// screen, as it always did), else moved just far enough to lie wholly inside.
QPoint PlaceInto(const QRect& designed, const QRect& available);

// Shows the editor's window. Where the free area of its screen holds the
// designed window it opens in its designed size, placed by PlaceInto. Otherwise it
// opens maximised to that area, its designed content unchanged inside scroll
// bars: the returned frame, which gives the window back when it goes.
std::unique_ptr<TScrollFrame> ShowOnScreen(TPimoEditor& form);

} // namespace pimo::ui
