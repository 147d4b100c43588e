#include "WindowFit.h"

#include "uMain.h"

#include "render/MapGeometry.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace pimo::ui {

QScreen* ScreenOfWindow(const QWidget& window) {
    if (QScreen* screen = QGuiApplication::screenAt(window.pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

bool FitsInto(QSize designed, QSize available) {
    return available.width() >= designed.width() && available.height() >= designed.height();
}

QPoint PlaceInto(const QRect& designed, const QRect& available) {
    if (available.contains(designed))
        return designed.topLeft();
    const int left = std::clamp(designed.left(), available.left(),
                                available.left() + available.width() - designed.width());
    const int top = std::clamp(designed.top(), available.top(),
                               available.top() + available.height() - designed.height());
    return {left, top};
}

namespace {

// The room of the free area on each side of a rectangle, largest first.
QList<QRect> RoomAround(const QRect& taken, const QRect& available) {
    QList<QRect> room{
        QRect(QPoint(taken.right() + 1, available.top()), available.bottomRight()),
        QRect(available.topLeft(), QPoint(taken.left() - 1, available.bottom())),
        QRect(QPoint(available.left(), taken.bottom() + 1), available.bottomRight()),
        QRect(available.topLeft(), QPoint(available.right(), taken.top() - 1)),
    };
    for (QRect& side : room)
        side = side.intersected(available);
    std::stable_sort(room.begin(), room.end(), [](const QRect& a, const QRect& b) {
        return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    return room;
}

// The window in a side's room, as large as it may be there, nearest to the
// taken rectangle's top; nothing when the room is smaller than the minimum.
std::optional<QRect> FitIntoRoom(QSize wanted, QSize minimum, const QRect& room,
                                 const QRect& taken) {
    if (room.width() < minimum.width() || room.height() < minimum.height())
        return std::nullopt;
    const QSize size = wanted.boundedTo(room.size());
    QRect placed(QPoint(0, 0), size);
    // Against the taken rectangle, its top edges level where there is room.
    const int left = room.left() >= taken.right() ? room.left()
                     : room.right() <= taken.left()
                         ? room.right() - size.width() + 1
                         : std::clamp(taken.left(), room.left(), room.right() - size.width() + 1);
    const int top = room.top() >= taken.bottom() ? room.top()
                    : room.bottom() <= taken.top()
                        ? room.bottom() - size.height() + 1
                        : std::clamp(taken.top(), room.top(), room.bottom() - size.height() + 1);
    placed.moveTopLeft(QPoint(left, top));
    return placed;
}

// Along one axis: where a frame starts so that it lies in the area, moved
// just far enough; a frame larger than the area keeps at least the window
// inside it.
int FrameStart(int frameStart, int frameSize, int clientOffset, int clientSize, int areaStart,
               int areaSize) {
    if (frameSize <= areaSize)
        return std::clamp(frameStart, areaStart, areaStart + areaSize - frameSize);
    return std::clamp(
        frameStart, areaStart - clientOffset,
        std::max(areaStart - clientOffset, areaStart + areaSize - clientSize - clientOffset));
}

QPoint FramePlace(const QRect& frame, const QRect& client, const QRect& available) {
    return {FrameStart(frame.left(), frame.width(), client.left() - frame.left(), client.width(),
                       available.left(), available.width()),
            FrameStart(frame.top(), frame.height(), client.top() - frame.top(), client.height(),
                       available.top(), available.height())};
}

// Moves a window whose frame, once the window manager has added it, sticks
// out of an area just far enough back in (shrinking it to fit first, where
// asked, down to a smallest size); then it is done. A frame that is larger
// than the area even so is kept in `bounds` (the screen's free area).
class KeepFrameIn : public QObject {
  public:
    KeepFrameIn(QWidget& window, const QRect& area, bool shrink, QSize smallest = {},
                const QRect& bounds = {})
        : QObject(&window), window_(window), area_(area), bounds_(bounds.isEmpty() ? area : bounds),
          shrink_(shrink), smallest_(smallest) {
        window.installEventFilter(this);
        Check();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            Check();
        return false;
    }

  private:
    void Check() {
        const QRect frame = window_.frameGeometry();
        if (frame == window_.geometry())
            return; // no frame yet
        window_.removeEventFilter(this);
        deleteLater();
        if (area_.contains(frame))
            return;
        if (shrink_) {
            const QSize extra = frame.size() - window_.geometry().size();
            const QSize size = window_.size()
                                   .boundedTo(area_.size() - extra)
                                   .expandedTo(window_.minimumSize())
                                   .expandedTo(smallest_);
            window_.resize(size);
        }
        const QRect framed = window_.frameGeometry();
        const bool fits = framed.width() <= area_.width() && framed.height() <= area_.height();
        window_.move(FramePlace(framed, window_.geometry(), fits ? area_ : bounds_));
    }

    QWidget& window_;
    QRect area_;
    QRect bounds_;
    bool shrink_;
    QSize smallest_;
};

} // namespace

QList<QRect> FreeRooms(const QRect& area, const QList<QRect>& taken) {
    QList<QRect> obstacles;
    for (const QRect& rect : taken)
        if (const QRect inside = rect.intersected(area); !inside.isEmpty())
            obstacles << inside;
    // A largest free rectangle has each edge on the area's edge or against a
    // rectangle taken: trying every such edge finds them all.
    QList<int> lefts{area.left()}, rights{area.right()}, tops{area.top()}, bottoms{area.bottom()};
    for (const QRect& o : obstacles) {
        lefts << o.right() + 1;
        rights << o.left() - 1;
        tops << o.bottom() + 1;
        bottoms << o.top() - 1;
    }
    QList<QRect> rooms;
    for (int left : lefts)
        for (int right : rights)
            for (int top : tops)
                for (int bottom : bottoms) {
                    if (right < left || bottom < top)
                        continue;
                    const QRect room(QPoint(left, top), QPoint(right, bottom));
                    if (!area.contains(room) ||
                        std::any_of(obstacles.begin(), obstacles.end(),
                                    [&](const QRect& o) { return o.intersects(room); }))
                        continue;
                    rooms << room;
                }
    // Only the rooms no other room holds.
    QList<QRect> largest;
    for (const QRect& room : rooms)
        if (std::none_of(
                rooms.begin(), rooms.end(),
                [&](const QRect& other) { return other != room && other.contains(room); }) &&
            !largest.contains(room))
            largest << room;
    return largest;
}

QRect PlaceBeside(QSize wanted, QSize minimum, const QRect& available, const QRect& editor,
                  const QList<QRect>& keepClear) {
    for (const QList<QRect>& taken : {QList<QRect>{editor}, keepClear}) {
        QRect around;
        for (const QRect& rect : taken)
            around |= rect.intersected(available);
        if (around.isEmpty())
            continue;
        QList<QRect> rooms = FreeRooms(available, taken);
        std::stable_sort(rooms.begin(), rooms.end(), [](const QRect& a, const QRect& b) {
            return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
        });
        // The wanted size where a room holds it; else the largest room.
        for (const QRect& room : rooms)
            if (room.width() >= wanted.width() && room.height() >= wanted.height())
                return *FitIntoRoom(wanted, minimum, room, around);
        for (const QRect& room : rooms)
            if (const auto placed = FitIntoRoom(wanted, minimum, room, around))
                return *placed;
    }
    // No room anywhere: the bottom right corner of the free area, as small as may be.
    const QSize size = minimum.boundedTo(available.size());
    return QRect(available.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
}

// ---- The editor's window on its screen ----------------------------------------

bool FitsWithFrame(QSize designed, QMargins frame, QSize available) {
    return designed.width() <= available.width() &&
           designed.height() + frame.top() + frame.bottom() <= available.height();
}

WindowOnScreen::WindowOnScreen(TPimoEditor& form) : form_(form) {
    Show();
}

WindowOnScreen::~WindowOnScreen() {
    if (watching_)
        form_.removeEventFilter(this);
}

QWidget* WindowOnScreen::Top() const {
    return frame_ ? static_cast<QWidget*>(frame_.get()) : &form_;
}

void WindowOnScreen::Show() {
    QScreen* screen = ScreenOfWindow(form_);
    if (screen == nullptr) {
        form_.show();
        return;
    }
    available_ = screen->availableGeometry();
    if (!FitsInto(form_.size(), available_.size())) {
        ShowInScrollFrame();
        return;
    }
    form_.move(PlaceInto(form_.geometry(), available_));
    form_.show();
    // The window manager adds its frame after the window is shown; it is
    // counted once known.
    form_.installEventFilter(this);
    watching_ = true;
    FrameKnown();
}

bool WindowOnScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        FrameKnown();
    return false;
}

void WindowOnScreen::FrameKnown() {
    const QRect frame = form_.frameGeometry();
    if (frame == form_.geometry())
        return; // no frame yet
    form_.removeEventFilter(this);
    watching_ = false;
    const QMargins margins(
        form_.geometry().left() - frame.left(), form_.geometry().top() - frame.top(),
        frame.right() - form_.geometry().right(), frame.bottom() - form_.geometry().bottom());
    if (!FitsWithFrame(form_.size(), margins, available_.size())) {
        // Not from within the window's own event: the window goes into the
        // frame once the event is done.
        QTimer::singleShot(0, this, [this] { ShowInScrollFrame(); });
        return;
    }
    decided_ = true;
    if (!available_.contains(frame))
        form_.move(FramePlace(frame, form_.geometry(), available_));
}

void WindowOnScreen::ShowInScrollFrame() {
    if (frame_)
        return;
    frame_ = std::make_unique<TScrollFrame>(&form_);
    frame_->setGeometry(available_);
    frame_->PinToBottom(form_.StatusBar1);
    frame_->showMaximized();
    decided_ = true;
    emit IntoScrollFrame();
}

std::unique_ptr<WindowOnScreen> ShowOnScreen(TPimoEditor& form) {
    return std::make_unique<WindowOnScreen>(form);
}

// ---- The level map's place ----------------------------------------------------

std::unique_ptr<QSettings> EditorSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("pimo-editor"),
                                       QStringLiteral("pimo-editor"));
}

namespace {

const QString kMapGeometryKey = QStringLiteral("LevelMap/geometry");

// Keeps a window's place and size in the settings as it moves and is
// resized, once it is shown; the settings write them out in their own time.
class KeepPlace : public QObject {
  public:
    explicit KeepPlace(QWidget& window)
        : QObject(&window), window_(window), settings_(EditorSettings()) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Hide) &&
            window_.isVisible() && window_.frameGeometry() != window_.geometry())
            settings_->setValue(kMapGeometryKey, window_.saveGeometry());
        return false;
    }

  private:
    QWidget& window_;
    std::unique_ptr<QSettings> settings_;
};

// The part of a control that is seen on the screen, in global pixels.
QRect SeenOnScreen(const QWidget& control) {
    const QRect seen = control.visibleRegion().boundingRect();
    return QRect(control.mapToGlobal(seen.topLeft()), seen.size());
}

} // namespace

void PlaceLevelMap(const TPimoEditor& form, QWidget& map) {
    // The first time: where the user left it last, while that lies on a screen.
    static const char* const kKept = "pimoPlaceKept";
    if (!map.property(kKept).toBool()) {
        map.setProperty(kKept, true);
        const QByteArray kept = EditorSettings()->value(kMapGeometryKey).toByteArray();
        new KeepPlace(map);
        if (!kept.isEmpty() && map.restoreGeometry(kept))
            return;
    }
    const QWidget* top = form.window();
    QScreen* screen = top->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // The map's frame is taken to be as wide as the editor's for a start.
    const QRect frame = top->frameGeometry();
    const QRect client = top->geometry();
    const QSize frameExtra = frame.size() - client.size();
    // At least large enough to show the legend.
    const QSize legend(render::MapGeometry::kLegendTwoRowWidth + 2 * render::MapGeometry::kMargin,
                       4 * (render::MapGeometry::kLegendHeight + 2 * render::MapGeometry::kMargin));
    const QSize minimum = map.minimumSize().expandedTo(legend) + frameExtra;
    QList<QRect> keepClear{SeenOnScreen(*form.Panel1)};
    if (const QRect palette = SeenOnScreen(*form.GroupBox2); !palette.isEmpty())
        keepClear << palette;
    const QRect placed = PlaceBeside(map.size().expandedTo(legend) + frameExtra, minimum, available,
                                     frame, keepClear);
    map.resize(placed.size() - frameExtra);
    map.move(placed.topLeft());
    // Its own frame may differ from the editor's: once it is known, the map
    // is fitted into the place.
    new KeepFrameIn(map, placed, true, legend, available);
}

void KeepOffTaskBar(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    // The window exists, unmapped; the states are read when it is mapped.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto atom = [connection](const char* name) {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t value =
            reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"),
                               atom("_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skip[0] == XCB_ATOM_NONE || skip[1] == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(connection);
}

} // namespace pimo::ui

namespace pimo::ui {

void PlaceProblems(const TPimoEditor& form, QWidget& problems) {
    const QWidget* top = form.window();
    QScreen* screen = top->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = top->frameGeometry();
    const QSize frameExtra = frame.size() - top->geometry().size();
    const QSize wanted = problems.size() + frameExtra;
    const QSize minimum = problems.minimumSize() + frameExtra;
    std::optional<QRect> placed;
    // Beside the editor's window.
    for (const QRect& room : RoomAround(frame, available))
        if (room.width() >= minimum.width() && room.height() >= minimum.height()) {
            placed = FitIntoRoom(wanted, minimum, room, frame);
            break;
        }
    // The editor's strip below the panel, as much of it as is seen.
    if (!placed) {
        const QRect strip(
            QPoint(0, form.TabScreen->geometry().bottom() + 1),
            QPoint(form.GroupBox3->geometry().left() - 9, form.StatusBar1->geometry().top() - 1));
        const QRect seen = strip.intersected(form.visibleRegion().boundingRect());
        const QRect room =
            QRect(form.mapToGlobal(seen.topLeft()), seen.size()).intersected(available);
        if (room.width() >= minimum.width() && room.height() >= minimum.height())
            placed = QRect(room.topLeft(), wanted.boundedTo(room.size()));
    }
    if (!placed) {
        const QRect seenPanel = form.Panel1->visibleRegion().boundingRect();
        const QRect panel(form.Panel1->mapToGlobal(seenPanel.topLeft()), seenPanel.size());
        placed = PlaceBeside(wanted, minimum, available, frame, {panel});
    }
    problems.resize(placed->size() - frameExtra);
    problems.move(placed->topLeft());
    new KeepFrameIn(problems, *placed, true);
}

} // namespace pimo::ui
