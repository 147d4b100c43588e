// The "Level map" window driven with the real editor window offscreen.
#include "EditorTestSupport.h"

#include "map/LevelMapView.h"
#include "render/MapPainter.h"
#include "render/RenderFont.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/MapLayout.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace pimo;
using namespace pimo::test;

namespace {

// Screen 1 links right to 2 (both ways) and down to 3 (one way: 3 has no Up
// link); screen 2 links down to 4, whose Up link names 3 (crossed).
void LoadLinkedLevel(ui::TPimoEditor& f) {
    // The first four characters of each string are the Up, Right, Down and Left neighbours, 0 for
    // none: 0230 leads Right to 2 and Down to 3, 0041 Down to 4 and Left to 1, 3000 Up to 3.
    PutScreens(
        f,
        {{1, "0230c0Wk0Wd0W"}, {2, "0041c0Wk0Wd0W"}, {3, "0000c0Wk0Wd0We44"}, {4, "3000c0Wk0Wd0W"}},
        "0230c0Wk0Wd0W");
}

// A link as the map lays it out, written by hand in the tables below.
struct Link {
    int From;
    MapDirection Direction;
    int To;
    LinkKind Kind;
    // Lets whole lists of links be compared in one step. Whether a link is drawn side by side is
    // not part of it; that has a test of its own.
    bool operator==(const Link&) const = default;
};
// Keeps the order of the layout, and the comparison depends on it: the tables list links by source
// screen, and for screen 1 Right comes before Down.
std::vector<Link> LinksOf(const ui::LevelMapView& map) {
    std::vector<Link> links;
    for (const MapLink& link : map.Layout().Links())
        links.push_back({link.From, link.Direction, link.To, link.Kind});
    return links;
}

// The screen the map outlines as the current one: the one under the middle
// of the outline's pixels; 0 when there is no outline.
int OutlinedScreen(ui::LevelMapView& map) {
    // Works on the painted image, not on the map's state, so it also proves that the repaint has
    // happened. It relies on nothing but the outline having exactly this colour; a stray pixel
    // elsewhere would stretch the rectangle and move its middle.
    const QImage image = map.Grab();
    // Starts empty; uniting an empty rectangle with one pixel gives that pixel, so the result is
    // the smallest rectangle around the outline.
    QRect outline;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == render::MapPainter::kCurrent)
                outline |= QRect(x, y, 1, 1);
    return outline.isEmpty() ? 0 : map.ScreenAt(outline.center());
}

} // namespace

class LevelMapTest : public QObject {
    Q_OBJECT
  private slots:

    void ctrlMAndTheButtonOpenTheMapWindow() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The map window is made on first use, so there is none before the key is pressed.
        QVERIFY(f.LevelMap() == nullptr);
        QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(f.LevelMap() != nullptr);
        QVERIFY(f.LevelMap()->isVisible());
        QCOMPARE(f.LevelMap()->windowTitle(), QStringLiteral("Level map"));
        QVERIFY(f.LevelMap()->isWindow());
        // Hiding keeps the window, so the button is tested on showing an existing map, while the
        // key had to create one.
        f.LevelMap()->hide();
        editor.Click(f.BitBtnMap);
        QVERIFY(f.LevelMap()->isVisible());
        // Its own size, or smaller where it opens beside the editor.
        const QSize size = f.LevelMap()->size();
        QVERIFY(size.width() <= ui::LevelMapView::kDefaultWidth &&
                size.height() <= ui::LevelMapView::kDefaultHeight);
        QVERIFY(size.width() >= f.LevelMap()->minimumWidth() &&
                size.height() >= f.LevelMap()->minimumHeight());
    }

    void theButtonLiesInFreeSpace() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const QRect button = f.BitBtnMap->geometry();
        // Only direct children share the form's coordinates, which the comparison of geometries
        // needs. Separate windows are skipped because their geometry is in screen coordinates, and
        // hidden controls because they cannot be covered.
        for (QWidget* child : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == f.BitBtnMap || child->isWindow() || !child->isVisible())
                continue;
            QVERIFY2(!child->geometry().intersects(button),
                     qPrintable(child->objectName() + QStringLiteral(" overlaps the button")));
        }
        // A button partly outside the form could pass the overlap check above, so its place inside
        // is checked as well.
        QVERIFY(f.rect().contains(button));
    }

    void showsLinksOfEveryKindAndOutlinesTheCurrentScreen() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadLinkedLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        // Keyed by source and target, so a link is found whatever its position in the layout's
        // list. This works because no screen here links twice to the same target.
        std::map<std::pair<int, int>, LinkKind> kinds;
        for (const MapLink& link : map.Layout().Links())
            kinds[{link.From, link.To}] = link.Kind;
        QCOMPARE(kinds[std::pair(1, 2)], LinkKind::TwoWay);
        QCOMPARE(kinds[std::pair(1, 3)], LinkKind::OneWay);
        QCOMPARE(kinds[std::pair(2, 4)], LinkKind::Crossed);
        // The counts are lower bounds for colours that must be visible, not exact sizes, so small
        // changes to line width or scale do not break them.
        const QImage image = map.Grab();
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kOneWay) > 20);
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kCrossed) > 20);
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kCurrent) > 100);
        // The findings mark: screens 1 and 2 have one-way or crossed links.
        QVERIFY(!map.Findings()[1].empty());
        // Screen 4 leads Up to 3, whose Down is 0, so that link does not come back.
        QVERIFY(map.Findings()[4].empty() == false);
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kFinding) > 20);
    }

    // ScreenPicturesDrawn counts upwards and Grab forces a paint, so the difference between two
    // readings tells how many screen pictures a change has cost.
    void aChangeRedrawsOnlyTheChangedScreen() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadLinkedLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        map.Grab();
        const int before = map.ScreenPicturesDrawn();
        // One picture for each of the four screens of the level; this also shows that repeated
        // painting up to here has drawn none of them twice.
        QCOMPARE(before, 4);
        editor.Click(f.PaletteImages.at(ikSpider));
        // The map picks up the change only once the window is idle, so the test paints again until
        // the counter moves.
        QVERIFY(SettleUntil([&] {
            map.Grab();
            return map.ScreenPicturesDrawn() > before;
        }));
        // Exactly one more: the spider went onto screen 1, and the pictures of the other three
        // screens were reused.
        QCOMPARE(map.ScreenPicturesDrawn(), before + 1);
        // Nothing changed: nothing is drawn again.
        SettleEventLoop();
        map.Grab();
        QCOMPARE(map.ScreenPicturesDrawn(), before + 1);
    }

    // The shown map follows every kind of change as soon as the window is
    // idle: a neighbour pick, a change of screen with its auto-return pass,
    // an undo and a redo of that pass (through the window's handlers).
    void theMapFollowsPicksScreenChangesUndoAndRedo() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        // Only a shown map follows changes, so the steps must not start before the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const auto R = MapDirection::Right, L = MapDirection::Left, D = MapDirection::Down,
                   U = MapDirection::Up;
        const auto two = LinkKind::TwoWay, one = LinkKind::OneWay;
        struct Step {
            const char* Name;
            std::function<void()> Action;
            std::vector<Link> Links;
            int Current;
        };
        // The steps share one editor and build on each other, so their order matters and one
        // cannot be removed alone. A pick applies to the screen on view: the last step clears the
        // Up link of 3 only because the step before it went to tab 3. That takes the link from 3
        // to 1 away and turns the Down link of 1 from two-way to one-way.
        const std::vector<Step> steps = {
            {"nothing yet", [] {}, {}, 1},
            {"right neighbour 2 picked",
             [&] { f.cbNeigbourRight->UserSelect(2); },
             {{1, R, 2, one}},
             1},
            {"down neighbour 3 picked",
             [&] { f.cbNeigbourDown->UserSelect(3); },
             {{1, R, 2, one}, {1, D, 3, one}},
             1},
            {"tab 2: the pass links 2 and 3 back",
             [&] { editor.ClickTab(2); },
             {{1, R, 2, two}, {1, D, 3, two}, {2, L, 1, two}, {3, U, 1, two}},
             2},
            {"undo: the pass and its links back go, screen 2 still shown",
             [&] { f.EditUndo(); },
             {{1, R, 2, one}, {1, D, 3, one}},
             2},
            {"redo: they come back",
             [&] { f.EditRedo(); },
             {{1, R, 2, two}, {1, D, 3, two}, {2, L, 1, two}, {3, U, 1, two}},
             2},
            {"tab 3",
             [&] { editor.ClickTab(3); },
             {{1, R, 2, two}, {1, D, 3, two}, {2, L, 1, two}, {3, U, 1, two}},
             3},
            {"up neighbour of 3 set to none",
             [&] { f.cbNeigbourUp->UserSelect(0); },
             {{1, R, 2, two}, {1, D, 3, one}, {2, L, 1, two}},
             3},
        };
        for (const Step& step : steps) {
            step.Action();
            // Links and outline are asked for in the same condition, so a moment in which one is
            // new and the other old does not pass. On a timeout the message reports what the map
            // shows by then.
            const bool shown = SettleUntil(
                [&] { return LinksOf(map) == step.Links && OutlinedScreen(map) == step.Current; });
            QVERIFY2(shown, qPrintable(QStringLiteral("%1: %2 links, screen %3 outlined")
                                           .arg(QString::fromUtf8(step.Name))
                                           .arg(LinksOf(map).size())
                                           .arg(OutlinedScreen(map))));
            // The outline was read from the map; this holds it against the editor's own current
            // screen.
            QCOMPARE(f.CurrentScreen, step.Current);
        }
    }

    void aClickOnAScreenGoesThereAsATabClickDoes() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadLinkedLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        SettleEventLoop();
        editor.Click(f.PaletteImages.at(ikSpider)); // an edit of screen 1, not yet stored
        // Clicks at the middle of the screen's picture as the map has it now, so the layout must
        // have settled first.
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.CentreOf(3));
        EditorUnderTest::FlushDeletes();
        QCOMPARE(f.CurrentScreen, 3);
        // Tabs count from 0 and screens from 1, so screen 3 is tab 2.
        QCOMPARE(f.TabScreen->TabIndex(), 2);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("3"));
        // The screen left is stored, and the auto-return pass gave screen 3
        // its Up link back to screen 1 and its Down link back to screen 4.
        QVERIFY(f.Screens[1].find('e') != std::string::npos);
        // Screen 3 began as 0000. Screen 1 leads Down to it, which fills Up with 1; screen 4 leads
        // Up to it, which fills Down with 4. Right and Left stay 0, which gives 1040.
        QCOMPARE(f.Screens[3].substr(0, 4), std::string("1040"));
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 3 to 4 added."));
        // The new Up link of 3 makes the link from 1 two-way. The map learns of it only when idle,
        // hence the wait.
        QVERIFY2(SettleUntil([&] {
                     return map.HoverText(1).contains(QStringLiteral("Down: 3 (two-way)"));
                 }),
                 qPrintable(map.HoverText(1)));
        // ScreenAt has to undo CentreOf, otherwise the click above would have reached another
        // screen.
        QCOMPARE(map.ScreenAt(map.CentreOf(3)), 3);
        // A click beside every screen does nothing.
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(f.CurrentScreen, 3);
    }

    void hoverTellsNumberLinksAndFindings() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadLinkedLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        const QString one = map.HoverText(1);
        // Only the start is compared, as the findings after "Check:" are looked at separately
        // below. Screen 2 is the only one that names screen 1, so it alone stands under "Linked
        // from".
        QVERIFY2(one.startsWith(QStringLiteral("Screen 1\nUp: none\nRight: 2 (two-way)\n"
                                               "Down: 3 (one-way: screen 3 has no link back)\n"
                                               "Left: none\nLinked from: 2 (its Left, "
                                               "two-way)\nCheck:\n")),
                 qPrintable(one));
        // The column is the place in the screen string: Down is the third character of 0230.
        QVERIFY2(one.contains(QStringLiteral("column 3: warning: screen 1 links Down to "
                                             "screen 3, but screen 3 has no Up link")),
                 qPrintable(one));
        // Screen 2 leads Down to 4, but the Up link of 4 names 3, so the link does come back, only
        // to another screen.
        const QString two = map.HoverText(2);
        QVERIFY2(two.contains(QStringLiteral("Down: 4 (crossed: screen 4 links back elsewhere)")),
                 qPrintable(two));
        // Screen 5 is not in the level; the text must still be there and report nothing.
        QVERIFY(map.HoverText(5).contains(QStringLiteral("Check: nothing to report")));
        // Hovering shows that text as the tooltip.
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const QPoint at = map.CentreOf(2);
        // The help event is sent directly, so the test need not wait for the hover delay. It
        // carries the point in both map and global coordinates and is handled before sendEvent
        // returns, so the tooltip can be read on the next line.
        QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
        QCoreApplication::sendEvent(&map, &help);
        QCOMPARE(QToolTip::text(), two);
    }

    // A screen's tooltip names the links that lead to it, and why a screen
    // below the map is there; the caption over that row says what is true.
    void hoverTellsLinksInAndWhyAScreenIsBelowTheMap() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // An absolute path into the source tree, because the test's current folder is a working
        // folder without the examples.
        f.FileNameEdit1->SetText(QStringLiteral(PIMO_SOURCE_DIR "/examples/loose-ends.lvl"));
        // Queued before the load, which asks its question while the call is running.
        editor.Dialogs.Answers.push_back(ui::mrYes);
        f.BitBtnLoadClick();
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        const QString five = map.HoverText(5);
        QVERIFY2(five.contains(
                     QStringLiteral("Linked from: 4 (its Up, one-way: screen 5 has no link back)")),
                 qPrintable(five));
        QVERIFY2(five.contains(QStringLiteral(
                     "Below the map: the place its link from screen 4 gives holds another screen")),
                 qPrintable(five));
        // Links in are listed by the number of the screen they come from, and each names the side
        // on which it leaves that screen.
        const QString three = map.HoverText(3);
        QVERIFY2(three.contains(QStringLiteral("Linked from: 1 (its Down, one-way: screen 3 has no "
                                               "link back), 4 (its Left, two-way)")),
                 qPrintable(three));
        QVERIFY(!three.contains(QStringLiteral("Below the map")));
        // Screen 5 is linked but finds its place taken, so the caption must not claim that no link
        // places it.
        QCOMPARE(render::MapPainter::OffGridCaption(map.Layout()),
                 QStringLiteral("Below the map:"));
    }

    void theCaptionOverTheRowBelowTheMap_data() {
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("caption");
        // Screens 1 and 2 name each other, so no screen is left for the row below and the caption
        // is empty.
        QTest::newRow("every screen placed by links")
            << QStringList{"0200", "0001c0Wk0WdWf9K"} << QString();
        // Screen 3 has no neighbour and no other screen names it, so no link can give it a place.
        QTest::newRow("a screen no link reaches")
            << QStringList{"0200", "0001", "0000c0Wk0WdWf9K"} << "Not placed by links:";
        // Screen 1 has 2 on its Right, and 2 leads Down to 4. The Up link of 4 names 5, but the
        // place above 4 is already held by 2, so 5 goes below the map.
        QTest::newRow("a screen whose place another holds")
            << QStringList{"0230", "0040", "0004", "5003"} << "Below the map:";
    }
    void theCaptionOverTheRowBelowTheMap() {
        QFETCH(QStringList, screens);
        QFETCH(QString, caption);
        ScreenStrings strings;
        // The list counts from 0 and the screens from 1; screens beyond the list keep their
        // default string.
        for (int k = 0; k < screens.size(); ++k)
            strings[k + 1] = screens[k].toStdString();
        // The caption depends on the layout alone, so this test needs no window.
        QCOMPARE(render::MapPainter::OffGridCaption(MapLayout::Of(strings)), caption);
    }

    // An open tooltip shows the level as it is after an undo.
    void anOpenTooltipFollowsTheChange() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        f.cbNeigbourRight->UserSelect(2); // screen 1 links Right to 2
        SettleEventLoop();
        const QPoint at = map.CentreOf(1);
        QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
        QCoreApplication::sendEvent(&map, &help);
        QVERIFY2(QToolTip::text().contains(QStringLiteral("Right: 2")),
                 qPrintable(QToolTip::text()));
        // No second help event is sent after this, so a new text can only come from the map itself
        // when it follows the undo.
        f.EditUndo();
        SettleEventLoop();
        QTRY_VERIFY2(QToolTip::text().contains(QStringLiteral("Right: none")),
                     qPrintable(QToolTip::text()));
        // The whole text must be current, not just the Right line.
        QCOMPARE(QToolTip::text(), map.HoverText(1));
    }

    // Too small for the legend, the map leaves it out and shows every screen;
    // too narrow for its one row, it shows it in two.
    void theLegendFitsOrHides_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("legend");
        // The rows sit on both sides of the limits. 364 and 363 differ by one pixel of width, and
        // the narrower one is the taller, so only its width can hide the legend. 900 x 200 is the
        // widest of them, so there only the height can.
        QTest::newRow("the map's own size") << QSize(800, 560) << true;
        QTest::newRow("just wide enough for one row") << QSize(664, 300) << true;
        QTest::newRow("400 x 250: in two rows") << QSize(400, 250) << true;
        QTest::newRow("just wide enough for two rows") << QSize(364, 216) << true;
        QTest::newRow("too narrow for two rows") << QSize(363, 300) << false;
        QTest::newRow("wide but low") << QSize(900, 200) << false;
    }
    void theLegendFitsOrHides() {
        QFETCH(QSize, size);
        QFETCH(bool, legend);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadLinkedLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        map.resize(size);
        SettleEventLoop();
        QCOMPARE(map.ShowsLegend(), legend);
        // Shows that the window really took the size; a minimum size above it would make the row
        // test something else.
        QCOMPARE(map.Grab().size(), size);
        // With or without the legend, the middle of each linked screen has to lie inside the map.
        for (int screen : {1, 2, 3, 4})
            QVERIFY(map.rect().contains(map.CentreOf(screen)));
    }

    // A two-way link that cannot be drawn side by side (screen 6 on the
    // Left of 4 while 5 sits there) is one dashed line at every size of the
    // window, as pimo-level render draws it: along it, dashes and gaps.
    void aLinkNotSideBySideIsDashed_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the map's own size") << QSize(800, 560);
        QTest::newRow("placed beside a 1920 x 1080 window") << QSize(581, 339);
        QTest::newRow("664 x 400") << QSize(664, 400);
        QTest::newRow("1000 x 700") << QSize(1000, 700);
        QTest::newRow("1400 x 900") << QSize(1400, 900);
        QTest::newRow("581 x 556, as the map opened over the palette") << QSize(581, 556);
    }
    void aLinkNotSideBySideIsDashed() {
        QFETCH(QSize, size);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Screen 1 leads Right to 5 and Down to 6, and 5 leads Right to 4, so 1, 5 and 4 stand in
        // a row with 6 below 1. Screens 4 and 6 name each other as Left and Right, which makes the
        // link two-way, but the place on the Left of 4 belongs to 5.
        PutScreens(f,
                   {{1, "0560c0Wk0Wd0W"},
                    {4, "0006c0Wk0Wd0W"},
                    {5, "0401c0Wk0Wd0W"},
                    {6, "1400c0Wk0Wd0W"}},
                   "0560c0Wk0Wd0W");
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        map.resize(size);
        QVERIFY(SettleUntil([&] { return map.Layout().Places().size() == 4; }));
        // Taken only after the layout has settled: the iterator points into the layout's list and
        // would not survive a new layout.
        const auto link = std::find_if(map.Layout().Links().begin(), map.Layout().Links().end(),
                                       [](const MapLink& l) { return l.From == 4 && l.To == 6; });
        QVERIFY(link != map.Layout().Links().end());
        QCOMPARE(link->Kind, LinkKind::TwoWay);
        QVERIFY(!link->Adjacent);
        const QImage image = map.Grab();
        const QRectF four = map.ScreenRect(4);
        const QRectF six = map.ScreenRect(6);
        // The line runs from the middle of the left edge of 4 to the middle of the right edge of
        // 6, the two sides the link names.
        const QPointF from(four.left(), four.center().y());
        const QPointF to(six.right(), six.center().y());
        // Along the middle of the line, a sample a pixel, each the brightest
        // across the line's width: the gaps between its dashes.
        const QPointF along = to - from;
        const double length = std::hypot(along.x(), along.y());
        // A vector one pixel long at right angles to the line, used to look to both sides of it.
        const QPointF across(-along.y() / length, along.x() / length);
        // Only the middle 80 percent is sampled, so what is drawn near the two screens does not
        // count. A line of 300 pixels gives 240 samples.
        const int samples = static_cast<int>(length * 0.8);
        // With a dash and a gap every 12 pixels, 240 samples hold about 20 gaps and the check
        // below asks for 10, which leaves room for some lost to rounding. A solid line has none.
        int gaps = 0;
        bool lit = true;
        for (int k = 0; k < samples; ++k) {
            const QPointF at = from + along * (0.1 + 0.8 * k / samples);
            int brightest = 0;
            for (const double d : {-1.0, 0.0, 1.0})
                brightest = std::max(brightest, qGray(image.pixel((at + across * d).toPoint())));
            const bool now = brightest > 150;
            // Counts the step from bright to dark, not the dark samples, so a gap several pixels
            // long counts once.
            gaps += lit && !now;
            lit = now;
        }
        // A dash and a gap take 12 pixels of a line 2 pixels wide.
        QVERIFY2(
            gaps >= samples / 24,
            qPrintable(QStringLiteral("%1 gaps in %2 pixels of the line").arg(gaps).arg(samples)));
        // The sizes in the table are all large enough for the legend, so the dashes are tested
        // with the legend taking its share of the window.
        QVERIFY(map.ShowsLegend());
    }

    // The legend's two rows hold their samples within the map's width.
    void theLegendsRowsFitTheirWidth() {
        const QFontMetrics metrics(render::MapFont(12));
        // One legend entry: 36 pixels before the text, the text itself, and 18 pixels up to the
        // next entry. The spacings are written out here, so they have to change together with
        // those the legend is drawn with.
        const auto sample = [&](const char* text) {
            return 36 + metrics.horizontalAdvance(QString::fromLatin1(text)) + 18;
        };
        // The last entry of a row has no neighbour, so its 18 pixels are taken off again.
        const int first = sample("two-way") + sample("one-way") + sample("crossed") - 18;
        const int second = sample("not side by side") + 16 + metrics.horizontalAdvance("findings");
        QVERIFY2(std::max(first, second) <= render::MapGeometry::kLegendTwoRowWidth,
                 qPrintable(QStringLiteral("%1 and %2").arg(first).arg(second)));
        // In one row the second part follows the first, so the 18 pixels between them come back.
        QVERIFY(first + 18 + second <= render::MapGeometry::kLegendWidth);
    }

    void loadAndNewReplaceTheMap() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        // An unlinked new level still shows one screen, the current one.
        QCOMPARE(map.Layout().Places().size(), std::size_t(1));
        f.FileNameEdit1->SetText(QStringLiteral(PIMO_SOURCE_DIR "/examples/river-temple.lvl"));
        editor.Dialogs.Answers.push_back(ui::mrYes);
        f.BitBtnLoadClick();
        // The map object is the same as before the load; it only takes on a new layout, so the
        // reference stays usable.
        QVERIFY(SettleUntil([&] { return map.Layout().Places().size() == 6; }));
        QCOMPARE(map.ScreenAt(map.CentreOf(6)), 6);
        editor.Dialogs.Answers.push_back(ui::mrYes);
        f.BitBtnNewClick();
        QVERIFY(SettleUntil([&] { return map.Layout().Places().size() == 1; }));
        // Hidden, the map looks at nothing; shown again, it is current.
        map.hide();
        f.FileNameEdit1->SetText(QStringLiteral(PIMO_SOURCE_DIR "/examples/first-steps.lvl"));
        editor.Dialogs.Answers.push_back(ui::mrYes);
        f.BitBtnLoadClick();
        SettleEventLoop();
        // Still the one screen of the new level, although a level with four screens has been
        // loaded: a hidden map does not follow.
        QCOMPARE(map.Layout().Places().size(), std::size_t(1));
        f.ShowLevelMap();
        // There is no wait between the call and this check, so showing the map has to bring the
        // layout up to date before it returns.
        QCOMPARE(map.Layout().Places().size(), std::size_t(4));
    }

    void theMapScalesToFitTheWindow() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadLinkedLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        const QImage big = map.Grab();
        map.resize(400, 300);
        // Waits until the picture has the new size, so that the positions below are those of the
        // smaller map.
        QVERIFY(SettleUntil([&] { return map.Grab().size() == QSize(400, 300); }));
        QCOMPARE(map.ScreenAt(map.CentreOf(2)), 2);
        // Positions left over from the larger window could lie outside the 400 x 300 map; the
        // check of the four middles at the end is the one that rules this out.
        QVERIFY(map.CentreOf(2).x() < big.width() / 2 + 200);
        for (int screen : {1, 2, 3, 4})
            QVERIFY(map.rect().contains(map.CentreOf(screen)));
    }

    // Dense crossing links never cover a screen's number: inside each number
    // box no pixel has the colour of a one-way or crossed link (the grey of
    // the two-way ones is also an edge shade of the white digits).
    void numbersStayOverDenseCrossingLinks() {
        ScreenStrings screens;
        for (int k = 1; k <= ScreenStrings::kScreenCount; ++k) {
            // Each remainder is 0 to 19 and 1 is added, so a target is always a screen from 1 to
            // 20 and never 0 for none. Screen 1 gets 8, 8, 15 and 4, written 88F4. Targets that
            // scattered give many links running across other screens.
            std::string links;
            for (const int target :
                 {(k + 6) % 20 + 1, (k * 7) % 20 + 1, (k + 13) % 20 + 1, (k * 3) % 20 + 1})
                links += HexDigit(target);
            screens[k] = links + "c0Wk0Wd0W";
        }
        const MapLayout layout = MapLayout::Of(screens);
        // Two scales, because the size of a number depends on the height of its screen and is
        // limited at both ends.
        for (const double scale : {0.05, 0.125}) {
            const render::MapGeometry geometry(layout, scale);
            // Each screen picture is plain black, so a pixel in a link colour can only come from
            // the map's own drawing and not from a level's graphics.
            const QImage image = render::MapPainter::Render(layout, geometry, {}, [&](int) {
                QImage picture(geometry.ScreenSize(), QImage::Format_RGB32);
                picture.fill(Qt::black);
                return picture;
            });
            int covered = 0;
            for (const MapPlace& place : layout.Places()) {
                const QRect rect = geometry.ScreenRect(place.Screen);
                // A fifth of the screen's height, held between 9 and 28: a height of 40 gives 9,
                // 100 gives 20 and 200 gives 28.
                const int pixels = std::clamp(rect.height() / 5, 9, 28);
                // One digit is taken as wide as the number is high, plus 6 pixels of margin. At
                // height 9, screen 7 has a box of 15 x 15 and screen 12 one of 24 x 15.
                const QRect box(rect.left(), rect.top(), pixels * (place.Screen < 10 ? 1 : 2) + 6,
                                pixels + 6);
                // bottom() is the last row inside the box, hence the comparison with equality; the
                // columns are handled alike.
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const QColor colour = image.pixelColor(x, y);
                        // Adds 1 for a pixel of either colour. The match is exact, so a pixel
                        // blended with another colour is not counted.
                        covered += colour == render::MapPainter::kOneWay ||
                                   colour == render::MapPainter::kCrossed;
                    }
            }
            QCOMPARE(covered, 0);
        }
    }
};

// Creates the application object and runs the private slots; a slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending.
QTEST_MAIN(LevelMapTest)
#include "LevelMapTest.moc"
