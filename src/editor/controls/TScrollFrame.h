#pragma once

#include <QScrollArea>

namespace pimo::ui {

// A window that shows content of a fixed size inside scroll bars, for screens
// smaller than the content. The content keeps its size and every position in
// it. The wheel scrolls up and down, Shift+wheel sideways; over the content's
// lists and tabs it scrolls too, so that scrolling never picks an entry or a
// tab. The content goes back to its owner when the frame goes.
class TScrollFrame : public QScrollArea {
    Q_OBJECT
  public:
    explicit TScrollFrame(QWidget* content);
    ~TScrollFrame() override;

  protected:
    // Closing the frame closes the content first, so that the content may
    // still refuse (the question about unsaved changes).
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pimo::ui
