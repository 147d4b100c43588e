// A whole editing session done with the mouse alone: items and a wall from
// the palette, drags, a right-button widening, a deletion by a low drop,
// neighbours picked from the open lists, and tab clicks back and forth. It
// ends with every edit in the stored screen strings.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"

#include <QLineEdit>

using namespace pimo;
using namespace pimo::test;

class EditingSessionTest : public QObject {
    Q_OBJECT
  private slots:
    void aSessionWithTheMouseEndsWithEveryEditStored() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;

        // Screen 1. A spider, held 20 right and 10 down of its corner, to column 5, row 10.
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        editor.Drag(QPoint(580, 250), QPoint(180, 370));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 new Position: (5,10)"));

        // A wall, widened to 140 with the right button (three cells at the
        // release), then dragged up into the first wall row at column 3.
        QCOMPARE(editor.ClickPalette(ikWall), 2);
        editor.Press(QPoint(570, 250), Qt::RightButton);
        editor.MoveTo(QPoint(620, 260));
        editor.MoveTo(QPoint(680, 250));
        editor.Release(QPoint(680, 250), Qt::RightButton);
        QCOMPARE(editor.Status(), QStringLiteral("Wall 2 new Position: (15,8), width 3"));
        editor.Drag(QPoint(570, 290), QPoint(90, 90));
        QCOMPARE(editor.Status(), QStringLiteral("Wall 2 new Position: (3,3), width 3"));

        // A bat dropped into the bottom row is deleted; its slot is taken by a red key.
        QCOMPARE(editor.ClickPalette(ikBat), 3);
        editor.Drag(QPoint(580, 250), QPoint(580, 680));
        QCOMPARE(editor.Status(), QStringLiteral("Item 3 deleted."));
        QCOMPARE(editor.ClickPalette(ikKeyR), 3);
        editor.Drag(QPoint(570, 250), QPoint(770, 570));
        QCOMPARE(editor.Status(), QStringLiteral("Item 3 new Position: (20,15)"));

        // The water bar, and screen 2 as the right neighbour.
        editor.Click(f.ImageWater);
        editor.PickFromList(f.cbNeigbourRight, 2);
        QCOMPARE(f.cbNeigbourRight->Text(), QStringLiteral("2"));

        // Screen 2 gets its way back to screen 1 from the auto-return pass.
        editor.ClickTab(2);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("2"));
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 2 to 1 added."));
        QCOMPARE(f.cbNeigbourLeft->Text(), QStringLiteral("1"));

        // A raft in the lowest row that stays, and screen 3 below.
        QCOMPARE(editor.ClickPalette(ikRaft), 1);
        editor.Drag(QPoint(580, 250), QPoint(380, 650));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 new Position: (10,17)"));
        editor.PickFromList(f.cbNeigbourDown, 3);
        QCOMPARE(f.Screens[2], std::string("0031c0Wk0Wd0WhHA"));

        // Back and forth: the edits of both screens survive every switch.
        editor.ClickTab(1);
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 3 to 2 added."));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 3);
        QVERIFY(f.ImageWaterBar->Visible());
        editor.ClickTab(2);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 1);
        editor.ClickTab(3);
        QCOMPARE(f.cbNeigbourUp->Text(), QStringLiteral("2"));
        editor.ClickTab(1);
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));

        QCOMPARE(f.Screens[1], std::string("0200c023Rk0Wd0WeA5qFKs00"));
        QCOMPARE(f.Screens[2], std::string("0031c0Wk0Wd0WhHA"));
        QCOMPARE(f.Screens[3], std::string("2000c0Wk0Wd0W"));
        for (int k = 4; k <= 20; ++k)
            QCOMPARE(f.Screens[k], std::string("0000"));
        QCOMPARE(f.EncodeScreen(), f.Screens[1]);
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }
};

QTEST_MAIN(EditingSessionTest)
#include "EditingSessionTest.moc"
