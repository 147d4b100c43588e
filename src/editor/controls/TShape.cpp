#include "TShape.h"

#include <QPainter>

namespace pimo::ui {

TShape::TShape(QWidget* parent) : TControl(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::SetBrushColor(const QColor& color) {
    if (brush_ == color)
        return;
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    // A one-pixel black outline around the fill, drawn as four thin fills.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(1, 1, w - 2, h - 2, brush_);
    painter.fillRect(0, 0, w, 1, Qt::black);
    painter.fillRect(0, h - 1, w, 1, Qt::black);
    painter.fillRect(0, 1, 1, h - 2, Qt::black);
    painter.fillRect(w - 1, 1, 1, h - 2, Qt::black);
    PaintMarks(painter);
}

} // namespace pimo::ui
