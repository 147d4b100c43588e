/*
 * Shows the level's screens as a map and turns mouse actions into requests to the source. Both
 * Refresh overloads update the kept strings and pass the screens that really differ to Take, which
 * renews the layout and findings and drops the geometry. FitGeometry rebuilds the geometry when it
 * is next needed, so painting, hit tests and screen rectangles share one scale. The view never
 * edits the level itself: changes come back through the source's Changed signal.
 */
#include "LevelMapView.h"

#include "render/MapPainter.h"

#include "level/ScreenOperations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

namespace pimo::ui {

namespace {

// Indexed by the numeric value of a MapDirection, so the order must match that type. The macro
// only marks the names for translation; Tr looks them up at each use.
constexpr const char* kDirectionNames[] = {
    QT_TRANSLATE_NOOP("LevelMapView", "Up"), QT_TRANSLATE_NOOP("LevelMapView", "Right"),
    QT_TRANSLATE_NOOP("LevelMapView", "Down"), QT_TRANSLATE_NOOP("LevelMapView", "Left")};

QString Tr(const char* text) {
    return QCoreApplication::translate("LevelMapView", text);
}

QString KindText(const MapLink& link) {
    switch (link.Kind) {
    case LinkKind::TwoWay:
        return Tr("two-way");
    case LinkKind::OneWay:
        return Tr("one-way: screen %1 has no link back").arg(link.To);
    case LinkKind::Crossed:
        return Tr("crossed: screen %1 links back elsewhere").arg(link.To);
    }
    return {};
}

} // namespace

LevelMapView::LevelMapView(LevelMapSource& source, const QString& pictureFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(source), painter_(pictureFolder),
      layout_(MapLayout::Of(ScreenStrings())) {
    setWindowTitle(tr("Level map"));
    setObjectName(QStringLiteral("LevelMap"));
    resize(kDefaultWidth, kDefaultHeight);
    // Small enough to fit beside the panel of a small screen.
    setMinimumSize(140, 100);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&source_, &LevelMapSource::Changed, this,
            qOverload<const QList<int>&>(&LevelMapView::Refresh));
    problemsButton_ = new QPushButton(this);
    problemsButton_->setObjectName(QStringLiteral("MapProblems"));
    problemsButton_->setToolTip(tr("The level's problems (Ctrl+Shift+P)"));
    problemsButton_->setFocusPolicy(Qt::NoFocus);
    connect(problemsButton_, &QPushButton::clicked, this, &LevelMapView::ProblemsWanted);
    // Read once here so that the view is complete before it is first shown; showEvent reads again
    // and turns the notices on.
    screens_ = source_.Screens();
    current_ = source_.CurrentScreen();
    layout_ = MapLayout::Of(screens_);
    TakeFindings();
}

void LevelMapView::TakeFindings() {
    const std::vector<LevelFinding>& findings = source_.Findings();
    // Grouped by screen number for painting and the hover text, while the button counts the whole
    // list.
    findings_ = ByScreen(findings);
    const auto count = static_cast<int>(findings.size());
    problemsButton_->setText(count == 0   ? tr("No problems")
                             : count == 1 ? tr("1 problem")
                                          : tr("%1 problems").arg(count));
    problemsButton_->adjustSize();
    // The button's width changes with its text, so its corner position has to be worked out again.
    PlaceProblemsButton();
}

// In the bottom right corner, over the map's background rather than its screens
// where the map leaves room.
void LevelMapView::PlaceProblemsButton() {
    const QSize size = problemsButton_->sizeHint();
    problemsButton_->setGeometry(width() - size.width() - 4, height() - size.height() - 4,
                                 size.width(), size.height());
}

void LevelMapView::resizeEvent(QResizeEvent* event) {
    PlaceProblemsButton();
    QWidget::resizeEvent(event);
}

// Compares all the screens, for use when no list of changed ones is at hand, as after the map was
// hidden. Take runs even with nothing changed, since the current screen may have moved.
void LevelMapView::Refresh() {
    const ScreenStrings screens = source_.Screens();
    std::vector<int> changed;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (screens[screen] != screens_[screen])
            changed.push_back(screen);
    screens_ = screens;
    Take(changed);
}

void LevelMapView::Refresh(const QList<int>& screens) {
    std::vector<int> changed;
    for (int screen : screens) {
        std::string text = source_.ScreenString(screen);
        // A notice may name a screen whose string is still the same; leaving it out spares the
        // layout and the check.
        if (text == screens_[screen])
            continue;
        screens_[screen] = std::move(text);
        changed.push_back(screen);
    }
    Take(changed);
}

// Expects screens_ to be up to date already. The layout is rebuilt before the tooltip text, which
// reads it. Pictures need no clearing here, because PictureOf compares each one's text and size.
void LevelMapView::Take(const std::vector<int>& changed) {
    if (!changed.empty()) {
        layout_ = MapLayout::Of(screens_);
        TakeFindings();
        geometry_.reset();
    }
    const int current = source_.CurrentScreen();
    if (changed.empty() && current == current_)
        return; // nothing to draw again
    current_ = current;
    update();
    // A tooltip open over a screen follows the change.
    if (tipScreen_ != 0 && QToolTip::isVisible()) {
        if (layout_.Shows(tipScreen_))
            QToolTip::showText(tipAt_, HoverText(tipScreen_), this);
        else
            QToolTip::hideText();
    }
}

// The geometry depends on the layout and the window size: Take resets it for the first, and the
// size comparison here catches the second. Callers run this before they use geometry_.
void LevelMapView::FitGeometry() const {
    if (geometry_ && fittedFor_ == size())
        return;
    // A window too small for the legend leaves it out, rather than cut it.
    const bool legend = render::MapGeometry::LegendFits(size());
    // The same legend choice goes into the scale and the geometry, so that the room left for the
    // legend matches what is drawn.
    geometry_.emplace(layout_, render::MapGeometry::ScaleToFit(layout_, size(), legend), legend);
    fittedFor_ = size();
}

QPoint LevelMapView::MapOrigin() const {
    FitGeometry();
    const QSize map = geometry_->Size();
    // Centres the map: a window 500 wide and a map of 420 give a left margin of 40. A map larger
    // than the window starts at 0 rather than at a negative offset.
    return {std::max(0, (width() - map.width()) / 2), std::max(0, (height() - map.height()) / 2)};
}

const QImage& LevelMapView::PictureOf(int screen) {
    FitGeometry();
    Cached& cached = cache_[static_cast<std::size_t>(screen)];
    const std::string& text = screens_[screen];
    const QSize size = geometry_->ScreenSize();
    // A picture is drawn again only if it is missing or its text or size differs, so a change to
    // one screen leaves the others' pictures in use. The counter rises with each real rendering,
    // not with each call.
    if (cached.Picture.isNull() || cached.Text != text || cached.Size != size) {
        cached.Picture = painter_.Render(text, geometry_->ScreenScale());
        cached.Text = text;
        cached.Size = size;
        ++picturesDrawn_;
    }
    return cached.Picture;
}

void LevelMapView::paintEvent(QPaintEvent*) {
    FitGeometry();
    QPainter painter(this);
    // The widget is marked as painting itself opaquely, so Qt clears nothing beforehand and the
    // whole area must be filled here.
    painter.fillRect(rect(), render::MapPainter::kBackground);
    // From here on coordinates are the map's own; ScreenAt subtracts the same origin and
    // ScreenRect adds it, so the three must agree.
    painter.translate(MapOrigin());
    render::MapMarks marks;
    marks.Current = current_;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (!findings_[static_cast<std::size_t>(screen)].empty())
            marks.WithFindings.insert(screen);
    render::MapPainter::Paint(painter, layout_, *geometry_, marks,
                              [this](int screen) { return PictureOf(screen); });
}

bool LevelMapView::ShowsLegend() const {
    FitGeometry();
    return geometry_->HasLegend();
}

QImage LevelMapView::Grab() {
    return grab().toImage();
}

// Takes a point of the widget; callers treat 0 as no screen there.
int LevelMapView::ScreenAt(QPoint point) const {
    FitGeometry();
    return geometry_->ScreenAt(point - MapOrigin());
}

QRect LevelMapView::ScreenRect(int screen) const {
    FitGeometry();
    return geometry_->ScreenRect(screen).translated(MapOrigin());
}

QPoint LevelMapView::CentreOf(int screen) const {
    FitGeometry();
    return geometry_->ScreenRect(screen).center() + MapOrigin();
}

QString LevelMapView::HoverText(int screen) const {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        return {};
    QStringList lines{tr("Screen %1").arg(screen)};
    for (int direction = 0; direction < 4; ++direction) {
        // A target of 0 means no link and a negative one a digit that names no screen; only a
        // positive one gets the kinds of its link from the layout.
        const int to = LinkOf(screens_[screen], static_cast<MapDirection>(direction));
        QString line = Tr(kDirectionNames[direction]) + QStringLiteral(": ");
        if (to == 0) {
            line += tr("none");
        } else if (to < 0) {
            line += tr("no screen (damaged digit)");
        } else {
            line += QString::number(to);
            for (const MapLink& link : layout_.Links())
                if (link.From == screen && static_cast<int>(link.Direction) == direction)
                    line += QStringLiteral(" (") + KindText(link) + QStringLiteral(")");
        }
        lines << line;
    }
    // The links that lead here, from every screen that names this one.
    QStringList from;
    for (const MapLink& link : layout_.Links())
        if (link.To == screen)
            from << tr("%1 (its %2, %3)")
                        .arg(link.From)
                        .arg(Tr(kDirectionNames[static_cast<int>(link.Direction)]), KindText(link));
    lines
        << tr("Linked from: %1").arg(from.isEmpty() ? tr("none") : from.join(QStringLiteral(", ")));
    if (const auto place = layout_.PlaceOf(screen); place && place->OffGrid) {
        QString why = tr("Below the map: no link from screen 1 reaches it");
        // The missing link is the default reason; the first conflict over a taken place for this
        // screen replaces it, and conflicts of other kinds are passed over.
        for (const MapConflict& conflict : layout_.Conflicts())
            if (conflict.To == screen && conflict.Kind == ConflictKind::PlaceTaken) {
                why = tr("Below the map: the place its link from screen %1 gives holds another "
                         "screen")
                          .arg(conflict.From);
                break;
            }
        lines << why;
    }
    const auto& findings = findings_[static_cast<std::size_t>(screen)];
    if (findings.empty()) {
        lines << tr("Check: nothing to report");
    } else {
        lines << tr("Check:");
        for (const std::string& finding : findings)
            lines << QString::fromStdString(finding);
    }
    return lines.join(QLatin1Char('\n'));
}

void LevelMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressedAt_ = event->position().toPoint();
    // Stays 0 for a press on the background, which makes the move and release handlers ignore it.
    pressed_ = ScreenAt(pressedAt_);
}

void LevelMapView::mouseMoveEvent(QMouseEvent* event) {
    // Only the cursor changes here; the release measures the distance again for itself.
    if (pressed_ != 0 && (event->buttons() & Qt::LeftButton) != 0 &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance())
        setCursor(Qt::DragMoveCursor);
    QWidget::mouseMoveEvent(event);
}

void LevelMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ == 0)
        return;
    const int from = pressed_;
    // Cleared before any call to the source, so that no way out of this method leaves a press
    // behind.
    pressed_ = 0;
    unsetCursor();
    const QPoint at = event->position().toPoint();
    const int to = ScreenAt(at);
    const bool dragged = (at - pressedAt_).manhattanLength() >= QApplication::startDragDistance();
    // The distance is the sum of both axes: if dragging starts at 10, a move of 4 across and 3
    // down counts 7 and is no drag. A drag that ends on its own screen still counts as a click,
    // while a short move that slips onto a neighbour does nothing.
    if (!dragged || to == from) {
        // A click: go to the screen, as a click on its tab does.
        if (to == from)
            source_.GoToScreen(from);
        return;
    }
    if (to == 0)
        return;
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        const QRect rect = ScreenRect(to);
        // The drop point is taken relative to the target's rectangle, so that the nearest side is
        // judged within that screen.
        const QPoint inside = at - rect.topLeft();
        source_.LinkScreens(from, to,
                            NearestSide(inside.x(), inside.y(), rect.width(), rect.height()));
    } else {
        source_.SwapScreens(from, to);
    }
}

void LevelMapView::contextMenuEvent(QContextMenuEvent* event) {
    const int screen = ScreenAt(event->pos());
    if (screen != 0)
        source_.ShowScreenMenu(screen, event->globalPos());
}

void LevelMapView::showEvent(QShowEvent* event) {
    // Notices go on before the full comparison: Refresh catches up on what changed while hidden,
    // and later changes arrive one by one.
    source_.SetWatching(true);
    Refresh();
    QWidget::showEvent(event);
}

void LevelMapView::hideEvent(QHideEvent* event) {
    source_.SetWatching(false);
    QWidget::hideEvent(event);
}

bool LevelMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int screen = ScreenAt(help->pos());
        // Kept so that Take can renew or hide an open tooltip when the level changes under it; 0
        // means there is none to follow.
        tipScreen_ = screen;
        tipAt_ = help->globalPos();
        if (screen == 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), HoverText(screen), this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace pimo::ui
