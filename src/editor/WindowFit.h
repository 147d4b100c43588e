#pragma once

#include "controls/TScrollFrame.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <memory>

class QScreen;
class QSettings;

namespace pimo::ui {

class TPimoEditor;

// The screen the window opens on: the one under its designed position, or
// the primary screen when none is.
QScreen* ScreenOfWindow(const QWidget& window);

// Whether a window of the designed size fits into a screen's free area.
bool FitsInto(QSize designed, QSize available);

// Whether it still fits once the window manager's frame is counted: the
// title bar and the borders above and below take their height; the side
// borders, a pixel or two, may reach past the area's edges.
bool FitsWithFrame(QSize designed, QMargins frame, QSize available);

// Where a window that fits into the free area opens: at its designed place
// when it lies wholly in the area there, else moved just far enough to lie
// wholly inside.
QPoint PlaceInto(const QRect& designed, const QRect& available);

// The free rooms of an area around some rectangles: every rectangle of the
// area that meets none of them and that no larger such rectangle holds.
QList<QRect> FreeRooms(const QRect& area, const QList<QRect>& taken);

// Where a second window of the editor (the level map) opens, of the wanted
// size where the room allows, else shrunk down to `minimum`; the result lies
// wholly in `available`. It is beside the editor's window where the free
// area has room; else where it covers none of `keepClear` (the panel and
// the palette as they are seen); else, on a screen too small for both, in
// the bottom right corner at `minimum`, over what lies there.
QRect PlaceBeside(QSize wanted, QSize minimum, const QRect& available, const QRect& editor,
                  const QList<QRect>& keepClear);

// The editor's window on its screen. Where the free area of its screen
// holds the designed window it opens in its designed size, placed by
// PlaceInto; once the window manager has framed it, the frame too is kept
// on the screen, and where window and frame together do not fit
// (FitsWithFrame) the window goes maximised into a scroll frame after all.
// Where the free area is smaller from the start, it opens maximised to that
// area, its designed content unchanged inside scroll bars. Going, it gives
// the window back.
class WindowOnScreen : public QObject {
    Q_OBJECT
  public:
    explicit WindowOnScreen(TPimoEditor& form);
    ~WindowOnScreen() override;

    // The scroll frame the window is shown in, or null while it is shown as designed.
    TScrollFrame* Frame() const { return frame_.get(); }
    // The window on the screen: the scroll frame, or the editor itself.
    QWidget* Top() const;
    // Whether its place is decided: shown in the scroll frame, or framed by
    // the window manager and kept on the screen. Without a window manager a
    // window shown as designed is never framed.
    bool Decided() const { return decided_; }

  signals:
    void IntoScrollFrame();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show();
    void FrameKnown();
    void ShowInScrollFrame();

    TPimoEditor& form_;
    QRect available_;
    std::unique_ptr<TScrollFrame> frame_;
    bool decided_ = false;
    bool watching_ = false;
};

// Shows the editor's window on its screen (see WindowOnScreen).
std::unique_ptr<WindowOnScreen> ShowOnScreen(TPimoEditor& form);

// The editor's settings: the one place it keeps anything between starts
// (the level map's place and size).
std::unique_ptr<QSettings> EditorSettings();

// Places the level map before it is shown: where the user left it last,
// its size too, while that lies on a screen; else by PlaceBeside, on the
// editor's screen, at least large enough for its legend. From then on the
// map's place and size are kept for the next start.
void PlaceLevelMap(const TPimoEditor& form, QWidget& map);

// Before a window is shown: it stays off the task bar and the pager, as a
// tool window of the editor (on X11; elsewhere nothing is done).
void KeepOffTaskBar(QWidget& window);

// Places the problems window before it is shown: beside the editor's window
// where the free area has room, else over the editor's own free strip below
// the screen panel (left of the colour box), where it covers no control;
// only where neither holds it, beside the panel as the level map goes.
void PlaceProblems(const TPimoEditor& form, QWidget& problems);

} // namespace pimo::ui
