#pragma once

#include "level/MapLayout.h"

#include <QRect>
#include <QSize>

namespace pimo::render {

// Where things go on a map image: each screen's picture at its layout place,
// the gaps between them (room for the links), the caption over the row of
// screens off the grid, and the legend along the bottom.
class MapGeometry {
  public:
    static constexpr int kMargin = 12;
    static constexpr int kGap = 28;
    static constexpr int kCaptionHeight = 22;
    static constexpr int kLegendHeight = 30;
    static constexpr int kLegendWidth = 640;

    // screenScale: the size of one screen's picture, 1 = 1280 x 720 pixels.
    // Without the legend the map has no room for it and may be narrower.
    MapGeometry(const MapLayout& layout, double screenScale, bool legend = true);

    // The largest screen scale (at most 1) at which the whole map fits `available`.
    static double ScaleToFit(const MapLayout& layout, QSize available, bool legend = true);
    // Whether the legend fits into a window of that size (else it is left out).
    static bool LegendFits(QSize available);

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
    bool HasLegend() const { return legend_; }

  private:
    const MapLayout* layout_;
    double scale_;
    QSize screen_;
    QSize size_;
    int offGridRow_ = 0;
    bool offGrid_ = false;
    bool legend_ = true;
};

} // namespace pimo::render
