#include "MapGeometry.h"

#include "ScreenPainter.h"

#include <algorithm>

namespace pimo::render {

namespace {

int Columns(const MapLayout& layout) {
    return layout.MaxCol() - layout.MinCol() + 1;
}

int Rows(const MapLayout& layout) {
    return layout.MaxRow() - layout.MinRow() + 1;
}

bool AnyOffGrid(const MapLayout& layout) {
    return std::any_of(layout.Places().begin(), layout.Places().end(),
                       [](const MapPlace& place) { return place.OffGrid; });
}

} // namespace

MapGeometry::MapGeometry(const MapLayout& layout, double screenScale, bool legend)
    : layout_(&layout), scale_(screenScale), screen_(ScreenPainter::PanelSize(screenScale)),
      offGrid_(AnyOffGrid(layout)), legend_(legend) {
    offGridRow_ = layout.MaxRow();
    const int cols = Columns(layout);
    const int rows = Rows(layout);
    const int width = 2 * kMargin + cols * screen_.width() + (cols - 1) * kGap;
    const int height = 2 * kMargin + rows * screen_.height() + (rows - 1) * kGap +
                       (offGrid_ ? kCaptionHeight : 0) + (legend_ ? kLegendHeight : 0);
    size_ = QSize(legend_ ? std::max(width, kLegendWidth + 2 * kMargin) : width, height);
}

bool MapGeometry::LegendFits(QSize available) {
    return available.width() >= kLegendWidth + 2 * kMargin &&
           available.height() >= 4 * (kLegendHeight + 2 * kMargin);
}

double MapGeometry::ScaleToFit(const MapLayout& layout, QSize available, bool legend) {
    const int cols = Columns(layout);
    const int rows = Rows(layout);
    const int fixedW = 2 * kMargin + (cols - 1) * kGap;
    const int fixedH = 2 * kMargin + (rows - 1) * kGap + (AnyOffGrid(layout) ? kCaptionHeight : 0) +
                       (legend ? kLegendHeight : 0);
    const double byWidth =
        (available.width() - fixedW - 1) / double(cols * ScreenPainter::kPanelWidth);
    const double byHeight =
        (available.height() - fixedH - 1) / double(rows * ScreenPainter::kPanelHeight);
    return std::clamp(std::min(byWidth, byHeight), 0.01, 1.0);
}

QRect MapGeometry::ScreenRect(int screen) const {
    const auto place = layout_->PlaceOf(screen);
    if (!place)
        return {};
    const int x = kMargin + (place->Col - layout_->MinCol()) * (screen_.width() + kGap);
    int y = kMargin + (place->Row - layout_->MinRow()) * (screen_.height() + kGap);
    if (place->OffGrid)
        y += kCaptionHeight;
    return {QPoint(x, y), screen_};
}

int MapGeometry::ScreenAt(QPoint point) const {
    for (const MapPlace& place : layout_->Places())
        if (ScreenRect(place.Screen).contains(point))
            return place.Screen;
    return 0;
}

QRect MapGeometry::CaptionRect() const {
    if (!offGrid_)
        return {};
    const int y = kMargin + (offGridRow_ - layout_->MinRow()) * (screen_.height() + kGap);
    return {kMargin, y, size_.width() - 2 * kMargin, kCaptionHeight};
}

QRect MapGeometry::LegendRect() const {
    if (!legend_)
        return {};
    return {kMargin, size_.height() - kMargin - kLegendHeight, size_.width() - 2 * kMargin,
            kLegendHeight};
}

} // namespace pimo::render
