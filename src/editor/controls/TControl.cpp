/*
 * Turns Qt's mouse events into the editor's callbacks and draws the selection marks. A press notes
 * a possible drag and click, moves are reported while a button is held, and the release runs
 * OnEndDrag, OnMouseUp and OnClick in that order. Handlers run guarded and may free the control,
 * so each reported event counts itself as under way and Free waits for it.
 */
#include "TControl.h"

#include "HandlerGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace pimo::ui {

TControl::TControl(QWidget* parent) : QWidget(parent) {
    // A right press means something to the editor; it opens no menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Moves without a button reach the control only to go on to its parent.
    setMouseTracking(true);
}

// Raises the count for as long as it lives, so each way out of an event lowers it again. The
// QPointer skips that step if the control was destroyed meanwhile.
class TControl::Dispatch {
  public:
    explicit Dispatch(TControl* control) : control_(control) { ++control_->dispatching_; }
    ~Dispatch() {
        if (control_)
            --control_->dispatching_;
    }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

  private:
    QPointer<TControl> control_;
};

void TControl::Free() {
    hide();
    // With no event of its own under way, nothing further up the stack still needs the control.
    // Otherwise deleting it here would destroy the very handler that is running.
    if (dispatching_ == 0) {
        delete this;
        return;
    }
    // Off the panel now, gone when its event has finished.
    setParent(nullptr);
    deleteLater();
}

void TControl::SetMarks(const QColor& colour, bool frame, bool focus) {
    if (markColour_ == colour && frame_ == frame && focusMark_ == focus)
        return;
    markColour_ = colour;
    frame_ = frame;
    focusMark_ = focus;
    update();
}

void TControl::PaintMarks(QPainter& painter) const {
    if (frame_) {
        // Three pixels wide, inside the control's own rectangle.
        const int w = width();
        const int h = height();
        // In a 40 by 40 control the bars cover rows 0 to 2 and 37 to 39, and the sides fill the 34
        // rows between, so no corner is painted twice.
        painter.fillRect(0, 0, w, 3, markColour_);
        painter.fillRect(0, h - 3, w, 3, markColour_);
        painter.fillRect(0, 3, 3, h - 6, markColour_);
        painter.fillRect(w - 3, 3, 3, h - 6, markColour_);
    }
    if (focusMark_) {
        painter.setPen(QPen(markColour_, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // At a width of 40 the line runs from 5 to 34, so the two-pixel pen stays clear of the
        // frame.
        painter.drawRect(rect().adjusted(5, 5, -6, -6));
    }
}

void TControl::mousePressEvent(QMouseEvent* event) {
    const Dispatch dispatch(this);
    event->accept();
    modifiers_ = event->modifiers();
    const TMouseButton button = MouseButtonOf(event->button());
    if (button == mbLeft) {
        clickCandidate_ = true;
        if (DragMode == dmAutomatic) {
            dragging_ = true;
            Mouse.IsDragging = true;
        }
    }
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        RunGuarded([&] { OnMouseDown(this, button, p.x(), p.y()); });
}

void TControl::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        event->ignore();
        return;
    }
    const Dispatch dispatch(this);
    event->accept();
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    if (OnMouseMove)
        RunGuarded([&] { OnMouseMove(this, p.x(), p.y()); });
}

void TControl::mouseReleaseEvent(QMouseEvent* event) {
    const Dispatch dispatch(this);
    event->accept();
    modifiers_ = event->modifiers();
    const TMouseButton button = MouseButtonOf(event->button());
    const QPoint p = event->position().toPoint();
    QPointer<TControl> self(this);
    if (button == mbLeft && dragging_) {
        // Cleared before OnEndDrag runs, so the handler finds the drag over and an error in it
        // cannot leave the flags set.
        dragging_ = false;
        Mouse.IsDragging = false;
        if (OnEndDrag)
            RunGuarded([&] { OnEndDrag(this); });
    }
    // The handler may have destroyed the control, so no member is touched before this check.
    if (!self)
        return;
    if (OnMouseUp)
        RunGuarded([&] { OnMouseUp(this, button, p.x(), p.y()); });
    if (!self)
        return;
    if (button == mbLeft && clickCandidate_) {
        clickCandidate_ = false;
        // The release arrives here even when the pointer has left the control; only one inside it
        // makes a click.
        if (OnClick && rect().contains(p))
            RunGuarded([&] { OnClick(this); });
    }
}

} // namespace pimo::ui
