// The "Problems" window and the keys that go from problem to problem, driven
// with the real editor window offscreen.
#include "EditorTestSupport.h"

#include "ProblemsWindow.h"
#include "map/LevelMapView.h"

#include "level/ItemKind.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace pimo;
using namespace pimo::test;

namespace {

// Screen 1: the player start (column 2, row 14) and the magenta key, linked
// Right to screen 2, which links back and holds the magenta door: no problem.
const std::string kOne = "0200c0Wk0Wd0WaE2k55";
const std::string kTwo = "0001c0Wk0Wd0Wj3A";

// Four problems on screens 2 to 4, in this order: a second player start
// (screen 2, column 5, row 14), screen 3 out of reach, screen 4 out of reach,
// and screen 4's green key without a door (column 4, row 4).
void LoadProblemLevel(ui::TPimoEditor& f) {
    PutScreens(f, {{1, kOne}, {2, kTwo + "aE5"}, {3, "0000c0Wk0Wd0We44"}, {4, "0000c0Wk0Wd0Wo44"}},
               kOne);
}

QStringList Row(const ui::ProblemsWindow& problems, int row) {
    const QTreeWidgetItem* item = problems.Rows()->topLevelItem(row);
    if (item == nullptr)
        return {};
    return {item->text(0), item->text(1), item->text(2)};
}

// The kinds of the pieces selected on the screen being edited.
std::vector<int> SelectedKinds(const ui::TPimoEditor& f) {
    std::vector<int> kinds;
    for (int slot : f.Selected().Slots())
        kinds.push_back(f.ItemSlots[slot].Kind);
    return kinds;
}

} // namespace

class ProblemsTest : public QObject {
    Q_OBJECT
  private slots:

    void ctrlShiftPOpensTheListOfEveryProblem() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadProblemLevel(f);
        QVERIFY(f.ProblemsList() == nullptr);
        editor.Keys(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
        ui::ProblemsWindow* problems = f.ProblemsList();
        QVERIFY(problems != nullptr);
        QVERIFY(problems->isVisible() && problems->isWindow());
        QCOMPARE(problems->windowTitle(), QStringLiteral("Problems (4)"));
        QCOMPARE(problems->Rows()->topLevelItemCount(), 4);
        QCOMPARE(Row(*problems, 0),
                 (QStringList{QStringLiteral("2"), QStringLiteral("column 5, row 14"),
                              QStringLiteral("Player start at column 5, row 14 on screen 2; the "
                                             "level starts on screen 1 [player-start]")}));
        QCOMPARE(Row(*problems, 1)[1], QStringLiteral("whole screen"));
        QCOMPARE(Row(*problems, 3)[0], QStringLiteral("4"));
        QVERIFY(Row(*problems, 3)[2].endsWith(QStringLiteral("[key-without-door]")));
        QCOMPARE(problems->findChild<QLabel*>(QStringLiteral("ProblemsSummary"))->text(),
                 QStringLiteral("4 problems: 1 error, 3 warnings"));
    }

    void aChangeAddsARowAndUndoTakesItAway() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        PutScreens(f, {{1, kOne}, {2, kTwo}}, kOne);
        f.ShowProblems();
        ui::ProblemsWindow& problems = *f.ProblemsList();
        QCOMPARE(problems.Rows()->topLevelItemCount(), 0);
        QCOMPARE(problems.windowTitle(), QStringLiteral("Problems"));
        // Duplicate of screen 1: a second player start, on a screen no link reaches.
        f.DuplicateScreen(1);
        QTRY_COMPARE(problems.Rows()->topLevelItemCount(), 2);
        QCOMPARE(Row(problems, 0),
                 (QStringList{QStringLiteral("3"), QStringLiteral("whole screen"),
                              QStringLiteral("screen 3 holds walls or items, but no chain of "
                                             "links from screen 1 reaches it "
                                             "[unreachable-screen]")}));
        QCOMPARE(Row(problems, 1),
                 (QStringList{QStringLiteral("3"), QStringLiteral("column 2, row 14"),
                              QStringLiteral("Player start at column 2, row 14 on screen 3; the "
                                             "level starts on screen 1 [player-start]")}));
        editor.Keys(QKeySequence(QStringLiteral("Ctrl+Z")));
        QTRY_COMPARE(problems.Rows()->topLevelItemCount(), 0);
        editor.Keys(QKeySequence(QStringLiteral("Ctrl+Y")));
        QTRY_COMPARE(problems.Rows()->topLevelItemCount(), 2);
    }

    // Enter or a double click on a row goes to its screen and selects the
    // pieces it names; a link's row puts the focus on that link's selector.
    void enterSelectsTheNamedPiecesOnTheNamedScreen() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        // Two red doors on screen 3 and no red key; screen 3 out of reach.
        PutScreens(f, {{1, kOne}, {2, kTwo}, {3, "0000c0Wk0Wd0Wp31p35"}}, kOne);
        f.ShowProblems();
        ui::ProblemsWindow& problems = *f.ProblemsList();
        QCOMPARE(problems.Rows()->topLevelItemCount(), 2);
        QCOMPARE(Row(problems, 1)[1], QStringLiteral("column 1, row 3 and 1 more"));
        problems.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&problems));
        problems.Rows()->setFocus();
        problems.Rows()->setCurrentItem(problems.Rows()->topLevelItem(1));
        QTest::keyClick(problems.Rows(), Qt::Key_Return);
        QCOMPARE(f.CurrentScreen, 3);
        QCOMPARE(SelectedKinds(f), (std::vector<int>{ikDoorR, ikDoorR}));
        QVERIFY(editor.Status().startsWith(QStringLiteral("Screen 3: 2 Red doors on screen 3")));
        QTRY_VERIFY(f.isActiveWindow()); // back to the level
        QCOMPARE(problems.Rows()->currentItem(), problems.Rows()->topLevelItem(1));

        // The screen's own row: the screen, nothing selected.
        const QTreeWidgetItem* whole = problems.Rows()->topLevelItem(0);
        QWidget* viewport = problems.Rows()->viewport();
        QTest::mouseDClick(
            problems.windowHandle(), Qt::LeftButton, Qt::NoModifier,
            viewport->mapTo(&problems, problems.Rows()->visualItemRect(whole).center()));
        QCOMPARE(f.CurrentScreen, 3);
        QVERIFY(f.Selected().Empty());

        // A one-way link of screen 1: its Right selector.
        PutScreens(f, {{2, "0000c0Wk0Wd0Wj3A"}, {3, "0000"}}, "0000");
        QTRY_COMPARE(problems.Rows()->topLevelItemCount(), 1);
        QCOMPARE(Row(problems, 0)[1], QStringLiteral("Right link"));
        problems.Rows()->setCurrentItem(problems.Rows()->topLevelItem(0));
        QTest::keyClick(problems.Rows(), Qt::Key_Enter);
        QCOMPARE(f.CurrentScreen, 1);
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.cbNeigbourRight));
    }

    // F8 and Shift+F8 go round the problems from wherever the focus is: the
    // panel, the file-name field, the list of problems.
    void f8AndShiftF8GoFromProblemToProblem() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadProblemLevel(f);
        struct Step {
            const char* Key;
            int Screen;
            std::vector<int> Selected;
        };
        const std::vector<Step> steps{
            {"F8", 2, {ikPlayer}},     {"F8", 3, {}},         {"F8", 4, {}},
            {"F8", 4, {ikKeyG}},       {"F8", 2, {ikPlayer}}, // round to the first
            {"Shift+F8", 4, {ikKeyG}}, {"Shift+F8", 4, {}},   {"Shift+F8", 3, {}},
        };
        for (std::size_t k = 0; k < steps.size(); ++k) {
            editor.Keys(QKeySequence(QString::fromLatin1(steps[k].Key)));
            QCOMPARE(f.CurrentScreen, steps[k].Screen);
            QCOMPARE(SelectedKinds(f), steps[k].Selected);
        }
        QVERIFY(editor.Status().startsWith(QStringLiteral("Screen 3: screen 3 holds walls")));

        // From the file-name field.
        f.FileNameEdit1->Edit()->setFocus();
        editor.Keys(QKeySequence(QStringLiteral("F8")));
        QCOMPARE(f.CurrentScreen, 4);

        // From the list of problems, which then marks the row gone to.
        f.ShowProblems();
        ui::ProblemsWindow& problems = *f.ProblemsList();
        problems.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&problems));
        QTest::keyClick(problems.Rows(), Qt::Key_F8);
        QCOMPARE(f.CurrentScreen, 4);
        QCOMPARE(SelectedKinds(f), std::vector<int>{ikKeyG});
        QCOMPARE(problems.Rows()->currentItem(), problems.Rows()->topLevelItem(3));

        // Without problems, F8 says so.
        PutScreens(f, {{2, kTwo}, {3, "0000"}, {4, "0000"}}, "0000");
        editor.Keys(QKeySequence(QStringLiteral("F8")));
        QCOMPARE(editor.Status(), QStringLiteral("No problems found."));
    }

    // The map counts the problems of the level; a click on the count opens
    // the list. Its marks and tooltips show the same findings.
    void theMapsCountOpensTheListAndItsTooltipsAgree() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadProblemLevel(f);
        f.ShowLevelMap();
        ui::LevelMapView& map = *f.LevelMap();
        SettleEventLoop();
        QCOMPARE(map.ProblemsButton()->text(), QStringLiteral("4 problems"));
        QVERIFY(map.HoverText(4).contains(QStringLiteral(
            "column 14: warning: Green key at column 4, row 4 on screen 4, and no Green door "
            "anywhere in the level [key-without-door]")));
        QVERIFY(map.Findings()[1].empty());
        QVERIFY(f.ProblemsList() == nullptr);
        QTest::mouseClick(map.ProblemsButton(), Qt::LeftButton);
        QVERIFY(f.ProblemsList() != nullptr && f.ProblemsList()->isVisible());
        // A change shows on the count.
        f.GoToScreen(4);
        QVERIFY(editor.ClickPalette(ikDoorG) != 0);
        QTRY_COMPARE(map.ProblemsButton()->text(), QStringLiteral("3 problems"));
    }

    // The rows are built only while the list is shown, once a change has
    // changed the findings; a drag on the panel builds none.
    void rowsFollowChangesOnlyWhileShownAndNeverDuringADrag() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        LoadProblemLevel(f);
        f.ShowProblems();
        ui::ProblemsWindow& problems = *f.ProblemsList();
        const int spider = editor.ClickPalette(ikSpider);
        QVERIFY(spider != 0);
        SettleEventLoop();
        const int built = problems.RowsBuilt();
        const QPoint from = editor.ControlOf(spider)->geometry().center();
        editor.Press(from);
        for (int step = 1; step <= 20; ++step) {
            editor.MoveTo(from + QPoint(step * 8, step * 3));
            QCoreApplication::processEvents();
        }
        QCOMPARE(problems.RowsBuilt(), built);
        editor.Release(from + QPoint(160, 60));
        SettleEventLoop();
        QCOMPARE(problems.RowsBuilt(), built); // the move changed no finding
        QCOMPARE(problems.Rows()->topLevelItemCount(), 4);

        problems.hide();
        editor.ClickPalette(ikPlayer); // a second player start on screen 1
        SettleEventLoop();
        QCOMPARE(problems.RowsBuilt(), built);
        f.ShowProblems();
        QCOMPARE(problems.RowsBuilt(), built + 1);
        QCOMPARE(problems.Rows()->topLevelItemCount(), 5);
        QCOMPARE(Row(problems, 0)[0], QStringLiteral("1"));
    }
};

QTEST_MAIN(ProblemsTest)
#include "ProblemsTest.moc"
