/*
 * Paints a level map in layers: background and caption, screen pictures, links, numbers with
 * finding marks, the outline of the current screen, and the legend. Later layers cover earlier
 * ones, so the order of the steps in Paint matters. All positions come from MapGeometry and the
 * screen pictures from a callback; Render runs the same painting on a new image of the geometry's
 * size.
 */
#include "MapPainter.h"

#include "RenderFont.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pimo::render {

namespace {

// Takes a QRectF because its right() and bottom() are the true edges, where those of a QRect lie
// one pixel short. The last return serves a value outside the enum.
QPointF EdgeMiddle(const QRectF& rect, MapDirection direction) {
    switch (direction) {
    case MapDirection::Up:
        return {rect.center().x(), rect.top()};
    case MapDirection::Right:
        return {rect.right(), rect.center().y()};
    case MapDirection::Down:
        return {rect.center().x(), rect.bottom()};
    case MapDirection::Left:
        return {rect.left(), rect.center().y()};
    }
    return rect.center();
}

// One-way and crossed links keep to their side of the gap, so a link and a
// different link back do not cover each other.
QPointF SideOffset(MapDirection direction, double amount) {
    // The shift is to the left hand of the direction of travel: with amount 5, Right moves up to y
    // - 5 and Left down to y + 5, so a link and one back run 10 pixels apart.
    switch (direction) {
    case MapDirection::Up:
        return {-amount, 0};
    case MapDirection::Right:
        return {0, -amount};
    case MapDirection::Down:
        return {amount, 0};
    case MapDirection::Left:
        return {0, amount};
    }
    return {};
}

// Fills a triangle with its point at tip: u runs along the line and n across it, so the base lies
// 9 pixels back and reaches 4.95 to either side.
void ArrowHead(QPainter& painter, QPointF tip, QPointF from, const QColor& colour) {
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    // Without a length there is no direction, and the division below would be by zero.
    if (length < 1e-6)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const double size = 9;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - u * size + n * (size * 0.55));
    head.lineTo(tip - u * size - n * (size * 0.55));
    head.closeSubpath();
    painter.fillPath(head, colour);
}

void PaintLink(QPainter& painter, const MapLink& link, const MapGeometry& geometry) {
    const QRectF from = geometry.ScreenRect(link.From);
    const QRectF to = geometry.ScreenRect(link.To);
    // ScreenRect is empty for a screen without a place, so a link from or to such a screen is not
    // drawn.
    if (from.isEmpty() || to.isEmpty())
        return;
    const QColor colour = MapPainter::ColourOf(link.Kind);
    const bool arrow = link.Kind != LinkKind::TwoWay;
    QPointF start = EdgeMiddle(from, link.Direction);
    // The link arrives on the side of the target that faces back along its direction.
    QPointF end = EdgeMiddle(to, Opposite(link.Direction));
    if (link.From == link.To) {
        // A screen that names itself: a short stub out of its edge.
        const QPointF out = EdgeMiddle(from, link.Direction) - from.center();
        const double length = std::hypot(out.x(), out.y());
        start = EdgeMiddle(from, link.Direction);
        // 28 * 0.6 = 16.8 pixels, so the stub ends inside the gap. The length is not zero, as the
        // picture rectangle was found not empty.
        end = start + out / length * (MapGeometry::kGap * 0.6);
    }
    if (arrow) {
        const QPointF side = SideOffset(link.Direction, 5);
        start += side;
        end += side;
    }
    // The flat cap ends the line at the picture's edge; a square one would reach half the pen's
    // width into the picture.
    QPen pen(colour, link.Adjacent ? 3 : 2, link.Adjacent ? Qt::SolidLine : Qt::DashLine,
             Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(start, end);
    if (arrow)
        ArrowHead(painter, end, start, colour);
}

void PaintNumber(QPainter& painter, const QRect& rect, int screen) {
    // A fifth of the picture's height within 9 to 28: a picture 72 high gets 14 pixel digits, and
    // two of them a box of 2 * 14 + 6 = 34 by 20.
    const int pixels = std::clamp(rect.height() / 5, 9, 28);
    painter.setFont(MapFont(pixels, true));
    const QString text = QString::number(screen);
    const QRect box(rect.left(), rect.top(), pixels * (text.size() == 1 ? 1 : 2) / 1 + 6,
                    pixels + 6);
    painter.fillRect(box, QColor(0, 0, 0, 190));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

void PaintFindingMark(QPainter& painter, const QRect& rect) {
    // A picture 180 high gives 45, cut to 28; the point is then 17 pixels left of the right edge
    // and the base spans 31 to 3 pixels left of it.
    const int size = std::clamp(rect.height() / 4, 10, 28);
    const QPointF top(rect.right() - size / 2.0 - 3, rect.top() + 3);
    QPainterPath mark;
    mark.moveTo(top);
    mark.lineTo(top + QPointF(size / 2.0, size));
    mark.lineTo(top + QPointF(-size / 2.0, size));
    mark.closeSubpath();
    painter.fillPath(mark, MapPainter::kFinding);
    painter.setPen(Qt::black);
    painter.setFont(MapFont(std::max(8, size * 2 / 3), true));
    // The sign sits in the lower four fifths of the triangle, where it is wide enough to hold it.
    painter.drawText(QRectF(top.x() - size / 2.0, top.y() + size * 0.2, size, size * 0.8),
                     Qt::AlignCenter, QStringLiteral("!"));
}

// The texts of a map image are fixed, not translated: the same level gives the
// same bytes wherever it is drawn.
void PaintLegend(QPainter& painter, const MapGeometry& geometry, const MapMarks& marks) {
    const QRect area = geometry.LegendRect();
    painter.setFont(MapFont(12));
    // One row, or two where the map is narrow: each sample on its row.
    int samples = 0;
    int top = area.top();
    int y = top + (MapGeometry::kLegendHeight - 1) / 2; // as QRect::center() of one row
    int x = area.left();
    // Called before a sample is drawn. The count runs on past three, so the move to the second row
    // happens once, before the fourth sample; with one row it never does.
    const auto nextSample = [&] {
        if (geometry.LegendRowCount() == 2 && samples++ == MapGeometry::kLegendFirstRowSamples) {
            top += MapGeometry::kLegendHeight;
            y += MapGeometry::kLegendHeight;
            x = area.left();
        }
    };
    const auto sample = [&](const QColor& colour, bool arrow, bool dashed, const QString& text) {
        nextSample();
        painter.setPen(
            QPen(colour, dashed ? 2 : 3, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, y), QPointF(x + 28, y));
        if (arrow)
            ArrowHead(painter, QPointF(x + 30, y), QPointF(x, y), colour);
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        const QRect textRect(x + 36, top, 150, MapGeometry::kLegendHeight);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
        // Measured with the font the text was just drawn in, so the next sample starts 18 pixels
        // after this text ends.
        x += 36 + painter.fontMetrics().horizontalAdvance(text) + 18;
    };
    sample(MapPainter::kTwoWay, false, false, QStringLiteral("two-way"));
    sample(MapPainter::kOneWay, true, false, QStringLiteral("one-way"));
    sample(MapPainter::kCrossed, true, false, QStringLiteral("crossed"));
    sample(MapPainter::kTwoWay, false, true, QStringLiteral("not side by side"));
    if (!marks.WithFindings.empty()) {
        nextSample();
        // Not a screen but a rectangle chosen for its result: height 40 gives the smallest mark,
        // 10 pixels, spanning x to x + 10 and clear of the text at x + 16.
        PaintFindingMark(painter, QRect(x - 6, y - 14, 20, 40));
        // PaintFindingMark leaves its own bold font and black pen set, so both are set again for
        // the text.
        painter.setFont(MapFont(12));
        painter.setPen(QColor(0xE0, 0xE0, 0xE0));
        painter.drawText(QRect(x + 16, top, 150, MapGeometry::kLegendHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("findings"));
    }
}

} // namespace

QString MapPainter::OffGridCaption(const MapLayout& layout) {
    bool any = false;
    for (const MapPlace& place : layout.Places())
        any = any || place.OffGrid;
    if (!any)
        return {};
    // A screen below the map that a link reached, but whose place held
    // another screen, was not left out by its links.
    for (const MapConflict& conflict : layout.Conflicts()) {
        // A conflict's target may have no place or one on the grid; one target in the row below is
        // enough to change the caption of the whole row.
        const auto place = layout.PlaceOf(conflict.To);
        if (place && place->OffGrid)
            return QStringLiteral("Below the map:");
    }
    return QStringLiteral("Not placed by links:");
}

QColor MapPainter::ColourOf(LinkKind kind) {
    switch (kind) {
    case LinkKind::TwoWay:
        return kTwoWay;
    case LinkKind::OneWay:
        return kOneWay;
    case LinkKind::Crossed:
        return kCrossed;
    }
    return kTwoWay;
}

void MapPainter::Paint(QPainter& painter, const MapLayout& layout, const MapGeometry& geometry,
                       const MapMarks& marks, const ScreenPicture& pictureOf) {
    // Fonts, pens, brush and render hints change below; the caller gets its painter back as it
    // was.
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), geometry.Size()), kBackground);
    if (geometry.HasOffGridRow()) {
        painter.setFont(MapFont(12));
        painter.setPen(QColor(0xB0, 0xB0, 0xB0));
        painter.drawText(geometry.CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         OffGridCaption(layout));
    }
    for (const MapPlace& place : layout.Places()) {
        const QRect rect = geometry.ScreenRect(place.Screen);
        // Drawn unscaled, so the callback must return a picture of the geometry's screen size; a
        // larger one would spill into the gap.
        painter.drawImage(rect.topLeft(), pictureOf(place.Screen));
        painter.setPen(QColor(0x70, 0x70, 0x70));
        painter.setBrush(Qt::NoBrush);
        // The frame falls one pixel outside the picture: for a picture over columns 12 to 331, at
        // 11 and 332.
        painter.drawRect(rect.adjusted(-1, -1, 0, 0));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const MapLink& link : layout.Links()) {
        // A two-way pair is one connector, side by side or not: drawn twice,
        // the dashes of a long one would fill each other's gaps.
        if (link.Kind == LinkKind::TwoWay && link.From > link.To)
            continue;
        // Of a two-way pair 3 to 4 and 4 to 3, the first gets here; so does a two-way link of a
        // screen to itself, its numbers being equal.
        PaintLink(painter, link, geometry);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The numbers and marks over the links, so dense arrows never hide them.
    for (const MapPlace& place : layout.Places()) {
        const QRect rect = geometry.ScreenRect(place.Screen);
        PaintNumber(painter, rect, place.Screen);
        if (marks.WithFindings.contains(place.Screen))
            PaintFindingMark(painter, rect);
    }
    // With no current screen the rectangle is empty and nothing is outlined.
    if (const QRect current = geometry.ScreenRect(marks.Current); !current.isEmpty()) {
        painter.setPen(QPen(kCurrent, 3));
        painter.setBrush(Qt::NoBrush);
        // The three pixel pen covers the three pixels just outside the picture, and with them the
        // grey frame.
        painter.drawRect(current.adjusted(-2, -2, 1, 1));
    }
    if (geometry.HasLegend())
        PaintLegend(painter, geometry, marks);
    painter.restore();
}

QImage MapPainter::Render(const MapLayout& layout, const MapGeometry& geometry,
                          const MapMarks& marks, const ScreenPicture& pictureOf) {
    // The new image's pixels are not set; Paint fills the whole of it with the background first.
    QImage image(geometry.Size(), QImage::Format_RGB32);
    if (image.isNull())
        return image; // more than the memory holds
    QPainter painter(&image);
    Paint(painter, layout, geometry, marks, pictureOf);
    return image;
}

} // namespace pimo::render
