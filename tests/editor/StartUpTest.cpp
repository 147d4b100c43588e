// The window as it starts, and screens loaded onto its controls.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>

using namespace pimo;
using namespace pimo::test;

// Two checks of the form against fixed values: the state it has right after construction, and the
// controls it builds from a screen string. The second test goes full circle, from string to
// controls and back to the same string, so an item or link lost on the way shows up.
class StartUpTest : public QObject {
    Q_OBJECT
  private slots:
    void startsWithAnEmptyLevelOnScreenOne() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // windowTitle() returns the text with Qt's [*] marker still in it, so this compares the
        // same whether or not the level is modified.
        QCOMPARE(f.windowTitle(), QStringLiteral("RIRIZE-L01[*] – PIMO Editor"));
        QCOMPARE(f.size(), QSize(1920, 1080));
        QCOMPARE(f.CurrentScreen, 1);
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(f.Screens[k], std::string("0000"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.TabScreen->TabCount(), 20);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        for (auto* box : {f.cbNeigbourUp, f.cbNeigbourRight, f.cbNeigbourDown, f.cbNeigbourLeft})
            QCOMPARE(box->Text(), QStringLiteral("0"));
        QVERIFY(f.cbAutoReturn->isChecked());
        QVERIFY(!f.ImageWaterBar->Visible());
        QCOMPARE(f.StatusBar1->PanelText(0), QStringLiteral("Status"));
        QCOMPARE(f.StatusBar1->PanelText(1), QStringLiteral("Ok"));
        QVERIFY(f.ImagePlayer->isEnabled());
        // The two leading spaces belong to the entry's text; the comparison is exact.
        QCOMPARE(f.ColorBox1->Text(), QStringLiteral("  5 Blue"));
        QCOMPARE(f.ColorBox2->Text(), QStringLiteral("13 Dark Green"));
        QCOMPARE(f.ColorBox3->Text(), QStringLiteral("  6 Light Blue"));
        QCOMPARE(f.Panel1->geometry(), QRect(0, 32, 1280, 720));
        // The panel sits at (0,32) in its parent but at (56,136) in the window, so positions must
        // be mapped before the two are mixed.
        QCOMPARE(f.Panel1->mapTo(&f, QPoint(0, 0)), QPoint(56, 136));
    }

    void loadsAScreenWithNeighboursAWallAndASpiderOntoTheControls() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The screens 3 and 12 are the ones the shown screen links to as up and down; their walls
        // supply the preview shapes checked below.
        PutScreens(f, {{3, "0000c0Wk0Wh0J2A"}, {12, "0000aWk0Wd0W"}}, "30C1c0Wk044Od0We4A");
        QCOMPARE(f.cbNeigbourUp->ItemIndex(), 3);
        QCOMPARE(f.cbNeigbourRight->ItemIndex(), 0);
        QCOMPARE(f.cbNeigbourDown->ItemIndex(), 12);
        QCOMPARE(f.cbNeigbourLeft->ItemIndex(), 1);
        auto* wall = qobject_cast<ui::TShape*>(f.SlotControls[1]);
        QVERIFY(wall != nullptr);
        QCOMPARE(wall->geometry(), QRect(160, 280, 160, 200));
        QCOMPARE(wall->BrushColor(), f.ColorBox2->Selected());
        // Tag holds the control's slot number, so it must agree with the index in SlotControls.
        QCOMPARE(wall->Tag, 1);
        auto* spider = qobject_cast<ui::TImage*>(f.SlotControls[2]);
        QVERIFY(spider != nullptr);
        // Cells are 40 pixels and count from 1: column 10, row 4 gives (10 - 1) * 40 = 360 and (4
        // - 1) * 40 = 120.
        QCOMPARE(spider->geometry(), QRect(360, 120, 80, 80));
        QVERIFY(!spider->IsPlaceholder());
        QVERIFY(!spider->Stretch);
        QCOMPARE(spider->Tag, 2);
        QVERIFY(f.PreviewShapes[1] != nullptr);
        QCOMPARE(f.PreviewShapes[1]->geometry(), QRect(760, 40, 80, 38));
        QVERIFY(f.PreviewShapes[2] != nullptr);
        QCOMPARE(f.PreviewShapes[2]->geometry(), QRect(0, 680, 1280, 38));
        QVERIFY(f.PreviewShapes[3] == nullptr);
        QCOMPARE(f.EncodeScreen(), std::string("30C1c0Wk044Od0We4A"));
    }
};

QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
