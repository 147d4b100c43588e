// Placing where the pointer is and mirroring in the window: a palette picture
// dragged onto the panel, the stamp and the drawn wall, the cell and piece
// under the pointer, the mirror of a screen from its menus and of a selection
// with H, V and the panel's menu.
#include "EditorTestSupport.h"
#include "PopupMenu.h"

#include "level/ItemKind.h"
#include "level/Messages.h"
#include "level/Mirror.h"
#include "level/Placement.h"
#include "level/ScreenCommands.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace pimo;
using namespace pimo::test;

namespace {

// The picture's centre in the form's own coordinates, which is what the mouse events sent to the
// window need. PaletteImages is looked up by the kind's number, so a kind without a picture cannot
// be passed.
QPoint PaletteCentre(EditorUnderTest& editor, int kind) {
    QWidget* picture = editor.Form->PaletteImages.at(kind);
    return picture->mapTo(editor.Form.get(), picture->rect().center());
}

// Presses on a palette picture and moves in steps to a point of the window,
// where it lets go.
void DragFromPaletteTo(EditorUnderTest& editor, int kind, QPoint windowPoint) {
    // Taken before the press, so that every later move is measured from one fixed start.
    const QPoint from = PaletteCentre(editor, kind);
    QTest::mousePress(editor.Window(), Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 5;
    // Several moves, not one jump, so that the editor sees a drag under way. Multiplying before
    // dividing makes the last move, 5 / 5 of the way, end exactly on windowPoint, where the
    // release follows.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(editor.Window(), from + (windowPoint - from) * i / steps);
    QTest::mouseRelease(editor.Window(), Qt::LeftButton, Qt::NoModifier, windowPoint);
    EditorUnderTest::FlushDeletes();
}

// Shift+click is the gesture that arms a picture as a stamp, or ends it when that picture is
// already armed. The arming itself places nothing.
void ShiftClickPalette(EditorUnderTest& editor, int kind) {
    QTest::mouseClick(editor.Window(), Qt::LeftButton, Qt::ShiftModifier,
                      PaletteCentre(editor, kind));
}

// One line of text for a slot, so that a failed QCOMPARE shows kind, cell and span together. The
// kind appears as its number: a spider at column 3, row 3 reads "5 (3,3) span 2". The span is the
// stored value, which is 2 for items as well and says nothing about how large their picture is.
QString Piece(const ui::TPimoEditor& f, int slot) {
    const TItemSlot& s = f.ItemSlots[slot];
    return QStringLiteral("%1 (%2,%3) span %4").arg(s.Kind).arg(s.Col).arg(s.Row).arg(s.Span);
}

} // namespace

// Each private slot is a test that Qt Test calls by itself, and a slot ending in _data supplies
// the rows for its namesake. The tests build their own WorkFolder and editor, so slot numbers
// start at 1 again in each test and each row. Expected cells are written out as numbers, and
// pixels are given relative to the panel.
class PlaceAndMirrorTest : public QObject {
    Q_OBJECT
  private slots:
    // ---- Drag from the palette ----------------------------------------------------------

    void aPictureDraggedOntoThePanelLandsUnderThePointer_data() {
        // A cell is 40 pixels square and counting starts at 1, so a pixel belongs to cell pixel /
        // 40 + 1. The key's release at (1279,679) gives 31 + 1 = 32 and 16 + 1 = 17.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("at");      // panel pixel of the release
        QTest::addColumn<QString>("placed"); // "kind (col,row) span n", empty: nothing
        QTest::addColumn<QString>("status");
        QTest::newRow("spider, top-left cell")
            << int(ikSpider) << QPoint(5, 5) << QStringLiteral("5 (1,1) span 2")
            << QStringLiteral("Item 1 placed at (1,1).");
        QTest::newRow("key, bottom-right cell of the items' rows")
            << int(ikKeyG) << QPoint(1279, 679) << QStringLiteral("15 (32,17) span 2")
            << QStringLiteral("Item 1 placed at (32,17).");
        QTest::newRow("moth, top-right cell")
            << int(ikMoth) << QPoint(1250, 30) << QStringLiteral("7 (32,1) span 2")
            << QStringLiteral("Item 1 placed at (32,1).");
        // Walls start only in rows 3, 8 and 13 and are five rows tall. Pixel 45 is cell row 2,
        // above them all, and the wall moves down to row 3.
        QTest::newRow("wall above the first wall row goes to it")
            << int(ikWall) << QPoint(45, 45) << QStringLiteral("12 (2,3) span 2")
            << QStringLiteral("Wall 1 placed at (2,3), width 2.");
        // Pixel 670 is cell row 17, the last of the rows 13 to 17 that the third wall row covers,
        // so the wall's top goes to 13.
        QTest::newRow("wall in the third wall row's lowest cell row")
            << int(ikWall) << QPoint(410, 670) << QStringLiteral("12 (11,13) span 2")
            << QStringLiteral("Wall 1 placed at (11,13), width 2.");
        // Column 32 is the last one, so only one cell of the palette's width of 2 fits. The wall
        // is still placed, but the status carries the message about a lone cell instead of the
        // usual one.
        QTest::newRow("wall at the right edge, cut to one cell")
            << int(ikWall) << QPoint(1270, 300) << QStringLiteral("12 (32,8) span 1")
            << QStringLiteral("Wall 1: ") + QString::fromStdString(LoneWallCellMessage(2)) +
                   QStringLiteral(".");
        // Pixel 700 is cell row 18, below the 17 rows that can hold pieces. Nothing is placed, and
        // the reason goes to the status line, not to a dialog.
        QTest::newRow("item on the bottom row: nothing")
            << int(ikSpider) << QPoint(600, 700) << QString()
            << QString::fromStdString(NothingPlacedInWaterRowMessage());
        QTest::newRow("wall on the bottom row: nothing")
            << int(ikWall) << QPoint(600, 719) << QString()
            << QString::fromStdString(NothingPlacedInWaterRowMessage());
    }
    void aPictureDraggedOntoThePanelLandsUnderThePointer() {
        QFETCH(int, kind);
        QFETCH(QPoint, at);
        QFETCH(QString, placed);
        QFETCH(QString, status);
        // The folder is declared before the editor, so it is destroyed after it and outlasts it.
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The undo count is compared as a difference, so the test does not depend on how many
        // steps a new editor starts with.
        const int steps = f.Document().History().UndoCount();
        DragFromPaletteTo(editor, kind, editor.OnWindow(at));
        QCOMPARE(f.ItemSlots.OccupiedCount(), placed.isEmpty() ? 0 : 1);
        if (!placed.isEmpty()) {
            QCOMPARE(Piece(f, 1), placed);
            QCOMPARE(f.Document().History().UndoCount(), steps + 1); // one step
            // The control has to stand on the corner of its cell, not where the pointer let go: a
            // release at (45,45) still puts the wall's left edge at column 2.
            QCOMPARE(editor.ControlOf(1)->pos(),
                     QPoint(CellLeft(f.ItemSlots[1].Col), CellTop(f.ItemSlots[1].Row)));
        }
        QCOMPARE(editor.Status(), status);
        QCOMPARE(editor.Dialogs.Messages, QStringList());
        // An override cursor holds for the whole application until it is restored, so one left
        // over from the drag would also show in the rows that follow.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void aDropRefusesAsAClickDoesAndOffThePanelPlacesNothing() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Off the panel: over the colour box.
        DragFromPaletteTo(editor, ikSpider, f.GroupBox3->mapTo(&f, QPoint(100, 100)));
        // The status still reads Ok: a drop outside the panel is simply dropped, without the
        // message that the bottom row gives.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(editor.Status(), QStringLiteral("Ok"));
        // Away and back onto the picture itself: a drag, not a click.
        const QPoint centre = PaletteCentre(editor, ikSpider);
        QTest::mousePress(editor.Window(), Qt::LeftButton, Qt::NoModifier, centre);
        // The move away is what makes this a drag. Without it, press and release on the same spot
        // would be a click, which places the piece at column 15, row 7.
        QTest::mouseMove(editor.Window(), centre + QPoint(0, 60));
        QTest::mouseMove(editor.Window(), centre);
        QTest::mouseRelease(editor.Window(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);

        // A second victim.
        DragFromPaletteTo(editor, ikVictim, editor.OnWindow(QPoint(100, 100)));
        DragFromPaletteTo(editor, ikVictim, editor.OnWindow(QPoint(500, 100)));
        // The first victim stays and the second is refused. Unlike the bottom row, this refusal
        // comes as a dialog.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 1);
        QCOMPARE(editor.Dialogs.Messages, QStringList{QString::fromLatin1(kItemAlreadyOnScreen)});

        // All 100 slots taken.
        while (f.ItemSlots.FirstFreeSlot() != 0)
            ui::DocumentAccess::Of(f).AddItem(ikKeyR, 1, 1, 2);
        // The victim's refusal is still recorded, and the next check compares the whole list, so
        // it has to be emptied first.
        editor.Dialogs.Messages.clear();
        DragFromPaletteTo(editor, ikSpider, editor.OnWindow(QPoint(300, 300)));
        QCOMPARE(editor.Dialogs.Messages, QStringList{QString::fromLatin1(kScreenFull)});

        // The player start off screen 1: its picture takes no press.
        editor.ClickTab(2);
        DragFromPaletteTo(editor, ikPlayer, editor.OnWindow(QPoint(300, 300)));
        // ItemSlots holds the pieces of the screen being edited. The 100 pieces on screen 1 do not
        // count here, so zero means that the player start was not placed.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        // A click still places at column 15, row 7.
        editor.ClickTab(1);
        editor.ClickTab(2);
        // ClickPalette returns the slot that was filled, here the first one of an empty screen.
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        QCOMPARE(Piece(f, 1), QStringLiteral("5 (15,7) span 2"));
    }

    // ---- The stamp ----------------------------------------------------------------------

    void theStampPlacesOneAtEachClickUntilEnded() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ui::TImage* spider = f.PaletteImages.at(ikSpider);
        ShiftClickPalette(editor, ikSpider);
        QCOMPARE(f.ArmedStamp(), spider);
        QVERIFY(spider->HasFrame());
        QCOMPARE(f.Panel1->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0); // arming places nothing

        // Read after arming, so that the difference below counts the two placements alone.
        const int steps = f.Document().History().UndoCount();
        editor.Click(f.Panel1, Qt::LeftButton, QPoint(100, 100));
        editor.Click(f.Panel1, Qt::LeftButton, QPoint(300, 450));
        // (100,100) lies in cell (3,3), and (300,450) in (8,12), since 300 / 40 is 7 and 450 / 40
        // is 11, each plus 1.
        QCOMPARE(Piece(f, 1), QStringLiteral("5 (3,3) span 2"));
        QCOMPARE(Piece(f, 2), QStringLiteral("5 (8,12) span 2"));
        QCOMPARE(f.Document().History().UndoCount(), steps + 2);
        QVERIFY(f.Selected().Empty()); // no rubber band while armed

        // Escape ends it; a click on the background then places nothing.
        editor.Keys(QKeySequence(Qt::Key_Escape));
        QCOMPARE(f.ArmedStamp(), nullptr);
        QVERIFY(!spider->HasFrame());
        QCOMPARE(f.Panel1->cursor().shape(), Qt::ArrowCursor);
        editor.Click(f.Panel1, Qt::LeftButton, QPoint(600, 100));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 2);

        // A right click ends it and opens no menu.
        ShiftClickPalette(editor, ikKeyM);
        QCOMPARE(f.ArmedStamp(), f.PaletteImages.at(ikKeyM));
        editor.Click(f.Panel1, Qt::RightButton, QPoint(700, 200));
        QCOMPARE(f.ArmedStamp(), nullptr);
        QCOMPARE(OpenMenu(), nullptr);

        // Shift+click on the armed picture ends it, on another arms that one.
        ShiftClickPalette(editor, ikKeyM);
        ShiftClickPalette(editor, ikKeyM);
        QCOMPARE(f.ArmedStamp(), nullptr);
        ShiftClickPalette(editor, ikKeyM);
        ShiftClickPalette(editor, ikBat);
        QCOMPARE(f.ArmedStamp(), f.PaletteImages.at(ikBat));
        QVERIFY(!f.PaletteImages.at(ikKeyM)->HasFrame());

        // A plain click on a picture ends it and places as a click always has.
        QCOMPARE(editor.ClickPalette(ikSnake), 3);
        QCOMPARE(f.ArmedStamp(), nullptr);
        QCOMPARE(Piece(f, 3), QStringLiteral("6 (15,7) span 2"));

        // The player start's stamp ends when another screen is shown.
        ShiftClickPalette(editor, ikPlayer);
        QCOMPARE(f.ArmedStamp(), f.ImagePlayer);
        editor.ClickTab(4);
        QCOMPARE(f.ArmedStamp(), nullptr);
    }

    // The press fixes the wall row and one end, the release the other end, both cells included.
    // From 100 to 250 is column 3 to 7, a span of 5, and the release's own row plays no part.
    // Dragging left swaps the ends: 500 to 210 is column 13 back to 6, a span of 8. An end beyond
    // the panel is held at column 1 or 32.
    void anArmedWallDrawsOneWallAlongItsRow_data() {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QString>("placed");
        QTest::newRow("click: the palette's width")
            << QPoint(100, 330) << QPoint(100, 330) << QStringLiteral("12 (3,8) span 2");
        QTest::newRow("to the right, over five cells")
            << QPoint(100, 330) << QPoint(250, 380) << QStringLiteral("12 (3,8) span 5");
        QTest::newRow("to the left, from the first wall row")
            << QPoint(500, 10) << QPoint(210, 10) << QStringLiteral("12 (6,3) span 8");
        QTest::newRow("past the right edge: cut at column 32")
            << QPoint(1000, 600) << QPoint(1500, 600) << QStringLiteral("12 (26,13) span 7");
        QTest::newRow("past the left edge: from column 1")
            << QPoint(150, 600) << QPoint(-40, 600) << QStringLiteral("12 (1,13) span 4");
    }
    void anArmedWallDrawsOneWallAlongItsRow() {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(QString, placed);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ShiftClickPalette(editor, ikWall);
        const int steps = f.Document().History().UndoCount();
        editor.Drag(press, release);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 1);
        QCOMPARE(Piece(f, 1), placed);
        // However many cells the drag covers, it is one wall and one undo step.
        QCOMPARE(f.Document().History().UndoCount(), steps + 1);
        // In its row's colour, at once.
        const TItemSlot& wall = f.ItemSlots[1];
        // Each wall row has its own colour box: row 3 the first, row 8 the second, row 13 the
        // third. The cast relies on slot 1 holding a wall, which the comparison with placed has
        // already shown.
        QCOMPARE(static_cast<ui::TShape*>(editor.ControlOf(1))->BrushColor(),
                 (wall.Row == 3   ? f.ColorBox1
                  : wall.Row == 8 ? f.ColorBox2
                                  : f.ColorBox3)
                     ->Selected());
        QCOMPARE(f.ArmedStamp(), f.PaletteImages.at(ikWall)); // still armed
    }

    // ---- The pointer's cell and piece -----------------------------------------------------

    void thePointersCellAndPieceShowInASectionOfTheirOwn() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ui::DocumentAccess::Of(f).AddItem(ikSpider, 10, 4, 2); // slot 1
        ui::DocumentAccess::Of(f).AddItem(ikWall, 5, 8, 4);    // slot 2
        // A text the editor would not write by itself, so that the later check can tell whether
        // pointer movement has overwritten the status.
        f.SetStatus(QStringLiteral("a designed message"));
        editor.MoveTo(QPoint(370, 130));
        QCOMPARE(f.PointerInfo(), QStringLiteral("Column 10, row 4: Spider in slot 1"));
        editor.MoveTo(QPoint(170, 290));
        QCOMPARE(f.PointerInfo(), QStringLiteral("Column 5, row 8: Wall in slot 2"));
        // Row 18 holds no piece, so the text stops after the cell.
        editor.MoveTo(QPoint(5, 715));
        QCOMPARE(f.PointerInfo(), QStringLiteral("Column 1, row 18"));
        QCOMPARE(editor.Status(), QStringLiteral("a designed message")); // not hidden
        // Off the panel the section is empty.
        QTest::mouseMove(editor.Window(), f.GroupBox3->mapTo(&f, QPoint(50, 50)));
        QCOMPARE(f.PointerInfo(), QString());
        // The designed panels keep their places; the section lies right of them.
        const QList<QLabel*> panels = f.StatusBar1->findChildren<QLabel*>();
        // The checks below go by index and so rely on the order in which the labels are found: the
        // two designed panels first, the pointer's section last.
        QCOMPARE(panels.size(), 3);
        QCOMPARE(panels[0]->geometry(), QRect(0, 2, 60, 32));
        QCOMPARE(panels[1]->geometry(), QRect(62, 2, 800, 32));
        QVERIFY(panels[2]->geometry().left() > panels[1]->geometry().right());
        QVERIFY(f.StatusBar1->rect().contains(panels[2]->geometry()));
    }

    // ---- Mirror -------------------------------------------------------------------------------

    void theScreenMenusMirrorTheScreenOfTheirTab() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Screen 3 and screen 1, the one being edited, get the same content, so that both mirrors
        // start from the same pieces.
        PutScreens(f, {{3, "30C1c0Wk044Od0We4A"}}, "30C1c0Wk044Od0We4A");
        QTabBar* bar = f.TabScreen->TabBar();
        editor.Click(bar, Qt::RightButton, bar->tabRect(2).center()); // tab "3"
        QMenu* menu = OpenMenu();
        QVERIFY(menu != nullptr);
        // Only the last two entries are compared, which leaves the menu free to hold others above
        // them.
        QCOMPARE(
            Texts(menu).mid(Texts(menu).size() - 2),
            (QStringList{QStringLiteral("Mirror left-right"), QStringLiteral("Mirror up-down")}));
        Trigger(menu, QStringLiteral("Mirror up-down"));
        // One character changes: the spider's row goes from 4 to D, which is 13. It is two cells
        // tall and fills rows 4 and 5, which become 13 and 14 within the 17 usable rows. The wall
        // lies in the middle wall row and stays, as do the links at the front.
        QCOMPARE(f.Document().LevelString(3), std::string("30C1c0Wk044Od0WeDA"));
        QCOMPARE(editor.Status(), QStringLiteral("Screen 3 mirrored up-down."));

        // The screen being edited: its controls follow.
        editor.Click(bar, Qt::RightButton, bar->tabRect(0).center());
        Trigger(OpenMenu(), QStringLiteral("Mirror left-right"));
        QCOMPARE(f.EncodeScreen(), std::string("30C1c0Wk0O44d0We4M"));
        // The spider covers columns 10 and 11. Over 32 columns, column c becomes 33 - c, so its
        // left edge is now 33 - 11 = 22, and its row is unchanged.
        QCOMPARE(editor.ControlOf(2)->pos(), QPoint(CellLeft(22), CellTop(4)));
        // The wall covered columns 5 to 8 and now starts at 33 - 8 = 25. Its 160 by 200 pixels are
        // four columns by five rows.
        QCOMPARE(editor.ControlOf(1)->geometry(), QRect(CellLeft(25), CellTop(8), 160, 200));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.EncodeScreen(), std::string("30C1c0Wk044Od0We4A"));

        // A refusal says why and changes nothing.
        ui::DocumentAccess::Of(f).AddItem(ikMoth, 7, 15, 2);
        // Taken after the moth is added, so the comparison shows that the refusal left the moth
        // and the other pieces alone.
        const std::string before = f.EncodeScreen();
        f.RunScreenCommand(*FindScreenCommand("mirror"), 1, true);
        QCOMPARE(f.EncodeScreen(), before);
        QVERIFY(editor.Status().startsWith(QStringLiteral("Not mirrored: Moth at column 7")));
    }

    void hAndVMirrorTheSelectionAsOneStep() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ui::DocumentAccess::Of(f).AddItem(ikSpider, 10, 4, 2); // slot 1
        ui::DocumentAccess::Of(f).AddItem(ikKeyG, 14, 6, 2);   // slot 2
        ui::DocumentAccess::Of(f).AddItem(ikBat, 20, 12, 2);   // slot 3, not selected
        // A band over the spider and the key gives the panel the focus.
        editor.Drag(QPoint(380, 100), QPoint(570, 250));
        QCOMPARE(f.Selected().Count(), 2);
        QVERIFY(f.Panel1->hasFocus());

        const int steps = f.Document().History().UndoCount();
        editor.Keys(QKeySequence(Qt::Key_H));
        // The selection turns within its own bounds, not the screen's. The spider is two cells
        // wide and the key one, so they span columns 10 to 14, and column c becomes 24 - c. The
        // spider's right edge, 11, gives its new left edge 13, and the key goes from 14 to 10.
        QCOMPARE(Piece(f, 1), QStringLiteral("5 (13,4) span 2"));
        QCOMPARE(Piece(f, 2), QStringLiteral("15 (10,6) span 2"));
        QCOMPARE(Piece(f, 3), QStringLiteral("4 (20,12) span 2"));
        QCOMPARE(editor.Status(), QStringLiteral("2 mirrored left-right."));
        QCOMPARE(editor.ControlOf(1)->pos(), QPoint(CellLeft(13), CellTop(4)));
        QCOMPARE(f.Selected().Count(), 2); // the selection stays
        editor.Keys(QKeySequence(Qt::Key_V));
        // The same by rows: the spider fills 4 and 5 and the key 6, so row r becomes 10 - r. The
        // spider's lower row 5 gives its new top 5, and the key goes from 6 to 4.
        QCOMPARE(Piece(f, 1), QStringLiteral("5 (13,5) span 2"));
        QCOMPARE(Piece(f, 2), QStringLiteral("15 (10,4) span 2"));
        QCOMPARE(f.Document().History().UndoCount(), steps + 2);
        // The first undo takes back V and the second H, which brings the spider back to column 10,
        // row 4.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(Piece(f, 1), QStringLiteral("5 (10,4) span 2"));

        // With nothing selected H says so; in the file-name field it is a letter.
        editor.Keys(QKeySequence(Qt::Key_Escape));
        // H is a shortcut of the panel, so the panel needs the focus for the message to come from
        // there.
        f.Panel1->setFocus();
        editor.Keys(QKeySequence(Qt::Key_H));
        QCOMPARE(editor.Status(), QStringLiteral("Nothing to mirror: nothing is selected."));
        f.FileNameEdit1->Edit()->setFocus();
        editor.Keys(QKeySequence(Qt::Key_H));
        QVERIFY(f.FileNameEdit1->Text().endsWith(QLatin1Char('h')));
    }

    void thePanelsRightClickOffersTheMirrorOfTheSelection() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ui::DocumentAccess::Of(f).AddItem(ikWall, 5, 3, 4);   // slot 1
        ui::DocumentAccess::Of(f).AddItem(ikWall, 20, 13, 2); // slot 2
        // (900,100) is column 23, row 3, clear of both walls, so the click lands on the background
        // and selects nothing.
        editor.Click(f.Panel1, Qt::RightButton, QPoint(900, 100));
        QMenu* menu = OpenMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(Texts(menu), (QStringList{QStringLiteral("Mirror left-right\tH"),
                                           QStringLiteral("Mirror up-down\tV")}));
        QVERIFY(!menu->actions().first()->isEnabled()); // nothing selected
        // OpenMenu returns whichever popup is active, so this one has to be gone before the next
        // right click is checked.
        menu->close();
        EditorUnderTest::FlushDeletes();

        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        editor.Click(f.Panel1, Qt::RightButton, QPoint(900, 100));
        Trigger(OpenMenu(), QStringLiteral("Mirror up-down\tV"));
        // Top and bottom wall rows change places, 3 to 13 and 13 to 3, while columns and spans
        // stay as they were.
        QCOMPARE(Piece(f, 1), QStringLiteral("12 (5,13) span 4"));
        QCOMPARE(Piece(f, 2), QStringLiteral("12 (20,3) span 2"));
        // Walls take the colour of the row they land in.
        QCOMPARE(static_cast<ui::TShape*>(editor.ControlOf(1))->BrushColor(),
                 f.ColorBox3->Selected());
        QCOMPARE(editor.Status(), QStringLiteral("2 mirrored up-down."));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included at the
// end, where the class is already known.
PIMO_TEST_MAIN(PlaceAndMirrorTest)
#include "PlaceAndMirrorTest.moc"
