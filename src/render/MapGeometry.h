#pragma once

#include "level/MapLayout.h"

#include <QRect>
#include <QSize>

namespace pimo::render {

// Where things go on a map image: each screen's picture at its layout place,
// the gaps between them (room for the links), the caption over the row of
// screens off the grid, and the legend along the bottom: in one row, or in
// two rows where the map is narrower than one.
class MapGeometry {
  public:
    static constexpr int kMargin = 12;
    static constexpr int kGap = 28;
    static constexpr int kCaptionHeight = 22;
    static constexpr int kLegendHeight = 30; // of one row
    static constexpr int kLegendWidth = 640; // in one row
    static constexpr int kLegendTwoRowWidth = 340;
    // The samples on the legend's first row when it takes two.
    static constexpr int kLegendFirstRowSamples = 3;

    // screenScale: the size of one screen's picture, 1 = 1280 x 720 pixels.
    // legendRows: 1 or 2, 0 without the legend, when the map has no room for
    // it and may be narrower.
    MapGeometry(const MapLayout& layout, double screenScale, int legendRows = 1);

    // The largest screen scale (at most 1) at which the whole map fits `available`.
    static double ScaleToFit(const MapLayout& layout, QSize available, int legendRows = 1);
    // The rows the legend takes in a window of that size: one where it is
    // wide enough, else two, else none (it is left out rather than cut).
    static int LegendRows(QSize available);
    static bool LegendFits(QSize available) { return LegendRows(available) > 0; }

    QSize Size() const { return size_; }
    QSize ScreenSize() const { return screen_; }
    double ScreenScale() const { return scale_; }
    // The picture rectangle of a shown screen; an empty rectangle otherwise.
    QRect ScreenRect(int screen) const;
    // The screen whose picture holds `point`, or 0.
    int ScreenAt(QPoint point) const;
    bool HasOffGridRow() const { return offGrid_; }
    QRect CaptionRect() const; // over the off-grid row
    QRect LegendRect() const;  // empty without the legend
    bool HasLegend() const { return legendRows_ > 0; }
    int LegendRowCount() const { return legendRows_; }

  private:
    const MapLayout* layout_;
    double scale_;
    QSize screen_;
    QSize size_;
    int offGridRow_ = 0;
    bool offGrid_ = false;
    int legendRows_ = 1;
};

} // namespace pimo::render
