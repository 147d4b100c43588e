#pragma once

#include "level/Selection.h"

#include <QColor>
#include <QPoint>

#include <vector>

class QShortcut;

namespace pimo::ui {

class TRubberBand;

// The colour of the selection's frames and of the rubber band: one that no
// wall colour, nor a white or black wall, uses, so a frame is never taken for
// a wall's edge.
constexpr QRgb kSelectionRgb = 0xFF8000;

// The selection on the panel and the gestures that make and move it. It
// belongs to the window, not to the level: the level document knows only
// the group operations the selection is given to.
struct PanelSelection {
    Selection Selected;
    int FocusSlot = 0; // the piece the keyboard's focus mark is on, 0 for none

    // A rubber band on the panel's background.
    TRubberBand* Band = nullptr; // made at the first band
    bool Banding = false;
    bool BandMoved = false;
    QPoint BandStart;
    Selection BandBase; // what a Shift+drag adds to

    // The drag of a group of selected pieces.
    bool GroupDrag = false;
    QPoint GroupPress;
    QPoint GroupOffset;

    std::vector<QShortcut*> Keys; // the keys that act on a selection, enabled while there is one

    // A change after which the screen shows other pieces: nothing is
    // selected, focused or dragged any more.
    void Forget() {
        Selected.Clear();
        FocusSlot = 0;
        GroupDrag = false;
    }
};

} // namespace pimo::ui
