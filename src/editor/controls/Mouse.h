#pragma once

#include <Qt>

namespace pimo::ui {

// Mouse buttons in the order the drag state stores them.
enum TMouseButton : int { mbLeft = 0, mbRight = 1, mbMiddle = 2, mbExtra1 = 3, mbExtra2 = 4 };

TMouseButton MouseButtonOf(Qt::MouseButton button);

// Application-wide mouse state: true from the left-button press on a control
// with automatic dragging until its release ends the drag.
struct TMouse {
    bool IsDragging = false;
};

extern TMouse Mouse;

} // namespace pimo::ui
