// Moving between screens: tab clicks, the neighbour selectors, the jump with
// the right button, the auto-return pass and the player palette picture.
#include "EditorTestSupport.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

using namespace pimo;
using namespace pimo::test;

namespace {

// "n:text" entries: screen n holds text.
std::vector<std::pair<int, std::string>> Entries(const QStringList& entries) {
    std::vector<std::pair<int, std::string>> strings;
    for (const QString& entry : entries) {
        // The split is at the first colon, so a colon inside the screen string itself, where it
        // can stand as a neighbour digit, is kept.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        strings.emplace_back(entry.left(colon).toInt(), entry.mid(colon + 1).toStdString());
    }
    return strings;
}

// Positions run from 1 to 4 in the order of the digits in a screen string. Nothing checks the
// range, so a caller has to stay inside it.
ui::TComboBox* Selector(const ui::TPimoEditor& f, int position) {
    ui::TComboBox* boxes[] = {f.cbNeigbourUp, f.cbNeigbourRight, f.cbNeigbourDown,
                              f.cbNeigbourLeft};
    return boxes[position - 1];
}

// The neighbour digits with one link at a position (1 Up, 2 Right, 3 Down, 4 Left).
std::string LinkAt(int position, int screen) {
    std::string digits = "0000";
    // Positions count from 1 and string indexes from 0: LinkAt(2, 5) gives 0500.
    digits[static_cast<std::size_t>(position - 1)] = HexDigit(screen);
    return digits;
}

// The tooltip that shows when the pointer rests on the middle of a widget of
// the window; empty when none shows. The help event a resting pointer brings
// is sent to the widget under that point at once: a widget that shows a
// tooltip takes it, one without lets it pass to its parents.
QString ToolTipShownOver(EditorUnderTest& editor, QWidget* widget) {
    // A tooltip left from an earlier call would otherwise be read as the answer to this one.
    QToolTip::hideText();
    const QPoint at = widget->mapTo(editor.Form.get(), widget->rect().center());
    // childAt gives the innermost widget at the point, which may be a child of the one asked for.
    // It gives null where the window has no child, and then the window itself gets the event.
    QWidget* under = editor.Form->childAt(at);
    if (under == nullptr)
        under = editor.Form.get();
    // A help event carries its position in the coordinates of the widget that receives it, and
    // separately in those of the screen.
    const QPoint local = under->mapFrom(editor.Form.get(), at);
    QHelpEvent help(QEvent::ToolTip, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &help);
    // An event that nobody accepted means that neither the widget nor its parents had a tooltip to
    // show.
    if (!help.isAccepted())
        return {};
    const QString text = QToolTip::text();
    QToolTip::hideText();
    return text;
}

// The name is a relative path, so it depends on the current directory. A file that cannot be read
// gives a null image, which callers have to check. The fixed pixel format lets the result be
// compared with a picture taken from a widget.
QImage PictureFile(const char* name) {
    return QImage(QString::fromUtf8(name)).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Drives the window as a user would and then compares the stored strings in Screens with what the
// controls show. A tab change stores the screen being left, runs the auto-return pass if its box
// is checked, and shows the screen entered. Each test builds its own folder and window, so no
// state passes from one to the next.
class NavigationTest : public QObject {
    Q_OBJECT
  private slots:
    void switchingScreensKeepsEveryEdit() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Screen 1: a spider at (5,10), a wall widened to three cells in
        // row 8, the water bar, and a left neighbour that only a tab change stores.
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        // The item starts at row 7, column 15, which is (560, 240). The drag moves it by -400 and
        // +120 to (160, 360): column 5, row 10, written as eA5.
        editor.Drag(QPoint(580, 250), QPoint(180, 370));
        QCOMPARE(editor.ClickPalette(ikWall), 2);
        // Dragging with the right button changes the width. The wall starts at x = 560, so pulling
        // to 680 makes it 120 pixels or three cells wide.
        editor.Press(QPoint(570, 300), Qt::RightButton);
        editor.MoveTo(QPoint(680, 300));
        editor.Release(QPoint(680, 300), Qt::RightButton);
        editor.Click(f.ImageWater);
        f.cbNeigbourLeft->UserSelect(7);
        // Picking a left neighbour does not store the screen, so the string is still the initial
        // one with everything placed so far missing from it.
        QCOMPARE(f.Screens[1], std::string("0000"));

        editor.ClickTab(2);
        // The spider was placed first but is written after the wall rows. In k0E3F the wall
        // follows 14 empty cells, so it starts at column 15, and 15 more empty cells complete the
        // 32.
        QCOMPARE(f.Screens[1], std::string("0007c0Wk0E3Fd0WeA5s00"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QVERIFY(!f.ImageWaterBar->Visible());

        // Screen 2: a green key in the top-left corner and an upper neighbour.
        QCOMPARE(editor.ClickPalette(ikKeyG), 1);
        // The target lies outside the panel, beyond its top-left corner. The item stops at row 1,
        // column 1, which is the o11 expected below.
        editor.Drag(QPoint(570, 250), QPoint(-30, -30));
        f.cbNeigbourUp->UserSelect(3);

        editor.ClickTab(1);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        // The loader fills the walls first, then the items in string order.
        QCOMPARE(f.ItemSlots[1].Kind, int(ikWall));
        QCOMPARE(editor.ControlOf(1)->geometry(), QRect(560, 280, 120, 200));
        QCOMPARE(static_cast<ui::TShape*>(editor.ControlOf(1))->BrushColor(),
                 f.ColorBox2->Selected());
        QCOMPARE(f.ItemSlots[2].Kind, int(ikSpider));
        // The spider was in slot 1 before and is in slot 2 now, so slot numbers do not survive a
        // change of screen.
        QCOMPARE(editor.ControlOf(2)->pos(), QPoint(160, 360));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 2);
        QVERIFY(f.ImageWaterBar->Visible());
        QCOMPARE(f.cbNeigbourLeft->ItemIndex(), 7);
        // Loading and encoding again without an edit must give the stored string back.
        QCOMPARE(f.EncodeScreen(), f.Screens[1]);

        QCOMPARE(f.Screens[1], std::string("0007c0Wk0E3Fd0WeA5s00"));
        QCOMPARE(f.Screens[2], std::string("3000c0Wk0Wd0Wo11"));
        // Screen 2 names 3 above it, so screen 3 gets 2 below it. In the same way screen 7, left
        // of screen 1, gets 1 on its right. Both strings stay four characters long.
        QCOMPARE(f.Screens[3], std::string("0020"));
        QCOMPARE(f.Screens[7], std::string("0100"));
        // A write into a wrong screen would show up here.
        for (int k : {4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
            QCOMPARE(f.Screens[k], std::string("0000"));
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }

    // Both rows end with the same strings. What differs is whether the reverse link is written at
    // the first tab change or at the second.
    void tabChangeStoresSwitchesAndFillsReverseLinks_data() {
        QTest::addColumn<bool>("autoReturn");
        QTest::newRow("AutoReturn checked") << true;
        QTest::newRow("AutoReturn unchecked") << false;
    }
    void tabChangeStoresSwitchesAndFillsReverseLinks() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(bool, autoReturn);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        f.cbNeigbourUp->UserSelect(2);
        // The box is checked in a new window, so one click clears it.
        if (!autoReturn)
            editor.Click(f.cbAutoReturn);
        QCOMPARE(f.cbAutoReturn->isChecked(), autoReturn);

        editor.ClickTab(2);

        // The digit 2 and the spider at row 7, column 15 were stored on leaving, whatever the
        // state of the box.
        QCOMPARE(f.Screens[1], EmptyScreen("2000", "e7F"));
        QCOMPARE(f.CurrentScreen, 2);
        QCOMPARE(f.TabScreen->TabIndex(), 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("2"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        if (autoReturn) {
            // The screen entered shows the link written in the same pass.
            QCOMPARE(f.Screens[2], std::string("0010"));
            QCOMPARE(f.cbNeigbourDown->ItemIndex(), 1);
            QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 2 to 1 added."));
        } else {
            // Without the pass, screen 2 keeps its initial string and the status line its first
            // text.
            QCOMPARE(f.Screens[2], std::string("0000"));
            QCOMPARE(f.cbNeigbourDown->ItemIndex(), 0);
            QCOMPARE(editor.Status(), QStringLiteral("Ok"));
        }

        // A link made while the box was clear gets its reverse at the first
        // tab change after it is checked again.
        if (!autoReturn)
            editor.Click(f.cbAutoReturn);
        editor.ClickTab(3);
        // With the box checked throughout, screen 2 already showed the link and is stored with it.
        // In the other case it is stored as 0000 first, and the pass that follows sets the third
        // digit.
        QCOMPARE(f.Screens[2], EmptyScreen("0010"));
        QCOMPARE(f.Screens[1], EmptyScreen("2000", "e7F"));
        // In the checked case this is still the message of the first tab change, as the second
        // pass had nothing to add.
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 2 to 1 added."));
        QCOMPARE(f.EdCurr->text(), QStringLiteral("3"));
    }

    // Each row goes through one change from screen 1 to screen 20. A link at a position asks for a
    // link back at the opposite position of the screen it names, and this is written only where
    // that digit is still 0.
    void autoReturnPass_data() {
        QTest::addColumn<QStringList>("screens");  // "n:text" before the tab change
        QTest::addColumn<QStringList>("expected"); // the entries that change
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("hint"); // the status line's tooltip: every message
        // Screen 3 has itself above, so it also gets itself below: 3000 becomes 3030.
        QTest::newRow("self-link")
            << QStringList{"3:3000"} << QStringList{"3:3030"} << "Auto-Return from 3 to 3 added."
            << QStringList{"Auto-Return from 3 to 3 added."};
        // Screens 5 and 7 already point at each other. Screen 3 names 5 as well, but the lower
        // digit of 5 is taken by 7, so it is not overwritten and no message appears.
        QTest::newRow("already linked back")
            << QStringList{"3:5000", "5:0070", "7:5000"} << QStringList{} << "Ok" << QStringList{};
        // Screens are visited in ascending order. Screen 2 fills the lower digit of 5, and screen
        // 3 then finds it occupied.
        QTest::newRow("competing links: the lower screen wins")
            << QStringList{"2:5000", "3:5000"} << QStringList{"5:0020"}
            << "Auto-Return from 5 to 2 added." << QStringList{"Auto-Return from 5 to 2 added."};
        // In the strings the numbers are single characters, F for 15 and C for 12.
        QTest::newRow("screens 10 to 20 are named in decimal")
            << QStringList{"12:F000"} << QStringList{"15:00C0"}
            << "Auto-Return from 15 to 12 added."
            << QStringList{"Auto-Return from 15 to 12 added."};
        QTest::newRow("an empty screen gets the link")
            << QStringList{"3:5000c0Wk0Wd0We4A"} << QStringList{"5:0030"}
            << "Auto-Return from 5 to 3 added." << QStringList{"Auto-Return from 5 to 3 added."};
        // The links are right to 6 and left to 9, so 6 gets its left digit and 9 its right one.
        // The line keeps the later message, the hint holds both.
        QTest::newRow("several links: the last message stays")
            << QStringList{"4:0609"} << QStringList{"6:0004", "9:0400"}
            << "Auto-Return from 9 to 4 added."
            << QStringList{"Auto-Return from 6 to 4 added.", "Auto-Return from 9 to 4 added."};
        // Screen 4 has two characters, so its 5 is not followed; and the link from 6 to 4 is not
        // answered, because 4 has no lower digit to write to.
        QTest::newRow("too short to link or to be linked")
            << QStringList{"4:50", "6:4000"} << QStringList{} << "Ok" << QStringList{};
        // The new digit stands in front of the wall rows of screen 1, which shows that the screen
        // was stored before the pass ran.
        QTest::newRow("a link into the screen just left")
            << QStringList{"5:1000"} << QStringList{"1:0050c0Wk0Wd0W"}
            << "Auto-Return from 1 to 5 added." << QStringList{"Auto-Return from 1 to 5 added."};
        // Screen 20 must show the new link at once, which the loop over the selectors at the end
        // of the test checks.
        QTest::newRow("a link into the screen entered")
            << QStringList{"3:0K00"} << QStringList{"20:0003"} << "Auto-Return from 20 to 3 added."
            << QStringList{"Auto-Return from 20 to 3 added."};
    }
    void autoReturnPass() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(QStringList, screens);
        QFETCH(QStringList, expected);
        QFETCH(QString, status);
        QFETCH(QStringList, hint);
        ui::TPimoEditor& f = *editor.Form;
        PutScreens(f, Entries(screens));
        // The copy is taken after the setup, so the final comparison covers all the screens,
        // including those no row mentions.
        ScreenStrings want = f.Screens;
        // Set before the expected entries are applied, so that a row can replace it, as the one
        // with a link into screen 1 does.
        want[1] = EmptyScreen("0000"); // stored as it is left
        for (const auto& [screen, text] : Entries(expected))
            want[screen] = text;

        editor.ClickTab(20);

        QCOMPARE(f.Screens, want);
        QCOMPARE(editor.Status(), status);
        QCOMPARE(f.StatusBar1->PanelHint(1), hint.join(QLatin1Char('\n')));
        // The selectors are compared with the string after the pass, so a screen loaded too early
        // would fail.
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(Selector(f, p)->ItemIndex(), HexValue(f.Screens[20], p));
    }

    // The line shows the last message of a pass; its tooltip shows them all
    // until the next message replaces the line.
    void statusTooltipListsEveryMessageOfThePass() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Three links, 3 above, 6 to the right and 9 to the left, produce three messages in one
        // pass.
        PutScreens(f, Entries({"4:3609"}));

        editor.ClickTab(4);

        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 9 to 4 added."));
        const QString all = QStringLiteral("Auto-Return from 3 to 4 added.\n"
                                           "Auto-Return from 6 to 4 added.\n"
                                           "Auto-Return from 9 to 4 added.");
        // Panel 1 is the second label of the status bar, as the index counts from 0.
        QLabel* line = f.StatusBar1->findChildren<QLabel*>().at(1);
        QCOMPARE(ToolTipShownOver(editor, line), all);

        // A pass that adds nothing leaves line and tooltip as they were.
        editor.ClickTab(5);
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 9 to 4 added."));
        QCOMPARE(f.StatusBar1->PanelHint(1), all);

        // Any other message replaces the line, and the list goes with it.
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        // A press and release on the same spot leaves the item where it is, but still reports its
        // position: column 15, row 7.
        editor.Press(QPoint(600, 260));
        editor.Release(QPoint(600, 260));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 new Position: (15,7)"));
        QCOMPARE(f.StatusBar1->PanelHint(1), QString());
        QCOMPARE(ToolTipShownOver(editor, line), QString());
    }

    // Z reads as 35 and the slash as -1, both outside the screens 1 to 20. They stand once in the
    // screen entered and once in a screen that is merely visited by the pass.
    void digitNamingNoScreenIsSkipped_data() {
        QTest::addColumn<QString>("screen4");
        QTest::addColumn<QString>("screen9");
        QTest::newRow("above K in the screen entered") << "Z000c0Wk0Wd0We4A"
                                                       << "0000";
        QTest::newRow("below 0 in the screen entered") << "0/00c0Wk0Wd0We4A"
                                                       << "0000";
        QTest::newRow("in another screen") << "0000c0Wk0Wd0We4A"
                                           << "0Z0~";
    }
    void digitNamingNoScreenIsSkipped() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(QString, screen4);
        QFETCH(QString, screen9);
        ui::TPimoEditor& f = *editor.Form;
        // Screen 11 has 4 above it, so a pass that gets beyond the bad digit must write 11 below
        // screen 4.
        PutScreens(f, {{4, screen4.toStdString()},
                       {9, screen9.toStdString()},
                       {11, "4000"}}); // 11: visited after the bad digit

        editor.ClickTab(4);

        QCOMPARE(f.CurrentScreen, 4);
        QCOMPARE(f.TabScreen->TabIndex(), 3);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("4"));
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        QCOMPARE(editor.ControlOf(1)->pos(), QPoint(360, 120));
        // The bad digit neither stops the pass nor the loading of the screen, and the new link is
        // shown.
        QCOMPARE(f.cbNeigbourDown->ItemIndex(), 11);
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 4 to 11 added."));
        std::string linked = screen4.toStdString();
        // Index 2 is the lower neighbour and B stands for 11. The rest of the string, with the bad
        // digit in it, must stay as it was.
        linked[2] = 'B';
        QCOMPARE(f.Screens[4], linked);
        QCOMPARE(f.Screens[9], screen9.toStdString());

        // The next storing writes screen 4's controls into screen 4's string.
        editor.ClickTab(1);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.Screens[1], EmptyScreen("0000"));
        // The first two digits are left out of the comparison. A selector does not take over a
        // digit it cannot show, so what is stored there need not equal the original character.
        QCOMPARE(f.Screens[4].substr(2), std::string("B0c0Wk0Wd0We4A"));
    }

    // Picking an upper or lower neighbour stores the screen and refreshes the previews straight
    // away; for the other two positions nothing is written until the screen is left.
    void pickingANeighbour_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<QRect>>("previews");
        QTest::newRow("Up stores and shows the row above")
            << 1 << QString::fromStdString(EmptyScreen("2000", "e7F"))
            << QList<QRect>{{760, 40, 80, 38}};
        QTest::newRow("Down stores and shows the row below")
            << 3 << QString::fromStdString(EmptyScreen("0020", "e7F"))
            << QList<QRect>{{0, 680, 1280, 38}};
        QTest::newRow("Right does neither") << 2 << "0000" << QList<QRect>{};
        QTest::newRow("Left does neither") << 4 << "0000" << QList<QRect>{};
    }
    void pickingANeighbour() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, position);
        QFETCH(QString, stored);
        QFETCH(QList<QRect>, previews);
        ui::TPimoEditor& f = *editor.Form;
        // The first wall row of screen 2 is full and the third has two cells after 19 empty ones,
        // so each direction gives its own rectangle: width 1280 at y = 680, or x = 760 and width
        // 80 at y = 40.
        PutScreens(f, {{2, "0000aWk0Wh0J2A"}});
        QCOMPARE(editor.ClickPalette(ikSpider), 1);

        Selector(f, position)->UserSelect(2);

        QCOMPARE(QString::fromStdString(f.Screens[1]), stored);
        QList<QRect> shown;
        for (std::size_t i = 1; i < f.PreviewShapes.size(); ++i)
            if (f.PreviewShapes[i] != nullptr)
                shown << f.PreviewShapes[i]->geometry();
        QCOMPARE(shown, previews);
        // No auto-return here and no message.
        QCOMPARE(f.Screens[2], std::string("0000aWk0Wh0J2A"));
        // Storing through a selector does not run the auto-return pass, so screen 2 has no link
        // back and the line has not changed.
        QCOMPARE(editor.Status(), QStringLiteral("Ok"));
        QCOMPARE(f.CurrentScreen, 1);
    }

    void rightClickJumpsToTheNeighbour_data() {
        QTest::addColumn<int>("position");
        QTest::newRow("Up") << 1;
        QTest::newRow("Right") << 2;
        QTest::newRow("Down") << 3;
        QTest::newRow("Left") << 4;
    }
    void rightClickJumpsToTheNeighbour() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, position);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        ui::TComboBox* box = Selector(f, position);
        box->UserSelect(5);

        editor.Click(box, Qt::RightButton);

        // The opposite position is two further on: Up 1 and Down 3, Right 2 and Left 4.
        const int back = position <= 2 ? position + 2 : position - 2;
        // The jump stores the screen being left, just as a click on a tab does, with the picked
        // link and the spider in it.
        QCOMPARE(f.Screens[1], EmptyScreen(LinkAt(position, 5).c_str(), "e7F"));
        QCOMPARE(f.Screens[5], LinkAt(back, 1));
        QCOMPARE(f.CurrentScreen, 5);
        QCOMPARE(f.TabScreen->TabIndex(), 4);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("5"));
        QCOMPARE(Selector(f, back)->ItemIndex(), 1);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 5 to 1 added."));
        // The right button must jump without also opening the list of the selector.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void rightClicksThatDoNothing_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("shows");
        QTest::newRow("a selector showing 0") << 2 << 0;
        QTest::newRow("a selector showing the current screen") << 4 << 1;
        QTest::newRow("a selector without a selection") << 1 << -1;
    }
    void rightClicksThatDoNothing() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(int, position);
        QFETCH(int, shows);
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        // Screen 5 names screen 1 on its right without being answered. If the click started a
        // pass, it would write 5 as the left neighbour of screen 1, and the comparison of the
        // strings would fail.
        PutScreens(f, {{5, "0100"}});
        ui::TComboBox* box = Selector(f, position);
        box->SetItemIndex(shows);
        const ScreenStrings before = f.Screens;
        ui::TControl* spider = editor.ControlOf(1);

        editor.Click(box, Qt::RightButton);

        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QVERIFY(f.Screens == before);
        // The same object, not merely an equal one: the screen was not loaded again.
        QCOMPARE(editor.ControlOf(1), spider);
        QCOMPARE(box->ItemIndex(), shows);
        QCOMPARE(editor.Status(), QStringLiteral("Ok"));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void leftPressOpensTheListWithoutJumping() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.cbNeigbourRight->SetItemIndex(5);
        const ScreenStrings before = f.Screens;

        editor.Click(f.cbNeigbourRight);

        // The list may take a moment to appear, so the check is repeated until it does or the time
        // runs out.
        QTRY_VERIFY(f.cbNeigbourRight->view()->isVisible());
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QVERIFY(f.Screens == before);
        // An open popup would take the mouse input that follows, so it is closed before the window
        // goes.
        f.cbNeigbourRight->hidePopup();
    }

    void playerPictureFollowsTheScreen() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const QImage colour = PictureFile("Pic/Player-Square.png");
        const QImage greyed = PictureFile("Pic/Player-Square-bw.png");
        // Two missing files would give two equal null images, and the comparisons below would say
        // nothing.
        QVERIFY(!colour.isNull() && !greyed.isNull() && colour != greyed);
        struct Step {
            int Screen;
            bool Enabled;
        };
        // Screen 1 is entered from screen 3 and again from screen 20, so the picture has to come
        // back as well as turn grey.
        for (const Step step :
             {Step{2, false}, Step{3, false}, Step{1, true}, Step{20, false}, Step{1, true}}) {
            // Names the step in the failure text, since the loop runs as one test and the line
            // alone would not tell which screen failed.
            const QByteArray where = "on screen " + QByteArray::number(step.Screen);
            editor.ClickTab(step.Screen);
            QVERIFY2(f.ImagePlayer->isEnabled() == step.Enabled, where);
            QVERIFY2(f.ImagePlayer->toolTip() ==
                         (step.Enabled ? QString()
                                       : QStringLiteral("The player start goes on screen 1 only.")),
                     where);
            QVERIFY2(f.ImagePlayer->Picture().toImage().convertToFormat(QImage::Format_ARGB32) ==
                         (step.Enabled ? colour : greyed),
                     where);
            // The click places the player start on screen 1 only.
            const int placed = f.ItemSlots.OccupiedCount();
            editor.Click(f.ImagePlayer);
            QVERIFY2(f.ItemSlots.OccupiedCount() == placed + (step.Enabled ? 1 : 0), where);
            QVERIFY2(f.ItemSlots.HasKind(ikPlayer) == step.Enabled, where);
        }
    }

    // The greyed player picture takes no click, but says why when the pointer
    // rests on it.
    void disabledPlayerPictureExplainsItself() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        editor.ClickTab(2);
        QVERIFY(!f.ImagePlayer->isEnabled());
        // The picture is disabled but must still take the help event, or the pointer would get no
        // explanation.
        QCOMPARE(ToolTipShownOver(editor, f.ImagePlayer),
                 QStringLiteral("The player start goes on screen 1 only."));
        editor.ClickTab(1);
        QCOMPARE(ToolTipShownOver(editor, f.ImagePlayer), QString());
    }
};

// Generates main, which creates the application and runs the private slots; slots ending in _data
// supply the rows for the test of the same name.
QTEST_MAIN(NavigationTest)
#include "NavigationTest.moc"
