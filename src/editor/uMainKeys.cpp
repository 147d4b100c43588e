// The window's keys, undo and redo, and the question on closing. Each key
// runs the very road its button or click runs: a button key clicks the
// button, a screen key goes to the screen as a tab click does, and a
// neighbour key runs the right-click handler of its selector.
#include "uMain.h"
#include "uMainText.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>

namespace pimo::ui {

namespace {

// Lets the window's keys pass a text field that would take them for itself:
// with some keyboard schemes a field moves to the end of its line on Ctrl+E.
// The field keeps every other key, its undo and clipboard keys included.
class WindowKeysPass : public QObject {
  public:
    WindowKeysPass(QObject* parent, QList<QKeySequence> keys)
        : QObject(parent), keys_(std::move(keys)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (keys_.contains(QKeySequence(key->keyCombination()))) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QList<QKeySequence> keys_;
};

// A window-wide key: it works whichever control has the focus, except where
// the focused control takes the key itself (a text field's edit keys).
QShortcut* WindowKey(QWidget* window, const QKeySequence& key, QList<QKeySequence>& keys) {
    keys << key;
    return new QShortcut(key, window);
}

// The key of a command button, named after its caption in its tooltip. A key
// held down runs the command once, as one click does.
void GiveKey(QWidget* window, QPushButton* button, const QKeySequence& key,
             QList<QKeySequence>& keys) {
    button->setToolTip(
        TPimoEditor::tr("%1 (%2)").arg(button->text(), key.toString(QKeySequence::PortableText)));
    QShortcut* shortcut = WindowKey(window, key, keys);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

// Takes the keyboard focus from the file-name field when the user presses
// anywhere else in the window: the panel, a palette picture, any control.
// Controls that take the focus on a click still take it; for the others the
// window itself holds it, so the window's keys act on the level.
class FocusFollowsPress : public QObject {
  public:
    FocusFollowsPress(TPimoEditor& form) : QObject(&form), form_(form) {
        form.setFocusPolicy(Qt::ClickFocus);
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        auto* pressed = static_cast<QWidget*>(watched);
        QWidget* field = form_.FileNameEdit1;
        QWidget* top = form_.window();
        if (!field->isAncestorOf(QApplication::focusWidget()) || field->isAncestorOf(pressed) ||
            pressed == field || (pressed != top && !top->isAncestorOf(pressed)))
            return false;
        form_.setFocus(Qt::MouseFocusReason);
        return false;
    }

  private:
    TPimoEditor& form_;
};

} // namespace

void TPimoEditor::BuildFocus() {
    new FocusFollowsPress(*this);
}

void TPimoEditor::BuildKeys() {
    QList<QKeySequence> keys;
    GiveKey(this, BitBtnSave, QKeySequence(Qt::CTRL | Qt::Key_S), keys);
    GiveKey(this, BitBtnLoad, QKeySequence(Qt::CTRL | Qt::Key_O), keys);
    GiveKey(this, BitBtnNew, QKeySequence(Qt::CTRL | Qt::Key_N), keys);
    GiveKey(this, BitBtnAsm, QKeySequence(Qt::CTRL | Qt::Key_E), keys);
    GiveKey(this, BitBtnShow, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), keys);

    // The next and previous screen, through the tab control; nothing past
    // screen 1 or screen 20.
    const auto stepScreen = [this](int step) {
        const int index = TabScreen->TabIndex() + step;
        if (index >= 0 && index < TabScreen->TabCount())
            RunGuarded([&] { GoToScreen(index + 1); });
    };
    connect(WindowKey(this, QKeySequence(Qt::CTRL | Qt::Key_PageDown), keys), &QShortcut::activated,
            this, [stepScreen] { stepScreen(+1); });
    connect(WindowKey(this, QKeySequence(Qt::CTRL | Qt::Key_PageUp), keys), &QShortcut::activated,
            this, [stepScreen] { stepScreen(-1); });
    TabScreen->TabBar()->setToolTip(tr("Next screen (Ctrl+PgDown), previous screen (Ctrl+PgUp)"));

    // The jump to a neighbour, as a right click on its selector.
    const std::pair<Qt::Key, TComboBox*> jumps[] = {{Qt::Key_Up, cbNeigbourUp},
                                                    {Qt::Key_Right, cbNeigbourRight},
                                                    {Qt::Key_Down, cbNeigbourDown},
                                                    {Qt::Key_Left, cbNeigbourLeft}};
    for (const auto& [key, selector] : jumps) {
        const QKeySequence sequence(Qt::ALT | key);
        selector->setToolTip(tr("Go to this screen: right click or %1")
                                 .arg(sequence.toString(QKeySequence::PortableText)));
        connect(WindowKey(this, sequence, keys), &QShortcut::activated, this,
                [this, selector] { RunGuarded([&] { cbNeigbourMouseDown(selector, mbRight); }); });
    }

    FileNameEdit1->Edit()->installEventFilter(new WindowKeysPass(FileNameEdit1, keys));
}

void TPimoEditor::BuildUndoKeys() {
    // Window-wide keys; the file-name field keeps Ctrl+Z for its own text,
    // since a line edit takes the standard editing keys while it has the focus.
    const auto key = [this](const QKeySequence& sequence, void (TPimoEditor::*handler)()) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &TPimoEditor::EditUndo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TPimoEditor::EditRedo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &TPimoEditor::EditRedo);
}

// ---- Undo, redo and closing -------------------------------------------------

void TPimoEditor::EditUndo() {
    if (Mouse.IsDragging)
        return; // a drag in progress is finished by its drop first
    document_.Undo();
}

void TPimoEditor::EditRedo() {
    if (Mouse.IsDragging)
        return;
    document_.Redo();
}

bool TPimoEditor::MayClose() {
    if (mayClose_ || !document_.DiffersFromSaved())
        return true;
    // Saving the same level to the same name failed just now: Save again
    // would fail the same way, and its error box would bring this question back.
    if (failedSave_ && failedSave_->Name == FileNameEdit1->Text() &&
        failedSave_->Level == document_.LevelStrings()) {
        const QString question = tr("Saving to %1 failed. Close without saving the changes?")
                                     .arg(ShownName(failedSave_->Name));
        if (Dialogs().Choose(windowTitle(), question, {tr("Discard"), tr("Cancel")}, 1, 1) != 0)
            return false;
        return mayClose_ = true;
    }
    const TModalResult answer = Dialogs().AskSaveChanges(
        WindowCaption(), QStringLiteral("Save changes to ") + FileNameEdit1->Text() +
                             QStringLiteral(" before closing?"));
    if (answer == mrNo)
        return mayClose_ = true;
    if (answer != mrYes)
        return false;
    // Save as its button does; a failed save shows its error and keeps the window open.
    RunGuarded([this] { BitBtnSaveClick(); });
    return mayClose_ = !document_.DiffersFromSaved();
}

void TPimoEditor::closeEvent(QCloseEvent* event) {
    if (MayClose()) {
        EndNormally();
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace pimo::ui
