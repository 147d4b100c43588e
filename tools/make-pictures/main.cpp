// pimo-make-pictures: draws every picture the editor ships with and writes them as PNG files.
//
//   pimo-make-pictures <source root>
//
// writes <root>/Pic/*.png (the item pictures the level files refer to) and
// <root>/src/editor/pictures/*.png (the window's built-in pictures; src/editor/CMakeLists.txt
// decodes every PNG of that folder at build time into the window's resources) and
// <root>/src/render/pictures/*.png (the pictures the render library draws with, its own copies).
//
// Everything is chunky pixel art: figures are drawn on a coarse grid of "art pixels", each one
// kCell x kCell screen pixels, and every figure gets a dark one-pixel outline. A figure is drawn
// once, on its own design grid, and stretched onto whatever grid a picture gives it, so the item
// picture and the palette picture of the same thing always match. The output depends on nothing
// but this file: running it twice gives the same bytes.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int kCell = 4; // screen pixels per art pixel

// ---------------------------------------------------------------------------------------------
// Colours

namespace pal {
const QColor clear(0, 0, 0, 0); // painting with this erases
const QColor outline(20, 16, 26);
const QColor black(24, 20, 28);
const QColor white(248, 246, 236);
const QColor greyLight(196, 198, 208);
const QColor grey(140, 142, 156);
const QColor greyDark(84, 86, 100);
const QColor skin(242, 186, 140);
const QColor skinShade(204, 138, 98);
const QColor khakiLight(230, 208, 150);
const QColor khaki(198, 168, 104);
const QColor khakiDark(150, 120, 68);
const QColor brownLight(168, 112, 62);
const QColor brown(124, 78, 40);
const QColor brownDark(82, 50, 26);
const QColor gold(250, 206, 64);
const QColor yellow(252, 226, 70);
const QColor yellowPale(255, 248, 184);
const QColor red(218, 44, 44);
const QColor redDark(140, 24, 30);
const QColor magenta(214, 52, 206);
const QColor green(52, 178, 70);
} // namespace pal

QColor lighter(const QColor& c, int percent = 140) {
    return c.lighter(percent);
}
QColor darker(const QColor& c, int percent = 150) {
    return c.darker(percent);
}

// ---------------------------------------------------------------------------------------------
// Pixel canvas: a grid of art pixels, later blown up to screen pixels.

class PixelCanvas {
  public:
    PixelCanvas(int cols, int rows)
        : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows), 0) {}

    // Just big enough to cover a picture of widthPx x heightPx screen pixels.
    static PixelCanvas forPicture(int widthPx, int heightPx) {
        return PixelCanvas((widthPx + kCell - 1) / kCell, (heightPx + kCell - 1) / kCell);
    }

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < cols_ && y < rows_; }
    QRgb at(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : 0; }
    bool filled(int x, int y) const { return qAlpha(at(x, y)) != 0; }

    void set(int x, int y, const QColor& c) {
        if (contains(x, y))
            cells_[index(x, y)] = c.alpha() == 0 ? 0 : c.rgba();
    }

    // Every empty cell touching a filled one (also diagonally) becomes `ink`, which rings each
    // shape with a bold border and fills the holes and gaps inside a figure.
    void outline(const QColor& ink) {
        std::vector<QRgb> next = cells_;
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_; ++x) {
                if (filled(x, y))
                    continue;
                bool touches = false;
                for (int dy = -1; dy <= 1 && !touches; ++dy)
                    for (int dx = -1; dx <= 1 && !touches; ++dx)
                        touches = filled(x + dx, y + dy);
                if (touches)
                    next[index(x, y)] = ink.rgba();
            }
        cells_ = std::move(next);
    }

    // Copies the filled cells of a same-sized layer on top of this canvas.
    void paste(const PixelCanvas& layer) {
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_; ++x)
                if (layer.filled(x, y))
                    cells_[index(x, y)] = layer.at(x, y);
    }

    void makeGrey() {
        for (QRgb& c : cells_) {
            const int g = qGray(c);
            c = qRgba(g, g, g, qAlpha(c));
        }
    }

    // The grid is centred on the picture; cells that stick out on the edges are cut off.
    QImage render(int widthPx, int heightPx) const {
        QImage image(widthPx, heightPx, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const int ox = (widthPx - cols_ * kCell) / 2;
        const int oy = (heightPx - rows_ * kCell) / 2;
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_; ++x)
                if (filled(x, y))
                    painter.fillRect(ox + x * kCell, oy + y * kCell, kCell, kCell,
                                     QColor::fromRgba(at(x, y)));
        return image;
    }

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * cols_ + x); }

    int cols_;
    int rows_;
    std::vector<QRgb> cells_;
};

// ---------------------------------------------------------------------------------------------
// Sketch: draws shapes given in a figure's own design units into a rectangle of a canvas.
//
// A figure is designed on a w x h grid (usually the size of its main picture, so that there
// one design unit is one art pixel). Rectangles cover design cells [x, x+w) x [y, y+h);
// ellipses and polygons use continuous coordinates; line end points name cells. A cell is
// painted when its centre falls inside the shape, and a shape too small to cover any centre
// still gets the one cell under its middle, so small details survive shrinking.

class Sketch {
  public:
    Sketch(PixelCanvas& canvas, QRectF area, double width, double height)
        : canvas_(canvas), area_(area), w_(width), sx_(area.width() / width),
          sy_(area.height() / height) {}

    // While on, every shape is also drawn reflected about the figure's vertical centre line.
    void mirror(bool on) { mirror_ = on; }

    void rect(double x, double y, double w, double h, const QColor& c) {
        fill([=](double u, double v) { return u >= x && u < x + w && v >= y && v < y + h; },
             x + w / 2, y + h / 2, c);
    }

    void dot(double x, double y, const QColor& c) { rect(x, y, 1, 1, c); }

    void ellipse(double cx, double cy, double rx, double ry, const QColor& c) {
        fill(
            [=](double u, double v) {
                const double a = (u - cx) / rx;
                const double b = (v - cy) / ry;
                return a * a + b * b <= 1.0;
            },
            cx, cy, c);
    }

    void polygon(const std::vector<QPointF>& pts, const QColor& c) {
        QPointF mid(0, 0);
        for (const QPointF& p : pts)
            mid += p / static_cast<double>(pts.size());
        fill(
            [&pts](double u, double v) {
                bool in = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const QPointF& a = pts[i];
                    const QPointF& b = pts[j];
                    if ((a.y() > v) != (b.y() > v) &&
                        u < (b.x() - a.x()) * (v - a.y()) / (b.y() - a.y()) + a.x())
                        in = !in;
                }
                return in;
            },
            mid.x(), mid.y(), c);
    }

    void line(QPointF a, QPointF b, const QColor& c, double width = 1) {
        lineSide(a, b, c, width, false);
        if (mirror_)
            lineSide(a, b, c, width, true);
    }

    // A line through several points.
    void path(const std::vector<QPointF>& pts, const QColor& c, double width = 1) {
        for (std::size_t i = 1; i < pts.size(); ++i)
            line(pts[i - 1], pts[i], c, width);
    }

  private:
    template <typename Inside>
    void fill(const Inside& inside, double midU, double midV, const QColor& c) {
        fillSide(inside, midU, midV, c, false);
        if (mirror_)
            fillSide(inside, midU, midV, c, true);
    }

    template <typename Inside>
    void fillSide(const Inside& inside, double midU, double midV, const QColor& c, bool flip) {
        const int x0 = std::max(0, static_cast<int>(std::floor(area_.left())));
        const int y0 = std::max(0, static_cast<int>(std::floor(area_.top())));
        const int x1 = std::min(canvas_.cols(), static_cast<int>(std::ceil(area_.right())));
        const int y1 = std::min(canvas_.rows(), static_cast<int>(std::ceil(area_.bottom())));
        bool any = false;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                double u = (x + 0.5 - area_.left()) / sx_;
                const double v = (y + 0.5 - area_.top()) / sy_;
                if (flip)
                    u = w_ - u;
                if (inside(u, v)) {
                    canvas_.set(x, y, c);
                    any = true;
                }
            }
        if (!any) {
            const double u = flip ? w_ - midU : midU;
            const double x = area_.left() + u * sx_;
            const double y = area_.top() + midV * sy_;
            if (area_.contains(x, y))
                canvas_.set(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
        }
    }

    void lineSide(QPointF a, QPointF b, const QColor& c, double width, bool flip) {
        const auto toCanvas = [&](QPointF p) {
            const double u = flip ? w_ - (p.x() + 0.5) : p.x() + 0.5;
            return QPointF(area_.left() + u * sx_, area_.top() + (p.y() + 0.5) * sy_);
        };
        QPointF p = toCanvas(a);
        QPointF q = toCanvas(b);
        const bool steep = std::abs(q.y() - p.y()) > std::abs(q.x() - p.x());
        if (steep) { // walk along y instead of x
            p = QPointF(p.y(), p.x());
            q = QPointF(q.y(), q.x());
        }
        if (p.x() > q.x())
            std::swap(p, q);
        const double thick = std::max(1.0, width * (steep ? sx_ : sy_));
        const auto first = static_cast<int>(std::floor(p.x()));
        const auto last = static_cast<int>(std::floor(q.x()));
        for (int i = first; i <= last; ++i) {
            const double t = std::clamp(i + 0.5, p.x(), q.x());
            const double along =
                q.x() == p.x() ? p.y() : p.y() + (t - p.x()) * (q.y() - p.y()) / (q.x() - p.x());
            // cells whose centre lies in (along - thick/2, along + thick/2]
            const int from = static_cast<int>(std::floor(along - thick / 2 - 0.5)) + 1;
            const int to = static_cast<int>(std::floor(along + thick / 2 - 0.5));
            for (int j = from; j <= to; ++j) {
                if (steep)
                    canvas_.set(j, i, c);
                else
                    canvas_.set(i, j, c);
            }
        }
    }

    PixelCanvas& canvas_;
    QRectF area_;
    double w_;
    double sx_;
    double sy_;
    bool mirror_ = false;
};

QPointF P(double x, double y) {
    return QPointF(x, y);
}

// ---------------------------------------------------------------------------------------------
// Figures. Each draws one thing into `area` (in canvas cells) of a transparent canvas.

void drawExplorer(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 33);
    // pith helmet
    s.ellipse(9, 6.5, 5, 5.5, pal::khaki);
    s.rect(0, 8, 18, 4, pal::clear);
    s.ellipse(7.5, 3.5, 1.6, 1.3, pal::khakiLight);
    s.rect(4, 5, 10, 1, pal::brown);
    s.rect(1, 6, 16, 2, pal::khakiDark);
    s.rect(2, 6, 14, 1, pal::khaki);
    // face
    s.rect(5, 8, 8, 5, pal::skin);
    s.rect(5, 8, 8, 1, pal::skinShade);
    s.mirror(true);
    s.dot(6, 10, pal::black);
    s.dot(7, 10, pal::white);
    s.mirror(false);
    s.rect(8, 12, 2, 1, pal::skinShade);
    // arms
    s.mirror(true);
    s.rect(1, 14, 2, 7, pal::khakiDark);
    s.rect(1, 21, 2, 2, pal::skin);
    s.mirror(false);
    // shirt with pockets, satchel strap and satchel
    s.rect(4, 13, 10, 8, pal::khaki);
    s.rect(4, 13, 1, 8, pal::khakiLight);
    s.rect(8, 13, 2, 2, pal::skin);
    s.mirror(true);
    s.rect(5, 15, 2, 2, pal::khakiDark);
    s.mirror(false);
    s.line(P(5, 13), P(12, 20), pal::brown);
    s.rect(11, 19, 4, 4, pal::brown);
    s.rect(11, 19, 4, 1, pal::brownLight);
    s.dot(13, 20, pal::gold);
    // belt
    s.rect(4, 21, 7, 1, pal::brownDark);
    s.rect(7, 21, 2, 1, pal::gold);
    // trousers, boots
    s.rect(4, 22, 10, 2, pal::brown);
    s.mirror(true);
    s.rect(4, 24, 4, 6, pal::brown);
    s.rect(4, 24, 1, 6, pal::brownLight);
    s.rect(3, 30, 5, 3, pal::brownDark);
    s.rect(3, 30, 5, 1, pal::greyDark);
    s.mirror(false);
}

void drawVictim(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 18);
    const QColor shirt(64, 128, 220);
    const QColor trousers(60, 60, 90);
    // arms waving above the head
    s.mirror(true);
    s.line(P(6, 9), P(2, 3), shirt, 2);
    s.ellipse(2, 2, 1.6, 1.6, pal::skin);
    s.path({P(0, 5), P(0, 6)}, pal::white);
    s.mirror(false);
    // head
    s.ellipse(9, 4.5, 3.3, 3.3, pal::brownDark);
    s.ellipse(9, 5.6, 2.6, 2.3, pal::skin);
    s.mirror(true);
    s.dot(7, 5, pal::black);
    s.mirror(false);
    s.rect(8, 7, 2, 1, pal::redDark);
    // body, legs
    s.rect(6, 8, 6, 6, shirt);
    s.rect(6, 8, 1, 6, lighter(shirt, 125));
    s.mirror(true);
    s.rect(6, 14, 2, 3, trousers);
    s.rect(5, 17, 3, 1, pal::brownDark);
    s.mirror(false);
}

void drawLamp(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 8, 18);
    const QColor shade(46, 120, 110);
    // chain
    for (int y = 0; y < 5; ++y)
        s.rect(y % 2 == 0 ? 3 : 4, y, 1, 1, y % 2 == 0 ? pal::grey : pal::greyLight);
    s.polygon({P(2.5, 5), P(5.5, 5), P(8, 9.2), P(0, 9.2)}, shade);
    s.rect(0, 9, 8, 1, lighter(shade, 150));
    s.rect(3, 5, 2, 1, lighter(shade, 130));
    // glowing bulb
    s.ellipse(4, 12, 2.6, 2.8, pal::yellow);
    s.ellipse(3.5, 11.5, 1.1, 1.1, pal::yellowPale);
    // rays
    s.line(P(4, 15), P(4, 17), pal::yellow);
    s.mirror(true);
    s.line(P(1, 14), P(0, 16), pal::yellow);
    s.mirror(false);
}

void drawBat(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 28);
    const QColor wing(92, 52, 120);
    const QColor bone(150, 110, 180);
    const QColor fur(128, 92, 110);
    s.mirror(true);
    // wing: from the shoulder up to the tip, down the outer edge, scalloped along the bottom
    s.polygon({P(8, 9), P(4, 5), P(0.5, 1.5), P(0, 8), P(0, 21), P(2, 17.5), P(3.2, 23),
               P(5.2, 18.5), P(7, 24), P(8.5, 19)},
              wing);
    s.line(P(7, 9), P(1, 2), bone);
    s.line(P(7, 10), P(0, 19), bone);
    s.line(P(7, 11), P(3, 21), bone);
    s.line(P(7, 12), P(6, 22), bone);
    // ears
    s.polygon({P(6, 7.5), P(6.3, 2.5), P(8.4, 5.5)}, fur);
    s.mirror(false);
    // body and head
    s.ellipse(9, 15, 2.8, 6.5, fur);
    s.ellipse(9, 7.5, 3.2, 3, fur);
    s.rect(7, 14, 4, 4, lighter(fur, 120));
    s.mirror(true);
    s.dot(7, 7, pal::red);
    s.dot(8, 9, pal::white);
    s.line(P(8, 21), P(7, 24), fur);
    s.mirror(false);
}

void drawSpider(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 18);
    const QColor body(96, 64, 130);
    const QColor leg(164, 132, 190);
    // thread
    s.line(P(9, 0), P(9, 4), pal::greyLight);
    // legs: four on each side, bent at the knee, two reaching up and two down
    s.mirror(true);
    s.path({P(7, 7), P(4, 3), P(3, 0)}, leg);
    s.path({P(6, 9), P(2, 7), P(0, 4)}, leg);
    s.path({P(6, 11), P(2, 12), P(0, 16)}, leg);
    s.path({P(7, 12), P(5, 15), P(5, 17)}, leg);
    s.mirror(false);
    // abdomen with a marking, head with eyes and fangs
    s.ellipse(9, 8, 3.4, 3.6, body);
    s.ellipse(8, 6.5, 1.2, 1.1, lighter(body, 160));
    s.rect(8, 8, 2, 2, pal::red);
    s.ellipse(9, 12.8, 2.2, 2.1, darker(body, 125));
    s.mirror(true);
    s.dot(8, 12, pal::red);
    s.dot(8, 14, pal::white);
    s.mirror(false);
}

void drawSnake(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 8);
    const QColor scales(70, 170, 60);
    const QColor pattern(34, 104, 40);
    const QColor belly(200, 220, 90);
    // body: a wave that thickens from the tail to the neck
    constexpr int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = 0.6 + t * 12.5;
        const double y = 4.6 + 1.7 * std::sin(t * 2 * std::numbers::pi * 1.25);
        const double r = 0.6 + 1.0 * t;
        s.ellipse(x, y, r, r, scales);
    }
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = 0.6 + t * 12.5;
        const double y = 4.6 + 1.7 * std::sin(t * 2 * std::numbers::pi * 1.25);
        if (i % 7 == 3)
            s.dot(x, y - 0.5, pattern);
        else if (t > 0.3 && i % 7 == 6)
            s.dot(x, y + 0.6, belly);
    }
    // head, eye, tongue
    s.ellipse(14.6, 3.4, 2.6, 2.1, scales);
    s.rect(13, 4, 4, 1, belly);
    s.dot(15, 2, pal::yellow);
    s.dot(16, 2, pal::black);
    s.path({P(17, 4), P(17, 5)}, pal::red);
}

void drawMoth(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 48, 48);
    // Shrunk to a palette button the fine markings turn into noise; keep the bold shapes only.
    const bool detailed = area.width() >= 30;
    const QColor fore(196, 156, 104);
    const QColor foreEdge(130, 94, 60);
    const QColor hind(214, 140, 74);
    const QColor body(128, 88, 56);
    const QColor fluff(226, 198, 146);
    s.mirror(true);
    // hind wing with an eye spot
    s.ellipse(14, 34, 11, 10, hind);
    s.ellipse(14, 34, 8, 7, lighter(hind, 115));
    s.ellipse(13, 35, 4.5, 4.5, pal::brownDark);
    s.ellipse(13, 35, 3.2, 3.2, pal::yellow);
    s.ellipse(13, 35, 1.8, 1.8, pal::black);
    if (detailed)
        s.dot(12, 33, pal::white);
    // fore wing
    s.polygon(
        {P(23, 16), P(14, 8), P(6, 3), P(1, 4), P(0, 10), P(2, 18), P(6, 24), P(14, 28), P(23, 26)},
        foreEdge);
    s.polygon({P(21.5, 17), P(14, 10), P(7, 6), P(3, 7), P(2.5, 11), P(4.5, 18), P(8, 22.5),
               P(15, 25.5), P(21.5, 24.5)},
              fore);
    s.ellipse(11, 11, 2.2, 2, pal::white);
    if (detailed) {
        s.path({P(5, 9), P(10, 13), P(8, 18), P(15, 22)}, foreEdge);
        s.ellipse(17, 19, 1.6, 1.6, pal::brownDark);
    }
    // antennae: a stalk with little side hairs
    s.line(P(22, 11), P(15, 2), pal::brownDark);
    if (detailed)
        for (int i = 0; i < 4; ++i)
            s.line(P(21 - i * 2, 7 - i * 1.2), P(19 - i * 2, 7.5 - i * 1.2), pal::brownDark);
    s.mirror(false);
    // body: fluffy thorax, striped abdomen, head with eyes
    s.ellipse(24, 29, 3.2, 13, body);
    if (detailed)
        for (int y = 27; y <= 39; y += 3)
            s.rect(21, y, 6, 1, darker(body, 140));
    s.ellipse(24, 20, 3.8, 4.5, fluff);
    s.ellipse(24, 13, 3.2, 3, body);
    if (detailed) {
        s.mirror(true);
        s.dot(21, 12, pal::black);
        s.mirror(false);
    }
}

void drawRaft(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 8);
    const QColor wood(156, 102, 54);
    const QColor cut(226, 190, 128);
    // four logs side by side, seen from above, with their sawn ends showing
    for (int i = 0; i < 4; ++i) {
        const double y = i * 2;
        const double inset = i % 2 == 0 ? 0 : 0.5;
        s.rect(inset + 1, y, 16 - 2 * inset, 2, wood);
        s.rect(inset + 1, y, 16 - 2 * inset, 1, lighter(wood, 122));
        s.rect(inset, y, 1, 2, cut);
        s.rect(17 - inset, y, 1, 2, cut);
    }
    for (int i = 0; i < 4; ++i)
        s.rect(4 + i * 3, i * 2 + 1, 2, 1, darker(wood, 130)); // knots and cracks
    // rope lashings
    s.mirror(true);
    s.rect(3, 0, 1, 8, pal::khakiLight);
    for (int y = 1; y < 8; y += 2)
        s.dot(3, y, pal::khakiDark);
    s.mirror(false);
}

struct BarrierColours {
    QColor beam;
    QColor core;
    QColor light;
};

void drawBarrier(PixelCanvas& canvas, QRectF area, BarrierColours c) {
    // Laid out in whole art pixels, so the bars stay crisp at every size.
    const double w = std::floor(area.width());
    const double h = std::floor(area.height());
    Sketch s(canvas, QRectF(area.topLeft(), QSizeF(w, h)), w, h);
    const double emitter = std::max(3.0, std::round(h / 12));
    for (const double y : {0.0, h - emitter}) {
        s.rect(1, y, w - 2, emitter, pal::grey);
        s.rect(1, y, w - 2, 1, pal::greyLight);
        s.rect(1, y + emitter - 1, w - 2, 1, pal::greyDark);
        s.mirror(true);
        s.rect(3, y + 1, 2, emitter - 2, c.light);
        s.mirror(false);
    }
    // the field: glowing bars with sparks jumping between them
    const int bars = static_cast<int>((w - 2) / 4);
    const double first = std::floor((w - (bars * 4 - 2)) / 2);
    const double last = first + (bars - 1) * 4;
    for (int i = 0; i < bars; ++i)
        s.rect(first + i * 4, emitter, 2, h - 2 * emitter, i % 2 == 0 ? c.beam : c.core);
    for (double y = emitter + 6; y < h - emitter - 4; y += 12) {
        std::vector<QPointF> spark{P(first, y)};
        for (int i = 1; i < bars; ++i)
            spark.push_back(P(first + i * 4 - 1, y + (i % 2 == 1 ? 2 : -1)));
        spark.push_back(P(last + 1, y));
        s.path(spark, c.core);
    }
}

void drawDoor(PixelCanvas& canvas, QRectF area, QColor colour) {
    Sketch s(canvas, area, 8, 48);
    const QColor dark = darker(colour, 160);
    const QColor light = lighter(colour, 150);
    s.rect(0, 0, 8, 48, colour);
    s.rect(0, 0, 1, 48, light);
    s.rect(0, 0, 8, 1, light);
    s.rect(7, 0, 1, 48, dark);
    s.rect(0, 47, 8, 1, dark);
    // sunken panels
    for (const double y : {3.0, 17.0, 33.0}) {
        const double h = y == 17.0 ? 10.0 : 12.0;
        s.rect(2, y, 4, h, dark);
        s.rect(3, y + 1, 3, h - 1, colour);
        s.rect(5, y + 1, 1, h - 1, light);
        s.rect(3, y + h - 1, 3, 1, light);
    }
    // lock plate with keyhole
    s.rect(2, 28, 4, 4, pal::gold);
    s.rect(3, 29, 2, 1, pal::black);
    s.rect(3.5, 30, 1, 1, pal::black);
    // studs
    s.mirror(true);
    for (const double y : {1.0, 46.0})
        s.dot(1, y, pal::greyLight);
    s.mirror(false);
}

void drawKey(PixelCanvas& canvas, QRectF area, QColor colour) {
    Sketch s(canvas, area, 8, 8);
    const QColor light = lighter(colour, 150);
    const QColor dark = darker(colour, 140);
    // bow with a hole, shaft, two teeth
    s.ellipse(2.4, 4, 2.4, 2.6, colour);
    s.dot(1, 3, light);
    s.rect(2, 3, 1, 2, pal::clear);
    s.rect(4, 3, 4, 2, colour);
    s.rect(4, 3, 4, 1, light);
    s.rect(5, 5, 1, 2, dark);
    s.rect(7, 5, 1, 2, dark);
}

void drawMedikit(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 8, 8);
    s.rect(2, 0, 4, 2, pal::greyDark);
    s.rect(3, 1, 2, 1, pal::clear);
    s.rect(0, 2, 8, 6, pal::white);
    s.rect(0, 7, 8, 1, pal::greyLight);
    s.rect(7, 2, 1, 6, pal::greyLight);
    s.rect(3, 3, 2, 4, pal::red);
    s.rect(2, 4, 4, 2, pal::red);
}

void drawScorpion(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 8, 8);
    const QColor shell(220, 136, 44);
    const QColor light = lighter(shell, 125);
    const QColor dark = darker(shell, 150);
    // tail rising from the back and curling forward, sting hanging from its tip
    s.path({P(6, 3), P(7, 2), P(7, 1), P(6, 0), P(4, 0)}, shell);
    s.dot(3, 1, pal::red);
    s.dot(3, 0, pal::red);
    // pincer reaching forward, open
    s.rect(1, 3, 1, 3, shell);
    s.dot(0, 3, light);
    s.dot(0, 5, shell);
    // segmented body, eye, legs
    s.rect(2, 4, 5, 2, shell);
    s.rect(2, 4, 5, 1, light);
    s.dot(4, 5, dark);
    s.dot(6, 5, dark);
    s.dot(2, 4, pal::black);
    for (const double x : {2.0, 4.0, 6.0})
        s.line(P(x, 6), P(x + 1, 7), dark);
}

void drawGrenade(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 8, 18);
    const QColor olive(104, 124, 52);
    const QColor groove = darker(olive, 150);
    // pin ring, fuse head, lever
    s.ellipse(1.6, 2.4, 1.6, 1.6, pal::greyLight);
    s.dot(1, 2, pal::clear);
    s.rect(2, 3, 4, 2, pal::grey);
    s.rect(3, 2, 2, 1, pal::greyDark);
    s.path({P(5, 3), P(6, 4), P(7, 6), P(7, 10)}, pal::greyLight);
    // segmented body
    s.ellipse(3.8, 11.5, 3.8, 6, olive);
    for (const double y : {8.0, 11.0, 14.0})
        s.rect(0, y, 7, 1, groove);
    for (const double x : {2.0, 5.0})
        s.rect(x, 6, 1, 11, groove);
    s.dot(1, 7, lighter(olive, 140));
    s.dot(3, 9, lighter(olive, 140));
}

// The player standing on a bevelled tile; the palette picture for the start position.
void drawPlayerTile(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 41, 41);
    const QColor tile(54, 104, 164);
    s.rect(0, 0, 41, 41, darker(tile, 180));
    s.rect(1, 1, 39, 39, tile);
    s.rect(1, 1, 39, 1, lighter(tile, 150));
    s.rect(1, 1, 1, 39, lighter(tile, 150));
    s.rect(1, 39, 39, 1, darker(tile, 140));
    s.rect(39, 1, 1, 39, darker(tile, 140));
    s.rect(4, 4, 33, 33, lighter(tile, 110));
    s.ellipse(20.5, 36.5, 9, 1.5, darker(tile, 125)); // shadow under the feet

    PixelCanvas figure(canvas.cols(), canvas.rows());
    const double sx = area.width() / 41;
    const double sy = area.height() / 41;
    // whole cells, so the figure is as crisp as the item picture
    drawExplorer(figure, QRectF(std::round(area.left() + 11 * sx), std::round(area.top() + 4 * sy),
                                std::round(18 * sx), std::round(33 * sy)));
    figure.outline(pal::outline);
    canvas.paste(figure);
}

// A block of brickwork; fills the whole area, bricks keep their size.
void drawBrickWall(PixelCanvas& canvas, QRectF area) {
    const QColor mortar(96, 86, 82);
    const QColor bricks[] = {QColor(170, 72, 48), QColor(150, 62, 44), QColor(184, 88, 56)};
    constexpr int brickW = 10;
    constexpr int brickH = 5;
    const int left = static_cast<int>(area.left());
    const int top = static_cast<int>(area.top());
    for (int y = top; y < static_cast<int>(area.bottom()); ++y)
        for (int x = left; x < static_cast<int>(area.right()); ++x) {
            const int row = (y - top) / brickH;
            const int by = (y - top) % brickH;
            const int shifted = x - left + (row % 2 == 0 ? 0 : brickW / 2);
            const int col = shifted / brickW;
            const int bx = shifted % brickW;
            if (by == brickH - 1 || bx == brickW - 1) {
                canvas.set(x, y, mortar);
                continue;
            }
            const unsigned hash = static_cast<unsigned>(row * 7919 + col * 104729) % 97u;
            QColor c = bricks[hash % 3];
            if (by == 0)
                c = lighter(c, 125);
            else if (by == brickH - 2 || bx == brickW - 2)
                c = darker(c, 125);
            else if ((static_cast<unsigned>(x * 31 + y * 17) + hash) % 23u == 0)
                c = darker(c, 115); // a little grit
            canvas.set(x, y, c);
        }
}

void drawWaterDrop(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 11, 11);
    const QColor water(60, 140, 230);
    s.polygon({P(5.5, 0), P(2, 6), P(9, 6)}, water);
    s.ellipse(5.5, 7, 3.6, 3.6, water);
    s.ellipse(5.5, 7.6, 2.6, 2.6, lighter(water, 115));
    s.rect(3, 6, 1, 2, pal::white);
    s.dot(4, 4, pal::white);
}

// A band of water; fills the whole area, waves keep their size.
void drawWaterBand(PixelCanvas& canvas, QRectF area) {
    const QColor deep(26, 64, 150);
    const QColor mid(40, 100, 200);
    const QColor shallow(70, 140, 226);
    const QColor crest(150, 206, 250);
    const int left = static_cast<int>(area.left());
    const int top = static_cast<int>(area.top());
    const int rows = static_cast<int>(area.height());
    for (int x = left; x < static_cast<int>(area.right()); ++x) {
        const double phase = 2 * std::numbers::pi * (x - left) / 20.0;
        const auto surface = static_cast<int>(std::lround(2.0 + 1.4 * std::sin(phase)));
        const auto ripple =
            static_cast<int>(std::lround(rows - 3 + 0.9 * std::sin(phase + std::numbers::pi)));
        for (int r = 0; r < rows; ++r) {
            QColor c = r < surface ? shallow : (r < rows * 2 / 3 ? mid : deep);
            if (r == surface)
                c = std::sin(phase) < -0.7 ? pal::white : crest;
            else if (r == ripple)
                c = shallow;
            canvas.set(x, top + r, c);
        }
    }
}

// A neutral stand-in for a picture that is missing: a crate with a question mark.
void drawMysteryCrate(PixelCanvas& canvas, QRectF area) {
    Sketch s(canvas, area, 18, 18);
    const QColor wood(170, 118, 62);
    s.rect(0, 0, 18, 18, darker(wood, 130));
    s.rect(2, 2, 14, 14, wood);
    for (const double y : {5.0, 9.0, 13.0})
        s.rect(2, y, 14, 1, darker(wood, 115));
    s.mirror(true);
    s.dot(0, 0, pal::grey);
    s.dot(0, 17, pal::grey);
    s.mirror(false);
    static const char* const mark[] = {
        ".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..",
    };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            if (mark[r][c] == '#') {
                s.dot(6 + c + 1, 5 + r + 1, pal::brownDark);
                s.dot(6 + c, 5 + r, pal::yellow);
            }
}

// ---------------------------------------------------------------------------------------------
// The pictures

using Figure = std::function<void(PixelCanvas&, QRectF)>;

struct Picture {
    QString path; // relative to the output root
    int width;
    int height;
    std::function<void(PixelCanvas&)> draw;
    // Drawn at this size and scaled down smoothly (0: drawn at its own size);
    // small icons keep the shape of the large one instead of a blur of outline.
    int drawnAt = 0;
};

// A figure inside a one-pixel margin, ringed with the outline.
std::function<void(PixelCanvas&)> outlined(Figure figure) {
    return [figure](PixelCanvas& c) {
        figure(c, QRectF(1, 1, c.cols() - 2, c.rows() - 2));
        c.outline(pal::outline);
    };
}

// A figure that covers the whole picture, edge to edge.
std::function<void(PixelCanvas&)> fullBleed(Figure figure) {
    return [figure](PixelCanvas& c) { figure(c, QRectF(0, 0, c.cols(), c.rows())); };
}

Figure barrier(BarrierColours colours) {
    return [colours](PixelCanvas& c, QRectF a) { drawBarrier(c, a, colours); };
}

Figure door(QColor colour) {
    return [colour](PixelCanvas& c, QRectF a) { drawDoor(c, a, colour); };
}

Figure key(QColor colour) {
    return [colour](PixelCanvas& c, QRectF a) { drawKey(c, a, colour); };
}

std::vector<Picture> allPictures() {
    const BarrierColours yellowField{pal::yellow, pal::white, QColor(120, 255, 120)};
    const BarrierColours redField{pal::red, QColor(255, 170, 170), QColor(255, 90, 60)};
    const auto greyTile = [](PixelCanvas& c) {
        fullBleed(drawPlayerTile)(c);
        c.makeGrey();
    };

    const QString pic = QStringLiteral("Pic/");
    const QString ui = QStringLiteral("src/editor/pictures/");
    const QString render = QStringLiteral("src/render/pictures/");
    std::vector<Picture> pictures{
        {pic + "Player.png", 80, 139, outlined(drawExplorer)},
        {pic + "victim.png", 80, 80, outlined(drawVictim)},
        {pic + "Lamp.png", 40, 80, outlined(drawLamp)},
        {pic + "Bat.png", 80, 120, outlined(drawBat)},
        {pic + "Spider.png", 80, 80, outlined(drawSpider)},
        {pic + "Snake.png", 80, 40, outlined(drawSnake)},
        {pic + "Moth.png", 200, 200, outlined(drawMoth)},
        {pic + "Raft.png", 80, 40, outlined(drawRaft)},
        {pic + "Barrier.png", 80, 200, outlined(barrier(yellowField))},
        {pic + "door-magenta.png", 40, 200, outlined(door(pal::magenta))},
        {pic + "door-green.png", 40, 200, outlined(door(pal::green))},
        {pic + "door-red.png", 40, 200, outlined(door(pal::red))},
        {pic + "Key-magenta.png", 40, 40, outlined(key(pal::magenta))},
        {pic + "Key-green.png", 40, 40, outlined(key(pal::green))},
        {pic + "Key-red.png", 40, 40, outlined(key(pal::red))},
        {pic + "medikit.png", 40, 40, outlined(drawMedikit)},
        {pic + "Scorpion.png", 40, 40, outlined(drawScorpion)},
        {pic + "Barrier-red.png", 80, 200, outlined(barrier(redField))},
        {pic + "Granade.png", 40, 80, outlined(drawGrenade)},
        {pic + "Player-Square.png", 163, 163, fullBleed(drawPlayerTile)},
        {pic + "Player-Square-bw.png", 163, 163, greyTile},

        {ui + "palette-wall.png", 293, 239, fullBleed(drawBrickWall)},
        {ui + "palette-door-magenta.png", 34, 168, outlined(door(pal::magenta))},
        {ui + "palette-door-green.png", 34, 168, outlined(door(pal::green))},
        {ui + "palette-door-red.png", 34, 168, outlined(door(pal::red))},
        {ui + "palette-key-magenta.png", 40, 40, outlined(key(pal::magenta))},
        {ui + "palette-key-green.png", 40, 40, outlined(key(pal::green))},
        {ui + "palette-key-red.png", 40, 40, outlined(key(pal::red))},
        {ui + "palette-barrier.png", 97, 255, outlined(barrier(yellowField))},
        {ui + "palette-barrier-blink.png", 66, 173, outlined(barrier(redField))},
        {ui + "palette-spider.png", 80, 80, outlined(drawSpider)},
        {ui + "palette-bat.png", 80, 120, outlined(drawBat)},
        {ui + "palette-moth.png", 80, 80, outlined(drawMoth)},
        {ui + "palette-snake.png", 80, 40, outlined(drawSnake)},
        {ui + "palette-scorpion.png", 40, 40, outlined(drawScorpion)},
        {ui + "palette-player.png", 163, 163, fullBleed(drawPlayerTile)},
        {ui + "palette-victim.png", 60, 60, outlined(drawVictim)},
        {ui + "palette-light.png", 40, 80, outlined(drawLamp)},
        {ui + "palette-granade.png", 40, 80, outlined(drawGrenade)},
        {ui + "palette-medikit.png", 40, 40, outlined(drawMedikit)},
        {ui + "palette-raft.png", 80, 40, outlined(drawRaft)},
        {ui + "palette-water.png", 50, 50, outlined(drawWaterDrop)},
        {ui + "water-bar.png", 1029, 36, fullBleed(drawWaterBand)},
        {render + "water-bar.png", 1029, 36, fullBleed(drawWaterBand)},
        {ui + "image-dyn.png", 80, 80, outlined(drawMysteryCrate)},
    };
    // The application icon at the sizes of the hicolor theme: the player start.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        pictures.push_back(
            {QStringLiteral("data/icons/hicolor/%1x%1/apps/pimo-editor.png").arg(size), size, size,
             fullBleed(drawPlayerTile), size < 48 ? 256 : 0});
    return pictures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output root>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const std::vector<Picture> pictures = allPictures();
    int failures = 0;
    for (const Picture& p : pictures) {
        const QString path = root + "/" + p.path;
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            std::fprintf(stderr, "cannot create the folder for %s\n", qPrintable(path));
            ++failures;
            continue;
        }
        const int width = p.drawnAt > 0 ? p.drawnAt : p.width;
        const int height = p.drawnAt > 0 ? p.drawnAt : p.height;
        PixelCanvas canvas = PixelCanvas::forPicture(width, height);
        p.draw(canvas);
        QImage image = canvas.render(width, height);
        if (p.drawnAt > 0)
            image =
                image.scaled(p.width, p.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    std::printf("%d pictures written under %s\n", static_cast<int>(pictures.size()) - failures,
                qPrintable(root));
    return failures == 0 ? 0 : 1;
}
