// Undo and redo with their keys, and the question about unsaved changes when
// the window closes, on the real window.
#include "EditorTestSupport.h"

#include "controls/HandlerGuard.h"
#include "level/ItemKind.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace pimo;
using namespace pimo::test;

Q_DECLARE_METATYPE(std::function<void(pimo::test::EditorUnderTest&)>)

namespace {

const QPoint kPaletteSpot(560, 240);
const QString kCloseQuestion =
    QStringLiteral("PIMO Editor: Save changes to DSK\\RIRIZE-L01 before closing?");

// The edits the close question is about: a spider on screen 1 and a bat on
// screen 3, which is still on view (its edit not yet stored by a tab change).
void EditTwoScreens(EditorUnderTest& editor) {
    QCOMPARE(editor.ClickPalette(ikSpider), 1);
    editor.ClickTab(3);
    QCOMPARE(editor.ClickPalette(ikBat), 1);
}
// Their level file, written out by hand: up to the screen on view, the
// screen never stored a "0000" line, each item at the palette's spot
// (column 15, row 7).
const QByteArray kTwoScreensFile = FileOf({"0000c0Wk0Wd0We7F", "0000", "0000c0Wk0Wd0Wd7F"});

} // namespace

class UndoAndCloseTest : public QObject {
    Q_OBJECT
    static void Undo(EditorUnderTest& editor) { editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
    static void Redo(EditorUnderTest& editor) {
        editor.Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    }

  private slots:

    void undoAndRedoADragWithTheKeys() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        editor.Drag(kPaletteSpot + QPoint(20, 10), QPoint(780, 370));
        QCOMPARE(editor.Status(), QStringLiteral("Item 1 new Position: (20,10)"));

        Undo(editor);
        QCOMPARE(editor.Status(), QStringLiteral("Undone: Item 1 new Position: (20,10)"));
        QCOMPARE(editor.ControlOf(1)->pos(), kPaletteSpot);
        QCOMPARE(f.ItemSlots[1], (TItemSlot{15, 7, 2, ikSpider}));

        Redo(editor);
        QCOMPARE(editor.Status(), QStringLiteral("Redone: Item 1 new Position: (20,10)"));
        QCOMPARE(editor.ControlOf(1)->pos(), QPoint(760, 360));

        Undo(editor);
        Undo(editor); // the placing itself
        QCOMPARE(editor.Status(), QStringLiteral("Undone: Item 1 placed."));
        QVERIFY(editor.ControlOf(1) == nullptr);
        editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(editor.Status(), QStringLiteral("Redone: Item 1 placed."));
        QCOMPARE(editor.ControlOf(1)->pos(), kPaletteSpot);
        QCOMPARE(editor.OrphansOnPanel(), 0);
    }

    void undoRestoresADeletedWallWithItsNumberAndColour() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        QCOMPARE(editor.ClickPalette(ikWall), 2);
        editor.Drag(kPaletteSpot + QPoint(20, 10), QPoint(100, 100)); // wall: row 3
        const QColor rowColour = f.ColorBox1->Selected();
        auto* wall = qobject_cast<ui::TShape*>(editor.ControlOf(2));
        QCOMPARE(wall->BrushColor(), rowColour);
        editor.Drag(QPoint(100, 100), QPoint(100, 700)); // deleted
        QVERIFY(editor.ControlOf(2) == nullptr);

        Undo(editor);
        QCOMPARE(editor.Status(), QStringLiteral("Undone: Wall 2 deleted."));
        wall = qobject_cast<ui::TShape*>(editor.ControlOf(2));
        QVERIFY(wall != nullptr);
        QCOMPARE(wall->Tag, 2);
        QCOMPARE(wall->geometry().topLeft(), QPoint(80, 80));
        QCOMPARE(wall->BrushColor(), rowColour);
        QCOMPARE(f.ItemSlots[2].Kind, ikWall);
    }

    void undoOfAChangeOnAnotherScreenShowsThatScreenWithoutAPass() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        f.cbNeigbourUp->UserSelect(5); // screen 5 gets its Down link at the next change
        editor.ClickTab(2);
        QCOMPARE(f.Screens[5], std::string("0010"));
        QCOMPARE(editor.Status(), QStringLiteral("Auto-Return from 5 to 1 added."));
        const QStringList questions = editor.Dialogs.Questions;

        // The link the pass wrote was made on entering screen 2: its undo and
        // its redo both show screen 2, and the redo runs no pass of its own.
        for (int round = 0; round < 2; ++round) {
            Undo(editor);
            QCOMPARE(editor.Status(), QStringLiteral("Undone: Auto-Return from 5 to 1 added."));
            QCOMPARE(f.TabScreen->TabIndex(), 1);
            QCOMPARE(f.CurrentScreen, 2);
            QCOMPARE(f.EdCurr->text(), QStringLiteral("2"));
            QCOMPARE(f.Screens[5], std::string("0000"));
            QVERIFY(!f.ImagePlayer->isEnabled());
            Redo(editor);
            QCOMPARE(editor.Status(), QStringLiteral("Redone: Auto-Return from 5 to 1 added."));
            QCOMPARE(f.TabScreen->TabIndex(), 1);
            QCOMPARE(f.EdCurr->text(), QStringLiteral("2"));
            QCOMPARE(f.Screens[5], std::string("0010"));
            QVERIFY(!f.ImagePlayer->isEnabled());
        }

        // The pick of the Up neighbour was made on screen 1: shown there.
        Undo(editor);
        Undo(editor);
        QCOMPARE(editor.Status(), QStringLiteral("Undone: Up neighbour: 5"));
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        QVERIFY(editor.ControlOf(1) != nullptr);
        QVERIFY(f.ImagePlayer->isEnabled());
        QCOMPARE(editor.Dialogs.Questions, questions);
        QVERIFY(editor.Dialogs.Messages.isEmpty());
    }

    void undoOfNewAsksNothingAndShowsNoDuplicateBox() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.LoadScreen("0000c0Wk0Wd0Wb44b55"); // a second victim: one box
        QCOMPARE(editor.Dialogs.Messages.size(), 1);
        editor.Dialogs.Answers.push_back(ui::mrYes);
        editor.Click(f.BitBtnNew);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        const int questions = static_cast<int>(editor.Dialogs.Questions.size());

        Undo(editor);
        QCOMPARE(editor.Status(), QStringLiteral("Undone: New level"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 1);
        QCOMPARE(f.ItemSlots[1].Kind, ikVictim);
        Redo(editor);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(editor.Dialogs.Questions.size(), questions);
        QCOMPARE(editor.Dialogs.Messages.size(), 1);
    }

    // The field names the file the level shown came from: an undo of New or
    // Load, and of the level named on the command line, gives back the name
    // that went with the level before, a redo the name after; the next Save
    // writes there.
    void undoAndRedoOfNewAndLoadGiveTheFieldItsName_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("after");
        QTest::newRow("Load") << "Load"
                              << "river.lvl";
        QTest::newRow("New with a name typed") << "New"
                                               << "fresh.lvl";
        QTest::newRow("the command line") << "command line"
                                          << "river.lvl";
    }
    void undoAndRedoOfNewAndLoadGiveTheFieldItsName() {
        QFETCH(QString, how);
        QFETCH(QString, after);
        WorkFolder folder;
        QVERIFY(WriteFile(folder.Path(QStringLiteral("river.lvl")), FileOf({"0000c0Wk0Wd0Wd7F"})));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        f.FileNameEdit1->SetText(QStringLiteral("first.lvl"));
        editor.Click(f.BitBtnSave); // the level now belongs to first.lvl
        QCOMPARE(editor.Status(), QStringLiteral("File first.lvl saved."));

        editor.Dialogs.Answers.push_back(ui::mrYes);
        if (how == QStringLiteral("Load")) {
            f.FileNameEdit1->SetText(QStringLiteral("river.lvl"));
            editor.Click(f.BitBtnLoad);
        } else if (how == QStringLiteral("New")) {
            f.FileNameEdit1->SetText(QStringLiteral("fresh.lvl"));
            editor.Click(f.BitBtnNew);
        } else {
            f.LoadLevelFromCommandLine(QStringLiteral("river.lvl"));
        }
        QCOMPARE(f.FileNameEdit1->Text(), after);
        const bool bat = how != QStringLiteral("New");
        QCOMPARE(f.ItemSlots[1].Kind, bat ? int(ikBat) : 0);

        Undo(editor);
        QCOMPARE(f.FileNameEdit1->Text(), QStringLiteral("first.lvl"));
        QCOMPARE(f.ItemSlots[1].Kind, int(ikSpider));
        Redo(editor);
        QCOMPARE(f.FileNameEdit1->Text(), after);
        QCOMPARE(f.ItemSlots[1].Kind, bat ? int(ikBat) : 0);
        Undo(editor);
        editor.Click(f.BitBtnSave);
        QCOMPARE(editor.Status(), QStringLiteral("File first.lvl saved."));
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("river.lvl"))), FileOf({"0000c0Wk0Wd0Wd7F"}));

        // Other steps leave the field as the user typed it.
        f.FileNameEdit1->SetText(QStringLiteral("typed.lvl"));
        QCOMPARE(editor.ClickPalette(ikBat), 2);
        Undo(editor);
        QCOMPARE(f.FileNameEdit1->Text(), QStringLiteral("typed.lvl"));
    }

    void ctrlZInTheFileNameFieldEditsItsText() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        QLineEdit* field = f.FileNameEdit1->Edit();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("X"));
        QCOMPARE(field->text(), QStringLiteral("DSK\\RIRIZE-L01X"));
        Undo(editor);
        QCOMPARE(field->text(), QStringLiteral("DSK\\RIRIZE-L01"));
        QCOMPARE(f.ItemSlots[1].Kind, ikSpider);
        QCOMPARE(editor.Status(), QStringLiteral("Ok"));
    }

    // Each time the field takes the focus, its edits are an undo step of
    // their own: two edits with a click on the panel between them are two.
    void ctrlZInTheFieldUndoesOnlyTheEditsSinceItTookTheFocus_data() {
        QTest::addColumn<QString>("first"); // keys of the first edit: a name, or "clear"
        QTest::newRow("two edits at the end") << "A";
        QTest::newRow("emptied, then typed into") << "clear";
    }
    void ctrlZInTheFieldUndoesOnlyTheEditsSinceItTookTheFocus() {
        QFETCH(QString, first);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QLineEdit* field = f.FileNameEdit1->Edit();
        const QString start = field->text();
        // Clicked right of the text, the field takes the focus with the cursor at its end.
        const auto clickField = [&] {
            editor.Click(field, Qt::LeftButton, QPoint(field->width() - 5, field->height() / 2));
            QTRY_VERIFY(field->hasFocus());
        };
        const auto undo = [&] { QTest::keySequence(field, QKeySequence::Undo); };
        editor.Keys(QKeySequence()); // the window active
        clickField();
        if (first == QLatin1String("clear")) {
            QTest::keySequence(field, QKeySequence::SelectAll);
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            QTest::keyClicks(field, first);
        }
        const QString afterFirst = field->text();
        editor.Press(QPoint(700, 40)); // a click on the panel takes the focus away
        editor.Release(QPoint(700, 40));
        QVERIFY(!field->hasFocus());
        clickField();
        QTest::keyClicks(field, QStringLiteral("B"));
        QCOMPARE(field->text(), afterFirst + QStringLiteral("B"));
        undo();
        QCOMPARE(field->text(), afterFirst);
        undo();
        QCOMPARE(field->text(), start);
    }

    void closingWithChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Save") << static_cast<int>(ui::mrYes) << true << true;
        QTest::newRow("Discard") << static_cast<int>(ui::mrNo) << true << false;
        QTest::newRow("Cancel") << static_cast<int>(ui::mrCancel) << false << false;
    }
    // Save writes the very bytes the Save button writes; Discard writes
    // nothing; Cancel keeps the window with the level, the screen on view and
    // the unsaved state as they were, so the next close asks again.
    void closingWithChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditTwoScreens(editor);
        if (QTest::currentTestFailed())
            return;
        const ScreenStrings level = f.Screens;
        const std::string shown = f.EncodeScreen();
        editor.Dialogs.Answers.push_back(static_cast<ui::TModalResult>(answer));

        QCOMPARE(f.close(), closes);
        QCOMPARE(editor.Dialogs.Questions, QStringList{kCloseQuestion});
        QCOMPARE(f.windowTitle(), QStringLiteral("RIRIZE-L01[*] – PIMO Editor"));
        const QString file = folder.Path(QStringLiteral("DSK/RIRIZE-L01"));
        QCOMPARE(QFile::exists(file), saved);
        if (saved) {
            QCOMPARE(ReadFile(file), kTwoScreensFile);
            QVERIFY(!f.Document().IsModified());
            f.FileNameEdit1->SetText(QStringLiteral("DSK\\BY-BUTTON"));
            f.BitBtnSave->click();
            QCOMPARE(ReadFile(folder.Path(QStringLiteral("DSK/BY-BUTTON"))), ReadFile(file));
        }
        if (!closes) {
            QVERIFY(f.isVisible());
            QVERIFY(f.Document().IsModified());
            QVERIFY(f.Screens == level);
            QCOMPARE(f.EncodeScreen(), shown);
            QCOMPARE(f.CurrentScreen, 3);
            QCOMPARE(f.TabScreen->TabIndex(), 2);
            editor.Dialogs.Answers.push_back(ui::mrNo);
            QVERIFY(f.close());
            QCOMPARE(editor.Dialogs.Questions, (QStringList{kCloseQuestion, kCloseQuestion}));
        }
    }

    void closingAsksWhenTheLevelDiffersFromTheFile_data() {
        QTest::addColumn<std::function<void(EditorUnderTest&)>>("edit");
        QTest::addColumn<bool>("asks");
        using Edit = std::function<void(EditorUnderTest&)>;
        QTest::newRow("screens visited only") << Edit([](EditorUnderTest& e) {
            e.ClickTab(3);
            e.ClickTab(1);
        }) << false;
        QTest::newRow("a spider placed, then dragged off the panel")
            << Edit([](EditorUnderTest& e) {
                   QCOMPARE(e.ClickPalette(ikSpider), 1);
                   e.Drag(kPaletteSpot + QPoint(20, 10), QPoint(100, 700));
                   QVERIFY(e.ControlOf(1) == nullptr);
               })
            << false;
        QTest::newRow("a colour picked, then picked back") << Edit([](EditorUnderTest& e) {
            const int was = e.Form->ColorBox1->ItemIndex();
            e.Form->ColorBox1->UserSelect(7);
            e.Form->ColorBox1->UserSelect(was);
        }) << false;
        QTest::newRow("a neighbour picked, then set back to none") << Edit([](EditorUnderTest& e) {
            e.Form->cbNeigbourDown->UserSelect(4);
            e.Form->cbNeigbourDown->UserSelect(0);
        }) << false;
        QTest::newRow("a spider on screen 3, screen 1 on view") << Edit([](EditorUnderTest& e) {
            e.ClickTab(3);
            QCOMPARE(e.ClickPalette(ikSpider), 1);
            e.ClickTab(1);
        }) << true;
        QTest::newRow("a colour of screen 2, screen 1 on view") << Edit([](EditorUnderTest& e) {
            e.ClickTab(2);
            e.Form->ColorBox2->UserSelect(7);
            e.ClickTab(1);
        }) << true;
    }
    // Whether the close asks depends on the level alone: a change undone by
    // hand asks nothing, a change on a screen no longer on view asks.
    void closingAsksWhenTheLevelDiffersFromTheFile() {
        QFETCH(std::function<void(EditorUnderTest&)>, edit);
        QFETCH(bool, asks);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        edit(editor);
        if (QTest::currentTestFailed())
            return;
        editor.Dialogs.Answers.push_back(ui::mrNo);
        QVERIFY(f.close());
        QCOMPARE(editor.Dialogs.Questions, asks ? QStringList{kCloseQuestion} : QStringList());
        QCOMPARE(f.windowTitle(), QStringLiteral("RIRIZE-L01[*] – PIMO Editor"));
    }

    void afterASaveOrALoadClosingAsksNothing() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        folder.MakeFolder(QStringLiteral("DSK"));
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        editor.Click(f.BitBtnSave);
        QCOMPARE(editor.Status(), QStringLiteral("File DSK\\RIRIZE-L01 saved."));
        QVERIFY(!f.Document().IsModified());
        QCOMPARE(editor.ClickPalette(ikBat), 2);
        QVERIFY(f.Document().IsModified());
        editor.Dialogs.Answers.push_back(ui::mrYes);
        editor.Click(f.BitBtnLoad); // back to the file: nothing unsaved
        QCOMPARE(f.ItemSlots.OccupiedCount(), 1);
        QVERIFY(f.close());
        QCOMPARE(editor.Dialogs.Questions.size(), 1); // Load's own question only
    }

    void aSaveThatFailsKeepsTheWindowOpen() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        // No folder "DSK": the save fails with its error box.
        editor.Dialogs.Answers.push_back(ui::mrYes);
        QVERIFY(!f.close());
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY(f.isVisible());
        // Undone back to the level as it started: closes without a question.
        Undo(editor);
        QVERIFY(f.close());
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
    }

    // After a Save that failed, the close question offers Discard and Cancel,
    // and Save again only once the level or the name changed: "End program"
    // in the failed Save's error box no longer brings back the same question.
    void afterAFailedSaveClosingOffersDiscardAndCancel_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("offersSave");
        QTest::newRow("nothing changed") << QString() << false;
        QTest::newRow("the level changed") << QStringLiteral("level") << true;
        QTest::newRow("the name changed") << QStringLiteral("name") << true;
    }
    void afterAFailedSaveClosingOffersDiscardAndCancel() {
        QFETCH(QString, change);
        QFETCH(bool, offersSave);
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        // No folder "DSK": the Save of the close question fails, and "End
        // program" in its error box asks once more.
        editor.Dialogs.GoOnAfterError = false;
        editor.Dialogs.Answers.push_back(ui::mrYes);
        QVERIFY(!f.close());
        const QString failed = QStringLiteral("Saving to DSK\\RIRIZE-L01 failed. Close without "
                                              "saving the changes? [Discard|Cancel*]");
        QCOMPARE(editor.Dialogs.Questions, (QStringList{kCloseQuestion, failed}));
        QCOMPARE(editor.Dialogs.Errors.size(), 1);
        QVERIFY(f.isVisible());

        editor.Dialogs.Questions.clear();
        editor.Dialogs.GoOnAfterError = true;
        if (change == QLatin1String("level"))
            QCOMPARE(editor.ClickPalette(ikBat), 2);
        else if (change == QLatin1String("name"))
            f.FileNameEdit1->SetText(QStringLiteral("DSK\\OTHER"));
        if (offersSave) {
            editor.Dialogs.Answers.push_back(ui::mrNo); // Discard
            QVERIFY(f.close());
            QCOMPARE(editor.Dialogs.Questions.size(), 1);
            QVERIFY2(editor.Dialogs.Questions[0].startsWith(
                         QStringLiteral("PIMO Editor: Save changes to ")),
                     qPrintable(editor.Dialogs.Questions[0]));
        } else {
            editor.Dialogs.Choices << QStringLiteral("Discard");
            QVERIFY(f.close());
            QCOMPARE(editor.Dialogs.Questions, QStringList{failed});
        }
    }

    void endProgramInTheErrorBoxAsksFirst() {
        WorkFolder folder;
        EditorUnderTest editor;
        QCOMPARE(editor.ClickPalette(ikSpider), 1);
        editor.Dialogs.GoOnAfterError = false;
        editor.Dialogs.Answers.push_back(ui::mrCancel);
        ui::ReportHandlerError("a picture file cannot be opened");
        QCOMPARE(editor.Dialogs.Questions.size(), 1);
        QVERIFY(editor.Form->isVisible());
    }
};

QTEST_MAIN(UndoAndCloseTest)
#include "UndoAndCloseTest.moc"
