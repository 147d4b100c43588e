#pragma once

#include <QPoint>

namespace pimo::ui {

class TImage;
class TRubberBand;

// The gestures that place pieces where the pointer is: a palette picture
// dragged onto the panel, and a stamp (a palette picture armed with
// Shift+click) whose clicks on the panel place one piece each, or, for a
// wall, whose press, drag and release draw one. They belong to the window;
// the level document only places what they give it.
struct PanelPlacing {
    // A press on a palette picture, and whether it became a drag.
    TImage* Pressed = nullptr;
    QPoint PressedAt; // global
    bool Dragging = false;
    bool SkipClick = false; // the release ended a drag: it is no click

    // The armed picture of the stamp, null when none.
    TImage* Armed = nullptr;
    bool Drawing = false; // pressed on the panel's background while armed
    QPoint DrawFrom;      // the press, in panel pixels

    // Where the piece would land, framed over the panel; made when first shown.
    TRubberBand* Mark = nullptr;
    // The status line's section that names the cell and piece under the pointer.
    int PointerPanel = -1;
};

} // namespace pimo::ui
