// The window's keys, pressed on the real window with whatever control has the
// focus. Each key must leave the window exactly as the click it stands for.
// Run under Xvfb with QT_QPA_PLATFORM=xcb, the same table also covers the X11
// keyboard scheme, in which a text field would take Ctrl+E for itself.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <functional>

using namespace pimo;
using namespace pimo::test;

namespace {

using Step = std::function<void(EditorUnderTest&)>;

// What a user can see or find after a command: the status line, the boxes
// shown, the level, the screen on view and the files written.
struct Outcome {
    QString Status;
    QStringList Questions, Messages, Errors;
    QStringList Screens;
    int CurrentScreen = 0;
    int TabIndex = 0;
    QString EdCurr;
    QString Clipboard;
    QStringList Files;

    // Compares field by field, so a field added here counts in the key test at once; Describe has
    // to be extended by hand, or a difference in that field fails without showing.
    bool operator==(const Outcome&) const = default;
};

// Each arg call fills the lowest markers still open, so the values must come in marker order, not
// in field order: the four texts take %1 to %4, the screen %5, the tab %6, and the level's screens
// come last as %10.
QString Describe(const Outcome& o) {
    return QStringLiteral("status \"%1\"; questions %2; messages %3; errors %4; screen %5 (tab %6, "
                          "shown %7); clipboard \"%8\"; files %9; screens %10")
        .arg(o.Status, o.Questions.join(QLatin1Char('|')), o.Messages.join(QLatin1Char('|')),
             o.Errors.join(QLatin1Char('|')))
        .arg(o.CurrentScreen)
        .arg(o.TabIndex)
        .arg(o.EdCurr, o.Clipboard, o.Files.join(QLatin1Char('|')),
             o.Screens.join(QLatin1Char(' ')));
}

// Reads the window, the scripted dialogs, the clipboard and the current folder into one value, so
// that a clicked editor and a keyed one can be compared after both are gone.
Outcome Observe(EditorUnderTest& e) {
    const ui::TPimoEditor& f = *e.Form;
    const ScriptedDialogs& d = e.Dialogs;
    // The values are matched to the fields by position; the two empty braces are Screens and
    // Files, filled below. Swapping two fields of the same type in Outcome would mix them up with
    // no compile error.
    Outcome o{e.Status(),
              d.Questions,
              d.Messages,
              d.Errors,
              {},
              f.CurrentScreen,
              f.TabScreen->TabIndex(),
              f.EdCurr->text(),
              QGuiApplication::clipboard()->text(),
              {}};
    // Screens are numbered from 1, so index 0 is left out and the last index is the count itself.
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        o.Screens << QString::fromStdString(f.Screens[screen]);
    const QDir root = QDir::current(); // the working folder
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Name and content go into one entry, so a file written with other bytes counts as a
        // difference. The relative name keeps the folder's own location out of the comparison, and
        // Latin-1 gives one character per byte, valid UTF-8 or not.
        o.Files << root.relativeFilePath(path) + QLatin1Char('=') +
                       QString::fromLatin1(ReadFile(path));
    }
    // The iterator promises no order; unsorted, equal folders could compare as different.
    o.Files.sort();
    return o;
}

// Where the focus sits when the key is pressed; null leaves it on the window.
using FocusOf = std::function<QWidget*(ui::TPimoEditor&)>;

// The widget is given as a function of the form because a new editor is built for each key press;
// a stored pointer would outlive its window.
struct FocusPlace {
    const char* Name;
    FocusOf Widget;
};

const FocusPlace kFocusPlaces[] = {
    {"window", [](ui::TPimoEditor&) -> QWidget* { return nullptr; }},
    {"file-name field", [](ui::TPimoEditor& f) -> QWidget* { return f.FileNameEdit1->Edit(); }},
    {"left neighbour", [](ui::TPimoEditor& f) -> QWidget* { return f.cbNeigbourLeft; }},
    {"up neighbour", [](ui::TPimoEditor& f) -> QWidget* { return f.cbNeigbourUp; }},
    {"tab bar", [](ui::TPimoEditor& f) -> QWidget* { return f.TabScreen->TabBar(); }},
    {"AutoReturn", [](ui::TPimoEditor& f) -> QWidget* { return f.cbAutoReturn; }},
    {"colour box", [](ui::TPimoEditor& f) -> QWidget* { return f.ColorBox2; }},
    {"Load button", [](ui::TPimoEditor& f) -> QWidget* { return f.BitBtnLoad; }},
};

// Presses a key on the focused control of the active window, as the keyboard does.
void PressKey(EditorUnderTest& e, const FocusOf& focus, Qt::Key key, Qt::KeyboardModifiers mods) {
    // A QVERIFY in this helper leaves only the helper, so the caller has to look at
    // currentTestFailed before it trusts the result. The window is activated first because
    // focusWidget names no control of an inactive window.
    ui::TPimoEditor& f = *e.Form;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QWidget* target = focus(f);
    if (target != nullptr) {
        target->setFocus(Qt::OtherFocusReason);
        // Focus may arrive late under a real window system, so this polls; a control that never
        // takes the focus fails here instead of passing unnoticed.
        QTRY_COMPARE(QApplication::focusWidget(), target);
    } else {
        target = &f;
    }
    // Sends press and release. The press is offered to the target as a shortcut override first, so
    // a control that claims the combination would keep the window's shortcut from running, which
    // is what the focus table looks for.
    QTest::keyClick(target, key, mods);
    EditorUnderTest::FlushDeletes();
}

// A level whose screens link to each other, loaded from a file, with the
// file-name field naming it.
void LoadLinkedLevel(EditorUnderTest& e) {
    // The first four characters of a screen are its Up, Right, Down and Left neighbours, 0 for
    // none and letters from 10 on. So 5700 leads Up to 5 and Right to 7, 0C01 leads Right to 12
    // and Left to 1, and 0K30 on screen 20 leads Right to itself and Down to 3. The file goes into
    // the current folder, so a WorkFolder must exist already.
    ui::TPimoEditor& f = *e.Form;
    QVERIFY(WriteFile(QStringLiteral("keys.lvl"),
                      FileOf({"5700c0Wk0Wd0W", "0000c0Wk0Wd0W", "0C08q5Ci6Yc2Gu5T",
                              "0000",          "0000c0Wk0Wd0W", "0000",
                              "0000",          "0000",          "0000",
                              "0000",          "0000",          "0000",
                              "0000",          "0000",          "0000",
                              "0000",          "0000",          "0000",
                              "0000",          "0K30c0Wk0Wd0W"})));
    // The name is set and the answer queued before the click, since the load needs both while the
    // click is still being handled.
    f.FileNameEdit1->SetText(QStringLiteral("keys.lvl"));
    e.Dialogs.Answers.push_back(ui::mrYes);
    e.Click(f.BitBtnLoad);
    // Drops the question asked by this load, so that an Outcome holds only what the command under
    // test asked.
    e.Dialogs.Questions.clear();
}

// Setup runs once for the click and again for each focus place, each time on a new editor, so it
// must build its whole state itself.
struct KeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    Step Setup;
    Step Click;              // what the key stands for
    const char* StatusAfter; // the status line the key must leave
};

} // namespace

class KeysTest : public QObject {
    Q_OBJECT

  private slots:
    // For each case the click runs once and its Outcome becomes the reference; then the key is
    // pressed in a new editor for each focus place and must give an equal Outcome. With 15 cases
    // and 8 places that makes 120 presses.
    void eachKeyDoesWhatItsClickDoes() {
        const auto none = [](EditorUnderTest&) {};
        // The table is built before an editor exists, so a button is named by a pointer to member
        // and looked up on whichever form the step receives.
        const auto clickButton = [](QPushButton* ui::TPimoEditor::*button) {
            return [button](EditorUnderTest& e) { e.Click((*e.Form).*button); };
        };
        const auto answer = [](ui::TModalResult result, Step then) {
            return [result, then](EditorUnderTest& e) {
                e.Dialogs.Answers.push_back(result);
                then(e);
            };
        };
        // The returned step copies the screen number, as it runs long after this call has ended.
        const auto onScreen = [&](int screen) {
            return [screen](EditorUnderTest& e) {
                LoadLinkedLevel(e);
                e.ClickTab(screen);
            };
        };
        const auto rightClick = [](ui::TComboBox* ui::TPimoEditor::*selector) {
            return
                [selector](EditorUnderTest& e) { e.Click((*e.Form).*selector, Qt::RightButton); };
        };
        // The added item makes the level differ from the loaded file, so a save, an export or a
        // reload leaves a visible trace.
        const auto spiderOnScreen1 = [](EditorUnderTest& e) {
            LoadLinkedLevel(e);
            e.ClickPalette(ikSpider);
        };
        // The expected texts follow from the level. Screen 20 leads Down to 3, whose Up is 0, so a
        // change of screen reports Auto-Return from 3 to 20. Going to tab 1, already shown, leaves
        // the load's text. Screen 1 has 13 characters and the spider adds 3, hence length 16.
        const KeyCase cases[] = {
            {"Ctrl+S saves", Qt::Key_S, Qt::ControlModifier, spiderOnScreen1,
             clickButton(&ui::TPimoEditor::BitBtnSave), "File keys.lvl saved."},
            {"Ctrl+O asks, then loads", Qt::Key_O, Qt::ControlModifier,
             answer(ui::mrYes, spiderOnScreen1), clickButton(&ui::TPimoEditor::BitBtnLoad),
             "File keys.lvl read."},
            {"Ctrl+O answered No", Qt::Key_O, Qt::ControlModifier,
             answer(ui::mrNo, spiderOnScreen1), clickButton(&ui::TPimoEditor::BitBtnLoad),
             "File keys.lvl read."},
            {"Ctrl+N asks, then starts new", Qt::Key_N, Qt::ControlModifier,
             answer(ui::mrYes, onScreen(3)), clickButton(&ui::TPimoEditor::BitBtnNew),
             "New level."},
            {"Ctrl+E exports", Qt::Key_E, Qt::ControlModifier, spiderOnScreen1,
             clickButton(&ui::TPimoEditor::BitBtnAsm), "Assembler File keys.lvl.asm exported."},
            {"Ctrl+Shift+C shows", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier,
             spiderOnScreen1, clickButton(&ui::TPimoEditor::BitBtnShow),
             "Screen definition string copied to Clipboard, length 16."},
            {"Ctrl+PgDown goes to the next screen", Qt::Key_PageDown, Qt::ControlModifier,
             onScreen(3), [](EditorUnderTest& e) { e.ClickTab(4); },
             "Auto-Return from 3 to 20 added."},
            {"Ctrl+PgUp goes to the previous screen", Qt::Key_PageUp, Qt::ControlModifier,
             onScreen(3), [](EditorUnderTest& e) { e.ClickTab(2); },
             "Auto-Return from 3 to 20 added."},
            {"Ctrl+PgUp stops at screen 1", Qt::Key_PageUp, Qt::ControlModifier, onScreen(1), none,
             "File keys.lvl read."},
            {"Ctrl+PgDown stops at screen 20", Qt::Key_PageDown, Qt::ControlModifier, onScreen(20),
             none, "Auto-Return from 3 to 20 added."},
            {"Alt+Up jumps up", Qt::Key_Up, Qt::AltModifier, onScreen(1),
             rightClick(&ui::TPimoEditor::cbNeigbourUp), "Auto-Return from 3 to 20 added."},
            {"Alt+Right jumps right", Qt::Key_Right, Qt::AltModifier, onScreen(1),
             rightClick(&ui::TPimoEditor::cbNeigbourRight), "Auto-Return from 3 to 20 added."},
            {"Alt+Down jumps down", Qt::Key_Down, Qt::AltModifier, onScreen(20),
             rightClick(&ui::TPimoEditor::cbNeigbourDown), "Auto-Return from 3 to 20 added."},
            {"Alt+Left jumps left", Qt::Key_Left, Qt::AltModifier, onScreen(3),
             rightClick(&ui::TPimoEditor::cbNeigbourLeft), "Auto-Return from 3 to 20 added."},
            {"Alt+Down on a selector showing 0", Qt::Key_Down, Qt::AltModifier, onScreen(1),
             rightClick(&ui::TPimoEditor::cbNeigbourDown), "File keys.lvl read."},
        };

        for (const KeyCase& c : cases) {
            Outcome clicked;
            {
                // The clipboard belongs to the application, not to the editor: text copied in an
                // earlier run would turn up in this Outcome.
                QGuiApplication::clipboard()->clear();
                WorkFolder folder;
                EditorUnderTest editor;
                c.Setup(editor);
                c.Click(editor);
                clicked = Observe(editor);
            }
            // Guards the reference itself. If the setup or the click did nothing, a key that does
            // nothing would match it, so the status is also held against a text written by hand.
            QCOMPARE(clicked.Status, QString::fromUtf8(c.StatusAfter));
            for (const FocusPlace& place : kFocusPlaces) {
                const QByteArray where = QByteArray(c.Name) + ", focus on " + place.Name;
                QGuiApplication::clipboard()->clear();
                WorkFolder folder;
                EditorUnderTest editor;
                c.Setup(editor);
                PressKey(editor, place.Widget, c.Key, c.Mods);
                // Catches a failed check inside Setup or PressKey, which could not end this
                // method, and names the case and the focus place.
                if (QTest::currentTestFailed())
                    QFAIL(where.constData());
                const Outcome pressed = Observe(editor);
                QVERIFY2(pressed == clicked, (where + "\n key:   " + Describe(pressed).toUtf8() +
                                              "\n click: " + Describe(clicked).toUtf8())
                                                 .constData());
            }
        }
    }

    // The typed text replaces the selection, and a single undo has to bring back the name the
    // field started with. Ctrl+C is close to the window's Ctrl+Shift+C, so the clipboard must hold
    // the field's text and not a screen string.
    void fileNameFieldKeepsItsEditKeys() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        QLineEdit* field = f.FileNameEdit1->Edit();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        field->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("typed.lvl"));
        QCOMPARE(field->text(), QStringLiteral("typed.lvl"));
        // Undo, select all and copy edit the field's text; no command runs.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("DSK\\RIRIZE-L01"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QStringLiteral("DSK\\RIRIZE-L01"));
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("DSK\\RIRIZE-L01"));
        // No message box, an unchanged status line and the focus still in the field together show
        // that no window command ran alongside the edit.
        QVERIFY(editor.Dialogs.Messages.isEmpty());
        QCOMPARE(editor.Status(), QStringLiteral("Ok"));
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void buttonsNameTheirKeys() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        const std::pair<QPushButton*, const char*> buttons[] = {
            {f.BitBtnLoad, "Load (Ctrl+O); Open… (Ctrl+Shift+O)"},
            {f.BitBtnSave, "Save (Ctrl+S); Save As… (Ctrl+Shift+S)"},
            {f.BitBtnNew, "New (Ctrl+N)"},
            {f.BitBtnShow, "Show (Ctrl+Shift+C)"},
            {f.BitBtnAsm, "ASM-Export (Ctrl+E)"},
        };
        for (const auto& [button, tip] : buttons) {
            // The tips contain an ellipsis character, so they are read as UTF-8. The caption is
            // the part of the tip before the first bracket: "Load (Ctrl+O); Open… (Ctrl+Shift+O)"
            // gives "Load".
            QCOMPARE(button->toolTip(), QString::fromUtf8(tip));
            // The caption stays as designed.
            QCOMPARE(button->toolTip().section(QStringLiteral(" ("), 0, 0), button->text());
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it,
// or the test does not link.
QTEST_MAIN(KeysTest)
#include "KeysTest.moc"
