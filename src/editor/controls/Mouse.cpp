/*
 * Maps Qt's mouse buttons to the editor's own and holds the shared drag flag; a button not listed
 * counts as left.
 */
#include "Mouse.h"

namespace pimo::ui {

TMouse Mouse;

TMouseButton MouseButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    case Qt::BackButton:
        return mbExtra1;
    case Qt::ForwardButton:
        return mbExtra2;
    default:
        return mbLeft;
    }
}

} // namespace pimo::ui
