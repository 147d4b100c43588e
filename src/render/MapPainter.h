#pragma once

#include "MapGeometry.h"

#include "level/MapLayout.h"
#include "level/ScreenStrings.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <set>

class QPainter;

namespace pimo::render {

// What a map shows beyond the level itself.
struct MapMarks {
    int Current = 0;            // the screen outlined as the one being edited; 0 none
    std::set<int> WithFindings; // screens that carry the findings mark
};

// Draws a level map: every shown screen's picture at its layout place with
// its number, two-way links as plain connectors, one-way links as arrows in
// a warning colour, crossed links in a second warning colour, links that do
// not join neighbouring places as dashed lines, and a legend.
class MapPainter {
  public:
    static inline const QColor kBackground{0x30, 0x30, 0x34};
    static inline const QColor kTwoWay{0xD8, 0xD8, 0xD8};
    static inline const QColor kOneWay{0xFF, 0xA0, 0x00};
    static inline const QColor kCrossed{0xFF, 0x30, 0x60};
    static inline const QColor kCurrent{0xFF, 0xEB, 0x3B};
    static inline const QColor kFinding{0xFF, 0x50, 0x20};

    // The picture of a screen at the geometry's screen size.
    using ScreenPicture = std::function<QImage(int screen)>;

    static void Paint(QPainter& painter, const MapLayout& layout, const MapGeometry& geometry,
                      const MapMarks& marks, const ScreenPicture& pictureOf);

    static QImage Render(const MapLayout& layout, const MapGeometry& geometry,
                         const MapMarks& marks, const ScreenPicture& pictureOf);

    static QColor ColourOf(LinkKind kind);
    // The caption over the row of screens below the map: "Not placed by
    // links:" when no link reached them, "Below the map:" when a link reached
    // one whose place held another screen; empty without that row.
    static QString OffGridCaption(const MapLayout& layout);
};

} // namespace pimo::render
