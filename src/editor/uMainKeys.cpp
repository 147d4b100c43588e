// The window's keys. Each key runs the very road its button or click runs:
// a button key clicks the button, a screen key sets the tab index as a tab
// click does, and a neighbour key runs the right-click handler of its selector.
#include "uMain.h"

#include "controls/HandlerGuard.h"

#include <QPushButton>
#include <QShortcut>
#include <QTabBar>

namespace pimo::ui {

namespace {

// The key a button answers to, named after its caption in its tooltip.
void GiveKey(QWidget* window, QPushButton* button, const QKeySequence& key) {
    button->setToolTip(button->text() + QStringLiteral(" (") +
                       key.toString(QKeySequence::PortableText) + QStringLiteral(")"));
    // Window-wide: the key works whichever control has the focus, except where
    // the focused control takes the key itself (a text field's edit keys).
    auto* shortcut = new QShortcut(key, window);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

} // namespace

void TPimoEditor::BuildKeys() {
    GiveKey(this, BitBtnSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    GiveKey(this, BitBtnLoad, QKeySequence(Qt::CTRL | Qt::Key_O));
    GiveKey(this, BitBtnNew, QKeySequence(Qt::CTRL | Qt::Key_N));
    GiveKey(this, BitBtnAsm, QKeySequence(Qt::CTRL | Qt::Key_E));
    GiveKey(this, BitBtnShow, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    // The next and previous screen, through the tab control; nothing past
    // screen 1 or screen 20.
    const auto stepScreen = [this](int step) {
        const int index = TabScreen->TabIndex() + step;
        if (index >= 0 && index < TabScreen->TabCount())
            TabScreen->SetTabIndex(index);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this), &QShortcut::activated,
            this, [stepScreen] { stepScreen(+1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this), &QShortcut::activated,
            this, [stepScreen] { stepScreen(-1); });
    TabScreen->TabBar()->setToolTip(
        QStringLiteral("Next screen (Ctrl+PgDown), previous screen (Ctrl+PgUp)"));

    // The jump to a neighbour, as a right click on its selector.
    const std::pair<Qt::Key, TComboBox*> jumps[] = {{Qt::Key_Up, cbNeigbourUp},
                                                    {Qt::Key_Right, cbNeigbourRight},
                                                    {Qt::Key_Down, cbNeigbourDown},
                                                    {Qt::Key_Left, cbNeigbourLeft}};
    for (const auto& [key, selector] : jumps) {
        const QKeySequence sequence(Qt::ALT | key);
        selector->setToolTip(QStringLiteral("Go to this screen: right click or ") +
                             sequence.toString(QKeySequence::PortableText));
        connect(new QShortcut(sequence, this), &QShortcut::activated, this,
                [this, selector] { RunGuarded([&] { cbNeigbourMouseDown(selector, mbRight); }); });
    }
}

} // namespace pimo::ui
