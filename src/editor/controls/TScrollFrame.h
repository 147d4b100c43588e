#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace pimo::ui {

// A window that shows content of a fixed size inside scroll bars, for screens
// smaller than the content. The content keeps its size and every position in
// it. The wheel scrolls up and down, Shift+wheel sideways; over the content's
// lists and tabs it scrolls too, so that scrolling never picks an entry or a
// tab. While a control is dragged with the pointer near an edge of the part
// seen (or past it), the view scrolls that way at a steady speed, and the
// dragged control follows the pointer. The content goes back to its owner
// when the frame goes.
class TScrollFrame : public QScrollArea {
    Q_OBJECT
  public:
    // How near an edge a drag scrolls, and how far each step of the scroll
    // goes, in the content's pixels; the steps come at a steady pace.
    static constexpr int kEdgeBand = 32;
    static constexpr int kScrollStep = 12;
    static constexpr int kScrollInterval = 15; // milliseconds

    explicit TScrollFrame(QWidget* content);
    ~TScrollFrame() override;

    // Keeps a control of the content (the status line) at the bottom of the
    // part seen, over the content, wherever the view is scrolled; at the
    // bottom of the content it is in its own place.
    void PinToBottom(QWidget* control);

  protected:
    // Closing the frame closes the content first, so that the content may
    // still refuse (the question about unsaved changes).
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class DragWatch;
    // One step of the scroll while a drag is near an edge; stops when it is not.
    void ScrollWhileDragging();
    void KeepPinned();

    DragWatch* dragWatch_ = nullptr;
    QTimer dragScroll_;
    QPointer<QWidget> dragged_;
    QPoint dragPointer_; // the pointer on the screen
    QPointer<QWidget> pinned_;
};

} // namespace pimo::ui
