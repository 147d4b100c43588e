#pragma once

#include "Mouse.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace pimo::ui {

enum TDragMode { dmManual, dmAutomatic };

// A control on the screen panel or the palette with the mouse events the
// editor's handlers expect: with automatic dragging a left press starts a drag
// at once; the pressed control keeps getting the moves until the release;
// the release ends the drag (OnEndDrag) before OnMouseUp. Other buttons start
// no drag, but still raise OnMouseDown and OnMouseUp. X and Y are in the
// control's own coordinates. Moves without a button held raise no event:
// they go on to the parent (the screen panel, which shows what the pointer
// is over).
class TControl : public QWidget {
    Q_OBJECT
  public:
    using MouseButtonHandler = std::function<void(TControl*, TMouseButton, int, int)>;
    using MouseMoveHandler = std::function<void(TControl*, int, int)>;
    using NotifyHandler = std::function<void(TControl*)>;

    explicit TControl(QWidget* parent);

    int Tag = 0;
    TDragMode DragMode = dmManual;
    MouseButtonHandler OnMouseDown;
    MouseMoveHandler OnMouseMove;
    MouseButtonHandler OnMouseUp;
    NotifyHandler OnEndDrag;
    NotifyHandler OnClick;

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    void SetWidth(int w) { resize(w, height()); }
    void SetHeight(int h) { resize(width(), h); }
    bool Visible() const { return !isHidden(); }
    // The keys held (Shift, Ctrl, ...) with the mouse event being delivered,
    // or with the last one.
    Qt::KeyboardModifiers EventModifiers() const { return modifiers_; }

    // The marks of a selection, drawn in `colour` over the control's own
    // picture and nowhere else: a frame along its edges for a selected
    // control, a dashed frame just inside them for the keyboard's focus.
    void SetMarks(const QColor& colour, bool frame, bool focus);
    bool HasFrame() const { return frame_; }
    bool HasFocusMark() const { return focusMark_; }

    // Frees the control: at once, or, while one of its own mouse events is
    // being delivered, once that event has finished.
    void Free();

  protected:
    // Draws the marks; each control's paintEvent calls it last.
    void PaintMarks(QPainter& painter) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Counts the control's own mouse events under way, so a handler may free it.
    class Dispatch;
    int dispatching_ = 0;
    bool dragging_ = false;
    bool clickCandidate_ = false;
    Qt::KeyboardModifiers modifiers_;
    QColor markColour_;
    bool frame_ = false;
    bool focusMark_ = false;
};

} // namespace pimo::ui
