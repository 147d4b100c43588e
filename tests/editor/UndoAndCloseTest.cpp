// Undo and redo with their keys, and the question about unsaved changes when
// the window closes, on the real window.
#include "EditorTestSupport.h"

#include "controls/HandlerGuard.h"
#include "level/ItemKind.h"

#include <QLineEdit>
#include <QPushButton>

using namespace pimo;
using namespace pimo::test;

namespace {

const QPoint kPaletteSpot(560, 240);

// One window with its working folder, made afresh for every test.
struct MouseSession {
    std::unique_ptr<WorkFolder> Folder = std::make_unique<WorkFolder>();
    std::unique_ptr<EditorUnderTest> Editor = std::make_unique<EditorUnderTest>();

    ~MouseSession() {
        Editor.reset();
        Folder.reset();
    }
    ui::TPimoEditor& Form() const { return *Editor->Form; }
    int ClickPalette(int kind) { return Editor->ClickPalette(kind); }
    void ClickTab(int screen) { Editor->ClickTab(screen); }
    ui::TControl* ControlOf(int slot) const { return Editor->ControlOf(slot); }
    int OrphansOnPanel() const { return Editor->OrphansOnPanel(); }
};

} // namespace

class UndoAndCloseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MouseSession> s;

    // Presses keys on the window as a user does; the window must be active
    // for its shortcuts.
    void Keys(const QKeySequence& keys) {
        ui::TPimoEditor& f = s->Form();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keySequence(target, keys);
        EditorUnderTest::FlushDeletes();
    }
    void Undo() { Keys(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
    void Redo() { Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); }

  private slots:
    void init() { s = std::make_unique<MouseSession>(); }
    void cleanup() { s.reset(); }

    void undoAndRedoADragWithTheKeys() {
        ui::TPimoEditor& f = s->Form();
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        s->Editor->Drag(kPaletteSpot + QPoint(20, 10), QPoint(780, 370));
        QCOMPARE(s->Editor->Status(), QStringLiteral("Item 1 new Position: (20,10)"));

        Undo();
        QCOMPARE(s->Editor->Status(), QStringLiteral("Undone: Item 1 new Position: (20,10)"));
        QCOMPARE(s->ControlOf(1)->pos(), kPaletteSpot);
        QCOMPARE(f.ItemSlots[1], (TItemSlot{15, 7, 2, ikSpider}));

        Redo();
        QCOMPARE(s->Editor->Status(), QStringLiteral("Redone: Item 1 new Position: (20,10)"));
        QCOMPARE(s->ControlOf(1)->pos(), QPoint(760, 360));

        Undo();
        Undo(); // the placing itself
        QCOMPARE(s->Editor->Status(), QStringLiteral("Undone: Item 1 placed."));
        QVERIFY(s->ControlOf(1) == nullptr);
        Keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(s->Editor->Status(), QStringLiteral("Redone: Item 1 placed."));
        QCOMPARE(s->ControlOf(1)->pos(), kPaletteSpot);
        QCOMPARE(s->OrphansOnPanel(), 0);
    }

    void undoRestoresADeletedWallWithItsNumberAndColour() {
        ui::TPimoEditor& f = s->Form();
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        QCOMPARE(s->ClickPalette(ikWall), 2);
        s->Editor->Drag(kPaletteSpot + QPoint(20, 10), QPoint(100, 100)); // wall: row 3
        const QColor rowColour = f.ColorBox1->Selected();
        auto* wall = qobject_cast<ui::TShape*>(s->ControlOf(2));
        QCOMPARE(wall->BrushColor(), rowColour);
        s->Editor->Drag(QPoint(100, 100), QPoint(100, 700)); // deleted
        QVERIFY(s->ControlOf(2) == nullptr);

        Undo();
        QCOMPARE(s->Editor->Status(), QStringLiteral("Undone: Wall 2 deleted."));
        wall = qobject_cast<ui::TShape*>(s->ControlOf(2));
        QVERIFY(wall != nullptr);
        QCOMPARE(wall->Tag, 2);
        QCOMPARE(wall->geometry().topLeft(), QPoint(80, 80));
        QCOMPARE(wall->BrushColor(), rowColour);
        QCOMPARE(f.ItemSlots[2].Kind, ikWall);
    }

    void undoOfAChangeOnAnotherScreenShowsThatScreenWithoutAPass() {
        ui::TPimoEditor& f = s->Form();
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        f.cbNeigbourUp->UserSelect(5); // screen 5 gets its Down link at the next change
        s->ClickTab(2);
        QCOMPARE(f.Screens[5], std::string("0010"));
        QCOMPARE(s->Editor->Status(), QStringLiteral("Auto-Return from 5 to 1 added."));
        const QStringList questions = s->Editor->Dialogs.Questions;

        Undo(); // the link the pass wrote
        QCOMPARE(s->Editor->Status(), QStringLiteral("Undone: Auto-Return from 5 to 1 added."));
        QCOMPARE(f.TabScreen->TabIndex(), 0);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("1"));
        QCOMPARE(f.Screens[5], std::string("0000"));
        QVERIFY(s->ControlOf(1) != nullptr);
        QVERIFY(f.ImagePlayer->isEnabled());

        Redo(); // shows screen 2 again, and runs no pass of its own
        QCOMPARE(f.TabScreen->TabIndex(), 1);
        QCOMPARE(f.EdCurr->text(), QStringLiteral("2"));
        QCOMPARE(f.Screens[5], std::string("0010"));
        QVERIFY(!f.ImagePlayer->isEnabled());
        QCOMPARE(s->Editor->Dialogs.Questions, questions);
        QVERIFY(s->Editor->Dialogs.Messages.isEmpty());
    }

    void undoOfNewAsksNothingAndShowsNoDuplicateBox() {
        ui::TPimoEditor& f = s->Form();
        f.LoadScreen("0000c0Wk0Wd0Wb44b55"); // a second victim: one box
        QCOMPARE(s->Editor->Dialogs.Messages.size(), 1);
        s->Editor->Dialogs.Answers.push_back(ui::mrYes);
        s->Editor->Click(f.BitBtnNew);
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        const int questions = static_cast<int>(s->Editor->Dialogs.Questions.size());

        Undo();
        QCOMPARE(s->Editor->Status(), QStringLiteral("Undone: New level"));
        QCOMPARE(f.ItemSlots.OccupiedCount(), 1);
        QCOMPARE(f.ItemSlots[1].Kind, ikVictim);
        Redo();
        QCOMPARE(f.ItemSlots.OccupiedCount(), 0);
        QCOMPARE(s->Editor->Dialogs.Questions.size(), questions);
        QCOMPARE(s->Editor->Dialogs.Messages.size(), 1);
    }

    void ctrlZInTheFileNameFieldEditsItsText() {
        ui::TPimoEditor& f = s->Form();
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        QLineEdit* field = f.FileNameEdit1->Edit();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("X"));
        QCOMPARE(field->text(), QStringLiteral("DSK\\RIRIZE-L01X"));
        Undo();
        QCOMPARE(field->text(), QStringLiteral("DSK\\RIRIZE-L01"));
        QCOMPARE(f.ItemSlots[1].Kind, ikSpider);
        QCOMPARE(s->Editor->Status(), QStringLiteral("Ok"));
    }

    void closingWithoutChangesAsksNothing() {
        ui::TPimoEditor& f = s->Form();
        s->ClickTab(3); // moving between screens is no change
        s->ClickTab(1);
        QVERIFY(f.close());
        QVERIFY(s->Editor->Dialogs.Questions.isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("PIMO Editor"));
    }

    void closingWithChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Save") << static_cast<int>(ui::mrYes) << true << true;
        QTest::newRow("Discard") << static_cast<int>(ui::mrNo) << true << false;
        QTest::newRow("Cancel") << static_cast<int>(ui::mrCancel) << false << false;
    }
    void closingWithChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        ui::TPimoEditor& f = s->Form();
        s->Folder->MakeFolder(QStringLiteral("DSK"));
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        s->Editor->Dialogs.Answers.push_back(static_cast<ui::TModalResult>(answer));

        QCOMPARE(f.close(), closes);
        QCOMPARE(s->Editor->Dialogs.Questions,
                 QStringList{QStringLiteral(
                     "PIMO Editor: Save changes to DSK\\RIRIZE-L01 before closing?")});
        QCOMPARE(QFile::exists(s->Folder->Path(QStringLiteral("DSK/RIRIZE-L01"))), saved);
        QCOMPARE(f.windowTitle(), QStringLiteral("PIMO Editor"));
    }

    void aSaveThatFailsKeepsTheWindowOpen() {
        ui::TPimoEditor& f = s->Form();
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        // No folder "DSK": the save fails with its error box.
        s->Editor->Dialogs.Answers.push_back(ui::mrYes);
        QVERIFY(!f.close());
        QCOMPARE(s->Editor->Dialogs.Errors.size(), 1);
        QVERIFY(f.isVisible());
        // Undone back to the level as it started: closes without a question.
        Undo();
        QVERIFY(f.close());
        QCOMPARE(s->Editor->Dialogs.Questions.size(), 1);
    }

    void endProgramInTheErrorBoxAsksFirst() {
        QCOMPARE(s->ClickPalette(ikSpider), 1);
        s->Editor->Dialogs.GoOnAfterError = false;
        s->Editor->Dialogs.Answers.push_back(ui::mrCancel);
        ui::ReportHandlerError("a picture file cannot be opened");
        QCOMPARE(s->Editor->Dialogs.Questions.size(), 1);
        QVERIFY(s->Form().isVisible());
    }
};

QTEST_MAIN(UndoAndCloseTest)
#include "UndoAndCloseTest.moc"
