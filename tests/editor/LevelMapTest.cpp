// The "Level map" window driven with the real editor window offscreen.
#include "EditorTestSupport.h"

#include "map/LevelMapView.h"
#include "render/MapPainter.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/MapLayout.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <vector>

using namespace pimo;
using namespace pimo::test;

namespace {

// Screen 1 links right to 2 (both ways) and down to 3 (one way: 3 has no Up
// link); screen 2 links down to 4, whose Up link names 3 (crossed).
void LoadLinkedLevel(ui::TPimoEditor& f) {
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
    bool operator==(const Link&) const = default;
};
std::vector<Link> LinksOf(const ui::LevelMapView& map) {
    std::vector<Link> links;
    for (const MapLink& link : map.Layout().Links())
        links.push_back({link.From, link.Direction, link.To, link.Kind});
    return links;
}

// The screen the map outlines as the current one: the one under the middle
// of the outline's pixels; 0 when there is no outline.
int OutlinedScreen(ui::LevelMapView& map) {
    const QImage image = map.Grab();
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
        QVERIFY(f.LevelMap() == nullptr);
        QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(f.LevelMap() != nullptr);
        QVERIFY(f.LevelMap()->isVisible());
        QCOMPARE(f.LevelMap()->windowTitle(), QStringLiteral("Level map"));
        QVERIFY(f.LevelMap()->isWindow());
        f.LevelMap()->hide();
        editor.Click(f.BitBtnMap);
        QVERIFY(f.LevelMap()->isVisible());
        QCOMPARE(f.LevelMap()->size(),
                 QSize(ui::LevelMapView::kDefaultWidth, ui::LevelMapView::kDefaultHeight));
    }

    void theButtonLiesInFreeSpace() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const QRect button = f.BitBtnMap->geometry();
        for (QWidget* child : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == f.BitBtnMap || child->isWindow() || !child->isVisible())
                continue;
            QVERIFY2(!child->geometry().intersects(button),
                     qPrintable(child->objectName() + QStringLiteral(" overlaps the button")));
        }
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
        std::map<std::pair<int, int>, LinkKind> kinds;
        for (const MapLink& link : map.Layout().Links())
            kinds[{link.From, link.To}] = link.Kind;
        QCOMPARE(kinds[std::pair(1, 2)], LinkKind::TwoWay);
        QCOMPARE(kinds[std::pair(1, 3)], LinkKind::OneWay);
        QCOMPARE(kinds[std::pair(2, 4)], LinkKind::Crossed);
        const QImage image = map.Grab();
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kOneWay) > 20);
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kCrossed) > 20);
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kCurrent) > 100);
        // The findings mark: screens 1 and 2 have one-way or crossed links.
        QVERIFY(!map.Findings()[1].empty());
        QVERIFY(map.Findings()[4].empty() == false);
        QVERIFY(CountPixelsOfColour(image, render::MapPainter::kFinding) > 20);
    }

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
        QCOMPARE(before, 4);
        editor.Click(f.PaletteImages.at(ikSpider));
        QVERIFY(SettleUntil([&] {
            map.Grab();
            return map.ScreenPicturesDrawn() > before;
        }));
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
            {"undo: the pass and its links back go",
             [&] { f.EditUndo(); },
             {{1, R, 2, one}, {1, D, 3, one}},
             1},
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
            const bool shown = SettleUntil(
                [&] { return LinksOf(map) == step.Links && OutlinedScreen(map) == step.Current; });
            QVERIFY2(shown, qPrintable(QStringLiteral("%1: %2 links, screen %3 outlined")
                                           .arg(QString::fromUtf8(step.Name))
                                           .arg(LinksOf(map).size())
                                           .arg(OutlinedScreen(map))));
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
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.CentreOf(3));
        EditorUnderTest::FlushDeletes();
        QCOMPARE(f.CurrentScreen, 3);
        QCOMPARE(f.TabScreen->TabIndex(), 2);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("3"));
        // The screen left is stored, and the auto-return pass gave screen 3
        // its Up link back to screen 1 and its Down link back to screen 4.
        QVERIFY(f.Screens[1].find('e') != std::string::npos);
        QCOMPARE(f.Screens[3].substr(0, 4), std::string("1040"));
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 3 to 4 added."));
        QVERIFY2(SettleUntil([&] {
                     return map.HoverText(1).contains(QStringLiteral("Down: 3 (two-way)"));
                 }),
                 qPrintable(map.HoverText(1)));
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
        QVERIFY2(one.startsWith(QStringLiteral("Screen 1\nUp: none\nRight: 2 (two-way)\n"
                                               "Down: 3 (one-way: screen 3 has no link back)\n"
                                               "Left: none\nCheck:\n")),
                 qPrintable(one));
        QVERIFY2(one.contains(QStringLiteral("column 3: warning: screen 1 links Down to "
                                             "screen 3, but screen 3 has no Up link")),
                 qPrintable(one));
        const QString two = map.HoverText(2);
        QVERIFY2(two.contains(QStringLiteral("Down: 4 (crossed: screen 4 links back elsewhere)")),
                 qPrintable(two));
        QVERIFY(map.HoverText(5).contains(QStringLiteral("Check: nothing to report")));
        // Hovering shows that text as the tooltip.
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const QPoint at = map.CentreOf(2);
        QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
        QCoreApplication::sendEvent(&map, &help);
        QCOMPARE(QToolTip::text(), two);
    }

    void loadAndNewReplaceTheMap() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        QCOMPARE(map.Layout().Places().size(), std::size_t(1));
        f.FileNameEdit1->SetText(QStringLiteral(PIMO_SOURCE_DIR "/examples/river-temple.lvl"));
        editor.Dialogs.Answers.push_back(ui::mrYes);
        f.BitBtnLoadClick();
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
        QCOMPARE(map.Layout().Places().size(), std::size_t(1));
        f.ShowLevelMap();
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
        QVERIFY(SettleUntil([&] { return map.Grab().size() == QSize(400, 300); }));
        QCOMPARE(map.ScreenAt(map.CentreOf(2)), 2);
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
            std::string links;
            for (const int target :
                 {(k + 6) % 20 + 1, (k * 7) % 20 + 1, (k + 13) % 20 + 1, (k * 3) % 20 + 1})
                links += HexDigit(target);
            screens[k] = links + "c0Wk0Wd0W";
        }
        const MapLayout layout = MapLayout::Of(screens);
        for (const double scale : {0.05, 0.125}) {
            const render::MapGeometry geometry(layout, scale);
            const QImage image = render::MapPainter::Render(layout, geometry, {}, [&](int) {
                QImage picture(geometry.ScreenSize(), QImage::Format_RGB32);
                picture.fill(Qt::black);
                return picture;
            });
            int covered = 0;
            for (const MapPlace& place : layout.Places()) {
                const QRect rect = geometry.ScreenRect(place.Screen);
                const int pixels = std::clamp(rect.height() / 5, 9, 28);
                const QRect box(rect.left(), rect.top(), pixels * (place.Screen < 10 ? 1 : 2) + 6,
                                pixels + 6);
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const QColor colour = image.pixelColor(x, y);
                        covered += colour == render::MapPainter::kOneWay ||
                                   colour == render::MapPainter::kCrossed;
                    }
            }
            QCOMPARE(covered, 0);
        }
    }
};

QTEST_MAIN(LevelMapTest)
#include "LevelMapTest.moc"
