#pragma once

#include "TControl.h"

#include <QPixmap>

namespace pimo::ui {

// A picture control. Without Stretch the picture is drawn at its own size from
// the top-left corner and clipped; with Stretch it fills the control, and with
// StretchOutEnabled off it is only ever shrunk, never enlarged. A control whose
// picture could not be loaded draws a framed placeholder with a letter.
class TImage : public TControl {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent);

    bool Stretch = false;
    bool StretchOutEnabled = true;

    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    // Shows a placeholder frame with this text in place of a picture.
    void SetPlaceholder(const QString& text);
    bool IsPlaceholder() const { return !placeholder_.isEmpty(); }
    void SetStretch(bool stretch);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void PaintPicture(QPainter& painter);
    QPixmap picture_;
    QString placeholder_;
};

} // namespace pimo::ui
