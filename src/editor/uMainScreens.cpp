// Screens as units: the context menu of the tabs and of the level map (copy,
// paste, clear, swap, move, duplicate), the paste keys, and the map's drag
// and drop. Each command is one operation of the level document.
#include "uMain.h"
#include "uMainText.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include "level/ScreenOperations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>

namespace pimo::ui {

namespace {} // namespace

void TPimoEditor::BuildScreenCommands() {
    QTabBar* bar = TabScreen->TabBar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QTabBar::customContextMenuRequested, this, [this, bar](const QPoint& at) {
        const int index = bar->tabAt(at);
        if (index >= 0)
            ShowScreenMenu(index + 1, bar->mapToGlobal(at));
    });
    // Paste into the screen being edited; with Alt its links come too.
    const auto pasteKey = [this](const QKeySequence& key, bool takeLinks) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this,
                [this, takeLinks] { RunGuarded([&] { PasteScreen(CurrentScreen, takeLinks); }); });
    };
    pasteKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), false);
    pasteKey(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V), true);
}

QMenu* TPimoEditor::ScreenMenu(int Screen) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("ScreenMenu"));
    const auto add = [this, menu](const QString& text, auto command) {
        connect(menu->addAction(text), &QAction::triggered, this,
                [this, command] { RunGuarded(command); });
    };
    add(tr("Copy screen"), [this, Screen] { CopyScreen(Screen); });
    add(tr("Paste screen"), [this, Screen] { PasteScreen(Screen, false); });
    add(tr("Clear screen"), [this, Screen] { ClearScreen(Screen); });
    menu->addSeparator();
    add(tr("Swap with screen N…"), [this, Screen] { SwapScreenWith(Screen); });
    add(tr("Move to screen N…"), [this, Screen] { MoveScreenTo(Screen); });
    add(tr("Duplicate"), [this, Screen] { DuplicateScreen(Screen); });
    return menu;
}

void TPimoEditor::ShowScreenMenu(int Screen, const QPoint& GlobalPos) {
    if (Mouse.IsDragging)
        return;
    ScreenMenu(Screen)->popup(GlobalPos);
}

void TPimoEditor::CopyScreen(int Screen) {
    const std::string s = Document.LevelString(Screen);
    QGuiApplication::clipboard()->setText(Q(s));
    SetStatus(
        QStringLiteral("Screen definition string copied to Clipboard, length %1.").arg(s.size()));
}

void TPimoEditor::PasteScreen(int Screen, bool TakeLinks) {
    if (Mouse.IsDragging)
        return;
    const QByteArray clipboard = QGuiApplication::clipboard()->text().toUtf8();
    const PastedScreen pasted =
        ReadPastedScreen(std::string_view(clipboard.constData(), clipboard.size()));
    if (!pasted.Refusal.empty()) {
        SetStatus(Q(pasted.Refusal));
        return;
    }
    Apply(Document.PasteScreen(Screen, pasted.Text, TakeLinks));
}

void TPimoEditor::ClearScreen(int Screen) {
    if (!Mouse.IsDragging)
        Apply(Document.ClearScreen(Screen));
}

void TPimoEditor::SwapScreenWith(int Screen) {
    const int other = Dialogs().AskScreenNumber(
        tr("Swap with screen"), tr("Swap screen %1 with screen (1 to 20):").arg(Screen), Screen);
    if (other != 0 && other != Screen && !Mouse.IsDragging)
        Apply(Document.SwapScreens(Screen, other));
}

void TPimoEditor::MoveScreenTo(int Screen) {
    const int to = Dialogs().AskScreenNumber(
        tr("Move to screen"), tr("Move screen %1 to screen (1 to 20):").arg(Screen), Screen);
    if (to != 0 && to != Screen && !Mouse.IsDragging)
        Apply(Document.MoveScreen(Screen, to));
}

void TPimoEditor::DuplicateScreen(int Screen) {
    if (!Mouse.IsDragging)
        Apply(Document.DuplicateScreen(Screen));
}

void TPimoEditor::SwapScreens(int A, int B) {
    if (A != B && !Mouse.IsDragging)
        Apply(Document.SwapScreens(A, B));
}

void TPimoEditor::LinkScreens(int A, int B, int Side) {
    if (A != B && !Mouse.IsDragging)
        Apply(Document.LinkScreens(A, B, Side));
}

} // namespace pimo::ui
