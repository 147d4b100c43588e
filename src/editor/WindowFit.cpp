#include "WindowFit.h"

#include "uMain.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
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
// asked); then it is done.
class KeepFrameIn : public QObject {
  public:
    KeepFrameIn(QWidget& window, const QRect& area, bool shrink)
        : QObject(&window), window_(window), area_(area), shrink_(shrink) {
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
            const QSize size =
                window_.size().boundedTo(area_.size() - extra).expandedTo(window_.minimumSize());
            window_.resize(size);
        }
        window_.move(FramePlace(window_.frameGeometry(), window_.geometry(), area_));
    }

    QWidget& window_;
    QRect area_;
    bool shrink_;
};

} // namespace

QRect PlaceBeside(QSize wanted, QSize minimum, const QRect& available, const QRect& editor,
                  const QRect& panel) {
    for (const QRect& taken : {editor, panel.intersected(available)}) {
        if (taken.isEmpty())
            continue;
        const QList<QRect> sides = RoomAround(taken, available);
        // The wanted size where a side holds it; else the largest room.
        for (const QRect& room : sides)
            if (room.width() >= wanted.width() && room.height() >= wanted.height())
                return *FitIntoRoom(wanted, minimum, room, taken);
        for (const QRect& room : sides)
            if (const auto placed = FitIntoRoom(wanted, minimum, room, taken))
                return *placed;
    }
    // No room anywhere: the bottom right corner of the free area.
    const QSize size = wanted.boundedTo(available.size());
    return QRect(available.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
}

std::unique_ptr<TScrollFrame> ShowOnScreen(TPimoEditor& form) {
    QScreen* screen = ScreenOfWindow(form);
    if (screen == nullptr) {
        form.show();
        return nullptr;
    }
    const QRect available = screen->availableGeometry();
    if (FitsInto(form.size(), available.size())) {
        form.move(PlaceInto(form.geometry(), available));
        form.show();
        // The window manager adds its frame after the window is shown: the
        // frame too is kept on the screen, moved just far enough.
        new KeepFrameIn(form, available, false);
        return nullptr;
    }
    auto frame = std::make_unique<TScrollFrame>(&form);
    frame->setGeometry(screen->availableGeometry());
    frame->PinToBottom(form.StatusBar1);
    frame->showMaximized();
    return frame;
}

void PlaceLevelMap(const TPimoEditor& form, QWidget& map) {
    const QWidget* top = form.window();
    QScreen* screen = top->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // The map's frame is taken to be as wide as the editor's for a start.
    const QRect frame = top->frameGeometry();
    const QRect client = top->geometry();
    const QSize frameExtra = frame.size() - client.size();
    const QRect seenPanel = form.Panel1->visibleRegion().boundingRect();
    const QRect panel(form.Panel1->mapToGlobal(seenPanel.topLeft()), seenPanel.size());
    const QRect placed = PlaceBeside(map.size() + frameExtra, map.minimumSize() + frameExtra,
                                     available, frame, panel);
    map.resize(placed.size() - frameExtra);
    map.move(placed.topLeft());
    // Its own frame may differ from the editor's: once it is known, the map
    // is fitted into the place.
    new KeepFrameIn(map, placed, true);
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
        placed = PlaceBeside(wanted, minimum, available, frame, panel);
    }
    problems.resize(placed->size() - frameExtra);
    problems.move(placed->topLeft());
    new KeepFrameIn(problems, *placed, true);
}

} // namespace pimo::ui
