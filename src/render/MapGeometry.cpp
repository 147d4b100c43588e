/*
 * Turns the columns and rows of a MapLayout into pixel rectangles, and picks the legend rows and
 * screen scale for a given window. LegendRows gives the count that ScaleToFit and the constructor
 * should both get, as both reserve height from it. ScreenRect is the base of hit testing in
 * ScreenAt. The layout is kept by pointer, so it must outlive the geometry.
 */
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

namespace {

int LegendWidth(int rows) {
    return rows == 0 ? 0 : rows == 1 ? MapGeometry::kLegendWidth : MapGeometry::kLegendTwoRowWidth;
}

} // namespace

MapGeometry::MapGeometry(const MapLayout& layout, double screenScale, int legendRows)
    : layout_(&layout), scale_(screenScale), screen_(ScreenPainter::PanelSize(screenScale)),
      offGrid_(AnyOffGrid(layout)), legendRows_(std::clamp(legendRows, 0, 2)) {
    offGridRow_ = layout.MaxRow();
    const int cols = Columns(layout);
    const int rows = Rows(layout);
    // Three columns at scale 0.25 have screens 320 wide: 24 + 3 * 320 + 2 * 28 = 1040.
    const int width = 2 * kMargin + cols * screen_.width() + (cols - 1) * kGap;
    const int height = 2 * kMargin + rows * screen_.height() + (rows - 1) * kGap +
                       (offGrid_ ? kCaptionHeight : 0) + legendRows_ * kLegendHeight;
    size_ = QSize(legendRows_ > 0 ? std::max(width, LegendWidth(legendRows_) + 2 * kMargin) : width,
                  height);
}

int MapGeometry::LegendRows(QSize available) {
    // The legend needs a window at least 4 * (30 + 24) = 216 high; from there a width of 664 gives
    // one row, 364 to 663 two.
    if (available.height() < 4 * (kLegendHeight + 2 * kMargin))
        return 0;
    if (available.width() >= kLegendWidth + 2 * kMargin)
        return 1;
    return available.width() >= kLegendTwoRowWidth + 2 * kMargin ? 2 : 0;
}

double MapGeometry::ScaleToFit(const MapLayout& layout, QSize available, int legendRows) {
    const int cols = Columns(layout);
    const int rows = Rows(layout);
    const int fixedW = 2 * kMargin + (cols - 1) * kGap;
    const int fixedH = 2 * kMargin + (rows - 1) * kGap + (AnyOffGrid(layout) ? kCaptionHeight : 0) +
                       legendRows * kLegendHeight;
    const double byWidth =
        (available.width() - fixedW - 1) / double(cols * ScreenPainter::kPanelWidth);
    const double byHeight =
        (available.height() - fixedH - 1) / double(rows * ScreenPainter::kPanelHeight);
    // A window smaller than the margins and gaps gives a negative scale; the lower bound keeps it
    // positive, and the map is then larger than the window.
    return std::clamp(std::min(byWidth, byHeight), 0.01, 1.0);
}

QRect MapGeometry::ScreenRect(int screen) const {
    const auto place = layout_->PlaceOf(screen);
    if (!place)
        return {};
    // Counted from MinCol, so the leftmost column starts at the margin whatever its number.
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
    // The top the row would have without ScreenRect's shift by kCaptionHeight: the caption fills
    // the strip that shift frees.
    const int y = kMargin + (offGridRow_ - layout_->MinRow()) * (screen_.height() + kGap);
    return {kMargin, y, size_.width() - 2 * kMargin, kCaptionHeight};
}

QRect MapGeometry::LegendRect() const {
    if (legendRows_ == 0)
        return {};
    const int height = legendRows_ * kLegendHeight;
    return {kMargin, size_.height() - kMargin - height, size_.width() - 2 * kMargin, height};
}

} // namespace pimo::render
