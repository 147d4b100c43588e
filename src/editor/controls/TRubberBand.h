#pragma once

#include <QColor>
#include <QWidget>

namespace pimo::ui {

// The outline of a rubber band over its parent (the screen panel): a frame
// drawn on top of everything the parent shows, taking no mouse events, so the
// pixels inside and outside the frame stay as they are. Moving the band
// repaints only the old and the new frame.
class TRubberBand : public QWidget {
    Q_OBJECT
  public:
    TRubberBand(QWidget* parent, const QColor& colour);

    // Shows the band over this rectangle of the parent, on top of its children.
    void SetBand(const QRect& band);
    QRect Band() const { return band_; }
    void Clear(); // no band

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kLine = 2;
    QRegion FrameRegion(const QRect& band) const;
    QColor colour_;
    QRect band_;
};

} // namespace pimo::ui
