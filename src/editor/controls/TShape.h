#pragma once

#include "TControl.h"

#include <QColor>

namespace pimo::ui {

// A filled rectangle with a thin black outline: a wall, or a grey preview.
class TShape : public TControl {
    Q_OBJECT
  public:
    explicit TShape(QWidget* parent);

    QColor BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor brush_{Qt::white};
};

} // namespace pimo::ui
