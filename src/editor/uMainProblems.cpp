// The level's problems: the "Problems" window, going to a finding (its screen,
// its walls and items selected, its link's selector focused) and the keys
// that go from one finding to the next from anywhere in the editor.
#include "uMain.h"
#include "uMainText.h"

#include "ProblemsWindow.h"
#include "WindowFit.h"

#include "controls/HandlerGuard.h"
#include "controls/Mouse.h"

#include "levelcheck/DocumentCheck.h"

#include <QShortcut>

#include <limits>
#include <utility>

namespace pimo::ui {

namespace {

// Whether a slot holds one of the pieces a finding names.
bool Named(const TItemSlot& slot, const std::vector<FindingPiece>& pieces) {
    for (const FindingPiece& piece : pieces)
        if (slot.Kind == piece.Kind && slot.Col == piece.Col && slot.Row == piece.Row)
            return true;
    return false;
}

// A key with a modifier or a function key: the plain keys (arrows, Enter,
// Delete, Space) belong to the list of problems itself.
bool LeavesListKeys(const QKeySequence& key) {
    if (key.isEmpty())
        return false;
    const QKeyCombination combination = key[0];
    const Qt::Key code = combination.key();
    return (combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0 ||
           (code >= Qt::Key_F1 && code <= Qt::Key_F35);
}

} // namespace

const std::vector<LevelFinding>& TPimoEditor::Problems() {
    return documentCheck_->Findings();
}

void TPimoEditor::BuildProblemKeys() {
    const auto key = [this](const QKeySequence& sequence, std::function<void()> command) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this,
                [command = std::move(command)] { RunGuarded(command); });
    };
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { ShowProblems(); });
    key(QKeySequence(Qt::Key_F8), [this] { GoToNextProblem(true); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { GoToNextProblem(false); });
}

void TPimoEditor::ShowProblems() {
    if (problems_ == nullptr) {
        problems_ = new ProblemsWindow(document_, *documentCheck_, this);
        // The editor's keys work there too, but for the plain keys the list
        // moves with; F8 and Shift+F8 among them.
        for (QShortcut* key : findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
            if (!LeavesListKeys(key->key()))
                continue;
            auto* copy = new QShortcut(key->key(), problems_);
            copy->setAutoRepeat(key->autoRepeat());
            connect(copy, &QShortcut::activated, key, &QShortcut::activated);
        }
        connect(problems_, &ProblemsWindow::Activated, this, [this](const LevelFinding& finding) {
            RunGuarded([&] {
                GoToProblem(finding);
                // Back to the level, where the pieces are selected.
                activateWindow();
            });
        });
    }
    if (!problems_->isVisible())
        PlaceProblems(*this, *problems_);
    problems_->show();
    problems_->raise();
    problems_->activateWindow();
}

void TPimoEditor::GoToProblem(const LevelFinding& Chosen) {
    // A copy: the list the finding came from may be built anew meanwhile.
    const LevelFinding Finding = Chosen;
    const int screen = Finding.Screen();
    if (Mouse.IsDragging || screen < 1 || screen > ScreenStrings::kScreenCount)
        return;
    lastProblem_ = std::make_unique<LevelFinding>(Finding);
    if (screen != CurrentScreen)
        GoToScreen(screen);
    if (screen != CurrentScreen)
        return;
    Selection pieces;
    int first = 0;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (ItemSlots[slot].Kind != 0 && Named(ItemSlots[slot], Finding.Finding.Pieces)) {
            pieces.Add(slot);
            first = first == 0 ? slot : first;
        }
    SetSelection(pieces, false);
    if (first != 0)
        SetFocusSlot(first);
    const std::array<TComboBox*, 4> links{cbNeigbourUp, cbNeigbourRight, cbNeigbourDown,
                                          cbNeigbourLeft};
    if (Finding.Finding.Link >= 1 && Finding.Finding.Link <= 4)
        links[static_cast<std::size_t>(Finding.Finding.Link - 1)]->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    SetStatus(tr("Screen %1: %2").arg(screen).arg(Q(Finding.Finding.Message)));
    if (problems_ != nullptr && problems_->isVisible())
        problems_->MarkCurrent(Finding);
}

void TPimoEditor::GoToNextProblem(bool Forward) {
    if (Mouse.IsDragging)
        return;
    std::vector<LevelFinding> findings;
    for (const LevelFinding& finding : documentCheck_->Findings())
        if (finding.Screen() >= 1)
            findings.push_back(finding);
    if (findings.empty()) {
        SetStatus(tr("No problems found."));
        return;
    }
    const auto count = static_cast<int>(findings.size());
    // On from the finding gone to last; else from the screen being edited.
    int index = 0;
    bool found = false;
    for (int k = 0; lastProblem_ && k < count && !found; ++k)
        if (ProblemsWindow::SameProblem(findings[static_cast<std::size_t>(k)], *lastProblem_)) {
            index = Forward ? k + 1 : k - 1;
            found = true;
        }
    if (!found) {
        using Key = std::pair<int, int>; // line, column
        const Key from = lastProblem_ ? Key{lastProblem_->Line, lastProblem_->Finding.Column}
                         : Forward    ? Key{CurrentScreen, 0}
                                      : Key{CurrentScreen, std::numeric_limits<int>::max()};
        const auto keyOf = [&](int k) {
            const LevelFinding& f = findings[static_cast<std::size_t>(k)];
            return Key{f.Line, f.Finding.Column};
        };
        index = Forward ? 0 : count - 1;
        if (Forward) {
            for (int k = 0; k < count; ++k)
                if (keyOf(k) > from) {
                    index = k;
                    break;
                }
        } else {
            for (int k = count - 1; k >= 0; --k)
                if (keyOf(k) < from) {
                    index = k;
                    break;
                }
        }
    }
    index = (index % count + count) % count;
    GoToProblem(findings[static_cast<std::size_t>(index)]);
}

} // namespace pimo::ui
