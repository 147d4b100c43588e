// Screen strings loaded onto the window: walls, items, selectors, the water
// bar and the grey previews of the neighbours' wall rows, at their pixels.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"
#include "level/Messages.h"

#include <QColor>

using namespace pimo;
using namespace pimo::test;

namespace {

// Neighbour previews are expected in exactly this colour, both as the brush of the shape and as
// the pixel that is finally painted.
const QColor kGrey(0x80, 0x80, 0x80);

// One control expected on the panel: its slot, wall or picture, and rectangle.
struct Placed {
    // Index into SlotControls; the first filled slot is 1. Lists of Placed are written in
    // ascending slot order, because the last entry doubles as the expected number of occupied
    // slots.
    int Slot;
    // True when the control must be a TShape, false when it must be something else.
    bool Wall;
    QRect Rect;
};

// The order up, right, down, left is that of the first four characters of a screen string, so
// index i here belongs to character i.
std::array<ui::TComboBox*, 4> Neighbours(const ui::TPimoEditor& f) {
    return {f.cbNeigbourUp, f.cbNeigbourRight, f.cbNeigbourDown, f.cbNeigbourLeft};
}

// Box n colours wall row n, counted from the top, so a zero-based row number can be used as the
// index.
std::array<ui::TColorBox*, 3> ColourBoxes(const ui::TPimoEditor& f) {
    return {f.ColorBox1, f.ColorBox2, f.ColorBox3};
}

QList<QRect> PreviewRects(const ui::TPimoEditor& f) {
    QList<QRect> rects;
    // Entry 0 is skipped and empty entries are passed over. The rectangles come out in index
    // order, so comparing the list also checks the order in which the previews were made.
    for (std::size_t i = 1; i < f.PreviewShapes.size(); ++i)
        if (f.PreviewShapes[i] != nullptr)
            rects << f.PreviewShapes[i]->geometry();
    return rects;
}

// Widgets on the panel besides its two hidden templates and the water bar.
int PanelControlsBeyondTheDesign(const ui::TPimoEditor& f) {
    // Pending deletions are carried out before the count, otherwise controls of the previous
    // screen could still be found as children of the panel.
    EditorUnderTest::FlushDeletes();
    return f.Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() - 3;
}

} // namespace

// Makes the vector known to Qt's meta-type system, which carries the values of QTest's data
// columns. The macro specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Placed>)

class LoadScreenTest : public QObject {
    Q_OBJECT
  private slots:
    // Decodes one full string, checks it in the controls, the slots and the painted pixels, then
    // encodes it and loads the result again. In a wall row the letter is the colour and the
    // characters after it are run lengths, alternately wall and empty, starting with wall: a3Q3 is
    // 3 wall cells, 26 empty, 3 wall.
    void theWaterScreenWithPlayerAndRaftIsShownAtItsPixels() {
        // The folder is declared before the window, so the window is destroyed first and its
        // folder still exists while it closes.
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.LoadScreen("020Ka3Q3o0Wh0J2AaE2hHFs00");

        // Digits continue with letters after 9, A being 10, so the K of 020K stands for screen 20.
        const int neighbours[] = {0, 2, 0, 20};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Neighbours(f)[static_cast<std::size_t>(i)]->ItemIndex(), neighbours[i]);
        QCOMPARE(f.cbNeigbourLeft->Text(), QStringLiteral("20"));
        // The letters a, o and h pick entries 0, 14 and 7 of the lists. The number in the entry's
        // text is a different one, which is why the text is compared here.
        QCOMPARE(f.ColorBox1->currentText(), QStringLiteral("  3 Medium Green"));
        QCOMPARE(f.ColorBox2->currentText(), QStringLiteral("17 Blinking"));
        QCOMPARE(f.ColorBox3->currentText(), QStringLiteral("10 Light Red"));

        // A cell is 40 pixels wide and high, and columns and rows count from 1: x is (Col - 1) *
        // 40 and y is (Row - 1) * 40. The wall at column 30 therefore starts at 1160, and its span
        // of 3 makes it 120 wide. The height is 200, or five rows, whatever the span.
        const struct {
            int Slot;
            QRect Rect;
            int Col, Row, Span;
            QColor Colour;
        } walls[] = {
            {1, QRect(0, 80, 120, 200), 1, 3, 3, QColor(0x21C842)},
            {2, QRect(1160, 80, 120, 200), 30, 3, 3, QColor(0x21C842)},
            {3, QRect(760, 480, 80, 200), 20, 13, 2, QColor(0xFF7978)},
        };
        for (const auto& w : walls) {
            auto* wall =
                qobject_cast<ui::TShape*>(f.SlotControls[static_cast<std::size_t>(w.Slot)]);
            // QVERIFY leaves the test function on failure, so the lines below can use the pointer.
            QVERIFY(wall != nullptr);
            QCOMPARE(wall->geometry(), w.Rect);
            QCOMPARE(wall->BrushColor(), w.Colour);
            // The Tag leads from a control back to its slot.
            QCOMPARE(wall->Tag, w.Slot);
            QCOMPARE(f.ItemSlots[w.Slot].Kind, int(ikWall));
            QCOMPARE(f.ItemSlots[w.Slot].Col, w.Col);
            QCOMPARE(f.ItemSlots[w.Slot].Row, w.Row);
            QCOMPARE(f.ItemSlots[w.Slot].Span, w.Span);
        }
        // Items take the slots after the walls. Three walls were found, so the first item lands in
        // slot 4.
        auto* player = qobject_cast<ui::TImage*>(f.SlotControls[4]);
        QVERIFY(player != nullptr);
        QCOMPARE(f.ItemSlots[4].Kind, int(ikPlayer));
        // An item is written as kind, row, column: aE2 is row 14, column 2, which gives x = 1 * 40
        // and y = 13 * 40. The height of 139 is no multiple of the cell size.
        QCOMPARE(player->geometry(), QRect(40, 520, 80, 139));
        QVERIFY(!player->Stretch);
        QVERIFY(!player->IsPlaceholder());
        auto* raft = qobject_cast<ui::TImage*>(f.SlotControls[5]);
        QVERIFY(raft != nullptr);
        QCOMPARE(f.ItemSlots[5].Kind, int(ikRaft));
        // hHF is row 17, column 15, hence 14 * 40 and 16 * 40.
        QCOMPARE(raft->geometry(), QRect(560, 640, 80, 40));
        // Three walls and two items; the water marker s00 takes no slot.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 5);
        QVERIFY(f.ImageWaterBar->Visible());
        // Screens 2 and 20 are the right and left neighbours. Previews belong to the upper and
        // lower ones, and both of those digits are 0.
        QVERIFY(PreviewRects(f).isEmpty());
        QVERIFY(editor.Dialogs.Messages.isEmpty());

        // What the panel shows: the walls in their row colours on black, the
        // water along the bottom.
        const QImage shown = f.Panel1->grab().toImage();
        // The first two points are the centres of the walls in row 3, the next lies near the top
        // of the wall in row 13, and (640, 400) falls in the middle wall row, which is empty.
        QCOMPARE(shown.pixelColor(60, 180), QColor(0x21C842));
        QCOMPARE(shown.pixelColor(1220, 180), QColor(0x21C842));
        QCOMPARE(shown.pixelColor(800, 500), QColor(0xFF7978));
        QCOMPARE(shown.pixelColor(640, 400), QColor(Qt::black));
        QVERIFY(shown.pixelColor(1000, 700) != QColor(Qt::black));

        // The lone wall cell at column 32 was not in the string; the rest
        // comes back unchanged, and a second load gives the same screen.
        const std::string encoded = f.EncodeScreen();
        // The runs 0, J, 2 and A add up to 0 + 19 + 2 + 10 = 31 cells. The encoder describes all
        // 32, so the last empty run grows from A to B.
        QCOMPARE(encoded, std::string("020Ka3Q3o0Wh0J2BaE2hHFs00"));
        f.LoadScreen(encoded);
        QCOMPARE(f.EncodeScreen(), encoded);
        QCOMPARE(f.SlotControls[3]->geometry(), QRect(760, 480, 80, 200));
        // Five slots were filled twice, yet five controls remain: the second load removed those of
        // the first.
        QCOMPARE(PanelControlsBeyondTheDesign(f), 5);
        // Loading never runs the selectors' change handlers.
        QCOMPARE(f.Screens[1], std::string("0000"));
    }

    // A character's value decides what happens to its selector: 0 to 20 selects that entry, -1
    // clears the selection, and anything else leaves the selector alone. L is 21 and keeps the 3,
    // while the slash, one below the character 0, gives -1.
    void neighbourDigitsTheSelectorsDoNotListLeaveThemAsTheyWere_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("indexes");
        // Before each load the selectors show 3, 4, 5 and 6.
        QTest::newRow("21 is not listed, / clears")
            << QByteArray("L0/0") << QList<int>{3, 0, -1, 0};
        // The colon follows 9 in the character table and reads as 10, the same value as A; z and ~
        // lie far above 20.
        QTest::newRow("lower-case and tilde") << QByteArray("z~:K") << QList<int>{3, 4, 10, 20};
        // Space, ! and . give -16, -15 and -2, so those selectors stay; the slash gives -1 and
        // clears the last one.
        QTest::newRow("below -1 is ignored") << QByteArray(" !./") << QList<int>{3, 4, 5, -1};
        QTest::newRow("all cleared, fifth char unread")
            << QByteArray("////c") << QList<int>{-1, -1, -1, -1};
        QTest::newRow("empty string reads as 0000") << QByteArray("") << QList<int>{0, 0, 0, 0};
        // With fewer than four characters none is used, not even the valid 7 and K.
        QTest::newRow("too short reads as 0000") << QByteArray("7/K") << QList<int>{0, 0, 0, 0};
        QTest::newRow("with wall rows") << QByteArray("K:L/c0Wk0Wd0W") << QList<int>{20, 10, 5, -1};
    }
    void neighbourDigitsTheSelectorsDoNotListLeaveThemAsTheyWere() {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, indexes);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The last argument becomes the current screen and sets the selectors to 3, 4, 5 and 6,
        // values that show afterwards which of them were left alone.
        PutScreens(f, {{5, "0000c0Wk0Wd0W"}}, "3456");
        // Entry 8 differs from entry 2, which the letter c of the current screen had selected, so
        // a box that was touched by the load can be recognised.
        f.ColorBox1->UserSelect(8);

        f.LoadScreen(text.toStdString());
        for (int i = 0; i < 4; ++i) {
            ui::TComboBox* box = Neighbours(f)[static_cast<std::size_t>(i)];
            QCOMPARE(box->ItemIndex(), indexes[i]);
            // A cleared selector must also look empty, not go on showing its old number.
            if (indexes[i] == -1)
                QVERIFY(box->Text().isEmpty());
        }
        // Strings of five characters or fewer leave the colours alone.
        if (text.size() <= 5)
            QCOMPARE(f.ColorBox1->ItemIndex(), 8);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QVERIFY(!f.ImageWaterBar->Visible());
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        QVERIFY(editor.Dialogs.Errors.isEmpty());
        QCOMPARE(f.Screens[1], std::string("0000"));
    }

    // Colour letters count from a as 0. The backtick sits just before a and gives -1, which clears
    // the box; p, z and the upper-case A are outside the list and leave the box as it was.
    void aColourLetterNotListedKeepsTheBoxAndItsColour_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("indexes");
        // Before each load the colour boxes show 5, 5 and 5; each row is one
        // wall across the screen.
        QTest::newRow("all listed") << QByteArray("0000aWoWnW") << QList<int>{0, 14, 13};
        QTest::newRow("p is past the list") << QByteArray("0000pWkWdW") << QList<int>{5, 10, 3};
        QTest::newRow("z and upper case") << QByteArray("0000zWAWdW") << QList<int>{5, 5, 3};
        QTest::newRow("backtick clears") << QByteArray("0000aWkW`W") << QList<int>{0, 10, -1};
    }
    void aColourLetterNotListedKeepsTheBoxAndItsColour() {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, indexes);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // None of the letters in the table selects entry 5, so a 5 after the load can only mean
        // that the box was kept.
        for (ui::TColorBox* box : ColourBoxes(f))
            box->UserSelect(5);

        f.LoadScreen(text.toStdString());
        QCOMPARE(f.ItemSlots.OccupiedCount(), 3);
        for (int row = 0; row < 3; ++row) {
            ui::TColorBox* box = ColourBoxes(f)[static_cast<std::size_t>(row)];
            QCOMPARE(box->ItemIndex(), indexes[row]);
            auto* wall =
                qobject_cast<ui::TShape*>(f.SlotControls[static_cast<std::size_t>(row + 1)]);
            QVERIFY(wall != nullptr);
            // A run of W is 32 cells, or 1280 pixels. The three wall rows start 200 pixels apart,
            // at 80, 280 and 480.
            QCOMPARE(wall->geometry(), QRect(0, 80 + 200 * row, 1280, 200));
            // The wall takes its colour from the box after the load, so an unlisted letter yields
            // the colour that was kept.
            QCOMPARE(wall->BrushColor(), box->Selected());
        }
    }

    // Each row gives the controls expected after the load and the string the encoder then writes,
    // which shows how an irregular entry is normalised. The placed column may name just the first
    // and last slot of a longer series.
    void odditiesOfTheItemPart_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::vector<Placed>>("placed");
        QTest::addColumn<bool>("water");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("encoded");
        const QByteArray dry = "0000c0Wk0Wd0W";
        QTest::newRow("triple without column gets column 1")
            << dry + "e4" << std::vector<Placed>{{1, false, QRect(0, 120, 80, 80)}} << false
            << QStringList{} << dry + "e41";
        // The wall sits at row 4, but is written back into the first wall row and no longer as an
        // item: 0 wall, 9 empty, 2 wall and L = 21 empty cells, 32 in all.
        QTest::newRow("l places a white wall of span 2")
            << dry + "l4A" << std::vector<Placed>{{1, true, QRect(360, 120, 80, 200)}} << false
            << QStringList{} << QByteArray("0000c092Lk0Wd0W");
        QTest::newRow("a letter after u is a picture-less item")
            << dry + "v4A" << std::vector<Placed>{{1, false, QRect(360, 120, 90, 90)}} << false
            << QStringList{} << dry + "v4A";
        QTest::newRow("water whatever its digits")
            << dry + "s9Z" << std::vector<Placed>{} << true << QStringList{} << dry + "s00";
        // The refused entry leaves no gap: e6C gets slot 2, at (12 - 1) * 40 = 440 and (6 - 1) *
        // 40 = 200.
        QTest::newRow("a second victim is refused, the rest loads")
            << dry + "b4Ab5Be6C"
            << std::vector<Placed>{{1, false, QRect(360, 120, 80, 80)},
                                   {2, false, QRect(440, 200, 80, 80)}}
            << false << QStringList{QString::fromUtf8(kItemAlreadyOnScreen)} << dry + "b4Ae6C";
        // The unfinished row becomes single wall cells at columns 2, 4 and so on up to 30, which
        // is 15 slots. Encoded, that is 0 wall cells, thirty runs of 1 and a last empty run of 2.
        QTest::newRow("string ends inside wall row 3")
            << QByteArray("0000c0Wk0Wd0")
            << std::vector<Placed>{{1, true, QRect(40, 480, 40, 200)},
                                   {15, true, QRect(1160, 480, 40, 200)}}
            << false << QStringList{} << QByteArray("0000c0Wk0Wd01111111111111111111111111111112");
    }
    void odditiesOfTheItemPart() {
        QFETCH(QByteArray, text);
        QFETCH(std::vector<Placed>, placed);
        QFETCH(bool, water);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, encoded);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;

        f.LoadScreen(text.toStdString());
        for (const Placed& p : placed) {
            ui::TControl* control = f.SlotControls[static_cast<std::size_t>(p.Slot)];
            QVERIFY(control != nullptr);
            QCOMPARE(control->geometry(), p.Rect);
            QCOMPARE(qobject_cast<ui::TShape*>(control) != nullptr, p.Wall);
            // A wall whose top is at 480 belongs to the third row and uses the third box. The
            // other wall in the table comes from the letter l and is white.
            if (p.Wall)
                QCOMPARE(qobject_cast<ui::TShape*>(control)->BrushColor(),
                         p.Rect.top() == 480 ? f.ColorBox3->Selected() : QColor(Qt::white));
            QVERIFY(control->isVisible());
        }
        // Slots are filled without gaps from 1, so the highest expected slot equals the number of
        // occupied ones.
        if (!placed.empty())
            QCOMPARE(f.ItemSlots.OccupiedCount(), placed.back().Slot);
        QCOMPARE(f.ImageWaterBar->Visible(), water);
        QCOMPARE(editor.Dialogs.Messages, messages);
        QCOMPARE(f.EncodeScreen(), encoded.toStdString());
    }

    void entriesBeyondTheHundredSlotsAreReportedOnce() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        std::string text = "0000c0Wk0Wd0W";
        // The 102 entries all name the same cell, which is allowed for this kind. Two exceed the
        // limit of 100, and that is the 2 in the single message.
        for (int i = 0; i < 102; ++i)
            text += "e4A";
        text += "s00";
        f.LoadScreen(text);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 100);
        QCOMPARE(
            editor.Dialogs.Messages,
            QStringList{QStringLiteral(
                "2 walls and items were not placed: a screen holds at most 100 walls and items.")});
        // The water marker after them is still read.
        QVERIFY(f.ImageWaterBar->Visible());
        // The entries that were turned away must not leave a control behind on the panel.
        QCOMPARE(PanelControlsBeyondTheDesign(f), 100);
    }

    // The upper neighbour contributes its third wall row, drawn at y = 40, the lower one its
    // first, drawn at y = 680. Columns map to x as for real walls: 0J2 is 19 empty cells and 2
    // wall cells, so x = 760 and width 80. The previews are 38 pixels high.
    void previewsShowTheNeighboursRowsAtTheirPixels_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("upper");
        QTest::addColumn<QByteArray>("lower");
        QTest::addColumn<QList<QRect>>("rects");
        // The current screen is screen 1; the neighbours are screens 3 and 12.
        QTest::newRow("one run above")
            << QByteArray("3000c0Wk0Wd0W") << QByteArray("0010c0Wk0Wh0J2A") << QByteArray()
            << QList<QRect>{QRect(760, 40, 80, 38)};
        QTest::newRow("a full row below")
            << QByteArray("00C0c0Wk0Wd0W") << QByteArray() << QByteArray("1000aWk0Wd0W")
            << QList<QRect>{QRect(0, 680, 1280, 38)};
        QTest::newRow("both, several runs")
            << QByteArray("30C0c0Wk0Wd0W") << QByteArray("020Ka3Q3o0Wh0J2AaE2hHFs00")
            << QByteArray("020Ka3Q3o0Wh0J2AaE2hHFs00")
            << QList<QRect>{QRect(760, 40, 80, 38), QRect(0, 680, 120, 38),
                            QRect(1160, 680, 120, 38)};
        // The lower string already holds a complete first row of wall, yet nothing is drawn from
        // it.
        QTest::newRow("neighbour strings of 8 characters show nothing")
            << QByteArray("30C0c0Wk0Wd0W") << QByteArray("0000c0Wk") << QByteArray("0000aW0W")
            << QList<QRect>{};
        QTest::newRow("no neighbours") << QByteArray("0000c0Wk0Wd0W") << QByteArray("0000aWaWaW")
                                       << QByteArray("0000aWaWaW") << QList<QRect>{};
        QTest::newRow("a cleared digit names no screen")
            << QByteArray("/0/0c0Wk0Wd0W") << QByteArray("0000aWaWaW") << QByteArray("0000aWaWaW")
            << QList<QRect>{};
    }
    void previewsShowTheNeighboursRowsAtTheirPixels() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, upper);
        QFETCH(QByteArray, lower);
        QFETCH(QList<QRect>, rects);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        std::vector<std::pair<int, std::string>> neighbours;
        // An empty column means that this neighbour keeps the string it has in a fresh window.
        if (!upper.isEmpty())
            neighbours.emplace_back(3, upper.toStdString());
        if (!lower.isEmpty())
            neighbours.emplace_back(12, lower.toStdString());
        // The water bar lies under the lower previews.
        PutScreens(f, neighbours, text.toStdString() + "s00");

        QCOMPARE(PreviewRects(f), rects);
        const QImage shown = f.Panel1->grab().toImage();
        for (std::size_t i = 1; i <= static_cast<std::size_t>(rects.size()); ++i) {
            ui::TShape* preview = f.PreviewShapes[i];
            QCOMPARE(preview->BrushColor(), kGrey);
            // Slot controls carry their slot number, which is 1 or more, so 0 marks a control
            // without a slot.
            QCOMPARE(preview->Tag, 0);
            QVERIFY(preview->isVisible());
            // The lower previews overlap the water bar; a grey centre proves that they are painted
            // above it.
            QCOMPARE(shown.pixelColor(preview->geometry().center()), kGrey);
        }
        QCOMPARE(PanelControlsBeyondTheDesign(f), rects.size());
        // Previews are no slots: they are not encoded. A neighbour selector
        // without a selection is written as no neighbour.
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(f.EncodeScreen(), QByteArray(text).replace('/', '0').toStdString() + "s00");
        // A second load replaces them rather than adding more.
        f.LoadScreen(text.toStdString());
        QCOMPARE(PreviewRects(f), rects);
        QCOMPARE(PanelControlsBeyondTheDesign(f), rects.size());
        // A screen that names no neighbours must remove the previews of the one before.
        f.LoadScreen("0000");
        QVERIFY(PreviewRects(f).isEmpty());
        QCOMPARE(PanelControlsBeyondTheDesign(f), 0);
    }

    // The stored c4S gives a preview 4 cells or 160 pixels wide below, whereas the loaded aW would
    // give 1280. Upwards, 0H4 starts after 17 empty cells, at 680.
    void aScreenNamingItselfShowsItsOwnStoredRows() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutScreens(f, {{1, "1010c4Sk0Wd0H4L"}}, "1010aWk0Wd0W");
        // The stored string, not the walls now on the panel.
        QCOMPARE(PreviewRects(f), (QList<QRect>{QRect(680, 40, 160, 38), QRect(0, 680, 160, 38)}));
    }

    // The item e2K covers (760, 40) to 80 pixels further each way, and the preview lies over its
    // upper half. The press hits both, 20 pixels right of and 10 below their corner, so the
    // release at (420, 250) puts the corner at (400, 240), which is column 11, row 7.
    void anItemUnderAPreviewCanStillBeTakenWithTheMouse() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutScreens(f, {{3, "0010c0Wk0Wh0J2A"}}, "3000c0Wk0Wd0We2K");
        QCOMPARE(PreviewRects(f), QList<QRect>{QRect(760, 40, 80, 38)});
        QCOMPARE(f.SlotControls[1]->geometry(), QRect(760, 40, 80, 80));
        editor.Drag(QPoint(780, 50), QPoint(420, 250));
        QCOMPARE(f.SlotControls[1]->pos(), QPoint(400, 240));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 new Position: (11,7)"));
    }
};

// Supplies main with an application object, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(LoadScreenTest)
#include "LoadScreenTest.moc"
