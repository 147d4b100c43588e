// Screens as units in the window: pasting a screen string from the clipboard,
// the tabs' and the level map's context menu, and the map's drag and drop.
#include "EditorTestSupport.h"
#include "PopupMenu.h"

#include "map/LevelMapView.h"

#include "level/ItemKind.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace pimo;
using namespace pimo::test;

namespace {

// A level of three linked screens: 1 Right 2, 2 Left 1 and Down 3, 3 Up 2.
void PutThreeScreens(ui::TPimoEditor& f) {
    // The four leading characters of a screen string are its links in the order Up, Right, Down,
    // Left, with 0 for none. So "0031" means Down 3 and Left 1, and "0200" means Right 2. The last
    // argument is screen 1, the one being edited. The links run both ways, so the renumbering
    // tests below can check that both ends are rewritten.
    PutScreens(f, {{2, EmptyScreen("0031", "e4A")}, {3, EmptyScreen("2000", "s00")}},
               EmptyScreen("0200"));
}

} // namespace

// Each test slot makes its own WorkFolder and EditorUnderTest, so level, undo history and status
// line start fresh. The folder is declared first and therefore outlives the editor. Most outcomes
// are read in two places: the status line tells what the user is told, the level strings what was
// really stored.
class ScreenCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    // Each case sends a clipboard text through the real shortcut. Wall rows in these strings are a
    // colour letter counted from "a", then run lengths in which 0 to 9 stand for themselves and
    // "A" is 10, so "W" is 32, a full row. In "o044O" the runs 0, 4, 4 and 24 add up to 32. The
    // refusals follow the same sums: the "x" of the address gives 65, and a space gives 32 - 48 =
    // -16.
    void pasteTakesOneScreenStringAndRefusesOtherTexts() {
        // Exactly at the limit of 4,096 bytes; the case that uses it adds one more character, so
        // the length is what gets refused and not the content.
        const QString longest(4096, QLatin1Char('0'));
        const struct {
            const char* Name;
            QString Clipboard;
            bool WithAlt;
            std::string Screen; // as stored afterwards; empty: refused, nothing changes
            std::string Status;
        } cases[] = {
            {"walls, items and water; own links kept", QStringLiteral("0500a0Wo044Oh0We4As00\r\n"),
             false, "0300a0Wo044Oh0We4As00", "Screen 1 pasted from the clipboard, links kept."},
            {"with Alt the links too", QStringLiteral("0500a0Wo0Wh0W"), true, "0500a0Wo0Wh0W",
             "Screen 1 pasted from the clipboard, links included."},
            {"two lines", QStringLiteral("0500a0Wo0Wh0W\r\n0000"), false, "",
             "Not pasted: the clipboard text is more than one line."},
            {"longer than 4,096 bytes", longest + QStringLiteral("0"), false, "",
             "Not pasted: the clipboard text is longer than 4,096 bytes."},
            {"a Ctrl-Z", QStringLiteral("0500a0Wo0Wh0W\x1a"), false, "",
             "Not pasted: the clipboard text holds a Ctrl-Z."},
            {"nothing", QString(), false, "",
             "Not pasted: the clipboard holds no screen definition string."},
            {"any one line of text", QStringLiteral("hello world"), false, "",
             "Not pasted: the clipboard text is not a screen definition string (column 6: run "
             "digit byte 0x20 of wall row 1 reads as -16)."},
            {"an address", QStringLiteral("www.example.com\n"), false, "",
             "Not pasted: the clipboard text is not a screen definition string (column 6: the "
             "runs of wall row 1 add up to 65 cells; a row has 32)."},
            {"links without wall rows", QStringLiteral("0500"), false, "",
             "Not pasted: the clipboard text is not a screen definition string (column 5: no wall "
             "rows: the editor stores this screen with three empty rows in the default colours)."},
            {"with Alt, link digits not valid keep the screen's own",
             QStringLiteral("L5zLa0Wo0Wh0W"), true, "0500a0Wo0Wh0W",
             "Screen 1 pasted from the clipboard, links included but Up, Down and Left kept: "
             "their pasted digits are not valid."},
            {"a NUL", QString::fromUtf8("0500a0W\0o0Wh0W", 14), false, "",
             "Not pasted: the clipboard text holds a NUL byte."},
            {"a letter beyond ASCII", QStringLiteral("0500a0Wo0Wh0W\u00e9"), false, "",
             "Not pasted: the clipboard text holds U+00E9 at column 14; a screen definition "
             "string is printable ASCII."},
            {"bytes that were no UTF-8", QStringLiteral("0500a0Wo0Wh0W\ufffd"), false, "",
             "Not pasted: the clipboard text holds U+FFFD at column 14; a screen definition "
             "string is printable ASCII."},
        };
        for (const auto& c : cases) {
            const QByteArray name = c.Name;
            WorkFolder folder;
            EditorUnderTest editor;
            ui::TPimoEditor& f = *editor.Form;
            // The screen starts with a Right link to 3 and an item, both different from what is
            // pasted. A kept link (3) can then be told from a pasted one (5), and the old item
            // must be gone after a paste.
            PutScreens(f, {}, EmptyScreen("0300", "b11"));
            const std::string before = f.EncodeScreen();
            // Counted after the screens are put in place, so that only a step added by the paste
            // itself can change the number.
            const int steps = f.Document().History().UndoCount();
            QGuiApplication::clipboard()->setText(c.Clipboard);
            editor.Keys(c.WithAlt ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V)
                                  : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
            QVERIFY2(editor.Status() == QString::fromStdString(c.Status),
                     name + ": " + editor.Status().toUtf8());
            // For a refusal an unchanged screen is not enough: an extra undo step would leave the
            // user with an undo that does nothing, so the history is compared too.
            if (c.Screen.empty()) {
                QVERIFY2(f.EncodeScreen() == before, name);
                QVERIFY2(f.Document().History().UndoCount() == steps, name);
                continue;
            }
            QVERIFY2(f.EncodeScreen() == c.Screen, name + ": " + f.EncodeScreen().c_str());
            // The index of the link box is the number of the linked screen: 5 from the pasted
            // "0500" with Alt, 3 from the screen's own "0300" without.
            QCOMPARE(f.cbNeigbourRight->ItemIndex(), c.WithAlt ? 5 : 3);
            // Both accepted wall strings and the one with bad link digits have "o" as the colour
            // of the second wall row, and "o" is 14 places after "a".
            QCOMPARE(f.ColorBox2->ItemIndex(), 14);
            // One step, undone exactly.
            f.EditUndo();
            QVERIFY2(f.EncodeScreen() == before, name);
            QCOMPARE(editor.OrphansOnPanel(), 0);
        }
    }

    // A string the loader would not take whole (a second victim) is no
    // screen definition string to paste: refused at its first such entry,
    // with no box.
    void aStringTheLoaderWouldCutIsRefusedWithoutABox() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Four link digits and three wall rows of three characters fill columns 1 to 13. The first
        // victim "b11" takes 14 to 16, so the second starts at column 17, the one the message
        // names.
        QGuiApplication::clipboard()->setText(QStringLiteral("0000c0Wk0Wd0Wb11b22b33"));
        editor.Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        QCOMPARE(editor.Status(),
                 QStringLiteral("Not pasted: the clipboard text is not a screen definition string "
                                "(column 17: a second ikVictim on the screen; the editor keeps the "
                                "first (Item already on screen.))."));
        QCOMPARE(editor.Dialogs.Messages, QStringList());
        // The message says which victim the editor would keep, but the paste is refused as a
        // whole: not even the first one is placed.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
    }

    void theTabMenuActsOnTheScreenOfItsTab() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutThreeScreens(f);
        QTabBar* bar = f.TabScreen->TabBar();
        // Tab indexes count from 0 and screens from 1, so index 2 is screen 3 while screen 1 stays
        // the edited one.
        editor.Click(bar, Qt::RightButton, bar->tabRect(2).center()); // tab "3"
        QMenu* menu = OpenMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(
            Texts(menu),
            (QStringList{QStringLiteral("Copy screen"), QStringLiteral("Paste screen"),
                         QStringLiteral("Clear screen"), QStringLiteral("Swap with screen N…"),
                         QStringLiteral("Move to screen N…"), QStringLiteral("Duplicate"),
                         QStringLiteral("Mirror left-right"), QStringLiteral("Mirror up-down")}));
        Trigger(menu, QStringLiteral("Clear screen"));
        // Clearing empties the walls and drops the item "s00" but keeps the link digits "2000", so
        // screen 2's Down link to this screen still has its way back.
        QCOMPARE(f.Document().LevelString(3), std::string("2000c0Wk0Wd0W"));
        QCOMPARE(editor.Status(), QStringLiteral("Screen 3 cleared."));
        QCOMPARE(f.CurrentScreen, 1); // the right click does not change screens

        editor.Click(bar, Qt::RightButton, bar->tabRect(1).center());
        Trigger(OpenMenu(), QStringLiteral("Copy screen"));
        // Screen 2 is copied as stored, though screen 1 is being edited: 4 link digits, 9
        // characters of wall rows and 3 for the item make the 16 reported.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0031c0Wk0Wd0We4A"));
        QCOMPARE(editor.Status(),
                 QStringLiteral("Screen definition string copied to Clipboard, length 16."));
        QCOMPARE(f.Document().History().RedoCount(), 0);
    }

    void swapAndMoveFollowTheEditedScreenAndUndoExactly() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutThreeScreens(f);
        editor.ClickPalette(ikBat); // an edit of screen 1, not yet stored
        // Both the stored strings and the edited screen are kept for comparison, because the bat
        // exists only in the edited screen at this point.
        const ScreenStrings before = f.Document().LevelStrings();
        const EditedScreen edited = f.Document().Edited();

        // The scripted dialogs answer the number box with this value, so it has to be set before
        // the command that asks.
        editor.Dialogs.ScreenNumbers = {7};
        f.SwapScreenWith(1);
        QCOMPARE(f.CurrentScreen, 7); // the edited screen, under its new number
        QCOMPARE(f.TabScreen->TabIndex(), 6);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("7"));
        QCOMPARE(f.cbNeigbourRight->ItemIndex(), 2);
        // Screen 2 was "0031"; its Left link followed screen 1 to number 7, while Down 3 was not
        // touched by the swap.
        QCOMPARE(f.Document().LevelString(2).substr(0, 4), std::string("0037"));
        QCOMPARE(f.Document().LevelString(1), std::string("0000"));
        QCOMPARE(editor.Status(), QStringLiteral("Screens 1 and 7 swapped."));
        QVERIFY(!f.ImagePlayer->isEnabled()); // screen 7 takes no player

        editor.Dialogs.ScreenNumbers = {1};
        f.MoveScreenTo(3); // 3 becomes 1; 1..2 shift up
        // The old screens 3, 1 and 2 become 1, 2 and 3, and links follow their targets. The old
        // screen 3 had Up 2 and now has Up 3; the old screen 2 had "0037" and now has "0017".
        // Screen 7 lies outside the shifted range and keeps its number, but its Right link goes
        // from 2 to 3.
        QCOMPARE(f.Document().LevelString(1).substr(0, 4), std::string("3000"));
        QCOMPARE(f.Document().LevelString(3).substr(0, 4), std::string("0017"));
        QCOMPARE(f.cbNeigbourRight->ItemIndex(), 3);
        QCOMPARE(f.CurrentScreen, 7);

        editor.Dialogs.ScreenNumbers = {0}; // cancelled
        f.MoveScreenTo(7);
        QCOMPARE(f.CurrentScreen, 7);

        // Two undos must be enough, one for the move and one for the swap. Had the cancelled move
        // left a step of its own, the swap would still be in place here. The bat placed before
        // them has to survive.
        f.EditUndo();
        f.EditUndo();
        QVERIFY(f.Document().LevelStrings() == before);
        QVERIFY(f.Document().Edited() == edited);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }

    // A second number outside 1..20, or the screen itself, is refused with a
    // status line, and nothing changes.
    void swapAndMoveRefuseNumbersTheyCannotUse_data() {
        // The rows cover both commands, each with the screen's own number and with one above 20.
        // Qt Test pairs this slot with the test by its _data suffix.
        QTest::addColumn<bool>("swap");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("status");
        QTest::newRow("swap with its own number")
            << true << 3 << "Not swapped: screen 3 cannot be swapped with itself.";
        QTest::newRow("swap with 21")
            << true << 21 << "Not swapped: 21 is no screen number; screens go from 1 to 20.";
        QTest::newRow("move to its own number")
            << false << 3 << "Not moved: screen 3 has that number already.";
        QTest::newRow("move to 25")
            << false << 25 << "Not moved: 25 is no screen number; screens go from 1 to 20.";
    }
    void swapAndMoveRefuseNumbersTheyCannotUse() {
        QFETCH(bool, swap);
        QFETCH(int, typed);
        QFETCH(QString, status);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutThreeScreens(f);
        const ScreenStrings before = f.Document().LevelStrings();
        const int steps = f.Document().History().UndoCount();
        editor.Dialogs.ScreenNumbers = {typed};
        // Both commands start from screen 3, which is why 3 is the number that means "itself" in
        // the rows.
        if (swap)
            f.SwapScreenWith(3);
        else
            f.MoveScreenTo(3);
        QCOMPARE(editor.Status(), status);
        QVERIFY(f.Document().LevelStrings() == before);
        QCOMPARE(f.Document().History().UndoCount(), steps);
    }

    // The number box passes on the number typed, 25 as 25, and takes
    // nothing but a number: no letters, no leading zero.
    void theNumberBoxTakesTheNumberTyped() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutThreeScreens(f);
        const ScreenStrings before = f.Document().LevelStrings();
        ui::SetDialogs(nullptr); // the real box
        QString shown;
        bool emptyRefused = false;
        int lines = -1;
        // The real box is modal, so MoveScreenTo does not return until it closes. The timer is
        // started first and works the box from inside that wait. Results go into variables, since
        // a failing QVERIFY in the lambda would leave only the lambda, with the box still open.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() != QLatin1String("ScreenNumberBox"))
                return;
            poll.stop();
            auto* field = box->findChild<QLineEdit*>();
            QPushButton* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            field->clear();
            QTest::keyClicks(field, QStringLiteral("a0"));
            // Both characters must be turned away: the letter, and the zero because it would be a
            // leading one. With the field empty, OK has to be disabled.
            emptyRefused = field->text().isEmpty() && !ok->isEnabled();
            // The field accepts 25 although screens end at 20; the range is judged by the command
            // afterwards, which can then name the typed number in its status line.
            QTest::keyClicks(field, QStringLiteral("25"));
            shown = field->text();
            lines = 0;
            for (const QFrame* frame : box->findChildren<QFrame*>())
                lines +=
                    frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine;
            ok->click();
        });
        poll.start(10);
        f.MoveScreenTo(3);
        // The scripted dialogs go back in before the checks, because a failing check returns from
        // the test at once.
        ui::SetDialogs(&editor.Dialogs);
        QVERIFY(emptyRefused);
        QCOMPARE(shown, QStringLiteral("25"));
        QCOMPARE(lines, 0); // no line under the buttons
        QCOMPARE(editor.Status(),
                 QStringLiteral("Not moved: 25 is no screen number; screens go from 1 to 20."));
        QVERIFY(f.Document().LevelStrings() == before);
    }

    void theMapSwapsOnADragAndLinksOnAShiftDrag() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutThreeScreens(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        QVERIFY(QTest::qWaitForWindowExposed(&map));

        // Drag screen 3 onto screen 1: they swap.
        QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, map.CentreOf(3));
        QTest::mouseMove(&map, map.CentreOf(1));
        QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, map.CentreOf(1));
        QCOMPARE(editor.Status(), QStringLiteral("Screens 3 and 1 swapped."));
        QCOMPARE(f.CurrentScreen, 3);
        // Screen 2 had Down 3 and Left 1; with the two numbers exchanged it has Down 1 and Left 3.
        QCOMPARE(f.Document().LevelString(2).substr(0, 4), std::string("0013"));

        // Shift+drag screen 2 near the top edge of screen 3: 2 goes above 3,
        // and screen 1 loses the Up link whose way back that was.
        const QRect three = map.ScreenRect(3);
        // Two pixels inside the top edge: the edge nearest to the drop picks the side on which the
        // dragged screen is linked.
        const QPoint nearTop(three.center().x(), three.top() + 2);
        QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, map.CentreOf(2));
        QTest::mouseMove(&map, nearTop);
        // Shift is given only with the release, so the state of the key at the drop is what must
        // choose linking over swapping.
        QTest::mouseRelease(&map, Qt::LeftButton, Qt::ShiftModifier, nearTop);
        // Down changes from 1 to 3 and Left 3 stays. Screen 3 gains Up 2 beside its Right 2, and
        // screen 1 gives up its Up 2, since screen 2 no longer leads down to it.
        QCOMPARE(f.Document().LevelString(2).substr(0, 4), std::string("0033"));
        QCOMPARE(f.Document().LevelString(3).substr(0, 4), std::string("2200"));
        QCOMPARE(f.Document().LevelString(1).substr(0, 4), std::string("0000"));
        QCOMPARE(f.cbNeigbourUp->ItemIndex(), 2);
        QCOMPARE(editor.Status(),
                 QStringLiteral("Screen 2 links Down to screen 3, screen 3 Up to screen 2."));

        // A click still goes to the screen.
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.CentreOf(2));
        QCOMPARE(f.CurrentScreen, 2);
    }

    void theMapsRightClickOpensTheScreenMenu() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutThreeScreens(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // The event is built by hand and needs the point twice, in the map's own coordinates and
        // in those of the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, map.CentreOf(2),
                                map.mapToGlobal(map.CentreOf(2)));
        QApplication::sendEvent(&map, &event);
        QMenu* menu = OpenMenu();
        QVERIFY(menu != nullptr);
        Trigger(menu, QStringLiteral("Duplicate"));
        // The copy takes the number after the three in use and keeps walls and item, but its links
        // are 0000: the neighbours' links still lead to screen 2, so copied ones would have no way
        // back.
        QCOMPARE(f.Document().LevelString(4), std::string("0000c0Wk0Wd0We4A"));
        QCOMPARE(editor.Status(), QStringLiteral("Screen 2 duplicated into screen 4."));
    }
};

// Supplies main with a QApplication and runs the slots. The moc file is included after it because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(ScreenCommandsTest)
#include "ScreenCommandsTest.moc"
