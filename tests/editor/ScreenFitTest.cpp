// The window on screens of several sizes and densities, each an Xvfb display
// of its own (scripts/run-on-desktop.sh), driven by real X input (xdotool):
// smaller screens scroll, denser ones are drawn at their scale factor, large
// ones show the window as designed. ctest runs each group of functions on
// its own screen.
#include "EditorTestSupport.h"
#include "OtherApplication.h"
#include "ProblemsWindow.h"
#include "WindowFit.h"
#include "Xdotool.h"
#include "controls/TApplication.h"
#include "map/LevelMapView.h"

#include "level/ItemKind.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

using namespace pimo;
using namespace pimo::test;

namespace {

const QSize kDesigned(1920, 1080);
// The spider's palette picture, in the window's own pixels.
const QRect kSpiderPicture(1450, 436, 80, 80);

// Moves the pointer to a screen point. (xdotool's --sync would wait forever
// when the pointer is there already.)
QStringList At(QPoint global) {
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
            QStringLiteral("sleep"), QStringLiteral("0.05")};
}

// The level file that the actions of SameActionsEverywhere save: a wall of
// two cells in row 3 at column 15 in the first wall row (gap 14 "E", wall 2,
// gap 16 "G"), the second wall row in colour 5 ("f"), a spider in row 10,
// column 5 ("eA5").
const QByteArray kSavedLevel = FileOf({"0000c0E2Gf0Wd0WeA5"});

// A property of an X window as xprop prints it.
QString Property(const QString& window, const char* name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QString::fromLatin1(name)});
    xprop.waitForFinished();
    return QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
}

// Where a window is in the window manager's stacking order, bottom first; -1 when absent.
int StackingIndex(const QString& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    const QString line = QString::fromLatin1(xprop.readAllStandardOutput());
    const QStringList ids = line.section(QLatin1Char('#'), 1).split(QLatin1Char(','));
    for (int k = 0; k < ids.size(); ++k)
        if (ids[k].trimmed().toULongLong(nullptr, 0) == window.toULongLong())
            return k;
    return -1;
}

// Whether a window manager runs on the display: it announces its desktops.
bool HasWindowManager() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("get_num_desktops")});
    return xdotool.waitForFinished() && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// Counts the button releases and wheel turns that reach the application's
// windows from the display, so that a step can wait until the events xdotool
// sent have arrived and been handled.
class ArrivedEvents : public QObject {
  public:
    ArrivedEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~ArrivedEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver->isWindowType() && event->type() == QEvent::MouseButtonRelease)
            ++Releases;
        if (receiver->isWindowType() && event->type() == QEvent::Wheel)
            ++Wheels;
        return false;
    }
    int Releases = 0;
    int Wheels = 0;
};

// Runs xdotool, then waits until the events it sent have been handled: as
// many more releases (or wheel turns) as `count` says.
bool XdotoolArrived(const QStringList& arguments, const int& seen, int count = 1) {
    const int before = seen;
    return Xdotool(arguments) && QTest::qWaitFor([&] { return seen >= before + count; });
}

// The editor as the program opens it, on the screen of this display.
class OpenedEditor {
  public:
    OpenedEditor() {
        ui::SetDialogs(&Dialogs);
        Form = std::make_unique<ui::TPimoEditor>();
        OnScreen = ui::ShowOnScreen(*Form);
        // With a window manager, the frame it adds is counted before the
        // place is settled: the window may go into the scroll frame then.
        if (HasWindowManager() && !QTest::qWaitFor([this] { return OnScreen->Decided(); }, 10000))
            qFatal("the window manager did not frame the editor window");
        Frame = OnScreen->Frame();
        if (!QTest::qWaitForWindowExposed(Top()))
            qFatal("the editor window was not shown");
        // The window manager frames, places and sizes the window in steps of
        // its own: wait until the frame has kept its place for a few turns.
        QRect last;
        int sameFor = 0;
        const bool settled = QTest::qWaitFor([&] {
            QGuiApplication::sync();
            const QRect now = Top()->frameGeometry();
            sameFor = now == last ? sameFor + 1 : 0;
            last = now;
            return sameFor >= 3;
        });
        if (!settled)
            qWarning("the window frame kept moving");
    }
    ~OpenedEditor() {
        OnScreen.reset();
        Form.reset();
        ui::SetDialogs(nullptr);
    }

    OpenedEditor(const OpenedEditor&) = delete;
    OpenedEditor& operator=(const OpenedEditor&) = delete;

    QWidget* Top() const { return OnScreen->Top(); }

    // Where a point of the window's own pixels is on the screen now.
    QPoint Global(QPoint formPoint) const { return Form->mapToGlobal(formPoint); }
    QPoint Global(const QWidget* widget, QPoint local) const { return widget->mapToGlobal(local); }
    QRect InForm(const QWidget* widget) const {
        return QRect(widget->mapTo(Form.get(), QPoint(0, 0)), widget->size());
    }

    // Scrolls with the wheel, as a user does, until a part of the window is
    // in view; no scrolling where the window is not framed.
    bool ScrollIntoView(const QRect& formRect) {
        if (!Frame)
            return true;
        QWidget* port = Frame->viewport();
        // Clear of the edges, where a drag scrolls, and of the status line
        // pinned to the bottom.
        const int band = ui::TScrollFrame::kEdgeBand + 4;
        for (int step = 0; step < 200; ++step) {
            const QRect seen = QRect(Form->mapFrom(port, QPoint(0, 0)), port->size())
                                   .adjusted(band, band, -band, -band - Form->StatusBar1->height());
            if (seen.contains(formRect))
                return true;
            const QPoint over = port->mapToGlobal(port->rect().center());
            QStringList wheel = At(over);
            const bool sideways = formRect.left() < seen.left() || formRect.right() > seen.right();
            if (sideways)
                wheel << QStringLiteral("keydown") << QStringLiteral("shift");
            const bool back =
                sideways ? formRect.left() < seen.left() : formRect.top() < seen.top();
            wheel << QStringLiteral("click") << (back ? QStringLiteral("4") : QStringLiteral("5"));
            if (sideways)
                wheel << QStringLiteral("keyup") << QStringLiteral("shift");
            if (!XdotoolArrived(wheel, Arrived.Wheels))
                return false;
        }
        return false;
    }

    bool ClickAt(const QWidget* widget, QPoint local = {}) {
        const QPoint at = local.isNull() ? widget->rect().center() : local;
        if (!ScrollIntoView(QRect(InForm(widget).topLeft() + at - QPoint(2, 2), QSize(5, 5))))
            return false;
        return XdotoolArrived(At(Global(widget, at))
                                  << QStringLiteral("click") << QStringLiteral("1"),
                              Arrived.Releases);
    }

    // A left drag on the screen panel, from one panel point to another, both
    // brought into view first; `via` is a screen point passed on the way.
    bool DragOnPanel(QPoint from, QPoint to, std::optional<QPoint> via = {}) {
        const QWidget* panel = Form->Panel1;
        const QRect both = QRect(from, to).normalized().adjusted(-30, -30, 30, 30);
        if (!ScrollIntoView(both.translated(InForm(panel).topLeft())))
            return false;
        QStringList steps = At(Global(panel, from));
        steps << QStringLiteral("mousedown") << QStringLiteral("1");
        steps << At(Global(panel, (from + to) / 2));
        if (via)
            steps << At(*via);
        steps << At(Global(panel, to)) << QStringLiteral("mouseup") << QStringLiteral("1");
        const bool done = XdotoolArrived(steps, Arrived.Releases);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done;
    }

    // Opens a colour box with a click and picks an entry with another.
    bool PickColour(ui::TColorBox* box, int index) {
        if (!ClickAt(box))
            return false;
        QAbstractItemView* view = box->view();
        if (!QTest::qWaitFor([view] { return view->isVisible(); }))
            return false;
        // The list ignores a release within a double-click interval of its
        // opening: the click is repeated until the list takes it.
        const QRect entry = view->visualRect(view->model()->index(index, 0));
        const QStringList click = At(view->viewport()->mapToGlobal(entry.center()))
                                  << QStringLiteral("click") << QStringLiteral("1");
        for (int attempt = 0; attempt < 40 && view->isVisible(); ++attempt)
            if (!XdotoolArrived(click, Arrived.Releases))
                return false;
        return !view->isVisible();
    }

    // The window, or the whole screen, into PIMO_SCREENSHOT_DIR when it is set.
    void SaveShot(const QString& name, bool wholeScreen = false) const {
        const QString folder = qEnvironmentVariable("PIMO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QTest::qWait(200); // the last changes reach the screen
        QScreen* screen = Top()->screen();
        const QPixmap shot = screen->grabWindow(wholeScreen ? 0 : Top()->winId());
        shot.save(folder + QLatin1Char('/') + name);
        qInfo("%s: %d x %d device pixels", qPrintable(name), shot.width(), shot.height());
    }

    ArrivedEvents Arrived;
    ScriptedDialogs Dialogs;
    std::unique_ptr<ui::TPimoEditor> Form;
    std::unique_ptr<ui::WindowOnScreen> OnScreen;
    ui::TScrollFrame* Frame = nullptr; // the scroll frame, or null for the window as designed
};

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT
    static QScreen* Screen() { return QGuiApplication::primaryScreen(); }

    // The same edits on every screen: place a spider and drag it away, place
    // a wall, recolour the second wall row, move the wall up, save.
    static void SameActionsEverywhere(const WorkFolder& folder, OpenedEditor& editor) {
        ui::TPimoEditor& f = *editor.Form;
        QVERIFY(editor.ClickAt(f.PaletteImages.at(ikSpider)));
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QVERIFY(editor.DragOnPanel(QPoint(600, 280), QPoint(200, 400)));
        QCOMPARE(f.ItemSlots[1].Col, 5);
        QCOMPARE(f.ItemSlots[1].Row, 10);

        QVERIFY(editor.ClickAt(f.PaletteImages.at(ikWall)));
        QCOMPARE(f.ItemSlots[2].Kind, int(ikWall));
        QVERIFY(editor.PickColour(f.ColorBox2, 5));
        QCOMPARE(f.ColorBox2->currentText(), QStringLiteral("  8 Cyan"));
        auto* wall = static_cast<ui::TShape*>(f.SlotControls[2]);
        QCOMPARE(wall->BrushColor(), QColor(0x42, 0xEB, 0xF5));

        QVERIFY(editor.DragOnPanel(QPoint(600, 300), QPoint(600, 140)));
        QCOMPARE(f.ItemSlots[2].Row, 3);

        f.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        QVERIFY(editor.ClickAt(f.BitBtnSave));
        QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("File LEVEL saved."));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))), kSavedLevel);
    }

  private slots:
    // ---- 1366 x 768, with a window manager ----------------------------------

    void smallScreenOpensMaximisedWithScrollBars() {
        WorkFolder folder;
        OpenedEditor editor;
        QCOMPARE(Screen()->size(), QSize(1366, 768));
        QVERIFY(editor.Frame != nullptr);
        QVERIFY(editor.Frame->isMaximized());
        QVERIFY(Screen()->availableGeometry().contains(editor.Frame->frameGeometry()));
        QVERIFY(editor.Frame->horizontalScrollBar()->isVisible());
        QVERIFY(editor.Frame->verticalScrollBar()->isVisible());
        // The content keeps its designed size and every position in it.
        QCOMPARE(editor.Form->size(), kDesigned);
        QCOMPARE(editor.InForm(editor.Form->PaletteImages.at(ikSpider)), kSpiderPicture);
        QCOMPARE(editor.InForm(editor.Form->Panel1), QRect(56, 136, 1280, 720));
        editor.SaveShot(QStringLiteral("screen-1366x768.png"));
    }

    void smallScreenWheelScrollsAndChangesNothing() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QScrollBar* down = editor.Frame->verticalScrollBar();
        QScrollBar* across = editor.Frame->horizontalScrollBar();
        const ScreenStrings before = f.Screens;
        const QString encoded = QString::fromStdString(f.EncodeScreen());

        QVERIFY(Xdotool(At(editor.Global(f.Panel1, QPoint(400, 300)))
                        << QStringLiteral("click") << QStringLiteral("5")));
        QTRY_VERIFY(down->value() > 0);
        QCOMPARE(across->value(), 0);
        QVERIFY(Xdotool(At(editor.Global(f.Panel1, QPoint(400, 400)))
                        << QStringLiteral("keydown") << QStringLiteral("shift")
                        << QStringLiteral("click") << QStringLiteral("5") << QStringLiteral("keyup")
                        << QStringLiteral("shift")));
        QTRY_VERIFY(across->value() > 0);

        // Over a colour box and over the tabs the wheel scrolls too, and
        // picks neither a colour nor a screen.
        QVERIFY(editor.ScrollIntoView(editor.InForm(f.ColorBox1)));
        const int at = down->value();
        QVERIFY(Xdotool(At(editor.Global(f.ColorBox1, f.ColorBox1->rect().center()))
                        << QStringLiteral("click") << QStringLiteral("4")));
        QTRY_VERIFY(down->value() < at);
        QCOMPARE(f.ColorBox1->ItemIndex(), 2);
        QVERIFY(editor.ScrollIntoView(editor.InForm(f.TabScreen->TabBar())));
        QVERIFY(XdotoolArrived(At(editor.Global(f.TabScreen->TabBar(), QPoint(300, 10)))
                                   << QStringLiteral("click") << QStringLiteral("5"),
                               editor.Arrived.Wheels));
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QVERIFY(f.Screens == before);
        QCOMPARE(QString::fromStdString(f.EncodeScreen()), encoded);
    }

    void smallScreenEditsAsALargeOne() {
        WorkFolder folder;
        OpenedEditor editor;
        SameActionsEverywhere(folder, editor);
        editor.SaveShot(QStringLiteral("screen-1366x768-scrolled.png"));
    }

    // A drag whose pointer leaves the visible part, onto the scroll bar,
    // is decided where the pointer is in the panel's own pixels.
    void smallScreenDragPastTheVisibleEdge() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QVERIFY(editor.ClickAt(f.PaletteImages.at(ikSpider)));
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QVERIFY(editor.ScrollIntoView(editor.InForm(f.Panel1).adjusted(0, 0, -900, -400)));
        QScrollBar* across = editor.Frame->horizontalScrollBar();
        const QPoint onBar = across->mapToGlobal(QPoint(across->width() / 3, across->height() / 2));
        const QPoint grab(20, 20);
        QVERIFY(XdotoolArrived(At(editor.Global(f.Panel1, QPoint(560, 240) + grab))
                                   << QStringLiteral("mousedown") << QStringLiteral("1")
                                   << At(onBar) << QStringLiteral("mouseup") << QStringLiteral("1"),
                               editor.Arrived.Releases));
        const QPoint released = f.Panel1->mapFromGlobal(onBar) - grab;
        const int row = (released.y() + 20) / 40 + 1;
        const int col = (released.x() + 20) / 40 + 1;
        QVERIFY2(row <= 17 && col <= 32, "the drop must stay on the panel");
        QCOMPARE(f.ItemSlots[1].Row, row);
        QCOMPARE(f.ItemSlots[1].Col, col);
        QCOMPARE(f.Panel1->mapFromGlobal(onBar).y() > editor.Frame->viewport()->height(), false);
    }

    // A drag held near the bottom edge scrolls the view at a steady pace
    // until the pointer leaves the edge: the rows below the part seen are
    // reached in one drag from the top.
    void smallScreenDragScrollsAtTheEdge() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QScrollBar* down = editor.Frame->verticalScrollBar();
        QVERIFY(editor.ClickAt(f.PaletteImages.at(ikSpider)));
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QVERIFY(editor.ScrollIntoView(QRect(56 + 520, 136 + 200, 120, 120)));
        QWidget* port = editor.Frame->viewport();
        QVERIFY(down->value() < down->maximum());
        const QPoint grab = editor.Global(f.SlotControls[1], QPoint(40, 40));
        const QPoint nearEdge = port->mapToGlobal(QPoint(port->width() / 2, port->height() - 8));
        QVERIFY(Xdotool(At(grab) << QStringLiteral("mousedown") << QStringLiteral("1")
                                 << At(grab + QPoint(0, 30)) << At(nearEdge)));
        QTRY_VERIFY_WITH_TIMEOUT(down->value() > 0, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(down->value(), down->maximum(), 10000);
        // Away from the edge the view stays where it is.
        const QPoint row16 = f.Panel1->mapToGlobal(QPoint(560 + 40, 15 * 40 + 40));
        QVERIFY(Xdotool(At(row16)));
        const int across = editor.Frame->horizontalScrollBar()->value();
        QVERIFY(
            Xdotool(At(row16 + QPoint(0, 1)) << QStringLiteral("mouseup") << QStringLiteral("1")));
        QTRY_VERIFY(!ui::Mouse.IsDragging);
        QCOMPARE(down->value(), down->maximum());
        QCOMPARE(editor.Frame->horizontalScrollBar()->value(), across);
        QCOMPARE(f.ItemSlots[1].Row, 16);
        QCOMPARE(f.ItemSlots[1].Col, 15);
    }

    // The status line is seen wherever the view is scrolled: at the bottom
    // of the part seen, and in its own place once scrolled to the bottom.
    void smallScreenStatusLineAlwaysSeen() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        f.SetStatus(QStringLiteral("seen"));
        QWidget* port = editor.Frame->viewport();
        QScrollBar* down = editor.Frame->verticalScrollBar();
        QScrollBar* across = editor.Frame->horizontalScrollBar();
        const auto statusSeen = [&] {
            const QRect status(f.StatusBar1->mapTo(port, QPoint(0, 0)), f.StatusBar1->size());
            return status.bottom() == port->height() - 1 && status.left() == 0;
        };
        // Pinned over the black panel it is opaque: the screen shows its own
        // colour behind the text, not the panel.
        const QColor background = f.StatusBar1->palette().color(QPalette::Window);
        const auto opaque = [&] {
            const QPoint at = f.StatusBar1->mapToGlobal(QPoint(600, 18)); // right of the text
            const QImage shot = Screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            return QColor(shot.pixel(0, 0)) == background;
        };
        QVERIFY(statusSeen());
        QTRY_VERIFY(opaque());
        for (const auto& [h, v] : {std::pair{0, down->maximum() / 2},
                                   {across->maximum(), 0},
                                   {across->maximum(), down->maximum()}}) {
            across->setValue(h);
            down->setValue(v);
            QVERIFY(statusSeen());
            QTRY_VERIFY(opaque()); // once the scroll reaches the screen
        }
        QCOMPARE(f.StatusBar1->y(), 1044); // its own place at the bottom
        QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("seen"));
    }

    // ---- 1920 x 1080, with a window manager ----------------------------------

    // The window fits the screen, but not with the window manager's title bar:
    // it opens maximised in the scroll frame, the status line whole on the
    // screen.
    void fullHdScreenCountsTheFrame() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(Screen()->size(), QSize(1920, 1080));
        QVERIFY(editor.Frame != nullptr);
        QTRY_VERIFY(editor.Frame->isMaximized());
        const QRect available = Screen()->availableGeometry();
        QTRY_VERIFY(available.contains(editor.Frame->frameGeometry()));
        // Its whole height on the screen, its text panel seen whole.
        const QRect seen = f.StatusBar1->visibleRegion().boundingRect();
        const QRect status(f.StatusBar1->mapToGlobal(seen.topLeft()), seen.size());
        QVERIFY2(
            available.contains(status),
            qPrintable(QStringLiteral("status line at %1,%2").arg(status.x()).arg(status.y())));
        QCOMPARE(seen.height(), f.StatusBar1->height());
        QVERIFY(seen.right() >= 62 + 800);
        QCOMPARE(f.size(), kDesigned);
        editor.SaveShot(QStringLiteral("screen-1920x1080.png"));
    }

    // ---- 3840 x 2160 at a scale factor of 2, no window manager --------------

    void denseScreenDrawsTheDesignedWindowAtTwiceItsPixels() {
        WorkFolder folder;
        OpenedEditor editor;
        QCOMPARE(Screen()->geometry().size() * Screen()->devicePixelRatio(), QSize(3840, 2160));
        QCOMPARE(Screen()->devicePixelRatio(), 2.0);
        QVERIFY(editor.Frame == nullptr);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(f.size(), kDesigned);
        QCOMPARE(f.windowHandle()->devicePixelRatio(), 2.0);
        const QString id = QString::number(f.winId());
        QVERIFY(XdotoolOutput({QStringLiteral("getwindowgeometry"), id})
                    .contains(QStringLiteral("Geometry: 3840x2160")));
        QCOMPARE(editor.InForm(f.PaletteImages.at(ikSpider)), kSpiderPicture);

        // A click at twice the picture's designed place, in the screen's
        // own pixels, places the spider.
        const QPoint centre = kSpiderPicture.center() * 2;
        QVERIFY(Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                         QString::number(centre.x()), QString::number(centre.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_COMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QCOMPARE(f.SlotControls[1]->geometry(), QRect(560, 240, 80, 80));
        editor.SaveShot(QStringLiteral("screen-3840x2160-factor-2.png"));
    }

    // The pixel art is doubled pixel by pixel: every 2 x 2 block of the
    // picture on the screen is one colour of the picture file.
    void denseScreenDrawsPicturesWithoutSmoothing() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QTest::qWait(100);
        const QImage shot =
            Screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(3840, 2160));
        const QRect picture(kSpiderPicture.topLeft() * 2, kSpiderPicture.size() * 2);
        int mixed = 0;
        for (int y = picture.top(); y < picture.bottom(); y += 2)
            for (int x = picture.left(); x < picture.right(); x += 2) {
                const QRgb c = shot.pixel(x, y);
                if (shot.pixel(x + 1, y) != c || shot.pixel(x, y + 1) != c ||
                    shot.pixel(x + 1, y + 1) != c)
                    ++mixed;
            }
        QCOMPARE(mixed, 0);
    }

    // ---- 2560 x 1600, with a window manager ---------------------------------

    void largeScreenShowsTheWindowAsDesigned() {
        WorkFolder folder;
        OpenedEditor editor;
        QCOMPARE(Screen()->size(), QSize(2560, 1600));
        QCOMPARE(Screen()->devicePixelRatio(), 1.0);
        QVERIFY(editor.Frame == nullptr);
        QVERIFY(editor.Form->isWindow());
        QCOMPARE(editor.Form->geometry().size(), kDesigned);
        QVERIFY(editor.Form->parentWidget() == nullptr); // no scroll frame around it
        QCOMPARE(editor.InForm(editor.Form->PaletteImages.at(ikSpider)), kSpiderPicture);
        editor.SaveShot(QStringLiteral("screen-2560x1600.png"));
    }

    // The window with its frame lies wholly on the screen, moved from its
    // designed place (710, 307) just far enough; the palette's right column
    // takes clicks.
    void largeScreenShowsTheWholeWindow() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QVERIFY(editor.Frame == nullptr);
        const QRect available = Screen()->availableGeometry();
        QTRY_VERIFY(f.frameGeometry() != f.geometry()); // the window manager's frame
        const QRect frame = f.frameGeometry();
        const QString where = QStringLiteral("frame %1, %2 %3 x %4")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height());
        // The window wholly on the screen; its frame too, where it fits.
        QTRY_VERIFY2(available.contains(f.geometry()), qPrintable(where));
        if (frame.width() <= available.width() && frame.height() <= available.height()) {
            QTRY_VERIFY2(available.contains(f.frameGeometry()), qPrintable(where));
            const QRect designed(QPoint(710, 307), frame.size());
            QCOMPARE(f.frameGeometry().topLeft(), ui::PlaceInto(designed, available));
        }
        for (int kind : {int(ikScorpion), int(ikBarrier), int(ikBarrierBlink)}) {
            QVERIFY(editor.ClickAt(f.PaletteImages.at(kind)));
            QTRY_COMPARE(f.ItemSlots[1].Kind, kind);
            f.EditUndo(); // the palette's place free again
            QCOMPARE(f.ItemSlots[1].Kind, 0);
        }
    }

    // The level map opens beside the editor, covering neither its panel nor
    // its palette, with its legend, and the editor still active. A screen too
    // small for both (1366 x 768) has it in its bottom right corner, as small
    // as it shows its legend, over that corner of the panel.
    void levelMapOpensBesideThePanel() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QTRY_VERIFY_WITH_TIMEOUT(editor.Top()->isActiveWindow(), 10000);
        QVERIFY(editor.ClickAt(f.BitBtnMap));
        ui::LevelMapView* levelMap = f.LevelMap();
        QVERIFY(levelMap != nullptr);
        QTRY_VERIFY(levelMap->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(levelMap));
        const auto seen = [](const QWidget* control) {
            const QRect part = control->visibleRegion().boundingRect();
            return QRect(control->mapToGlobal(part.topLeft()), part.size());
        };
        const QRect panel = seen(f.Panel1);
        const QRect palette = seen(f.GroupBox2);
        const QRect available = Screen()->availableGeometry();
        const bool roomy = available.height() >= 1080;
        // Once the window manager has framed it.
        QTRY_VERIFY(levelMap->frameGeometry() != levelMap->geometry());
        const auto frameText = [levelMap] {
            const QRect frame = levelMap->frameGeometry();
            return QStringLiteral("map frame %1,%2 %3x%4")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height());
        };
        QTRY_VERIFY2(available.contains(levelMap->frameGeometry()), qPrintable(frameText()));
        const QRect map = levelMap->frameGeometry();
        const QString where = QStringLiteral("map %1,%2 %3x%4, panel %5,%6 %7x%8")
                                  .arg(map.x())
                                  .arg(map.y())
                                  .arg(map.width())
                                  .arg(map.height())
                                  .arg(panel.x())
                                  .arg(panel.y())
                                  .arg(panel.width())
                                  .arg(panel.height());
        if (roomy) {
            QVERIFY2(!map.intersects(panel), qPrintable(where));
            QVERIFY2(palette.isEmpty() || !map.intersects(palette), qPrintable(where));
        } else {
            QCOMPARE(map.bottomRight(), available.bottomRight());
        }
        if (Screen()->size().width() >= 2560)
            QVERIFY(!map.intersects(editor.Top()->frameGeometry())); // room beside the window
        QVERIFY(levelMap->ShowsLegend());
        QVERIFY(editor.Top()->isActiveWindow());
        QVERIFY(!levelMap->isActiveWindow());
        editor.SaveShot(QStringLiteral("map-beside.png"), true);
    }

    // The map is a tool window of the editor: transient for it, off the task
    // bar, above the editor after a click in the editor, and below another
    // program that is brought up.
    void levelMapIsAToolWindowOfTheEditor() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QTRY_VERIFY_WITH_TIMEOUT(editor.Top()->isActiveWindow(), 10000);
        f.ShowLevelMap();
        ui::LevelMapView* levelMap = f.LevelMap();
        QVERIFY(QTest::qWaitForWindowExposed(levelMap));
        const QString map = QString::number(levelMap->winId());
        const QString top = QString::number(editor.Top()->winId());
        QTRY_VERIFY(Property(map, "WM_TRANSIENT_FOR")
                        .contains(QStringLiteral("0x%1").arg(editor.Top()->winId(), 0, 16)));
        const QString state = Property(map, "_NET_WM_STATE");
        QVERIFY2(state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")), qPrintable(state));

        // A click on the panel: the editor is active, the map stays above it.
        QVERIFY(editor.ClickAt(f.Panel1, QPoint(700, 40)));
        QTRY_VERIFY(editor.Top()->isActiveWindow());
        QTRY_VERIFY(StackingIndex(map) > StackingIndex(top));
        QVERIFY(levelMap->isVisible());

        // Another program brought up goes above the map too.
        OtherApplication other;
        QVERIFY(other.Started());
        QTRY_VERIFY_WITH_TIMEOUT(other.Shown(), 10000);
        const QString otherWindow = other.Window();
        QVERIFY(Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow}));
        QTRY_VERIFY_WITH_TIMEOUT(!editor.Top()->isActiveWindow(), 10000);
        QTRY_VERIFY(StackingIndex(otherWindow) > StackingIndex(map));
    }

    // Moved and resized, the map comes back there, that size, at the next start.
    void levelMapKeepsItsPlaceAndSize() {
        WorkFolder folder;
        QRect left;
        {
            OpenedEditor editor;
            editor.Form->ShowLevelMap();
            ui::LevelMapView* levelMap = editor.Form->LevelMap();
            QVERIFY(QTest::qWaitForWindowExposed(levelMap));
            QTRY_VERIFY(levelMap->frameGeometry() != levelMap->geometry());
            const QString map = QString::number(levelMap->winId());
            const QPoint placed = levelMap->pos();
            QVERIFY(Xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), map,
                             QStringLiteral("430"), QStringLiteral("310")}));
            QVERIFY(Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), map,
                             QStringLiteral("40"), QStringLiteral("60")}));
            QTRY_COMPARE(levelMap->size(), QSize(430, 310));
            QTRY_VERIFY(levelMap->pos() != placed);
            // Once the settings hold the place and size as they are now.
            QTRY_VERIFY(ui::EditorSettings()->value(QStringLiteral("LevelMap/geometry")) ==
                        levelMap->saveGeometry());
            left = levelMap->geometry();
        }
        OpenedEditor editor;
        editor.Form->ShowLevelMap();
        ui::LevelMapView* levelMap = editor.Form->LevelMap();
        QVERIFY(QTest::qWaitForWindowExposed(levelMap));
        QTRY_COMPARE(levelMap->geometry(), left);
    }

    // The problems window (Ctrl+Shift+P) covers neither the panel nor, where
    // the screen leaves room beside the editor or below its panel, the palette.
    void problemsOpenOverNoControl() {
        WorkFolder folder;
        OpenedEditor editor;
        ui::TPimoEditor& f = *editor.Form;
        QTRY_VERIFY_WITH_TIMEOUT(editor.Top()->isActiveWindow(), 10000);
        f.ShowProblems();
        QVERIFY(f.ProblemsList() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(f.ProblemsList()));
        const QRect seen = f.Panel1->visibleRegion().boundingRect();
        const QRect panel(f.Panel1->mapToGlobal(seen.topLeft()), seen.size());
        const QRect palette(f.GroupBox2->mapToGlobal(QPoint(0, 0)), f.GroupBox2->size());
        QTRY_VERIFY(!f.ProblemsList()->frameGeometry().intersects(panel));
        const QRect problems = f.ProblemsList()->frameGeometry();
        QVERIFY(Screen()->availableGeometry().contains(problems));
        if (editor.Frame == nullptr)
            QVERIFY2(!problems.intersects(palette),
                     qPrintable(QStringLiteral("problems %1,%2 %3x%4 over the palette")
                                    .arg(problems.x())
                                    .arg(problems.y())
                                    .arg(problems.width())
                                    .arg(problems.height())));
        editor.SaveShot(QStringLiteral("problems.png"));
    }

    // A desktop that asks for a larger font DPI (QT_FONT_DPI here, as the
    // desktop's Xft.dpi does) draws the window at the whole factor nearest to
    // it, and the texts keep their designed size in the window's own pixels.
    void fontDpiOfTheDesktop() {
        WorkFolder folder;
        OpenedEditor editor;
        const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
        QVERIFY(dpi == 120 || dpi == 144);
        QCOMPARE(Screen()->devicePixelRatio(), dpi == 120 ? 1.0 : 2.0);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(f.size(), kDesigned);
        QCOMPARE(QFontInfo(f.BitBtnLoad->font()).pixelSize(), 12);
        QCOMPARE(QFontInfo(f.StaticTexts[6]->font()).pixelSize(), 12);
        QVERIFY(f.StaticTexts[6]->sizeHint().width() <= 106); // "Second Row" in its 106 pixels
        editor.SaveShot(QStringLiteral("screen-font-dpi-%1.png").arg(dpi));
    }

    // Where the window goes, by the free area of its screen.
    void placementByFreeArea_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QPoint>("opensAt");
        QTest::newRow("2560 x 1600: moved left just far enough")
            << QRect(0, 0, 2560, 1600) << true << QPoint(640, 307);
        QTest::newRow("2630 x 1387: as designed, touching both edges")
            << QRect(0, 0, 2630, 1387) << true << QPoint(710, 307);
        QTest::newRow("3840 x 2160: as designed")
            << QRect(0, 0, 3840, 2160) << true << QPoint(710, 307);
        QTest::newRow("1920 x 1080 with no panel: mostly off, so moved onto it")
            << QRect(0, 0, 1920, 1080) << true << QPoint(0, 0);
        QTest::newRow("1920 x 1200: half off, moved just far enough")
            << QRect(0, 0, 1920, 1200) << true << QPoint(0, 120);
        QTest::newRow("a second screen to the right")
            << QRect(2560, 0, 1920, 1080) << true << QPoint(2560, 0);
        QTest::newRow("1920 x 1040 under a panel: too small")
            << QRect(0, 0, 1920, 1040) << false << QPoint();
        QTest::newRow("1366 x 768: too small") << QRect(0, 0, 1366, 768) << false << QPoint();
    }
    void placementByFreeArea() {
        QFETCH(QRect, available);
        QFETCH(bool, fits);
        QFETCH(QPoint, opensAt);
        QCOMPARE(ui::FitsInto(kDesigned, available.size()), fits);
        if (fits)
            QCOMPARE(ui::PlaceInto(QRect(QPoint(710, 307), kDesigned), available), opensAt);
    }

    void largeScreenEditsAsASmallOne() {
        WorkFolder folder;
        OpenedEditor editor;
        SameActionsEverywhere(folder, editor);
        editor.SaveShot(QStringLiteral("screen-2560x1600-edited.png"));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kOtherWindowFlag) == 0)
        return RunOtherApplication(argc, argv);
    // As the editor starts: the desktop's scale factor, in whole factors.
    ui::TApplication::UseWholeScaleFactors();
    ui::TApplication app(argc, argv);
    // The editor's settings (the map's place) in a scratch folder of this run.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    app.KeepDesignedTextSize();
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenFitTest.moc"
