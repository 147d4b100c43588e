/*
 * Puts a fixed-size content widget in a scroll area and adds wheel routing, a pinned control and
 * scrolling during a drag. DragWatch filters the whole application's events, notes the dragged
 * widget and the pointer, and starts the timer. Each timeout runs ScrollWhileDragging, which moves
 * the scroll bars and sends the widget a mouse move of its own. A change of either bar or of the
 * frame's size leads to KeepPinned. The destructor hands the content back without a parent.
 */
#include "TScrollFrame.h"

#include "Mouse.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace pimo::ui {

// Sees the pointer's moves during a drag of a control of the content.
class TScrollFrame::DragWatch : public QObject {
  public:
    explicit DragWatch(TScrollFrame& frame) : QObject(&frame), frame_(frame) {
        // Mouse moves are delivered to the widget under the drag, not to this frame, so the filter
        // sits on the application and picks out those for the content's descendants.
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseMove || !Mouse.IsDragging || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* content = frame_.widget();
        if (content == nullptr || !content->isAncestorOf(widget))
            return false;
        frame_.dragged_ = widget;
        frame_.dragPointer_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!frame_.dragScroll_.isActive())
            frame_.dragScroll_.start();
        // The event is only observed; returning false lets the dragged widget handle the move as
        // usual.
        return false;
    }

  private:
    TScrollFrame& frame_;
};

TScrollFrame::TScrollFrame(QWidget* content) {
    setWindowTitle(content->windowTitle());
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(content);
    // One wheel step moves as far as in other scrolled windows.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // Only lists and tab bars that exist at this moment get the filter; one added to the content
    // later would take the wheel itself.
    for (QWidget* child : content->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(child) != nullptr || qobject_cast<QTabBar*>(child) != nullptr)
            child->installEventFilter(this);
    dragWatch_ = new DragWatch(*this);
    dragScroll_.setInterval(kScrollInterval);
    connect(&dragScroll_, &QTimer::timeout, this, &TScrollFrame::ScrollWhileDragging);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TScrollFrame::KeepPinned);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TScrollFrame::KeepPinned);
}

TScrollFrame::~TScrollFrame() {
    dragScroll_.stop();
    if (pinned_) {
        // Back in its own place.
        pinned_->move(0, pinned_->parentWidget()->height() - pinned_->height());
    }
    // A scroll area deletes the widget it holds, so the content is taken out before the base
    // destructor runs.
    QWidget* content = takeWidget();
    if (content != nullptr)
        content->setParent(nullptr);
}

void TScrollFrame::PinToBottom(QWidget* control) {
    pinned_ = control;
    KeepPinned();
}

void TScrollFrame::KeepPinned() {
    if (!pinned_ || pinned_->parentWidget() == nullptr)
        return;
    const int bottom = pinned_->parentWidget()->height() - pinned_->height();
    // In the content's coordinates: with content 600 high, a view of 400 and a control of 34,
    // scrolling to 100 puts it at 466, while at 200 it reaches its own place, 566. The minimum
    // keeps it from going below that.
    const int top =
        std::min(bottom, verticalScrollBar()->value() + viewport()->height() - pinned_->height());
    pinned_->move(horizontalScrollBar()->value(), top);
    pinned_->raise();
}

void TScrollFrame::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    KeepPinned();
}

void TScrollFrame::ScrollWhileDragging() {
    if (!Mouse.IsDragging || !dragged_) {
        dragScroll_.stop();
        return;
    }
    const QPoint at = viewport()->mapFromGlobal(dragPointer_);
    const QSize seen = viewport()->size();
    // In a view 400 wide, positions up to 31 give -12, those from 368 give 12 and the rest 0.
    // Positions outside the view, negative or past its size, scroll as well.
    const auto step = [](int position, int size) {
        if (position < kEdgeBand)
            return -kScrollStep;
        if (position >= size - kEdgeBand)
            return kScrollStep;
        return 0;
    };
    const int across = step(at.x(), seen.width());
    const int down = step(at.y(), seen.height());
    if (across == 0 && down == 0) {
        dragScroll_.stop();
        return;
    }
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QPoint before(h->value(), v->value());
    h->setValue(h->value() + across);
    v->setValue(v->value() + down);
    // The timer goes on running here, unlike in the exits above, so a pointer held at another edge
    // is still served.
    if (QPoint(h->value(), v->value()) == before)
        return; // at the end: nothing moved, the pointer may still go back
    // The content moved under the pointer: the dragged control follows it.
    const QPointF local = dragged_->mapFromGlobal(QPointF(dragPointer_));
    // The pointer itself may be still, so no real move would come. The position is mapped after
    // the scroll, when the widget lies elsewhere under the same screen point, and the left button
    // is always reported as held.
    QMouseEvent move(QEvent::MouseMove, local, QPointF(dragPointer_), Qt::NoButton,
                     QApplication::mouseButtons() | Qt::LeftButton,
                     QApplication::keyboardModifiers());
    QApplication::sendEvent(dragged_, &move);
}

void TScrollFrame::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A wheel that reports only a horizontal turn scrolls sideways without Shift too.
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier) || delta.y() == 0;
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    const int eighths = delta.y() != 0 ? delta.y() : delta.x();
    // 120 is one notch of a wheel.
    const int pixels = eighths * QApplication::wheelScrollLines() * bar->singleStep() / 120;
    bar->setValue(bar->value() - pixels);
    event->accept();
}

bool TScrollFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Returning true keeps the wheel from the list or tab bar.
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TScrollFrame::closeEvent(QCloseEvent* event) {
    if (widget() != nullptr && !widget()->close())
        event->ignore();
    else
        event->accept();
}

} // namespace pimo::ui
