// Moving, snapping, widening and deleting walls and items with the mouse,
// through events sent to the real window at screen-panel coordinates.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"

#include <QApplication>
#include <QPushButton>

using namespace pimo;
using namespace pimo::test;

namespace {

// Where the tests take hold of a fresh palette item (at 560, 240): 20 pixels
// in from its left edge, 10 down from its top.
const QPoint kGrab(20, 10);
// A fresh item starts here, in column 15 and row 7: cells are 40 pixels wide and high and counted
// from 1, so 560 / 40 + 1 = 15 and 240 / 40 + 1 = 7.
const QPoint kPaletteSpot(560, 240);

// The pointer position that leaves a control held at kGrab with this top-left corner.
QPoint PointerFor(QPoint topLeft) {
    // A dragged control keeps its offset from the pointer, so the pointer for a wanted corner is
    // that corner plus kGrab. To bring the corner to (579, 259) the pointer goes to (599, 269).
    // This holds only when the press was made at kGrab within the control.
    return topLeft + kGrab;
}

// Counts context-menu events that reach the panel or any widget above it.
class ContextMenuCounter : public QObject {
  public:
    // Walks from the panel up through its parents, because Qt hands an ignored context-menu event
    // on to the parent widget. One event may therefore be counted more than once, which does not
    // matter to a caller that only asks whether the count is 0.
    explicit ContextMenuCounter(const ui::TPimoEditor& f) {
        for (QWidget* w = f.Panel1; w != nullptr; w = w->parentWidget())
            w->installEventFilter(this);
    }
    int Count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu)
            ++Count;
        // Returning false lets the event go on to its receiver, so counting does not itself keep a
        // menu from opening.
        return false;
    }
};

// What a release leaves behind: either the slot keeps its kind and its control, or the slot's kind
// goes back to 0 and the control is destroyed.
enum class Outcome { Stays, Cleared };

} // namespace

// Makes the enum known to Qt's meta-type system, through which the columns of a data table pass.
// The macro specialises a template of the global namespace, so it has to stand outside the unnamed
// one.
Q_DECLARE_METATYPE(Outcome)

class DragTest : public QObject {
    Q_OBJECT

  private slots:
    // Both items are placed at the palette spot, so the second one covers the first and the press
    // at (600, 280) takes hold of the spider in slot 2. A release without any move still goes
    // through snapping and reporting, and must leave an item that is already on a cell where it
    // is.
    void pressAndReleaseWithoutMovingKeepsTheItemAndReportsIt() {
        // Declared before the editor, so that it is destroyed after it; the other tests keep the
        // same order.
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikKeyM), 1);
        QCOMPARE(editor.ClickPalette(ikSpider), 2);
        ui::TControl* spider = editor.ControlOf(2);

        editor.Press(QPoint(600, 280));
        // A left press starts the drag at once, before the pointer has moved.
        QVERIFY(ui::Mouse.IsDragging);
        editor.Release(QPoint(600, 280));

        QVERIFY(!ui::Mouse.IsDragging);
        QCOMPARE(spider->geometry(), QRect(560, 240, 80, 80));
        QCOMPARE(f.ItemSlots[2].Col, 15);
        QCOMPARE(f.ItemSlots[2].Row, 7);
        QCOMPARE(f.ItemSlots[2].Kind, int(ikSpider));
        QCOMPARE(editor.Status(), QStringLiteral("Item 2 new Position: (15,7)"));
    }

    // Each coordinate goes to the nearest multiple of 40, and a half goes up: 579 is 19 past 560
    // and falls back to 560, while 580 is 20 past and goes on to 600. The left and top edges hold
    // the item already during the drag, which is why whileHeld differs from dragTo in those rows.
    void itemSnapsToTheNearestCell_data() {
        QTest::addColumn<QPoint>("dragTo"); // the item's top-left corner as the pointer leaves it
        QTest::addColumn<QPoint>("whileHeld"); // where it is before the release
        QTest::addColumn<QPoint>("snapped");
        QTest::addColumn<QString>("message");
        QTest::newRow("just under half a cell rounds down")
            << QPoint(579, 259) << QPoint(579, 259) << QPoint(560, 240)
            << "Item 1 new Position: (15,7)";
        QTest::newRow("half a cell rounds up") << QPoint(580, 260) << QPoint(580, 260)
                                               << QPoint(600, 280) << "Item 1 new Position: (16,8)";
        QTest::newRow("past the left edge stops at 0")
            << QPoint(-300, 245) << QPoint(0, 245) << QPoint(0, 240)
            << "Item 1 new Position: (1,7)";
        QTest::newRow("past the top edge stops at 0")
            << QPoint(565, -300) << QPoint(565, 0) << QPoint(560, 0)
            << "Item 1 new Position: (15,1)";
        QTest::newRow("out of the window at the top left")
            << QPoint(-500, -500) << QPoint(0, 0) << QPoint(0, 0) << "Item 1 new Position: (1,1)";
        // 1219 and 619 are each 19 past a cell, so they give 1200 and 600, that is column 1200 /
        // 40 + 1 = 31 and row 600 / 40 + 1 = 16.
        QTest::newRow("far right and low, still in the level")
            << QPoint(1219, 619) << QPoint(1219, 619) << QPoint(1200, 600)
            << "Item 1 new Position: (31,16)";
    }
    void itemSnapsToTheNearestCell() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(QPoint, dragTo);
        QFETCH(QPoint, whileHeld);
        QFETCH(QPoint, snapped);
        QFETCH(QString, message);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        ui::TControl* spider = editor.ControlOf(1);

        editor.Press(PointerFor(kPaletteSpot));
        // Going by way of the midpoint makes the drag take two moves, so an offset that drifted
        // from one move to the next would show in the position checked below.
        editor.MoveTo(PointerFor((kPaletteSpot + dragTo) / 2));
        editor.MoveTo(PointerFor(dragTo));
        // Checked before the release: while held, the item follows the pointer to the pixel and is
        // not yet on a cell.
        QCOMPARE(spider->pos(), whileHeld);
        editor.Release(PointerFor(dragTo));

        QCOMPARE(spider->pos(), snapped);
        QCOMPARE(spider->size(), QSize(80, 80));
        // The snapped corner is a multiple of 40, so the division is exact; the 1 is added because
        // columns and rows count from 1.
        QCOMPARE(f.ItemSlots[1].Col, snapped.x() / 40 + 1);
        QCOMPARE(f.ItemSlots[1].Row, snapped.y() / 40 + 1);
        QCOMPARE(editor.Status(), message);
    }

    // Two limits apply one after the other. The end of the drag looks at the unsnapped corner:
    // left 1279 still gives Ok, left 1280 reports the kind as deleted. The mouse-up then looks at
    // the snapped cell and deletes from row 18 or column 33 on. Left 1265 therefore passes the
    // first limit, snaps to 1280, which is column 33, and is deleted by the second.
    void itemDropLimits_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("dropAt"); // the item's top-left corner at the release
        // Both messages in their order, since the mouse-up message follows the one from the end of
        // the drag and the final status text alone would not show the first.
        QTest::addColumn<QStringList>("trail");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QPoint>("cell"); // the slot's column and row afterwards
        QTest::addColumn<QString>("encoded");

        QTest::newRow("top 659 stays in row 17")
            << int(ikSpider) << QPoint(560, 659)
            << QStringList{"end-drag: Ok", "mouse-up: Item 1 new Position: (15,17)"}
            << Outcome::Stays << QPoint(15, 17)
            << QString::fromStdString(EmptyScreen("0000", "eHF"));
        QTest::newRow("top 660 snaps into row 18 and is deleted")
            << int(ikSpider) << QPoint(560, 660)
            << QStringList{"end-drag: Ok", "mouse-up: Item 1 deleted."} << Outcome::Cleared
            << QPoint(0, 0) << QString::fromStdString(EmptyScreen("0000"));
        QTest::newRow("top 680 reports the kind at the end of the drag")
            << int(ikBat) << QPoint(560, 680)
            << QStringList{"end-drag: Deleted item type 4", "mouse-up: Item 1 deleted."}
            << Outcome::Cleared << QPoint(0, 0) << QString::fromStdString(EmptyScreen("0000"));
        // 1259 is 19 past 1240, so it falls back to column 32, the last one that a release keeps.
        // The item is 80 pixels wide and reaches past the edge at 1280, but only its left column
        // counts.
        QTest::newRow("left 1259 snaps to column 32 and stays")
            << int(ikSpider) << QPoint(1259, 240)
            << QStringList{"end-drag: Ok", "mouse-up: Item 1 new Position: (32,7)"}
            << Outcome::Stays << QPoint(32, 7)
            << QString::fromStdString(EmptyScreen("0000", "e7W"));
        QTest::newRow("left 1265 snaps to column 33, out of sight, and is deleted")
            << int(ikSpider) << QPoint(1265, 240)
            << QStringList{"end-drag: Ok", "mouse-up: Item 1 deleted."} << Outcome::Cleared
            << QPoint(0, 0) << QString::fromStdString(EmptyScreen("0000"));
        QTest::newRow("left 1279 snaps to column 33 and is deleted")
            << int(ikSpider) << QPoint(1279, 240)
            << QStringList{"end-drag: Ok", "mouse-up: Item 1 deleted."} << Outcome::Cleared
            << QPoint(0, 0) << QString::fromStdString(EmptyScreen("0000"));
        QTest::newRow("left 1280 reports the kind at the end of the drag and is deleted")
            << int(ikScorpion) << QPoint(1280, 240)
            << QStringList{"end-drag: Deleted item type 18", "mouse-up: Item 1 deleted."}
            << Outcome::Cleared << QPoint(0, 0) << QString::fromStdString(EmptyScreen("0000"));
        QTest::newRow("left 1300 and top 665 leaves the level and is deleted")
            << int(ikSpider) << QPoint(1300, 665)
            << QStringList{"end-drag: Deleted item type 5", "mouse-up: Item 1 deleted."}
            << Outcome::Cleared << QPoint(0, 0) << QString::fromStdString(EmptyScreen("0000"));
    }
    void itemDropLimits() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, kind);
        QFETCH(QPoint, dropAt);
        QFETCH(QStringList, trail);
        QFETCH(Outcome, outcome);
        QFETCH(QPoint, cell);
        QFETCH(QString, encoded);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(kind), 1);
        // A QPointer turns null when its object is destroyed, so the Cleared case can ask whether
        // the control is gone without touching a dead pointer.
        QPointer<ui::TControl> item = editor.ControlOf(1);
        // Set up after the palette click and before the drag, so that it holds the messages of
        // this one drop.
        StatusTrail messages(editor, item);

        editor.Drag(PointerFor(kPaletteSpot), PointerFor(dropAt));

        QCOMPARE(messages.Seen, trail);
        QCOMPARE(f.ItemSlots[1].Col, cell.x());
        QCOMPARE(f.ItemSlots[1].Row, cell.y());
        switch (outcome) {
        case Outcome::Stays:
            QCOMPARE(f.ItemSlots[1].Kind, kind);
            QCOMPARE(editor.ControlOf(1), item.data());
            // The inverse of the cell formula: column 32 and row 7 give (31 * 40, 6 * 40) = (1240,
            // 240).
            QCOMPARE(item->pos(), QPoint((cell.x() - 1) * 40, (cell.y() - 1) * 40));
            break;
        case Outcome::Cleared:
            QCOMPARE(f.ItemSlots[1].Kind, 0);
            QVERIFY(editor.ControlOf(1) == nullptr);
            QVERIFY(item.isNull());
            break;
        }
        // The slot and the control can agree and the stored text still be wrong, so the encoding
        // is compared too; a cleared item has to leave the same text as an empty screen.
        QCOMPARE(QString::fromStdString(f.EncodeScreen()), encoded);
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }

    // A wall does not go to the nearest of its rows. There are three, with tops at 80, 280 and
    // 480, and the limits depend on where the wall's top is: 99 goes to 80, but 100 goes on to 280
    // although 80 is much nearer. From 500 on the wall is deleted.
    void wallLandsInTheRowOfItsTop_data() {
        QTest::addColumn<int>("dropTop");
        QTest::addColumn<int>("landsAt"); // 0: deleted
        // Counted from 1 to match the names ColorBox1 to ColorBox3; 0 in the deleted row, where it
        // is not used.
        QTest::addColumn<int>("colourBox");
        QTest::addColumn<QString>("message");
        QTest::newRow("top 99 goes to row 3")
            << 99 << 80 << 1 << "Wall 1 new Position: (15,3), width 2";
        QTest::newRow("top 100 goes to row 8")
            << 100 << 280 << 2 << "Wall 1 new Position: (15,8), width 2";
        QTest::newRow("top 499 goes to row 13")
            << 499 << 480 << 3 << "Wall 1 new Position: (15,13), width 2";
        QTest::newRow("top 500 is deleted") << 500 << 0 << 0 << "Wall 1 deleted.";
    }
    void wallLandsInTheRowOfItsTop() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, dropTop);
        QFETCH(int, landsAt);
        QFETCH(int, colourBox);
        QFETCH(QString, message);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikWall), 1);
        QPointer<ui::TControl> wall = editor.ControlOf(1);

        editor.Drag(PointerFor(kPaletteSpot), PointerFor(QPoint(560, dropTop)));

        QCOMPARE(editor.Status(), message);
        // Has to return before the checks below: the control is destroyed, and a colourBox of 0
        // would index the array at -1.
        if (landsAt == 0) {
            QVERIFY(wall.isNull());
            QCOMPARE(f.ItemSlots[1].Kind, 0);
            QCOMPARE(QString::fromStdString(f.EncodeScreen()),
                     QString::fromStdString(EmptyScreen("0000")));
            return;
        }
        // A released wall is 198 pixels high, against 200 when it comes fresh from the palette.
        // Its left edge at 560 was already on a cell and stays.
        QCOMPARE(wall->geometry(), QRect(560, landsAt, 80, 198));
        const ui::TColorBox* boxes[] = {f.ColorBox1, f.ColorBox2, f.ColorBox3};
        // The wall takes the colour selected in the box of the row it landed in, so dragging it to
        // another row also recolours it. The cast relies on a palette wall being a TShape.
        QCOMPARE(static_cast<ui::TShape*>(wall.data())->BrushColor(),
                 boxes[colourBox - 1]->Selected());
        QCOMPARE(f.ItemSlots[1].Row, landsAt / 40 + 1);
        QCOMPARE(f.ItemSlots[1].Col, 15);
        QCOMPARE(f.ItemSlots[1].Span, 2);
    }

    // A fresh wall is white and has its top at 240, which is none of the wall rows. The release
    // alone, without a move, puts it in order: the top goes to 280, the height to 198, and the
    // colour comes from the second box.
    void freshPaletteWallReleasedWithoutMovingTakesRowEight() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikWall), 1);
        auto* wall = static_cast<ui::TShape*>(editor.ControlOf(1));
        QCOMPARE(wall->geometry(), QRect(560, 240, 80, 200));
        QCOMPARE(wall->BrushColor(), QColor(Qt::white));

        editor.Press(QPoint(600, 300));
        editor.Release(QPoint(600, 300));

        QCOMPARE(wall->geometry(), QRect(560, 280, 80, 198));
        QCOMPARE(wall->BrushColor(), f.ColorBox2->Selected());
        // Shows that the first two boxes hold different colours; were they the same, the
        // comparison above could not tell which box was used.
        QVERIFY(wall->BrushColor() != f.ColorBox1->Selected());
        QCOMPARE(editor.Status(), QStringLiteral("Wall 1 new Position: (15,8), width 2"));
        QCOMPARE(f.ItemSlots[1].Row, 8);
    }

    // The width changes over 10 pixels short of a full cell, not at the half: 149 gives 120,
    // though 160 is nearer, and 150 gives 160. The result is never under 80, two cells, and never
    // past the panel's edge: from left 560 there are 1280 - 560 = 720 pixels, or 18 cells.
    void rightButtonWidensAndTheReleaseRoundsToCells_data() {
        QTest::addColumn<int>("heldWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("span");
        QTest::newRow("149 rounds down to 120") << 149 << 120 << 3;
        QTest::newRow("150 rounds up to 160") << 150 << 160 << 4;
        QTest::newRow("109 is still the least width") << 109 << 80 << 2;
        QTest::newRow("narrowed to 20 comes back to 80") << 20 << 80 << 2;
        QTest::newRow("to the panel's edge") << 720 << 720 << 18;
        QTest::newRow("past the panel's edge is cut at it") << 800 << 720 << 18;
    }
    void rightButtonWidensAndTheReleaseRoundsToCells() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, heldWidth);
        QFETCH(int, width);
        QFETCH(int, span);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikWall), 1);
        auto* wall = static_cast<ui::TShape*>(editor.ControlOf(1));
        ContextMenuCounter menus(f);

        editor.Press(QPoint(570, 300), Qt::RightButton);
        // Widening is not a drag in the sense of ui::Mouse; only the left button starts one.
        QVERIFY(!ui::Mouse.IsDragging);
        // The right edge follows 20 pixels right of the pointer.
        editor.MoveTo(QPoint(560 + 200, 330));
        // For a held width of 149 the pointer goes to 689, which puts the right edge at 709 = 560
        // + 149.
        editor.MoveTo(QPoint(560 + heldWidth - 20, 330));
        // While held, the width is neither rounded nor limited, so 20 and 800 are both taken as
        // they are. The top and height stay too, although the pointer has gone down from 300 to
        // 330.
        QCOMPARE(wall->geometry(), QRect(560, 240, heldWidth, 200));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        editor.Release(QPoint(560 + heldWidth - 20, 330), Qt::RightButton);

        QCOMPARE(wall->geometry(), QRect(560, 280, width, 198));
        QCOMPARE(f.ItemSlots[1].Span, span);
        QCOMPARE(editor.Status(),
                 QStringLiteral("Wall 1 new Position: (15,8), width %1").arg(span));
        // A right-button release could also ask for a context menu. None may reach the panel or
        // its parents, or a menu would open at the end of each widening.
        QCOMPARE(menus.Count, 0);
        QVERIFY(QApplication::activePopupWidget() == nullptr);

        // The next left drag moves the wall and leaves its width alone.
        editor.Drag(QPoint(570, 290), QPoint(570, 90));
        // The pointer goes up by 200, which takes the top from 280 to 80 and so to row 3.
        QCOMPARE(wall->geometry(), QRect(560, 80, width, 198));
        QCOMPARE(f.ItemSlots[1].Span, span);
    }

    // An item other than a wall has no width to change, so the right button acts on it just as the
    // middle one does: moves are ignored, but the release still snaps and reports.
    void otherButtonsSnapAndReportWithoutMoving_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("middle") << Qt::MiddleButton;
        QTest::newRow("right") << Qt::RightButton;
    }
    void otherButtonsSnapAndReportWithoutMoving() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(Qt::MouseButton, button);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSnake), 1);
        ui::TControl* snake = editor.ControlOf(1);
        // Left between cells, as a control is in the middle of a drag.
        snake->move(571, 253);
        StatusTrail messages(editor, snake);

        editor.Press(QPoint(600, 270), button);
        QVERIFY(!ui::Mouse.IsDragging);
        editor.MoveTo(QPoint(900, 500));
        QCOMPARE(snake->pos(), QPoint(571, 253));
        editor.Release(QPoint(900, 500), button);

        // Snapped from where the control stood, not from the pointer at (900, 500): 571 is 11 past
        // 560 and 253 is 13 past 240, so both fall back.
        QCOMPARE(snake->geometry(), QRect(560, 240, 80, 40));
        // There is no end-drag message because no drag was started.
        QCOMPARE(messages.Seen, QStringList{"mouse-up: Item 1 new Position: (15,7)"});
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSnake));
        QCOMPARE(f.ItemSlots[1].Col, 15);
        QCOMPARE(f.ItemSlots[1].Row, 7);
    }

    // The left edge snaps like an item's: 1219 to 1200, 1259 to 1240, 1260 to 1280. A wall of two
    // cells fits at column 31, keeps only 1280 - 1240 = 40 pixels at column 32, and has nothing
    // left in sight at column 33. The drop height of 240 leads to wall row 8 in each case.
    void wallPastTheRightEdge_data() {
        QTest::addColumn<int>("dropLeft");
        QTest::addColumn<QRect>("lands"); // empty: deleted
        QTest::addColumn<QString>("message");
        QTest::newRow("column 31 keeps both cells")
            << 1219 << QRect(1200, 280, 80, 198) << "Wall 1 new Position: (31,8), width 2";
        // A lone cell at column 32 cannot be stored: the status line says so.
        QTest::newRow("column 32 is cut to one cell")
            << 1259 << QRect(1240, 280, 40, 198)
            << "Wall 1: a lone wall cell at column 32 of wall row 2 cannot be stored and is "
               "dropped.";
        QTest::newRow("column 33 is out of sight and deleted")
            << 1260 << QRect() << "Wall 1 deleted.";
    }
    void wallPastTheRightEdge() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, dropLeft);
        QFETCH(QRect, lands);
        QFETCH(QString, message);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikWall), 1);
        QPointer<ui::TControl> wall = editor.ControlOf(1);

        editor.Drag(PointerFor(kPaletteSpot), PointerFor(QPoint(dropLeft, 240)));

        QCOMPARE(editor.Status(), message);
        if (lands.isEmpty()) {
            QVERIFY(wall.isNull());
            QCOMPARE(f.ItemSlots[1].Kind, 0);
        } else {
            // Holds for the lone cell as well: the message says that it cannot be stored, yet the
            // control and its slot stay, with a span of 40 / 40 = 1.
            QCOMPARE(wall->geometry(), lands);
            QCOMPARE(f.ItemSlots[1].Col, lands.left() / 40 + 1);
            QCOMPARE(f.ItemSlots[1].Span, lands.width() / 40);
        }
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }

    // What the user saw in the status line is what the saved level holds.
    void dropsPastTheRightEdgeSaveWhatTheyReport() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        editor.Drag(PointerFor(kPaletteSpot), PointerFor(QPoint(1265, 240)));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 deleted."));
        // Slot 1 is given out again because the spider's deletion has just freed it.
        QCOMPARE(editor.ClickPalette(ikWall), 1);
        editor.Press(QPoint(570, 300), Qt::RightButton);
        editor.MoveTo(QPoint(1000, 300));
        editor.MoveTo(QPoint(1400, 300)); // past the panel, still on the window
        // The pointer at 1400 asks for a width of 1400 + 20 - 560 = 860, which the release cuts to
        // 720, or 18 cells.
        editor.Release(QPoint(1400, 300), Qt::RightButton);
        QCOMPARE(editor.Status(), QStringLiteral("Wall 1 new Position: (15,8), width 18"));
        QCOMPARE(editor.ControlOf(1)->geometry(), QRect(560, 280, 720, 198));

        f.FileNameEdit1->SetText(QStringLiteral("LEVEL"));
        editor.Click(f.BitBtnSave);

        QCOMPARE(editor.Status(), QStringLiteral("File LEVEL saved."));
        // Wall row 2: a gap of 14 cells ("E"), then the 18 wall cells ("I")
        // of columns 15 to 32; no item.
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("LEVEL"))), FileOf({"0000c0Wk0EId0W"}));
    }

    // Only a release deletes: a file's item in column 33 loads and saves as it is.
    void itemReadInColumn33StaysAsRead() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const std::string screen = EmptyScreen("0000", "e7X");
        f.LoadScreen(screen);
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QCOMPARE(f.ItemSlots[1].Col, 33);
        // Column 33 starts at 32 * 40 = 1280, just past the last visible column, and loading does
        // not pull the item back or clear its slot.
        QCOMPARE(editor.ControlOf(1)->pos(), QPoint(1280, 240));
        QCOMPARE(f.EncodeScreen(), screen);
    }

    // After a drop has freed a slot, the slot can be taken again from the palette or the whole
    // screen can be changed; neither may bring back the dropped control or leave it on the panel.
    void itemOffTheRightEdgeLeavesNoControlBehind_data() {
        QTest::addColumn<int>("retakenBy"); // a palette kind, or 0 for a change of screen
        QTest::newRow("a palette item") << int(ikKeyR);
        QTest::newRow("a palette wall") << int(ikWall);
        QTest::newRow("a change of screen") << 0;
    }
    void itemOffTheRightEdgeLeavesNoControlBehind() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, retakenBy);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        QCOMPARE(editor.ClickPalette(ikBat), 2);
        QPointer<ui::TControl> dropped = editor.ControlOf(1);
        // The bat lies on the spider at the palette spot: move it away first.
        editor.Drag(PointerFor(kPaletteSpot), PointerFor(QPoint(120, 400)));
        // The spider's slot is cleared while the bat keeps slot 2, so the free slot is one before
        // a slot in use.
        editor.Drag(PointerFor(kPaletteSpot), PointerFor(QPoint(1320, 200)));
        QCOMPARE(f.ItemSlots[1].Kind, 0);
        QVERIFY(dropped.isNull());
        QCOMPARE(editor.OrphansOnPanel(), 0);

        if (retakenBy != 0) {
            // The lowest free slot is used again, so the new control gets number 1 and not 3, and
            // it starts at the palette spot rather than where the spider was dropped.
            QCOMPARE(editor.ClickPalette(retakenBy), 1);
            QCOMPARE(editor.ControlOf(1)->pos(), kPaletteSpot);
        } else {
            editor.ClickTab(2);
            QCOMPARE(f.CurrentScreen, 2);
        }
        EditorUnderTest::FlushDeletes();
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }
};

// Unlike the guiless variant, this main creates a QApplication, which the real window and its
// widgets need.
QTEST_MAIN(DragTest)
#include "DragTest.moc"
