// Clicks on the item palette: what each picture places, in which slot, and
// what the palette refuses.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"
#include "level/Messages.h"

using namespace pimo;
using namespace pimo::test;

namespace {

// Where every palette click puts the new control's top-left corner.
const QPoint kSpot(560, 240);

// Fills every free slot with spiders straight through AddItem.
void FillAllSlots(ui::TPimoEditor& f) {
    // FirstFreeSlot returns 0 when nothing is free, so slot numbers start at 1. The loop ends only
    // because each AddItem takes a slot. Calling AddItem directly keeps the palette's own refusals
    // out of the setup.
    while (f.ItemSlots.FirstFreeSlot() != 0)
        f.AddItem(ikSpider, 1, 1, 2);
}

} // namespace

// Each test builds a WorkFolder and then an EditorUnderTest, so the editor is destroyed before the
// folder, and no test sees items placed by another. The tests lean on ClickPalette's result: the
// number of the slot that was filled, or 0 when the click placed nothing.
class PaletteTest : public QObject {
    Q_OBJECT
  private slots:
    void eachPicturePlacesItsKindAtThePlacementSpot_data() {
        // Qt Test checks the type of each streamed value against its column, and QFETCH must name
        // the same type. The int(...) casts in the rows keep the kinds matching this int column.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("stretch");
        // Kinds whose picture is drawn at its own size and clipped.
        QTest::newRow("player 80x139, not 140") << int(ikPlayer) << 80 << 139 << false;
        QTest::newRow("light") << int(ikLight) << 40 << 80 << false;
        QTest::newRow("bat") << int(ikBat) << 80 << 120 << false;
        QTest::newRow("spider") << int(ikSpider) << 80 << 80 << false;
        QTest::newRow("snake") << int(ikSnake) << 80 << 40 << false;
        QTest::newRow("raft") << int(ikRaft) << 80 << 40 << false;
        QTest::newRow("magenta key") << int(ikKeyM) << 40 << 40 << false;
        QTest::newRow("medi kit") << int(ikMediKit) << 40 << 40 << false;
        QTest::newRow("green key") << int(ikKeyG) << 40 << 40 << false;
        QTest::newRow("red key") << int(ikKeyR) << 40 << 40 << false;
        QTest::newRow("scorpion") << int(ikScorpion) << 40 << 40 << false;
        QTest::newRow("grenade") << int(ikGranade) << 40 << 80 << false;
        // Kinds whose picture is scaled to the control.
        QTest::newRow("victim 80x80 stretched") << int(ikVictim) << 80 << 80 << true;
        QTest::newRow("moth") << int(ikMoth) << 200 << 200 << true;
        QTest::newRow("barrier") << int(ikBarrier) << 80 << 200 << true;
        QTest::newRow("magenta door") << int(ikDoorM) << 40 << 200 << true;
        QTest::newRow("green door") << int(ikDoorG) << 40 << 200 << true;
        QTest::newRow("red door") << int(ikDoorR) << 40 << 200 << true;
        QTest::newRow("blinking barrier") << int(ikBarrierBlink) << 80 << 200 << true;
    }
    void eachPicturePlacesItsKindAtThePlacementSpot() {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, stretch);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;

        // On an empty screen the first item takes slot 1, which the lines below use as the index
        // into both ItemSlots and SlotControls.
        QCOMPARE(editor.ClickPalette(kind), 1);
        const TItemSlot& slot = f.ItemSlots[1];
        QCOMPARE(slot.Kind, kind);
        // Columns and rows count from 1 in cells of 40 pixels: the spot's x of 560 gives 560 / 40
        // + 1 = 15, and its y of 240 gives 240 / 40 + 1 = 7.
        QCOMPARE(slot.Col, 15);
        QCOMPARE(slot.Row, 7);
        auto* image = qobject_cast<ui::TImage*>(f.SlotControls[1]);
        QVERIFY(image != nullptr);
        QCOMPARE(image->parentWidget(), static_cast<QWidget*>(f.Panel1));
        // The geometry is relative to the parent, so the check on Panel1 above is what makes kSpot
        // a position within the panel.
        QCOMPARE(image->geometry(), QRect(kSpot, QSize(width, height)));
        QCOMPARE(image->Stretch, stretch);
        QVERIFY(!image->IsPlaceholder());
        QVERIFY(!image->Picture().isNull());
        // Tag holds the control's slot number, the link from a control back to its entry in
        // ItemSlots.
        QCOMPARE(image->Tag, 1);
        QCOMPARE(image->DragMode, ui::dmAutomatic);
        QVERIFY(image->isVisible());
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        // The new item lies over everything else at the spot.
        QCOMPARE(f.Panel1->childAt(kSpot + QPoint(5, 5)), static_cast<QWidget*>(image));
    }

    // The window's own pictures come from its drawings (src/editor/pictures),
    // decoded at build time: each control shows its drawing pixel for pixel,
    // in size, rows, byte order and transparency.
    void eachBuiltInPictureIsItsDrawing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("drawing");
        // The pair's int member takes the kinds without casts. Unlike the placement table, this
        // list includes the wall and the water, whose clicks have tests of their own below.
        const std::pair<int, const char*> palette[] = {
            {ikWall, "palette-wall"},
            {ikDoorM, "palette-door-magenta"},
            {ikDoorG, "palette-door-green"},
            {ikDoorR, "palette-door-red"},
            {ikKeyM, "palette-key-magenta"},
            {ikKeyG, "palette-key-green"},
            {ikKeyR, "palette-key-red"},
            {ikBarrier, "palette-barrier"},
            {ikBarrierBlink, "palette-barrier-blink"},
            {ikSpider, "palette-spider"},
            {ikBat, "palette-bat"},
            {ikMoth, "palette-moth"},
            {ikSnake, "palette-snake"},
            {ikScorpion, "palette-scorpion"},
            {ikPlayer, "palette-player"},
            {ikVictim, "palette-victim"},
            {ikLight, "palette-light"},
            {ikGranade, "palette-granade"},
            {ikMediKit, "palette-medikit"},
            {ikRaft, "palette-raft"},
            {ikWater, "palette-water"},
        };
        // The drawing's name serves both as the row's label and as the file name without its
        // extension, so a failing row names the picture to look at.
        for (const auto& [kind, drawing] : palette)
            QTest::newRow(drawing) << kind << QString::fromLatin1(drawing);
        // Not on the palette: the item template and the water bar.
        QTest::newRow("image-dyn") << -1 << QStringLiteral("image-dyn");
        // The negative numbers are markers for controls outside PaletteImages. The test must sort
        // them out before it uses kind as an index.
        QTest::newRow("water-bar") << -2 << QStringLiteral("water-bar");
    }
    void eachBuiltInPictureIsItsDrawing() {
        QFETCH(int, kind);
        QFETCH(QString, drawing);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const ui::TImage* control = kind == -1   ? f.ImageDyn
                                    : kind == -2 ? f.ImageWaterBar
                                                 : f.PaletteImages[kind];
        QVERIFY(control != nullptr);
        // A picture on screen keeps its transparency premultiplied, as a
        // decoded PNG turned into a picture does.
        const QImage expected = QImage(QStringLiteral(PIMO_SOURCE_DIR "/src/editor/pictures/") +
                                       drawing + QStringLiteral(".png"))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .convertToFormat(QImage::Format_ARGB32);
        // QImage gives a null image when the file is missing or can't be decoded. Checking that
        // first keeps a wrong path from showing up as a difference in pixels.
        QVERIFY(!expected.isNull());
        // Both sides end in the same format, so the comparison is about size and pixels.
        // Premultiplying loses colour where alpha is low, and all of it where alpha is 0, so the
        // expected image must make the same detour or such pixels could differ.
        QCOMPARE(control->Picture().toImage().convertToFormat(QImage::Format_ARGB32), expected);
    }

    void theWallPictureAddsAWhiteShape() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikWall), 1);
        // A wall is a TShape, not a TImage like the other placed items, so code that walks
        // SlotControls can't assume one control type.
        auto* wall = qobject_cast<ui::TShape*>(f.SlotControls[1]);
        QVERIFY(wall != nullptr);
        QCOMPARE(wall->geometry(), QRect(kSpot, QSize(80, 200)));
        QCOMPARE(wall->BrushColor(), QColor(Qt::white));
        QCOMPARE(wall->Tag, 1);
        QCOMPARE(wall->DragMode, ui::dmAutomatic);
        QCOMPARE(f.ItemSlots[1].Span, 2);
        // Until its first release it counts in the second wall row.
        QCOMPARE(f.EncodeScreen(), std::string("0000c0Wk0E2Gd0W"));
        // What the window shows: white inside its outline.
        const QImage shown = wall->grab().toImage();
        // The point (40, 100) is the middle of the 80x200 control, well away from its outline.
        QCOMPARE(shown.pixelColor(40, 100), QColor(Qt::white));
    }

    void repeatedClicksStackItemsInSuccessiveSlots() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        for (int n = 1; n <= 4; ++n) {
            // No item is moved between clicks, so slots fill in the order 1, 2, 3, 4 although all
            // four items share one position.
            QCOMPARE(editor.ClickPalette(ikSpider), n);
            QCOMPARE(f.ItemSlots[n].Kind, int(ikSpider));
            QCOMPARE(f.SlotControls[static_cast<std::size_t>(n)]->Tag, n);
            QCOMPARE(f.SlotControls[static_cast<std::size_t>(n)]->pos(), kSpot);
            // childAt returns the topmost child at a point, so this shows that each new spider
            // covers the ones before it.
            QCOMPARE(f.Panel1->childAt(kSpot + QPoint(5, 5)),
                     static_cast<QWidget*>(f.SlotControls[static_cast<std::size_t>(n)]));
        }
        QCOMPARE(f.ItemSlots.OccupiedCount(), 4);
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        // Each spider adds one triple after the fixed start: its letter, then row 7, then column
        // 15 written as F. Four spiders at the same spot give e7F four times.
        QCOMPARE(f.EncodeScreen(), std::string("0000c0Wk0Wd0We7Fe7Fe7Fe7F"));
    }

    void aSlotFreedByTheUserIsFilledFirst() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(editor.ClickPalette(ikKeyM), n);
        // Take the two top keys off the pile, then drop the third into the
        // water row, which deletes it.
        editor.Drag(kSpot + QPoint(10, 10), QPoint(50, 50));
        // The first drag took key 5, so key 4 is now on top. It is held 10 pixels inside its
        // corner, so a drop at (130, 50) puts the corner at (120, 40): column 120 / 40 + 1 = 4,
        // row 2.
        editor.Drag(kSpot + QPoint(10, 10), QPoint(130, 50));
        QCOMPARE(f.ItemSlots[5].Col, 2);
        QCOMPARE(f.ItemSlots[4].Col, 4);
        // The drop leaves the key's corner at y = 690, inside the bottom strip from 680 to 720
        // that the water bar covers when shown.
        editor.Drag(kSpot + QPoint(10, 10), QPoint(570, 700));
        QCOMPARE(editor.Status(), QStringLiteral("Item 3 deleted."));
        QCOMPARE(f.ItemSlots[3].Kind, 0);
        // Deleting an item clears both records of the slot: the kind goes back to 0 and the
        // control pointer to null.
        QVERIFY(f.SlotControls[3] == nullptr);

        // Slot 3 is free again while 4 and 5 are still taken, so the lowest free number wins. The
        // next bat finds 1 to 5 full and gets 6.
        QCOMPARE(editor.ClickPalette(ikBat), 3);
        QCOMPARE(f.ItemSlots[3].Kind, int(ikBat));
        QCOMPARE(f.SlotControls[3]->Tag, 3);
        QCOMPARE(f.SlotControls[3]->geometry(), QRect(kSpot, QSize(80, 120)));
        QCOMPARE(editor.ClickPalette(ikBat), 6);
        QCOMPARE(f.ItemSlots[6].Kind, int(ikBat));
        // Slot order is the order of the triples.
        QCOMPARE(f.EncodeScreen(), std::string("0000c0Wk0Wd0Wk7Fk7Fd7Fk24k22d7F"));
    }

    void aSecondOnePerScreenItemIsRefused_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("victim") << int(ikVictim);
        QTest::newRow("moth") << int(ikMoth);
        QTest::newRow("raft") << int(ikRaft);
    }
    void aSecondOnePerScreenItemIsRefused() {
        QFETCH(int, kind);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(kind), 1);
        // Moved away, the first one still counts.
        editor.Drag(kSpot + QPoint(10, 10), QPoint(50, 50));
        // The count is taken after the drag, so any difference later comes from the refused click,
        // such as a control created and then left behind.
        const int childrenBefore = f.Panel1->children().size();
        QCOMPARE(editor.ClickPalette(kind), 0);
        QCOMPARE(editor.Dialogs.Messages, QStringList{QString::fromUtf8(kItemAlreadyOnScreen)});
        QCOMPARE(f.Panel1->children().size(), childrenBefore);
        QCOMPARE(f.ItemSlots[2].Kind, 0);
        // Other kinds are still placed.
        QCOMPARE(editor.ClickPalette(ikSpider), 2);
        // The spiders get 2 and 3, so the refused click used up no slot number.
        QCOMPARE(editor.ClickPalette(ikSpider), 3);
        QCOMPARE(editor.Dialogs.Messages.size(), 1);
    }

    void aFullScreenTakesNoMoreItems() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        FillAllSlots(f);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 100);
        const std::string before = f.EncodeScreen();
        const int childrenBefore = f.Panel1->children().size();

        // The victim is limited to one per screen, but none has been placed here, so it passes
        // that check and is refused for lack of room like the other two.
        for (int kind : {int(ikSpider), int(ikWall), int(ikVictim)}) {
            // Clearing the list on each pass lets the comparison demand exactly one message per
            // click.
            editor.Dialogs.Messages.clear();
            QCOMPARE(editor.ClickPalette(kind), 0);
            QCOMPARE(editor.Dialogs.Messages, QStringList{QString::fromUtf8(kScreenFull)});
        }
        QCOMPARE(f.Panel1->children().size(), childrenBefore);
        QCOMPARE(f.EncodeScreen(), before);
    }

    void onePerScreenIsCheckedBeforeRoom() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikRaft), 1);
        // The raft keeps slot 1 and the spiders take the rest, so both reasons for refusal now
        // hold. The message shows which one is tested first.
        FillAllSlots(f);
        QCOMPARE(editor.ClickPalette(ikRaft), 0);
        QCOMPARE(editor.Dialogs.Messages, QStringList{QString::fromUtf8(kItemAlreadyOnScreen)});
    }

    void theWaterPictureTogglesTheWaterBar_data() {
        QTest::addColumn<bool>("screenFull");
        QTest::newRow("free slots") << false;
        QTest::newRow("all 100 slots taken") << true;
    }
    void theWaterPictureTogglesTheWaterBar() {
        QFETCH(bool, screenFull);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        if (screenFull)
            FillAllSlots(f);
        const int used = f.ItemSlots.OccupiedCount();
        // The string without water is kept as the reference, so the same checks work for an empty
        // and a full screen.
        const std::string dry = f.EncodeScreen();

        // Water is a property of the screen and takes no slot, so a plain Click is used instead of
        // ClickPalette, and a full screen doesn't stop it.
        editor.Click(f.ImageWater);
        QVERIFY(f.ImageWaterBar->isVisible());
        QCOMPARE(f.ImageWaterBar->geometry(), QRect(0, 680, 1280, 40));
        // The water's triple comes after those of all the slots, so it can be checked as a suffix.
        // The second click must remove it again without a trace.
        QCOMPARE(f.EncodeScreen(), dry + "s00");
        editor.Click(f.ImageWater);
        QVERIFY(!f.ImageWaterBar->Visible());
        QCOMPARE(f.EncodeScreen(), dry);

        QCOMPARE(f.ItemSlots.OccupiedCount(), used);
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        QCOMPARE(editor.Status(), QStringLiteral("Ok"));
    }

    void thePlayerIsPlacedOnlyOnScreenOne() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        for (int screen = 2; screen <= 20; ++screen) {
            editor.ClickTab(screen);
            QCOMPARE(f.CurrentScreen, screen);
            QVERIFY(!f.ImagePlayer->isEnabled());
            // The player's picture is disabled here, so the click gives 0 without any message,
            // unlike the refusals for a full screen or a second raft.
            QCOMPARE(editor.ClickPalette(ikPlayer), 0);
            // The light placed on the previous screen isn't counted: after a change of tab,
            // ItemSlots holds the items of the current screen.
            QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
            // The other pictures still work there.
            QCOMPARE(editor.ClickPalette(ikLight), 1);
        }
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        editor.ClickTab(1);
        QVERIFY(f.ImagePlayer->isEnabled());
        // Nothing was placed on screen 1 before the tour of the other screens, so the player gets
        // slot 1.
        QCOMPARE(editor.ClickPalette(ikPlayer), 1);
        QCOMPARE(f.ItemSlots[1].Kind, int(ikPlayer));
    }
};

// The macro supplies main with the application object that widgets need. The moc include after it
// is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(PaletteTest)
#include "PaletteTest.moc"
