#include "TRubberBand.h"

#include <QPaintEvent>
#include <QPainter>

namespace pimo::ui {

TRubberBand::TRubberBand(QWidget* parent, const QColor& colour) : QWidget(parent), colour_(colour) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

QRegion TRubberBand::FrameRegion(const QRect& band) const {
    if (band.isEmpty())
        return {};
    const QRect inner = band.adjusted(kLine, kLine, -kLine, -kLine);
    QRegion frame(band);
    return inner.isEmpty() ? frame : frame.subtracted(QRegion(inner));
}

void TRubberBand::SetBand(const QRect& band) {
    if (band == band_)
        return;
    QRegion dirty = FrameRegion(band_).united(FrameRegion(band));
    band_ = band;
    if (geometry() != parentWidget()->rect())
        setGeometry(parentWidget()->rect());
    // Controls made since the last band lie above it: on top again.
    if (parentWidget()->children().constLast() != this)
        raise();
    if (!isVisible())
        show();
    update(dirty);
}

void TRubberBand::Clear() {
    // Stays shown, empty: hiding it would repaint the whole panel under it.
    SetBand(QRect());
}

void TRubberBand::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& r : FrameRegion(band_).intersected(event->region()))
        painter.fillRect(r, colour_);
}

} // namespace pimo::ui
