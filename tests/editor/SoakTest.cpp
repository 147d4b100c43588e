// Thousands of seeded random user actions on the real window, checking after
// each one that no edit is lost or corrupted. Reproduce a failure with the
// seed it prints: PIMO_SOAK_SEED=<seed> PIMO_SOAK_ACTIONS=<n> SoakTest
#include "EditorTestSupport.h"
#include "ShownLevel.h"

#include "level/ItemKind.h"
#include "level/LevelDocument.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"
#include "levelfile/LevelFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <random>
#include <set>

using namespace pimo;
using namespace pimo::test;

namespace {

// Gives the fallback both when the variable is unset and when its text is no whole number, as Qt
// clears ok in either case. PIMO_SOAK_ACTIONS=200 gives 200; PIMO_SOAK_ACTIONS=many gives the
// default.
int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// What a screen string says, less the wall cells: the parts that must survive
// a load and an encode whatever the walls.
struct ScreenFacts {
    std::array<int, 4> Neighbours;
    std::array<int, 3> Colours;
    bool Water;
    // Kind, column and row of each piece that is no wall, in slot order. The defaulted comparison
    // goes element by element, so the same pieces in another order count as different.
    std::vector<std::array<int, 3>> Items;
    bool operator==(const ScreenFacts&) const = default;
};

// Loads the string into a screen of its own, so the window's document is not touched. Slots are
// numbered from 1, and a kind of 0 marks a free one, which is skipped like the walls.
ScreenFacts FactsOf(const std::string& text) {
    ScreenState screen;
    LoadScreenInto(screen, text);
    ScreenFacts facts{screen.Neighbours, screen.Colours, screen.Water, {}};
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = screen.Slots[slot];
        if (s.Kind != 0 && s.Kind != ikWall)
            facts.Items.push_back({s.Kind, s.Col, s.Row});
    }
    return facts;
}

Shown ShownOf(const ui::TPimoEditor& f) {
    // The qualified name picks the function that takes a document; this one only spares the
    // callers the step from window to document.
    return pimo::test::ShownOf(f.Document());
}

// A step the soak made: what was shown before and after it.
struct Made {
    Shown Before;
    Shown After;
};

} // namespace

// One long random run. Each turn takes a snapshot, makes one action through the window, and
// compares the history's growth with what was seen. Two stacks, done_ and undone_, keep the
// snapshots of each step, independently of the document's history, and Undo and Redo compare the
// window with them. After each turn CheckInvariants looks at the window's inner agreement, and a
// second window drawn from scratch has to look the same.
class SoakTest : public QObject {
    Q_OBJECT
  private slots:
    void randomActionsKeepTheLevelIntact() {
        const int seed = EnvInt("PIMO_SOAK_SEED", 20261215);
        const int actions = EnvInt("PIMO_SOAK_ACTIONS", 5000);
        qInfo("soak: seed %d, %d actions", seed, actions);
        // The generator's numbers are fixed by the C++ standard, but the distribution's method is
        // left to the library, so a seed repeats a run only with the same standard library.
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        // Both bounds are included. Random choices go through here, so adding, dropping or moving
        // one call changes the rest of the run for a given seed.
        auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };

        WorkFolder folder;
        // Made before the editor starts, as Save, Load and ASM-Export work on the file SOAK in it.
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(QStringLiteral("DSK\\SOAK"));
        std::vector<ui::TImage*> palette;
        // The map is flattened into a vector so that a random index can choose an entry.
        for (auto& [kind, image] : f.PaletteImages)
            palette.push_back(image);
        std::vector<ui::TComboBox*> neighbours{f.cbNeigbourUp, f.cbNeigbourRight, f.cbNeigbourDown,
                                               f.cbNeigbourLeft};
        std::vector<ui::TColorBox*> colours{f.ColorBox1, f.ColorBox2, f.ColorBox3};
        // One answer in four is No, so refusals are tried too while most questions are let
        // through.
        auto randomAnswer = [&] { return pick(0, 3) == 0 ? ui::mrNo : ui::mrYes; };
        // The panel's area, 32 columns by 18 rows of 40 pixels.
        const QRect visible(0, 0, 1280, 720);

        // Picks among the controls of taken slots that show at least partly on the panel. Gives
        // null when there are none, as on an empty screen; the callers then make no drag, and the
        // turn counts as an action that made no step.
        auto occupiedControl = [&](bool wallsOnly) -> ui::TControl* {
            std::vector<ui::TControl*> candidates;
            for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
                ui::TControl* control = f.SlotControls[static_cast<std::size_t>(slot)];
                if (f.ItemSlots[slot].Kind == 0 || control == nullptr)
                    continue;
                if (wallsOnly && f.ItemSlots[slot].Kind != ikWall)
                    continue;
                // pointIn relies on this: for a control wholly outside, the intersection would be
                // empty and pick would get a lower bound above its upper one, which the
                // distribution does not allow.
                if (control->geometry().intersects(visible))
                    candidates.push_back(control);
            }
            if (candidates.empty())
                return nullptr;
            return candidates[static_cast<std::size_t>(
                pick(0, static_cast<int>(candidates.size()) - 1))];
        };
        // Needs a control that shows on the panel. QRect's right and bottom are the last pixels
        // inside, which fits pick's included bounds: a control at x 160 that is 160 wide gives 160
        // to 319.
        auto pointIn = [&](ui::TControl* control) {
            const QRect r = control->geometry().intersected(visible);
            return QPoint(pick(r.left(), r.right()), pick(r.top(), r.bottom()));
        };
        // Anywhere on the window, panel coordinates: also off the panel.
        auto anywhere = [&] { return QPoint(pick(-50, 1500), pick(-120, 900)); };

        // The steps made, as seen while making them: the undo and redo checks
        // compare with these, not with anything the history says of itself.
        // A second window, given the document's state after every step and
        // showing it afresh: every step's change record must have shown all
        // that changed.
        ui::TPimoEditor fresh;
        fresh.FormActivate();

        // Both stacks start empty, in step with the history of the new editor.
        done_.clear();
        undone_.clear();
        QString last;
        for (int step = 1; step <= actions; ++step) {
            // 100 to 105: a screen as a unit; 106 and up: the selection.
            const int action = pick(0, 125);
            const Shown before = ShownOf(f);
            // A copy, not a reference: it is needed after the action to work out where a step made
            // on a change of screen began.
            const LevelDocument levelBefore = f.Document();
            // The sum of both counts is what an action may raise by one. UndoCount alone would not
            // do, since folded steps are no longer counted there.
            const int steps =
                f.Document().History().UndoCount() + f.Document().History().FoldedSteps();
            // Kept because an action that makes no step must leave the redo side alone.
            const int redo = f.Document().History().RedoCount();
            // The numbers set how often an action comes up. Of the 126 values, 25 are palette
            // clicks and 25 left drags, while undo has only 98 and redo only 99. Values from 100
            // on are tested before those two, so the order of the branches matters.
            if (action < 25) {
                last = QStringLiteral("palette click");
                editor.Click(palette[static_cast<std::size_t>(
                    pick(0, static_cast<int>(palette.size()) - 1))]);
            } else if (action < 50) {
                last = QStringLiteral("left drag");
                if (ui::TControl* control = occupiedControl(false))
                    editor.Drag(pointIn(control), anywhere());
            } else if (action < 57) {
                last = QStringLiteral("right-button widening");
                if (ui::TControl* wall = occupiedControl(true)) {
                    // The drag ends at the height it began, so only the sideways way varies. The
                    // end may lie beyond both sides of the panel.
                    const QPoint from = pointIn(wall);
                    editor.Drag(from, QPoint(pick(-100, 1400), from.y()), Qt::RightButton);
                }
            } else if (action < 67) {
                last = QStringLiteral("tab click");
                editor.ClickTab(pick(1, 20));
            } else if (action < 73) {
                last = QStringLiteral("neighbour pick");
                neighbours[static_cast<std::size_t>(pick(0, 3))]->UserSelect(pick(0, 20));
            } else if (action < 77) {
                last = QStringLiteral("neighbour jump");
                editor.Click(neighbours[static_cast<std::size_t>(pick(0, 3))], Qt::RightButton);
            } else if (action < 82) {
                last = QStringLiteral("colour pick");
                colours[static_cast<std::size_t>(pick(0, 2))]->UserSelect(pick(0, 14));
            } else if (action < 86) {
                last = QStringLiteral("water toggle");
                editor.Click(f.ImageWater);
            } else if (action < 88) {
                last = QStringLiteral("AutoReturn toggle");
                f.cbAutoReturn->setChecked(!f.cbAutoReturn->isChecked());
            } else if (action < 89) {
                last = QStringLiteral("New");
                // Queued before the click, so that it is there when New asks.
                editor.Dialogs.Answers.push_back(randomAnswer());
                editor.Click(f.BitBtnNew);
            } else if (action < 93) {
                last = QStringLiteral("Save");
                editor.Click(f.BitBtnSave);
                // Read back from the disk and not taken from the window, so that both the writing
                // and the reading are covered.
                const LevelFileContent saved = ReadLevelFile("DSK\\SOAK");
                QVERIFY2(saved.Screens == f.Screens,
                         "a saved level loads back to the same strings");
            } else if (action < 96) {
                last = QStringLiteral("Load");
                // Hides the outer snapshot of the same name inside this branch: here only the
                // level's strings are compared.
                const ScreenStrings before = f.Screens;
                editor.Dialogs.Answers.push_back(randomAnswer());
                const bool yes = editor.Dialogs.Answers.back() == ui::mrYes;
                // Until the first Save of a run there is no file. A Load then has to change
                // nothing, even when the answer is Yes.
                const bool exists = QFile::exists(folder.Path(QStringLiteral("DSK/SOAK")));
                editor.Click(f.BitBtnLoad);
                if (yes && exists) {
                    // A level just loaded is shown from its first screen, whichever one was open
                    // before.
                    QCOMPARE(f.CurrentScreen, 1);
                    QVERIFY2(f.Screens == ReadLevelFile("DSK\\SOAK").Screens,
                             "the level is the file's");
                } else {
                    QVERIFY2(f.Screens == before, "a refused load changes nothing");
                }
            } else if (action < 97) {
                last = QStringLiteral("ASM-Export");
                editor.Click(f.BitBtnAsm);
                QVERIFY(QFile::exists(folder.Path(QStringLiteral("DSK/SOAK.asm"))));
            } else if (action < 98) {
                last = QStringLiteral("Show");
                editor.Click(f.BitBtnShow);
            } else if (action >= 100) {
                if (action >= 106) {
                    SelectionAction(editor, pick, last, anywhere, pointIn);
                } else {
                    // A screen as a unit, as the tabs' and the map's menus, the
                    // paste keys and the map's drag and drop run it.
                    const int screen = pick(1, 20);
                    const int operation = pick(0, 7);
                    last = QStringLiteral("screen operation %1 on screen %2")
                               .arg(operation)
                               .arg(screen);
                    switch (operation) {
                    case 0:
                        f.ClearScreen(screen);
                        break;
                    case 1:
                        // The number is queued before the call, which asks for it in a dialog.
                        editor.Dialogs.ScreenNumbers.push_back(pick(0, 20)); // 0: cancelled
                        f.SwapScreenWith(screen);
                        break;
                    case 2:
                        editor.Dialogs.ScreenNumbers.push_back(pick(0, 20));
                        f.MoveScreenTo(screen);
                        break;
                    case 3:
                        f.DuplicateScreen(screen);
                        break;
                    case 4: // copied from one screen, pasted into another
                        f.CopyScreen(screen);
                        // The target is drawn on its own and may be the screen just copied, so
                        // pasting a screen onto itself comes up as well.
                        f.PasteScreen(pick(1, 20), pick(0, 1) == 1);
                        break;
                    case 5:
                        f.CopyScreen(screen);
                        // The same paste by its keys, with or without Alt, so the way from the
                        // shortcut to the document is covered and not just the function.
                        editor.Keys(pick(0, 1) == 1
                                        ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V)
                                        : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
                        break;
                    case 6:
                        f.LinkScreens(screen, pick(1, 20), pick(1, 4));
                        // The two screens may be the same one, and the last number chooses one of
                        // four sides.
                        break;
                    default: // a text that is no screen string changes nothing
                        QGuiApplication::clipboard()->setText(QStringLiteral("0000\n0000"));
                        f.PasteScreen(screen, false);
                        break;
                    }
                    // An operation may end without asking. A number left over would then answer
                    // the dialog of a later step.
                    editor.Dialogs.ScreenNumbers.clear();
                }
            } else if (action < 99) {
                last = QStringLiteral("undo");
                // One to three in a row. Undo itself copes with an empty history, so there is no
                // need to ask first.
                for (int k = pick(1, 3); k > 0; --k)
                    Undo(f, step, last);
                CheckUndoAllAndRedoAll(f, editor, step, last);
            } else {
                last = QStringLiteral("redo");
                for (int k = pick(1, 3); k > 0; --k)
                    Redo(f, step, last);
                CheckUndoAllAndRedoAll(f, editor, step, last);
            }
            if (action < 98 || action >= 100) {
                // An action makes at most one step; a new step drops the redo side.
                const int made = f.Document().History().UndoCount() +
                                 f.Document().History().FoldedSteps() - steps;
                // The counts taken before the action are subtracted here: 7 before and 8 after is
                // one step, 7 and 9 would mean that one user action needs two undos.
                QVERIFY2(made == 0 || made == 1,
                         qPrintable(QStringLiteral("step %1 (%2) made %3 steps")
                                        .arg(step)
                                        .arg(last)
                                        .arg(made)));
                if (made == 1) {
                    // A step made on a change of screen (the links of the
                    // pass) begins on the screen entered.
                    Shown start = before;
                    // These texts have to match those set in the branches above. They serve as the
                    // mark of an action that changes the screen, not only as words for a message.
                    const bool screenChange = last == QStringLiteral("tab click") ||
                                              last == QStringLiteral("neighbour jump");
                    // Going from screen 3 to screen 7 may write links as a step. Undoing it stays
                    // on screen 7 and takes back the links only, so the state to compare with is
                    // the old level with screen 7 open, not the snapshot taken on screen 3.
                    if (screenChange && f.CurrentScreen != before.Current) {
                        LevelDocument entered = levelBefore;
                        entered.GoToScreen(f.CurrentScreen, false);
                        start = {entered.Edited(), entered.CurrentScreen(), entered.LevelStrings()};
                    }
                    // Mirrors what the history does with a new step: it goes on the undo side, and
                    // the steps undone earlier can no longer be redone.
                    done_.push_back({start, ShownOf(f)});
                    undone_.clear();
                } else {
                    QVERIFY(f.Document().History().RedoCount() == redo);
                }
            }
            // Has to come before CheckInvariants, which looks at the panel's children: a control
            // waiting for its deletion is still a child and would count as an orphan.
            editor.FlushDeletes();
            QVERIFY2(editor.Dialogs.Errors.isEmpty(),
                     qPrintable(QStringLiteral("step %1 (%2): %3")
                                    .arg(step)
                                    .arg(last, editor.Dialogs.Errors.join('\n'))));
            CheckInvariants(f, step, last);
            // A failed check in a helper returns from that helper only, so the loop asks here and
            // stops at the first failing step.
            if (QTest::currentTestFailed())
                return;
            // The second window gets a copy of the document and draws it whole, while the first
            // has only followed the changes one by one. A change the first failed to show makes
            // the pictures differ at the very step that caused it.
            ui::DocumentAccess::Of(fresh) = f.Document();
            ui::DocumentAccess::ShowAfresh(fresh);
            const QString differs = PictureDifference(PictureOf(f), PictureOf(fresh));
            QVERIFY2(differs.isEmpty(),
                     qPrintable(QStringLiteral("step %1 (%2): the window differs "
                                               "from one made afresh: %3")
                                    .arg(step)
                                    .arg(last, differs)));
        }
        // Only for the closing message, which shows whether the run really filled the level.
        int used = 0;
        for (int k = 1; k <= ScreenStrings::kScreenCount; ++k)
            used += f.Screens[k] != kEmptyScreen ? 1 : 0;
        qInfo("soak: ends on screen %d with %d slots taken, %d screens in use; status \"%s\"",
              f.CurrentScreen, f.ItemSlots.OccupiedCount(), used, qPrintable(editor.Status()));
    }

  private:
    // One action on the selection: a rubber band, a key, copy and paste, or
    // the drag of a selected piece (with its group).
    template <class Pick, class Anywhere, class PointIn>
    void SelectionAction(EditorUnderTest& editor, Pick& pick, QString& last, Anywhere& anywhere,
                         PointIn& pointIn) {
        // The caller's random source and point helpers are passed in, so these actions belong to
        // the same seeded run. The name of the action is set before it is made, so a failure
        // carries the right one.
        ui::TPimoEditor& f = *editor.Form;
        const int which = pick(0, 9);
        // Three of ten values, as most of the other keys do something only when pieces are
        // selected.
        if (which < 3) {
            last = QStringLiteral("rubber band");
            // The start lies on the panel, the end may be outside it. A start that falls on a
            // piece drags that piece and makes no band.
            editor.Drag(QPoint(pick(0, 1279), pick(0, 719)),
                        QPoint(pick(-50, 1400), pick(-50, 800)));
        } else if (which == 3) {
            last = QStringLiteral("Ctrl+A");
            editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_A));
        } else if (which == 4) {
            const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            last = QStringLiteral("arrow");
            editor.Keys(QKeySequence(arrows[pick(0, 3)]));
        } else if (which == 5) {
            last = QStringLiteral("Delete");
            editor.Keys(QKeySequence(pick(0, 1) == 0 ? Qt::Key_Delete : Qt::Key_Backspace));
        } else if (which == 6) {
            last = QStringLiteral("copy and paste");
            // Both keys count as one action, which may make one step at most: the paste may make
            // it, the copy must not.
            editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_C));
            editor.Keys(QKeySequence(Qt::CTRL | Qt::Key_V));
        } else if (which == 7) {
            const bool cut = pick(0, 1) == 0;
            last = cut ? QStringLiteral("cut") : QStringLiteral("duplicate");
            editor.Keys(QKeySequence(Qt::CTRL | (cut ? Qt::Key_X : Qt::Key_D)));
        } else if (which == 8) {
            last = QStringLiteral("group drag");
            // A copy of the slot numbers, since the drag below can change the selection.
            const std::vector<int> selected = f.Selected().Slots();
            if (!selected.empty()) {
                ui::TControl* control =
                    f.SlotControls[static_cast<std::size_t>(selected[static_cast<std::size_t>(
                        pick(0, static_cast<int>(selected.size()) - 1))])];
                // The same condition as in occupiedControl: pointIn needs a control that shows on
                // the panel.
                if (control != nullptr && control->geometry().intersects(QRect(0, 0, 1280, 720)))
                    editor.Drag(pointIn(control), anywhere());
            }
        } else {
            last = QStringLiteral("Escape");
            // Clears the selection without a step, so the redo side has to be as long afterwards
            // as it was before.
            editor.Keys(QKeySequence(Qt::Key_Escape));
        }
    }

    // The last element is the step the next undo takes back.
    std::vector<Made> done_;
    // The last element is the step the next redo makes again, so the steps lie here in the reverse
    // order of their making.
    std::vector<Made> undone_;

    // One undo with the key's handler: the window shows exactly what it
    // showed before the step.
    void Undo(ui::TPimoEditor& f, int step, const QString& action) {
        // Asked before the call, because the undo changes the answer. The handler is called in any
        // case, so pressing undo with nothing to undo is tried too.
        const bool can = f.Document().History().CanUndo();
        f.EditUndo();
        if (!can || done_.empty())
            return;
        const QByteArray where = QStringLiteral("step %1 (%2)").arg(step).arg(action).toUtf8();
        QVERIFY2(ShownOf(f) == done_.back().Before, where + " undo is not exact");
        // The pair moves over only after the check has passed, which keeps both stacks in step
        // with the history. A failed check returns above and leaves them as they were.
        undone_.push_back(done_.back());
        done_.pop_back();
    }

    void Redo(ui::TPimoEditor& f, int step, const QString& action) {
        const bool can = f.Document().History().CanRedo();
        f.EditRedo();
        if (!can)
            return;
        const QByteArray where = QStringLiteral("step %1 (%2)").arg(step).arg(action).toUtf8();
        // Stricter than Undo: whatever can be redone must have been undone by this test, so an
        // empty stack here is a failure and no reason to return.
        QVERIFY2(!undone_.empty(), where + " a redo the soak did not undo");
        QVERIFY2(ShownOf(f) == undone_.back().After, where + " redo is not exact");
        done_.push_back(undone_.back());
        undone_.pop_back();
    }

    // Undoing every step the history keeps, one at a time, shows exactly
    // what was shown before each; redoing them what was shown after each.
    // Then the soak goes on from there, with the steps undone earlier still
    // undone.
    void CheckUndoAllAndRedoAll(ui::TPimoEditor& f, EditorUnderTest& editor, int step,
                                const QString& action) {
        // Built once, since the checks at the end use it after the texts for the single steps have
        // been made.
        const QByteArray where = QStringLiteral("step %1 (%2)").arg(step).arg(action).toUtf8();
        // With 5 steps to undo and 2 already undone, undoing all makes the redo side 7 long. The
        // second loop stops when it is back at 2, so those 2 stay undone as they were.
        const int redoBefore = f.Document().History().RedoCount();
        // Only the growth counts: earlier actions may have shown boxes of their own.
        const int messages = static_cast<int>(editor.Dialogs.Messages.size());
        const int questions = static_cast<int>(editor.Dialogs.Questions.size());
        while (f.Document().History().CanUndo()) {
            Undo(f, step, action + QStringLiteral(" undo all"));
            // Going on after a failure would compare the following steps with the wrong snapshots
            // and bury the first message.
            if (QTest::currentTestFailed())
                return;
        }
        editor.FlushDeletes();
        // The window is checked at the oldest state the history can reach too, not only where the
        // user would stop.
        CheckInvariants(f, step, action + QStringLiteral(" undo all"));
        while (f.Document().History().RedoCount() > redoBefore) {
            Redo(f, step, action + QStringLiteral(" redo all"));
            if (QTest::currentTestFailed())
                return;
        }
        editor.FlushDeletes();
        CheckInvariants(f, step, action + QStringLiteral(" redo all"));
        QVERIFY2(editor.Dialogs.Messages.size() == messages, where + " a box during undo or redo");
        QVERIFY2(editor.Dialogs.Questions.size() == questions, where + " a question during undo");
    }

    void CheckInvariants(ui::TPimoEditor& f, int step, const QString& action) {
        const QByteArray where = QStringLiteral("step %1 (%2)").arg(step).arg(action).toUtf8();
        // Screens are numbered from 1 and tabs from 0: screen 3 belongs to tab index 2.
        QVERIFY2(f.CurrentScreen == f.TabScreen->TabIndex() + 1, where);
        QVERIFY2(f.EdCurr->text() == QString::number(f.CurrentScreen), where);

        // Every occupied slot holds a live control that carries its own number.
        std::set<QObject*> known{f.ShapeWall, f.ImageDyn, f.ImageWaterBar};
        // The set of known controls begins with the three that belong to the window itself. This
        // loop adds the controls of the slots and a later one the previews, so the search for
        // orphans has to come after both.
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
            ui::TControl* control = f.SlotControls[static_cast<std::size_t>(slot)];
            if (f.ItemSlots[slot].Kind != 0) {
                // Has to stay the first check: the ones below follow the pointer.
                QVERIFY2(control != nullptr, where + " slot " + QByteArray::number(slot));
                QVERIFY2(control->parent() == f.Panel1, where);
                QVERIFY2(control->Tag == slot, where);
                // The control stands on its slot's cell: also after an undo.
                QVERIFY2(control->pos() == QPoint((f.ItemSlots[slot].Col - 1) * 40,
                                                  (f.ItemSlots[slot].Row - 1) * 40),
                         where + " slot " + QByteArray::number(slot) + " off its cell");
                // Compares two yes-or-no answers, so it fails both for a wall that is drawn as an
                // image and for another piece that is drawn as a shape.
                QVERIFY2((f.ItemSlots[slot].Kind == ikWall) ==
                             (qobject_cast<ui::TShape*>(control) != nullptr),
                         where);
            }
            // Outside the test for a taken slot, so a control kept in a free slot counts as known
            // as well.
            if (control != nullptr)
                known.insert(control);
        }
        // The selection, the slots and the frames have to agree: a selected slot must be taken,
        // and a control has its frame exactly when its slot is selected. A frame left after an
        // undo or a change of screen shows up here.
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
            const bool selected = f.Selected().Contains(slot);
            QVERIFY2(!selected || f.ItemSlots[slot].Kind != 0, where + " a free slot selected");
            if (ui::TControl* control = f.SlotControls[static_cast<std::size_t>(slot)])
                QVERIFY2(control->HasFrame() == selected, where + " a frame without a selection");
        }
        // An entry may be null while no preview is there; only the existing ones are added.
        for (ui::TShape* preview : f.PreviewShapes)
            if (preview != nullptr)
                known.insert(preview);
        // No control on the panel belongs to nothing.
        for (QObject* child : f.Panel1->children())
            if (qobject_cast<ui::TControl*>(child) != nullptr)
                QVERIFY2(known.count(child) == 1, where + " orphan control on the panel");

        // Encoding, loading and encoding again keeps everything but the one
        // wall cell at column 32 that the format cannot hold alone.
        const std::string encoded = f.EncodeScreen();
        const std::string again = NormalizeScreen(encoded);
        // The first pass may change the wall cell the format cannot hold; a second one must then
        // find nothing more to change.
        QVERIFY2(NormalizeScreen(again) == again, where + " " + QByteArray::fromStdString(encoded));
        // Compares with the string from before the first pass, so a piece, a colour, a neighbour
        // or the water lost on the way is noticed even when the result is stable.
        QVERIFY2(FactsOf(encoded) == FactsOf(again),
                 where + " " + QByteArray::fromStdString(encoded));
        // Encoding must only read: asked a second time, after the checks above, the window has to
        // give the same string.
        QVERIFY2(f.EncodeScreen() == encoded, where + " encoding changed the screen");
    }
};

// The include of the moc output has to follow the class, which is declared in this .cpp file and
// not in a header.
QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
