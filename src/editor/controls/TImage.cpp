/*
 * Draws a control that holds either a pixmap or a short placeholder text. The two setters keep
 * these exclusive, each clearing the other, and only ask for a repaint, so drawing works later
 * from the stored state. PaintPicture reads that state and the stretch flags, and PaintMarks then
 * draws over its result.
 */
#include "TImage.h"

#include <QEvent>
#include <QPainter>

namespace pimo::ui {

TImage::TImage(QWidget* parent) : TControl(parent) {
    // A new image has no picture and is 90 x 90 pixels.
    resize(90, 90);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    placeholder_.clear();
    update();
}

void TImage::SetPlaceholder(const QString& text) {
    picture_ = QPixmap();
    // An empty text leaves neither picture nor placeholder, and PaintPicture then returns without
    // drawing.
    placeholder_ = text;
    update();
}

void TImage::SetStretch(bool stretch) {
    Stretch = stretch;
    update();
}

void TImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    TControl::changeEvent(event);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPicture(painter);
    PaintMarks(painter);
}

void TImage::PaintPicture(QPainter& painter) {
    // Pixel art: a picture drawn larger, stretched or on a dense display,
    // repeats its pixels instead of blurring them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!placeholder_.isEmpty()) {
        painter.setPen(QPen(QColor(255, 0, 255), 2));
        // The inset of one pixel keeps the two-pixel pen inside the control.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
        painter.drawLine(rect().topLeft(), rect().bottomRight());
        QFont font = painter.font();
        // Half the shorter side, held between 10 and 40: a 90 x 90 control gives 45, cut to 40,
        // and a 30 x 60 one gives 15.
        font.setPixelSize(qBound(10, qMin(width(), height()) / 2, 40));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, placeholder_);
        return;
    }
    if (picture_.isNull())
        return;
    if (!Stretch) {
        painter.drawPixmap(0, 0, picture_);
        return;
    }
    const bool fits = picture_.width() <= width() && picture_.height() <= height();
    if (!StretchOutEnabled && fits) {
        painter.drawPixmap(0, 0, picture_);
        return;
    }
    painter.drawPixmap(rect(), picture_);
}

} // namespace pimo::ui
