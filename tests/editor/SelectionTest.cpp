// The selection on the real window: the rubber band, the drag of a group,
// the selection's keys, and copy and paste between screens. The group rules
// themselves are tables in the engine's tests; these check the wiring from
// the mouse and the keys to the document and back to the panel.
#include "EditorTestSupport.h"

#include "level/GroupRules.h"
#include "level/ItemKind.h"
#include "level/PiecesClipboard.h"
#include "level/Selection.h"
#include "level/SelectionWords.h"
#include "level/WallColours.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

using namespace pimo;
using namespace pimo::test;

namespace {

// The small screen of the engine's tests: a wall in wall row 2 (slot 1), a
// spider (slot 2) and a green key (slot 3).
void PlaceSmallScreen(ui::TPimoEditor& f) {
    // The arguments are kind, column, row and width. A cell is 40 pixels, so this wall covers
    // columns 5 to 8 and starts at panel point (160, 280). The order of the three calls matters:
    // the tests name the pieces by slots 1, 2 and 3, which holds only when the screen was empty
    // before.
    f.AddItem(ikWall, 5, 8, 4);
    // Its top left corner is at (360, 120), so the drags that press at (380, 140) take hold of the
    // spider.
    f.AddItem(ikSpider, 10, 4, 2);
    f.AddItem(ikKeyG, 30, 16, 2);
}

// The comparison with a written list checks the order of the slots as well as which ones are
// selected.
std::vector<int> SelectedSlots(const ui::TPimoEditor& f) {
    return f.Selected().Slots();
}

// Taken from the editor's own constant, so the pixel checks follow when the frame's colour is
// changed.
const QColor kFrame = QColor::fromRgb(ui::kSelectionRgb);

} // namespace

// Each test builds its own WorkFolder and then its own EditorUnderTest, so the window is destroyed
// before the folder and no test sees another's level. Points given to Press, MoveTo, Release and
// Drag are panel coordinates; a piece in column c and row r has its top left corner at ((c - 1) *
// 40, (r - 1) * 40).
class SelectionTest : public QObject {
    Q_OBJECT
  private slots:
    // A frame is never taken for a wall's edge.
    void theFrameColourIsNoWallsColour() {
        // The pixel checks below tell a frame by its colour alone, so a wall of that colour would
        // be counted as a frame.
        for (const WallColour& colour : WallColours())
            QVERIFY2(colour.Rgb != ui::kSelectionRgb, colour.Text.data());
        QVERIFY(ui::kSelectionRgb != 0xFFFFFFu);
        QVERIFY(ui::kSelectionRgb != 0x000000u);
    }

    void rubberBandSelectsWhatItTouchesAndOnlyFramesChange() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        // Taken while nothing is selected: it is the reference both for the pixels that change and
        // for the clean panel at the end.
        const QImage before = GrabPanel(f);

        // From the black background over the wall and the spider.
        editor.Press(QPoint(600, 60));
        // This first stretch, x from 500 to 600 and y from 60 to 200, touches no piece yet; the
        // spider starts at x 360.
        editor.MoveTo(QPoint(500, 200));
        // The band now spans x 200 to 600 and y 60 to 300. The spider's corner lies inside it, but
        // the wall, whose top is at y 280, is reached only along its upper edge: touching is
        // enough, a piece need not be enclosed.
        editor.MoveTo(QPoint(200, 300));
        QCOMPARE(SelectedSlots(f), (std::vector<int>{1, 2})); // selected while dragging
        QVERIFY(CountPixelsOfColour(GrabPanel(f), kFrame) > 0);
        editor.Release(QPoint(200, 300));
        QCOMPARE(SelectedSlots(f), (std::vector<int>{1, 2}));
        QCOMPARE(editor.Status(), QStringLiteral("2 selected"));

        // Every pixel that changed is a frame pixel, on the selected pieces only.
        const QImage after = GrabPanel(f);
        // A control's geometry is relative to the panel, as are the pixels of the grabbed picture,
        // so the two can be compared without a conversion.
        const QRect wall = editor.ControlOf(1)->geometry();
        const QRect spider = editor.ControlOf(2)->geometry();
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                ++changed;
                QCOMPARE(QColor(after.pixel(x, y)), kFrame);
                QVERIFY(wall.contains(x, y) || spider.contains(x, y));
            }
        // Without this the loop would also pass on a panel where no frame was drawn at all.
        QVERIFY(changed > 0);

        // Shift+drag adds the key; a click on the background clears.
        QTest::mousePress(editor.Window(), Qt::LeftButton, Qt::ShiftModifier,
                          editor.OnWindow(QPoint(1100, 560)));
        // The band ends 20 pixels inside the key, whose corner is at (1160, 600). QTest's
        // mouseMove takes no modifier, so Shift travels with the press and the release only.
        QTest::mouseMove(editor.Window(), editor.OnWindow(QPoint(1180, 620)));
        QTest::mouseRelease(editor.Window(), Qt::LeftButton, Qt::ShiftModifier,
                            editor.OnWindow(QPoint(1180, 620)));
        QCOMPARE(SelectedSlots(f), (std::vector<int>{1, 2, 3}));
        QCOMPARE(editor.Status(), QStringLiteral("3 selected"));
        editor.Press(QPoint(700, 40));
        editor.Release(QPoint(700, 40));
        QVERIFY(f.Selected().Empty());
        QCOMPARE(editor.Status(), QStringLiteral("Nothing selected"));
        // Clearing has to give back the very first picture: no frame pixel may be left behind.
        QCOMPARE(DifferingPixels(GrabPanel(f), before), 0);
    }

    void aClickOnTheBackgroundWithNothingSelectedChangesNothing() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        // A marker text: a click that wrongly reported a cleared selection would overwrite it.
        f.SetStatus(QStringLiteral("as it was"));
        const QImage before = GrabPanel(f);
        editor.Press(QPoint(700, 40));
        editor.Release(QPoint(700, 40));
        QCOMPARE(editor.Status(), QStringLiteral("as it was"));
        QCOMPARE(DifferingPixels(GrabPanel(f), before), 0);
        QVERIFY(!f.Document().CanRedo());
    }

    void aGroupDragMovesEveryPieceAsOneStep() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        // The whole screen as a string, so that the undo below is checked for all pieces at once,
        // the key that leaves the level included.
        const std::string start = f.EncodeScreen();
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        QCOMPARE(editor.Status(), QStringLiteral("3 selected"));
        // The spider by two cells right and two down: the wall goes down a
        // wall row, the key into the water row and out of the level.
        editor.Drag(QPoint(380, 140), QPoint(460, 220));
        // 80 pixels are two cells each way, which takes the spider from (10, 4) to (12, 6).
        QCOMPARE(f.ItemSlots[2], (TItemSlot{12, 6, 2, ikSpider}));
        // The wall's column goes from 5 to 7 like the others, but its row can only be a wall row:
        // from 8 it goes to the next one, 13.
        QCOMPARE(f.ItemSlots[1], (TItemSlot{7, 13, 4, ikWall}));
        QCOMPARE(f.ItemSlots[3].Kind, 0);
        QCOMPARE(editor.Status(), QStringLiteral("2 moved, 1 left the level."));
        // Column 12 and row 6 give (11 * 40, 5 * 40). The control has to follow its slot.
        QCOMPARE(editor.ControlOf(2)->pos(), QPoint(440, 200));
        QCOMPARE(editor.ControlOf(1)->pos(), QPoint(240, 480));
        QVERIFY(editor.ControlOf(3) == nullptr);
        // The slot that became free must drop out of the selection, or later keys would act on
        // nothing.
        QCOMPARE(SelectedSlots(f), (std::vector<int>{1, 2}));

        // A single undo restores the two moved pieces and the lost key, which shows that the group
        // drag was one step.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.EncodeScreen(), start);
        QVERIFY2(f.Selected().Empty(), "an undo clears the selection");
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }

    void onePieceSelectedDragsWithTheDesignedMessages() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        editor.Press(QPoint(300, 100));
        // The band reaches 30 pixels past the spider's corner at (360, 120) and touches nothing
        // else.
        editor.MoveTo(QPoint(390, 150));
        editor.Release(QPoint(390, 150));
        QCOMPARE(SelectedSlots(f), (std::vector<int>{2}));
        editor.Drag(QPoint(380, 140), QPoint(460, 140));
        // With one piece selected the status names the item and its cell, two columns on from 10,
        // and not a count of moved pieces as for a group.
        QCOMPARE(editor.Status(), QStringLiteral("Item 2 new Position: (12,4)"));
    }

    void arrowsMoveDeleteRemovesEscapeClears() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        editor.Keys(QKeySequence(Qt::Key_Right));
        QCOMPARE(f.ItemSlots[2], (TItemSlot{11, 4, 2, ikSpider}));
        QCOMPARE(editor.Status(), QStringLiteral("3 moved."));
        editor.Keys(QKeySequence(Qt::Key_Up));
        // Five rows at once, from 8 to 3, because walls stand in wall rows only.
        QCOMPARE(f.ItemSlots[1], (TItemSlot{6, 3, 4, ikWall})); // a wall goes up a wall row
        QCOMPARE(editor.ControlOf(1)->pos(), QPoint(200, 80));
        // Taken after both moves, it is the state that the refused move, the arrow without a
        // selection and the undo of the deletion are all compared with.
        const std::string before = f.EncodeScreen();
        // One piece that cannot go on holds back the whole group: the spider and the key have room
        // above them but must stay too.
        editor.Keys(QKeySequence(Qt::Key_Up));
        QCOMPARE(f.EncodeScreen(), before); // the wall is in the first wall row
        QCOMPARE(editor.Status(),
                 QStringLiteral("Not moved: the selection is at the panel's edge."));

        editor.Keys(QKeySequence(Qt::Key_Escape));
        QVERIFY(f.Selected().Empty());
        f.Panel1->setFocus(); // on the panel, where nothing else takes the arrows
        editor.Keys(QKeySequence(Qt::Key_Right)); // no selection: the arrows move nothing
        QCOMPARE(f.EncodeScreen(), before);

        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        editor.Keys(QKeySequence(Qt::Key_Delete));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(editor.Status(), QStringLiteral("3 deleted."));
        QCOMPARE(editor.OrphansOnPanel(), 0);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(f.EncodeScreen(), before); // one step
    }

    void copyOnOneScreenPasteOnAnother() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        // The band touches the wall and the spider, not the key.
        editor.Drag(QPoint(150, 150), QPoint(400, 300));
        // Only these two may be on the clipboard, so the choice is checked before the copy.
        QCOMPARE(SelectedSlots(f), (std::vector<int>{1, 2}));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(editor.Status(), QStringLiteral("2 copied."));
        // The clipboard owns this object, so it is read here, before a later copy or cut replaces
        // the contents.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The plain text is a screen string. The paste on the empty screen below has to encode to
        // the same one.
        QCOMPARE(data->text(), QStringLiteral("0000c0Wk044Od0We4A"));
        // The pieces also travel in the editor's own format, next to the text.
        QVERIFY(data->hasFormat(QString::fromLatin1(ui::TPimoEditor::kPiecesMimeType)));

        editor.ClickTab(2);
        QVERIFY2(f.Selected().Empty(), "a change of screen clears the selection");
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(f.EncodeScreen(), std::string("0000c0Wk044Od0We4A"));
        QCOMPARE(editor.Status(), QStringLiteral("2 pasted."));
        // Screen 2 was empty, so the pieces take slots 1 and 2 there, and what was pasted becomes
        // the selection.
        QCOMPARE(SelectedSlots(f), (std::vector<int>{1, 2}));

        // Again on the same cells: one cell lower and right.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_V));
        // The cells of the first paste are taken, so the spider goes from (10, 4) to (11, 5). For
        // the wall, one cell lower means the next wall row, from 8 to 13.
        QCOMPARE(f.ItemSlots[4], (TItemSlot{11, 5, 2, ikSpider}));
        QCOMPARE(f.ItemSlots[3], (TItemSlot{6, 13, 4, ikWall}));
        // Duplicate, then cut.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_D));
        // The spider at (11, 5) still has room below and to the right. The wall in row 13 has no
        // further wall row to go to and is the one left out.
        QCOMPARE(editor.Status(), QStringLiteral("1 duplicated. 1 wall or item was left out: one "
                                                 "cell lower and right lies off the panel."));
        // Only the duplicated piece is selected after the step before, hence one and not two.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_X));
        QCOMPARE(editor.Status(), QStringLiteral("1 cut."));
    }

    void aPasteRefusesASecondVictimAndSaysSoOnce() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.AddItem(ikVictim, 3, 3, 2);
        f.AddItem(ikBat, 8, 3, 2);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_C));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_V));
        // The victim and the bat, plus the copied bat. The second victim is left out without
        // stopping the rest of the paste.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 3);
        QCOMPARE(editor.Status(),
                 QStringLiteral("1 pasted. 1 wall or item was left out: a screen holds one player "
                                "start, one victim, one moth and one raft."));
        QVERIFY2(editor.Dialogs.Messages.isEmpty(), "said in the status line, no box");
    }

    void theFileNameFieldKeepsItsOwnKeys() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        // The selection is made first, so that an arrow, Delete or paste that slipped through to
        // the panel would change the level and be noticed.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        const std::string before = f.EncodeScreen();
        QLineEdit* field = f.FileNameEdit1->Edit();
        field->setFocus();
        field->setText(QStringLiteral("ABC"));
        field->setCursorPosition(3);
        // The cursor goes from behind the C to before it, so Delete takes the C away. On the panel
        // the same two keys would move and delete the pieces.
        editor.Keys(QKeySequence(Qt::Key_Left));
        editor.Keys(QKeySequence(Qt::Key_Delete));
        QCOMPARE(field->text(), QStringLiteral("AB"));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AB"));
        // The field's whole text is still selected, so the paste replaces AB by AB and does not
        // append to it.
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(field->text(), QStringLiteral("AB"));
        QCOMPARE(f.EncodeScreen(), before);
        // Ctrl+A in the field must not have touched the panel's selection, which still holds all
        // three pieces.
        QCOMPARE(f.Selected().Count(), 3);
    }

    void tabMarksEachPieceAndSpaceSelectsIt() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        f.activateWindow();
        // Keyboard focus is given only to an active window, so the focus checks below have to wait
        // for it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The reason is passed on purpose: the focus arrives as if by the Tab key, and the first
        // piece gets the mark.
        f.Panel1->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.FocusedSlot(), 1);
        QVERIFY(editor.ControlOf(1)->HasFocusMark());
        editor.Keys(QKeySequence(Qt::Key_Tab));
        QCOMPARE(f.FocusedSlot(), 2);
        QVERIFY(!editor.ControlOf(1)->HasFocusMark());
        // Until here the mark has only wandered; Tab alone selects nothing.
        editor.Keys(QKeySequence(Qt::Key_Space));
        QCOMPARE(SelectedSlots(f), (std::vector<int>{2}));
        QCOMPARE(editor.Status(), QStringLiteral("1 selected"));
        // An arrow acts on the selection just made with Space: the spider goes from row 4 to row
        // 5.
        editor.Keys(QKeySequence(Qt::Key_Down));
        QCOMPARE(f.ItemSlots[2], (TItemSlot{10, 5, 2, ikSpider}));
        // The first Tab goes on to the key in slot 3, the second leaves the panel.
        editor.Keys(QKeySequence(Qt::Key_Tab));
        editor.Keys(QKeySequence(Qt::Key_Tab));
        QVERIFY2(!f.Panel1->hasFocus(), "past the last piece the focus moves on");
        // Slot numbers start at 1, so 0 stands for no marked piece.
        QCOMPARE(f.FocusedSlot(), 0);
    }

    void piecesAndPaletteHaveNamesInWords() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        QCOMPARE(editor.ControlOf(2)->accessibleName(),
                 QStringLiteral("Spider at column 10, row 4"));
        // Walls are named by wall row and by first and last column: row 8 is wall row 2, and 5 + 4
        // - 1 gives column 8.
        QCOMPARE(editor.ControlOf(1)->accessibleName(),
                 QStringLiteral("Wall in wall row 2, columns 5 to 8"));
        // 40 pixels are one column. The name has to follow the move and not stay as it was when
        // the piece was made.
        editor.Drag(QPoint(380, 140), QPoint(420, 140));
        QCOMPARE(editor.ControlOf(2)->accessibleName(),
                 QStringLiteral("Spider at column 11, row 4"));
        QCOMPARE(f.PaletteImages.at(ikKeyG)->accessibleName(), QStringLiteral("Green key"));
    }

    void newLoadAndAChangeOfScreenClearTheSelection() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PlaceSmallScreen(f);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        // The answer is put in place before the click, because New asks its question while the
        // click is being handled.
        editor.Dialogs.Answers = {ui::mrYes};
        editor.Click(f.BitBtnNew);
        QVERIFY(f.Selected().Empty());
        // The level is empty after New, so the pieces are placed again to have something to select
        // before the change of screen.
        PlaceSmallScreen(f);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        QVERIFY(f.Selected().Empty());
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(SelectionTest)
#include "SelectionTest.moc"
