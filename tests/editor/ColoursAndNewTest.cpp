// The wall-row colour selectors, the New command, the row of tabs, pictures
// that cannot be read, and the error box that ends a failing handler.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"
#include "level/Messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace pimo;
using namespace pimo::test;

namespace {

// One entry of the expected list. Text is compared whole, so the leading blank that right-aligns
// one-digit numbers counts. Rgb has no alpha byte; QColor ignores the alpha of a QRgb and makes an
// opaque colour.
struct ColourEntry {
    const char* Text;
    QRgb Rgb;
};

// The wall colour list as the user sees it in every selector.
const ColourEntry kColourList[15] = {
    {"  3 Medium Green", 0x21C842}, {"  4 Light Green", 0x5EDC78}, {"  5 Blue", 0x5455ED},
    {"  6 Light Blue", 0x7D76FC},   {"  7 Dark Red", 0xD4524D},    {"  8 Cyan", 0x42EBF5},
    {"  9 Red", 0xFC5554},          {"10 Light Red", 0xFF7978},    {"11 Dark Yellow", 0xD4C154},
    {"12 Light Yellow", 0xE6CE80},  {"13 Dark Green", 0x21B03B},   {"14 Magenta", 0xC95BBA},
    {"15 Gray", 0xCCCCCC},          {"16 White", 0xFFFFFF},        {"17 Blinking", 0x8564CA},
};

// The index is zero-based and unchecked, so it must lie in 0 to 14. The number in an entry's text
// is its index plus 3: index 5 is "  8 Cyan".
QColor ListColour(int index) {
    return QColor(kColourList[index].Rgb);
}

// The position in the array is the band index used below: 0 for the top rows, 1 for the middle, 2
// for the bottom. The form keeps the boxes, so the pointers must not outlive it.
std::array<ui::TColorBox*, 3> Boxes(const ui::TPimoEditor& f) {
    return {f.ColorBox1, f.ColorBox2, f.ColorBox3};
}

// Stands in for a window manager, so the cases do not depend on real focus. sendEvent delivers at
// once and does not take ownership, so the event may live on the stack and the form has handled it
// on return.
void Activate(ui::TPimoEditor& f) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&f, &activate);
}

// Counts the runs of the tab-change handler while it is installed.
class TabChangeCounter {
  public:
    // Copies the handler before replacing it, so a tab change still has its full effect while it
    // is counted. The wrapper calls the copy without a check, so the tabs must already have a
    // handler: an empty std::function would throw. It also captures this object's address, so the
    // counter has to stay where it was built.
    explicit TabChangeCounter(ui::TTabControl* tabs) : tabs_(tabs), original_(tabs->OnChange) {
        tabs_->OnChange = [this] {
            ++Runs;
            original_();
        };
    }
    // Puts the handler back, as the wrapper would otherwise point to a dead counter. The counter
    // must therefore go before the tabs do, which holds when it is declared after the editor.
    ~TabChangeCounter() { tabs_->OnChange = original_; }
    int Runs = 0;

  private:
    ui::TTabControl* tabs_;
    std::function<void()> original_;
};

} // namespace

// Qt Test runs the private slots in order, and a slot with a _data partner once for each row of
// that partner. Each case builds its own folder and editor, so none depends on what another left
// behind.
class ColoursAndNewTest : public QObject {
    Q_OBJECT
  private slots:
    // ---- Colour selectors ---------------------------------------------------

    void everySelectorListsTheFifteenWallColours() {
        // Declared before the editor, here and in the other cases, so that the folder is set up
        // first and destroyed last.
        WorkFolder folder;
        EditorUnderTest editor;
        for (ui::TColorBox* box : Boxes(*editor.Form)) {
            QCOMPARE(box->count(), 15);
            for (int i = 0; i < 15; ++i) {
                QCOMPARE(box->itemText(i), QString::fromUtf8(kColourList[i].Text));
                const QImage swatch = box->itemIcon(i).pixmap(box->iconSize()).toImage();
                QVERIFY(!swatch.isNull());
                // Only the centre pixel is compared, so an outline around the swatch would not
                // matter.
                QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), ListColour(i));
            }
            // The loop below selects each entry in turn to check the colour behind it; the
            // selection found here is put back afterwards.
            const int kept = box->ItemIndex();
            for (int i = 0; i < 15; ++i) {
                box->SetItemIndex(i);
                QCOMPARE(box->Selected(), ListColour(i));
            }
            box->SetItemIndex(kept);
        }
    }

    void theFirstActivationGivesTheDefaults() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Indices, not colour numbers: 2, 10 and 3 are the entries numbered 5, 13 and 6, as the
        // texts below confirm.
        QCOMPARE(f.ColorBox1->ItemIndex(), 2);
        QCOMPARE(f.ColorBox2->ItemIndex(), 10);
        QCOMPARE(f.ColorBox3->ItemIndex(), 3);
        QCOMPARE(f.ColorBox1->currentText(), QStringLiteral("  5 Blue"));
        QCOMPARE(f.ColorBox2->currentText(), QStringLiteral("13 Dark Green"));
        QCOMPARE(f.ColorBox3->currentText(), QStringLiteral("  6 Light Blue"));
    }

    // The columns are the three selections before and after the activation, with -1 for no
    // selection. Only a -1 may change, to the default of its own box: 2, 10 or 3. The entries 0
    // and 14 are included because the ends of the list are valid picks that must not be taken for
    // a cleared one.
    void anActivationRestoresOnlyClearedSelections_data() {
        QTest::addColumn<int>("before1");
        QTest::addColumn<int>("before2");
        QTest::addColumn<int>("before3");
        QTest::addColumn<int>("after1");
        QTest::addColumn<int>("after2");
        QTest::addColumn<int>("after3");
        QTest::newRow("all cleared") << -1 << -1 << -1 << 2 << 10 << 3;
        QTest::newRow("first cleared, others picked") << -1 << 0 << 14 << 2 << 0 << 14;
        QTest::newRow("second cleared") << 7 << -1 << 7 << 7 << 10 << 7;
        QTest::newRow("third cleared") << 5 << 5 << -1 << 5 << 5 << 3;
        QTest::newRow("none cleared") << 14 << 13 << 0 << 14 << 13 << 0;
    }
    void anActivationRestoresOnlyClearedSelections() {
        QFETCH(int, before1);
        QFETCH(int, before2);
        QFETCH(int, before3);
        QFETCH(int, after1);
        QFETCH(int, after2);
        QFETCH(int, after3);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The selections come from a screen's colour letters ("`" clears one);
        // a wall in the first row shows whether the activation recoloured anything.
        auto letter = [](int index) { return std::string(1, static_cast<char>('a' + index)); };
        // Index -1 gives the character before 'a', the backquote, and 7 gives 'h'. The row "second
        // cleared" (7, -1, 7) thus loads "0000h4S`0Wh0W".
        f.LoadScreen("0000" + letter(before1) + "4S" + letter(before2) + "0W" + letter(before3) +
                     "0W");
        QCOMPARE(f.ColorBox1->ItemIndex(), before1);
        QCOMPARE(f.ColorBox2->ItemIndex(), before2);
        QCOMPARE(f.ColorBox3->ItemIndex(), before3);
        auto* wall = qobject_cast<ui::TShape*>(f.SlotControls[1]);
        QVERIFY(wall != nullptr);
        // Read after the load, so the later comparison shows only what the activation did,
        // whatever colour the load gave the wall.
        const QColor wallColour = wall->BrushColor();

        Activate(f);
        QCOMPARE(f.ColorBox1->ItemIndex(), after1);
        QCOMPARE(f.ColorBox2->ItemIndex(), after2);
        QCOMPARE(f.ColorBox3->ItemIndex(), after3);
        // Holds even where the first box went from -1 to 2: an activation fills in the selection
        // but, unlike a pick by the user, does not recolour walls.
        QCOMPARE(wall->BrushColor(), wallColour);
        // A second activation changes nothing more.
        Activate(f);
        QCOMPARE(f.ColorBox1->ItemIndex(), after1);
    }

    void aPickRecoloursEveryWallByItsBand_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("entry");
        QTest::newRow("first box, Blinking") << 0 << 14;
        QTest::newRow("second box, Cyan") << 1 << 5;
        QTest::newRow("third box, Medium Green") << 2 << 0;
        QTest::newRow("second box, its own entry again") << 1 << 10;
    }
    void aPickRecoloursEveryWallByItsBand() {
        QFETCH(int, box);
        QFETCH(int, entry);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const auto boxes = Boxes(f);
        // Three different colours, then walls on both sides of each band
        // border (by their Top: rows 5 and 6 are Tops 160 and 200) and a fresh
        // palette wall at 240. New walls are white until they are coloured.
        boxes[0]->UserSelect(7);
        boxes[1]->UserSelect(8);
        boxes[2]->UserSelect(9);
        // Pairs of row and band index. A wall's Top is (row - 1) * 40, so the second border lies
        // between row 10 (Top 360) and row 11 (Top 400).
        const std::vector<std::pair<int, int>> rowsAndBands = {
            {1, 0}, {3, 0}, {5, 0}, {6, 1}, {8, 1}, {10, 1}, {11, 2}, {13, 2}, {18, 2}};
        std::vector<std::pair<ui::TShape*, int>> walls;
        for (const auto& [row, band] : rowsAndBands) {
            const int slot = f.AddItem(ikWall, 1, row, 1);
            auto* wall = qobject_cast<ui::TShape*>(f.SlotControls[static_cast<std::size_t>(slot)]);
            QCOMPARE(wall->Top(), (row - 1) * 40);
            // The three picks above were made before this wall existed, so it is still white. That
            // makes the later check meaningful for bands whose box is not touched again.
            QCOMPARE(wall->BrushColor(), QColor(Qt::white));
            walls.emplace_back(wall, band);
        }
        f.AddItem(ikSpider, 5, 5, 2); // no wall: left alone
        editor.Click(f.PaletteImages.at(ikWall));
        // Relies on slots being filled from 1 without gaps: nine walls, the spider and the palette
        // wall take 1 to 11, the first free slot is 12, and one less is the wall just placed.
        const int paletteSlot = f.ItemSlots.FirstFreeSlot() - 1;
        auto* paletteWall =
            qobject_cast<ui::TShape*>(f.SlotControls[static_cast<std::size_t>(paletteSlot)]);
        QVERIFY(paletteWall != nullptr);
        QCOMPARE(paletteWall->Top(), 240);
        QCOMPARE(paletteWall->BrushColor(), QColor(Qt::white));
        // Top 240 is row 7, which belongs to the middle band.
        walls.emplace_back(paletteWall, 1);

        boxes[static_cast<std::size_t>(box)]->UserSelect(entry);
        QCOMPARE(boxes[static_cast<std::size_t>(box)]->ItemIndex(), entry);
        // One pick recolours the walls of all three bands, each from its own box. With entry 14
        // picked in the first box, the walls of band 0 take entry 14, while those of bands 1 and 2
        // turn from white to entries 8 and 9.
        for (const auto& [wall, band] : walls) {
            const QColor expected = boxes[static_cast<std::size_t>(band)]->Selected();
            QCOMPARE(wall->BrushColor(), expected);
        }
        // Checked against the fixed list as well, because the loop above trusts what the boxes
        // report. The middle box still shows entry 8 unless it is the one picked from.
        QCOMPARE(paletteWall->BrushColor(), ListColour(box == 1 ? entry : 8));
        // The recoloured wall is drawn in its new colour.
        QCOMPARE(paletteWall->grab().toImage().pixelColor(40, 100), boxes[1]->Selected());
    }

    void blinkingIsDrawnPurple() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The letters c, k and d select entries 2, 10 and 3, the same as the defaults, so only the
        // pick below can change the encoded text.
        f.LoadScreen("0000c4Sk0Wd0W");
        auto* wall = qobject_cast<ui::TShape*>(f.SlotControls[1]);
        QVERIFY(wall != nullptr);
        f.ColorBox1->UserSelect(14);
        QCOMPARE(f.ColorBox1->currentText(), QStringLiteral("17 Blinking"));
        QCOMPARE(wall->BrushColor(), QColor(0x85, 0x64, 0xCA));
        QCOMPARE(wall->grab().toImage().pixelColor(80, 100), QColor(0x85, 0x64, 0xCA));
        // Entry 14 is written as 'a' + 14, which is 'o'. Only the first colour letter differs from
        // the text loaded.
        QCOMPARE(f.EncodeScreen(), std::string("0000o4Sk0Wd0W"));
    }

    void aPickFromTheOpenListRecolours() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.LoadScreen("0000c0Wk0Wd0M46");
        auto* wall = qobject_cast<ui::TShape*>(f.SlotControls[1]);
        QVERIFY(wall != nullptr);
        // Top 480 is row 13, in the bottom band, which is why the pick below is made in the third
        // box.
        QCOMPARE(wall->Top(), 480);

        // Goes through the opened list, as a user would, where the other cases call UserSelect
        // directly.
        editor.PickFromList(f.ColorBox3, 12);
        QCOMPARE(f.ColorBox3->ItemIndex(), 12);
        QCOMPARE(wall->BrushColor(), ListColour(12));
    }

    void aPickOnAScreenWithoutWallsIsKeptAndEncoded() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.ColorBox2->UserSelect(4);
        // The pick survives without a wall to carry it: entry 4 is written as 'e', between the
        // defaults 'c' and 'd'.
        QCOMPARE(f.EncodeScreen(), std::string("0000c0We0Wd0W"));
        Activate(f);
        QCOMPARE(f.ColorBox2->ItemIndex(), 4);
    }

    // ---- New ----------------------------------------------------------------

    void newAnsweredNoChangesNothing() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutScreens(f, {{5, "0000c0Wk0Wd0We4A"}}, "020Ka3Q3o0Wh0J2AaE2hHFs00");
        // A recognisable text, so that any message written by New after the answer No would show.
        f.SetStatus(QStringLiteral("Item 2 new Position: (3,4)"));
        const std::string shown = f.EncodeScreen();
        // The answer has to be in place before the click, as the question is asked and answered
        // while the click is being handled.
        editor.Dialogs.Answers = {ui::mrNo};

        editor.Click(f.BitBtnNew);
        QCOMPARE(editor.Dialogs.Questions,
                 QStringList{QStringLiteral(
                     "Start new: Are you sure to drop current Level and start fresh?")});
        QCOMPARE(f.EncodeScreen(), shown);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 5);
        // A screen that is not on display must survive too, not only the one being edited.
        QCOMPARE(f.Screens[5], std::string("0000c0Wk0Wd0We4A"));
        QCOMPARE(editor.Status(), QStringLiteral("Item 2 new Position: (3,4)"));
        QVERIFY(editor.Dialogs.Errors.isEmpty());
    }

    void newOnScreenOneRaisesNoTabChange() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutScreens(f, {{1, "3000c0Wk0Wd0W"}, {3, "0010c0Wk0Wh0J2A"}, {7, "0000c0Wk0Wd0We4A"}},
                   "300Ka3Q3o0Wh0J2AaE2hHFs00");
        // Makes sure there is a preview to remove; without one, the check for empty previews after
        // New would prove nothing.
        QVERIFY(f.PreviewShapes[1] != nullptr);
        f.SetStatus(QStringLiteral("File x read."));
        // A pixmap's cache key changes when its content is replaced, so an equal key after New
        // means the player picture was left alone.
        const qint64 playerPicture = f.ImagePlayer->Picture().cacheKey();
        // Installed after the set-up, so that only tab changes caused by New are counted.
        TabChangeCounter counter(f.TabScreen);
        editor.Dialogs.Answers = {ui::mrYes};

        editor.Click(f.BitBtnNew);
        QCOMPARE(counter.Runs, 0);
        for (int screen = 1; screen <= 20; ++screen)
            QCOMPARE(f.Screens[screen], std::string("0000"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        for (std::size_t i = 1; i < f.PreviewShapes.size(); ++i)
            QVERIFY(f.PreviewShapes[i] == nullptr);
        for (auto* box : {f.cbNeigbourUp, f.cbNeigbourRight, f.cbNeigbourDown, f.cbNeigbourLeft})
            QCOMPARE(box->ItemIndex(), 0);
        QVERIFY(!f.ImageWaterBar->Visible());
        // The colours of the loaded screen stay selected.
        QCOMPARE(f.ColorBox1->ItemIndex(), 0);
        // The colour letters of the screen shown were a, o and h, which are entries 0, 14 and 7.
        // New neither clears them nor goes back to the defaults.
        QCOMPARE(f.ColorBox2->ItemIndex(), 14);
        QCOMPARE(f.ColorBox3->ItemIndex(), 7);
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        QVERIFY(f.ImagePlayer->isEnabled());
        QCOMPARE(f.ImagePlayer->Picture().cacheKey(), playerPicture);
        // The status line says that New happened.
        QCOMPARE(editor.Status(), QStringLiteral("New level."));
        // Only the panel's own controls remain: templates and the water bar.
        EditorUnderTest::FlushDeletes();
        // Counts direct children only. Controls whose deletion is still pending would be counted
        // as well, so the flush has to come first.
        QCOMPARE(f.Panel1->findChildren<ui::TControl*>(Qt::FindDirectChildrenOnly).size(), 3);
    }

    void newOnAnotherScreenChangesTabOnce() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // A colour other than the default, so that the text stored for screen 1 reveals whether
        // the selection was carried over: 7 is written as 'h'.
        f.ColorBox3->UserSelect(7);
        editor.ClickTab(5);
        QCOMPARE(f.CurrentScreen, 5);
        QVERIFY(!f.ImagePlayer->isEnabled());
        // Gives screen 5 an item, so that the empty slots checked later are the work of New.
        editor.Click(f.PaletteImages.at(ikSpider));
        TabChangeCounter counter(f.TabScreen);
        editor.Dialogs.Answers = {ui::mrYes};

        editor.Click(f.BitBtnNew);
        // New makes the change of screen itself and shows the tab without
        // running the tab handler again; the effects below are that change's.
        QCOMPARE(counter.Runs, 0);
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        // The tab change stored the empty screen 1 in the colours shown.
        QCOMPARE(f.Screens[1], std::string("0000c0Wk0Wh0W"));
        // Starts at 2 because screen 1 was stored with its colours by the change of screen,
        // whereas New given on screen 1 leaves a bare "0000" there.
        for (int screen = 2; screen <= 20; ++screen)
            QCOMPARE(f.Screens[screen], std::string("0000"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(f.ColorBox1->ItemIndex(), 2);
        QCOMPARE(f.ColorBox2->ItemIndex(), 10);
        QCOMPARE(f.ColorBox3->ItemIndex(), 7);
        QVERIFY(f.ImagePlayer->isEnabled());
        // Equal keys mean shared pixmap data, so this needs Load to hand out the same picture for
        // the same name and not a freshly decoded one.
        QCOMPARE(f.ImagePlayer->Picture().cacheKey(),
                 f.Pictures.Load(QStringLiteral("Pic/Player-Square.png")).cacheKey());
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        QVERIFY(editor.Dialogs.Errors.isEmpty());
    }

    // ---- The row of tabs -----------------------------------------------------

    void theTabsAreSixtyPixelsWideOverThePanel() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QTabBar* bar = f.TabScreen->TabBar();
        const int panelTop = f.Panel1->mapTo(&f, QPoint(0, 0)).y();
        for (int i = 0; i < 20; ++i) {
            // tabRect is in the bar's own coordinates, so its corner is mapped to the form to be
            // comparable with the panel's top.
            const QRect tab(bar->mapTo(&f, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
            // The first tab starts at 56 and the twentieth at 56 + 60 * 19 = 1196, so there is no
            // gap or overlap anywhere in the row.
            QCOMPARE(tab.left(), 56 + 60 * i);
            QCOMPARE(tab.width(), 60);
            QVERIFY(tab.top() >= 104);
            // QRect's bottom is the last row of pixels inside the tab, so "less than" already
            // means that tab and panel do not overlap.
            QVERIFY(tab.bottom() < panelTop);
        }
    }

    // ---- Pictures that cannot be read --------------------------------------

    void aPaletteClickWithoutPicturePlacesADraggablePlaceholder_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("file");
        QTest::newRow("spider") << int(ikSpider) << QSize(80, 80)
                                << QStringLiteral("Pic/Spider.png");
        QTest::newRow("player") << int(ikPlayer) << QSize(80, 139)
                                << QStringLiteral("Pic/Player.png");
        QTest::newRow("moth, stretched")
            << int(ikMoth) << QSize(200, 200) << QStringLiteral("Pic/Moth.png");
    }
    void aPaletteClickWithoutPicturePlacesADraggablePlaceholder() {
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(QString, file);
        // With false the folder has no pictures, so loading one fails.
        WorkFolder folder(false);
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;

        editor.Click(f.PaletteImages.at(kind));
        auto* image = qobject_cast<ui::TImage*>(f.SlotControls[1]);
        QVERIFY(image != nullptr);
        QCOMPARE(f.ItemSlots[1].Kind, kind);
        // There is no picture to take a size from, so the placeholder must have the size that
        // belongs to the kind of item.
        QCOMPARE(image->geometry(), QRect(QPoint(560, 240), size));
        QVERIFY(image->IsPlaceholder());
        QVERIFY(image->isVisible());
        QCOMPARE(editor.Dialogs.Messages.size(), 1);
        QVERIFY2(editor.Dialogs.Messages[0].contains(file), qPrintable(editor.Dialogs.Messages[0]));
        QVERIFY(editor.Dialogs.Errors.isEmpty());

        // Takes hold 10 pixels inside the corner at (560,240) and lets go at (90,90), so the
        // corner lands on (80,80). In cells of 40 pixels that is 80 / 40 + 1 = 3 both ways, the
        // (3,3) of the status line.
        editor.Drag(QPoint(570, 250), QPoint(90, 90));
        QCOMPARE(image->pos(), QPoint(80, 80));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 new Position: (3,3)"));
        // A second one is reported again: the file is still missing.
        editor.Click(f.PaletteImages.at(ikSpider));
        QCOMPARE(editor.Dialogs.Messages.size(), 2);
    }

    void aScreenWithoutPicturesLoadsToTheEndWithOneMessage() {
        WorkFolder folder(false);
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const std::string text = "020Ka3Q3o0Wh0J2BaE2hHFe4Ad5Be6Cb3Ds00";
        f.LoadScreen(text);
        // The failures of one load are gathered into a single message, while each palette click
        // above reports on its own.
        QCOMPARE(editor.Dialogs.Messages.size(), 1);
        const QString message = editor.Dialogs.Messages[0];
        for (const char* file : {"Player.png", "Raft.png", "Spider.png", "Bat.png", "victim.png"})
            QVERIFY2(message.contains(QString::fromUtf8(file)), qPrintable(message));
        // The screen holds two spiders, e4A and e6C, yet their file is named once.
        QCOMPARE(message.count(QStringLiteral("Spider.png")), 1);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 9);
        QVERIFY(f.ImageWaterBar->Visible());
        // Placeholders keep kind and position, so a screen loaded without its pictures is encoded
        // again without loss.
        QCOMPARE(f.EncodeScreen(), text);
        // Slots 4 to 9 hold the six picture items from aE2 to b3D. They need only five files, as
        // the two spiders share one.
        for (int slot = 4; slot <= 9; ++slot) {
            auto* image = qobject_cast<ui::TImage*>(f.SlotControls[static_cast<std::size_t>(slot)]);
            QVERIFY(image != nullptr);
            QVERIFY(image->IsPlaceholder());
        }
    }

    // ---- The error box -------------------------------------------------------

    void aFailingHandlerShowsTheErrorBoxAndTheWindowGoesOn() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // The palette puts the spider at (560,240). The encoded screen below writes this as e7F:
        // row 240 / 40 + 1 = 7 and column 560 / 40 + 1 = 15, the digit F.
        editor.Click(f.PaletteImages.at(ikSpider));
        // The name holds a single backslash, which Save takes as a folder separator: the file
        // appears as missing/level once the folder exists.
        f.FileNameEdit1->SetText(QStringLiteral("missing\\level"));

        editor.Click(f.BitBtnSave);
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY2(editor.Dialogs.Errors[0].contains(QStringLiteral("missing\\level")),
                 qPrintable(editor.Dialogs.Errors[0]));
        // Save must report the missing folder, not create it.
        QVERIFY(!QFileInfo::exists(folder.Path(QStringLiteral("missing"))));
        // The status line tells of the failure, not of an earlier success.
        QCOMPARE(editor.Status(),
                 QStringLiteral("Cannot write file \"missing\\level\": Folder missing does not "
                                "exist: create it or pick another file name."));
        // The state reached before the failure stays: the screen was encoded.
        QCOMPARE(f.Screens[1], std::string("0000c0Wk0Wd0We7F"));

        // The window goes on working.
        editor.Click(f.PaletteImages.at(ikBat));
        // The bat gets slot 2, next to the spider, so the failed handler neither lost the item nor
        // blocked the next click.
        QCOMPARE(f.ItemSlots[2].Kind, int(ikBat));
        folder.MakeFolder(QStringLiteral("missing"));
        editor.Click(f.BitBtnSave);
        // Errors accumulate over the case, so a size of 1 means that the second save added none.
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QCOMPARE(editor.Status(), QStringLiteral("File missing\\level saved."));
        QVERIFY(QFileInfo::exists(folder.Path(QStringLiteral("missing/level"))));
    }
};

// Supplies main with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ColoursAndNewTest)
#include "ColoursAndNewTest.moc"
