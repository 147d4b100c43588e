// Screens as units: the context menu of the tabs and of the level map (copy,
// paste, clear, swap, move, duplicate), the paste keys, and the map's drag
// and drop. Each command is one operation of the level document.
#include "uMain.h"
#include "uMainText.h"

#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include "level/ScreenCommands.h"
#include "level/ScreenOperations.h"
#include "levelcheck/PastedScreenCheck.h"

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
    // One entry per row of the screen commands, in their order; the window
    // runs the clipboard's commands itself and asks for a second number.
    for (const ScreenCommand& row : ScreenCommands()) {
        if (row.SeparatorBefore)
            menu->addSeparator();
        const QString name = Q(std::string(row.Name));
        std::function<void()> command;
        if (name == QLatin1String("copy"))
            command = [this, Screen] { CopyScreen(Screen); };
        else if (name == QLatin1String("paste"))
            command = [this, Screen] { PasteScreen(Screen, false); };
        else if (row.Run != nullptr)
            command = [this, Screen, &row] { RunScreenCommand(row, Screen); };
        if (!command)
            continue;
        connect(menu->addAction(tr(std::string(row.MenuText).c_str())), &QAction::triggered, this,
                [command] { RunGuarded(command); });
        // A row with a flag offers its other form too.
        if (!row.FlagMenuText.empty() && row.Run != nullptr)
            connect(menu->addAction(tr(std::string(row.FlagMenuText).c_str())), &QAction::triggered,
                    this, [this, Screen, &row] {
                        RunGuarded([&] { RunScreenCommand(row, Screen, true); });
                    });
    }
    return menu;
}

void TPimoEditor::RunScreenCommand(const ScreenCommand& Row, int Screen, bool Flag) {
    int other = 0;
    if (Row.SecondScreen) {
        other = Dialogs().AskScreenNumber(tr(std::string(Row.AskTitle).c_str()),
                                          tr(std::string(Row.AskText).c_str()).arg(Screen), Screen);
        if (other == 0)
            return; // cancelled
        if (const std::string refusal = SecondScreenRefusal(Row, Screen, other); !refusal.empty()) {
            SetStatus(Q(refusal));
            return;
        }
    }
    if (!Mouse.IsDragging)
        Row.Run(document_, Screen, other, Flag);
}

void TPimoEditor::ShowScreenMenu(int Screen, const QPoint& GlobalPos) {
    if (Mouse.IsDragging)
        return;
    ScreenMenu(Screen)->popup(GlobalPos);
}

void TPimoEditor::CopyScreen(int Screen) {
    const std::string s = document_.LevelString(Screen);
    QGuiApplication::clipboard()->setText(Q(s));
    SetStatus(
        QStringLiteral("Screen definition string copied to Clipboard, length %1.").arg(s.size()));
}

void TPimoEditor::PasteScreen(int Screen, bool TakeLinks) {
    if (Mouse.IsDragging)
        return;
    const QByteArray clipboard = QGuiApplication::clipboard()->text().toUtf8();
    PastedScreen pasted =
        ReadPastedScreen(std::string_view(clipboard.constData(), clipboard.size()));
    // Then, of one line that may be pasted: is it a screen definition string at all?
    if (pasted.Refusal.empty())
        pasted.Refusal = PastedScreenRefusal(pasted.Text);
    if (!pasted.Refusal.empty()) {
        SetStatus(Q(pasted.Refusal));
        return;
    }
    document_.PasteScreen(Screen, pasted.Text, TakeLinks);
}

void TPimoEditor::ClearScreen(int Screen) {
    RunScreenCommand(*FindScreenCommand("clear"), Screen);
}

void TPimoEditor::SwapScreenWith(int Screen) {
    RunScreenCommand(*FindScreenCommand("swap"), Screen);
}

void TPimoEditor::MoveScreenTo(int Screen) {
    RunScreenCommand(*FindScreenCommand("move"), Screen);
}

void TPimoEditor::DuplicateScreen(int Screen) {
    RunScreenCommand(*FindScreenCommand("duplicate"), Screen);
}

void TPimoEditor::SwapScreens(int A, int B) {
    if (A != B && !Mouse.IsDragging)
        document_.SwapScreens(A, B);
}

void TPimoEditor::LinkScreens(int A, int B, int Side) {
    if (A != B && !Mouse.IsDragging)
        document_.LinkScreens(A, B, Side);
}

} // namespace pimo::ui
