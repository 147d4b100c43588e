// The selection: a rubber band on the panel's background, the drag of a
// group, the selection's keys and the clipboard of walls and items. The
// selection is the window's, not the level's; the group rules and the
// operations that change the level are the document's. With nothing
// selected, every designed drag, drop and key does what it always did.
#include "uMain.h"
#include "uMainText.h"

#include "controls/HandlerGuard.h"
#include "controls/TRubberBand.h"

#include "level/ItemKind.h"
#include "level/PanelGrid.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcut>

namespace pimo::ui {

namespace {

QColor SelectionColour() {
    return QColor::fromRgb(kSelectionRgb);
}

// A press and release closer than this to each other is a click, not a band.
constexpr int kBandThreshold = 3;

// A change after which the screen shows other pieces, or earlier ones: the
// selection of what was shown before means nothing there.
bool EndsSelection(const LevelChange& change) {
    return change.ScreenRebuilt || change.Kind == ChangeKind::Undo ||
           change.Kind == ChangeKind::Redo || change.Kind == ChangeKind::New ||
           change.Kind == ChangeKind::Open || change.Kind == ChangeKind::Navigate;
}

} // namespace

const char* const TPimoEditor::kPiecesMimeType = "application/x-pimo-pieces";

// ---- Building -------------------------------------------------------------------

void TPimoEditor::BuildSelection() {
    // Reachable with Tab; a click on a piece leaves the focus where it was.
    Panel1->setFocusPolicy(Qt::TabFocus);
    Panel1->setAccessibleName(tr("Screen panel"));
    Panel1->installEventFilter(this);
    // The water bar lies on the panel's background: a band may start there.
    ImageWaterBar->installEventFilter(this);

    for (const auto& [kind, image] : PaletteImages)
        image->setAccessibleName(kind == ikWater ? tr("Water bar") : Q(KindWords(kind)));

    // Window keys. A text field with the focus takes its own edit keys
    // (copy, cut, paste, delete, the arrows) before these see them.
    const auto key = [this](const QKeySequence& sequence, void (TPimoEditor::*action)()) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, action] { RunGuarded([&] { (this->*action)(); }); });
        return shortcut;
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_A), &TPimoEditor::SelectAll);
    key(QKeySequence(Qt::CTRL | Qt::Key_V), &TPimoEditor::PasteFromClipboard);
    // The keys of a selection exist only while there is one, so with none
    // the arrows and Delete stay with whatever control has the focus.
    escapeKey_ = key(QKeySequence(Qt::Key_Escape), &TPimoEditor::EscapeKey);
    selection_.Keys = {
        escapeKey_,
        key(QKeySequence(Qt::Key_Delete), &TPimoEditor::DeleteSelection),
        key(QKeySequence(Qt::Key_Backspace), &TPimoEditor::DeleteSelection),
        key(QKeySequence(Qt::CTRL | Qt::Key_C), &TPimoEditor::CopySelection),
        key(QKeySequence(Qt::CTRL | Qt::Key_X), &TPimoEditor::CutSelection),
        key(QKeySequence(Qt::CTRL | Qt::Key_D), &TPimoEditor::DuplicateSelection),
    };
    const std::pair<Qt::Key, NudgeDirection> arrows[] = {{Qt::Key_Left, NudgeDirection::Left},
                                                         {Qt::Key_Right, NudgeDirection::Right},
                                                         {Qt::Key_Up, NudgeDirection::Up},
                                                         {Qt::Key_Down, NudgeDirection::Down}};
    for (const auto& [arrow, direction] : arrows) {
        auto* shortcut = new QShortcut(QKeySequence(arrow), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, direction] { RunGuarded([&] { NudgeSelection(direction); }); });
        selection_.Keys.push_back(shortcut);
    }
    ShowSelectionKeys();
}

void TPimoEditor::ShowSelectionKeys() {
    for (QShortcut* shortcut : selection_.Keys)
        shortcut->setEnabled(!selection_.Selected.Empty() ||
                             (shortcut == escapeKey_ && placing_.Armed != nullptr));
}

// ---- Showing the selection --------------------------------------------------------

void TPimoEditor::ShowMarks(int Slot) {
    TControl* control = SlotControls[static_cast<std::size_t>(Slot)];
    if (control == nullptr)
        return;
    control->SetMarks(SelectionColour(), selection_.Selected.Contains(Slot),
                      Slot == selection_.FocusSlot && Panel1->hasFocus());
}

void TPimoEditor::ShowPieceName(int Slot) {
    TControl* control = SlotControls[static_cast<std::size_t>(Slot)];
    if (control == nullptr || ItemSlots[Slot].Kind == 0)
        return;
    const QString name = Q(PieceWords(ItemSlots[Slot]));
    if (control->accessibleName() != name)
        control->setAccessibleName(name);
}

void TPimoEditor::SetSelection(const Selection& Next, bool Say) {
    const Selection before = selection_.Selected;
    selection_.Selected = Next;
    selection_.Selected.KeepOccupied(ItemSlots);
    if (!(before == selection_.Selected))
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            if (before.Contains(slot) != selection_.Selected.Contains(slot))
                ShowMarks(slot);
    ShowSelectionKeys();
    if (Say)
        SetStatus(Q(SelectedMessage(selection_.Selected.Count())));
}

void TPimoEditor::SetFocusSlot(int Slot) {
    const int before = selection_.FocusSlot;
    selection_.FocusSlot = Slot;
    if (before != Slot)
        ShowMarks(before);
    ShowMarks(Slot);
}

void TPimoEditor::FollowChange(const LevelChange& Change) {
    if (EndsSelection(Change)) {
        // The status line that still counts the pieces gone says so, unless
        // the change said something of its own.
        const int count = selection_.Selected.Count();
        if (count > 0 && StatusBar1->PanelText(1) == Q(SelectedMessage(count)))
            SetStatus(Q(SelectedMessage(0)));
        selection_.Forget();
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
            ShowMarks(slot);
            ShowPieceName(slot);
        }
        ShowSelectionKeys();
        return;
    }
    for (int slot : Change.Slots) {
        ShowPieceName(slot);
        ShowMarks(slot); // a control made afresh has no marks yet
    }
    if (selection_.FocusSlot != 0 && ItemSlots[selection_.FocusSlot].Kind == 0)
        selection_.FocusSlot = 0;
    SetSelection(selection_.Selected, false);
}

// ---- Rubber band ----------------------------------------------------------------------

bool TPimoEditor::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != Panel1 && Watched != ImageWaterBar)
        return QWidget::eventFilter(Watched, Event);
    bool handled = false;
    RunGuarded([&] { handled = PanelEvent(static_cast<QWidget*>(Watched), Event); });
    return handled;
}

bool TPimoEditor::PanelEvent(QWidget* Watched, QEvent* Event) {
    if (PlacingEvent(Watched, Event))
        return true;
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        selection_.Banding = true;
        selection_.BandMoved = false;
        selection_.BandStart = Watched->mapTo(Panel1, mouse->position().toPoint());
        selection_.BandBase =
            (mouse->modifiers() & Qt::ShiftModifier) ? selection_.Selected : Selection();
        Panel1->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove: {
        if (!selection_.Banding)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(Event);
        const QPoint at = Watched->mapTo(Panel1, mouse->position().toPoint());
        if (!selection_.BandMoved && (at - selection_.BandStart).manhattanLength() < kBandThreshold)
            return true;
        selection_.BandMoved = true;
        MoveBand(at);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (!selection_.Banding || mouse->button() != Qt::LeftButton)
            return selection_.Banding;
        selection_.Banding = false;
        if (selection_.Band != nullptr)
            selection_.Band->Clear();
        if (selection_.BandMoved)
            SetSelection(selection_.Selected, true);
        else if (!(mouse->modifiers() & Qt::ShiftModifier) && !selection_.Selected.Empty())
            SetSelection(Selection(), true); // a click on the background
        return true;
    }
    case QEvent::KeyPress: {
        if (Watched != Panel1)
            return false;
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
            return FocusNextPiece(true);
        if (key->key() == Qt::Key_Backtab)
            return FocusNextPiece(false);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            SelectFocusedPiece();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn: {
        if (Watched != Panel1)
            return false;
        const auto reason = static_cast<QFocusEvent*>(Event)->reason();
        if (selection_.FocusSlot == 0 && reason == Qt::TabFocusReason)
            selection_.FocusSlot = NextPieceSlot(ItemSlots, 0, true);
        else if (selection_.FocusSlot == 0 && reason == Qt::BacktabFocusReason)
            selection_.FocusSlot = NextPieceSlot(ItemSlots, 0, false);
        ShowMarks(selection_.FocusSlot);
        return false;
    }
    case QEvent::FocusOut:
        if (Watched == Panel1)
            ShowMarks(selection_.FocusSlot);
        return false;
    default:
        return false;
    }
}

void TPimoEditor::MoveBand(const QPoint& At) {
    const QRect panel = Panel1->rect();
    const QPoint end(std::clamp(At.x(), 0, panel.width() - 1),
                     std::clamp(At.y(), 0, panel.height() - 1));
    const PixelRect band =
        BandBetween(selection_.BandStart.x(), selection_.BandStart.y(), end.x(), end.y());
    // Made at the first band: until then the panel holds the controls of its design only.
    if (selection_.Band == nullptr)
        selection_.Band = new TRubberBand(Panel1, SelectionColour());
    selection_.Band->SetBand(QRect(band.Left, band.Top, band.Width, band.Height));
    Selection next = selection_.BandBase;
    next.AddAll(PiecesTouching(ItemSlots, band));
    SetSelection(next, false);
}

// ---- Group drag -------------------------------------------------------------------------

bool TPimoEditor::GroupMouseDown(TControl* Sender, TMouseButton Button, int X, int Y) {
    if (Button != mbLeft)
        return selection_.GroupDrag;
    const int slot = Sender->Tag;
    if (!selection_.Selected.Contains(slot)) {
        // A piece outside the selection is dragged alone, as ever.
        if (!selection_.Selected.Empty())
            SetSelection(Selection(), false);
        return false;
    }
    if (selection_.Selected.Count() < 2)
        return false; // one piece: the designed drag with its messages
    selection_.GroupDrag = true;
    selection_.GroupPress = Sender->mapTo(Panel1, QPoint(X, Y));
    selection_.GroupOffset = QPoint();
    Panel1->setFocus(Qt::MouseFocusReason);
    return true;
}

bool TPimoEditor::GroupMouseMove(TControl* Sender, int X, int Y) {
    if (!selection_.GroupDrag)
        return false;
    const QPoint at = Sender->mapTo(Panel1, QPoint(X, Y));
    int dx = at.x() - selection_.GroupPress.x();
    int dy = at.y() - selection_.GroupPress.y();
    ClampGroupOffset(ItemSlots, selection_.Selected, dx, dy);
    if (QPoint(dx, dy) == selection_.GroupOffset)
        return true;
    selection_.GroupOffset = QPoint(dx, dy);
    for (int slot : selection_.Selected.Slots()) {
        TControl* control = SlotControls[static_cast<std::size_t>(slot)];
        const TItemSlot& piece = ItemSlots[slot];
        if (control != nullptr)
            control->move(CellLeft(piece.Col) + dx, CellTop(piece.Row) + dy);
    }
    return true;
}

bool TPimoEditor::GroupMouseUp(TControl*, TMouseButton Button) {
    if (!selection_.GroupDrag)
        return false;
    if (Button != mbLeft)
        return true;
    selection_.GroupDrag = false;
    const QPoint offset = selection_.GroupOffset;
    if (offset.isNull())
        return true; // pressed and released in place: nothing moved
    const Selection moving = selection_.Selected;
    for (int slot : moving.Slots())
        if (auto* wall = qobject_cast<TShape*>(SlotControls[static_cast<std::size_t>(slot)]))
            wall->SetHeight(kDroppedWallHeight); // released, as a single wall is
    document_.MoveGroup(moving, offset.x(), offset.y());
    // Back where the document has them, also when nothing changed.
    for (int slot : moving.Slots())
        ShowSlot(slot);
    return true;
}

// ---- Keys ---------------------------------------------------------------------------------

void TPimoEditor::SelectAll() {
    SetSelection(Selection::AllOf(ItemSlots), true);
}

void TPimoEditor::ClearSelection() {
    if (selection_.Selected.Empty())
        return;
    SetSelection(Selection(), true);
}

void TPimoEditor::DeleteSelection() {
    if (selection_.Selected.Empty() || selection_.GroupDrag || Mouse.IsDragging)
        return;
    document_.DeleteGroup(selection_.Selected);
}

void TPimoEditor::NudgeSelection(NudgeDirection Direction) {
    if (selection_.Selected.Empty() || selection_.GroupDrag || Mouse.IsDragging)
        return;
    document_.NudgeGroup(selection_.Selected, Direction);
}

void TPimoEditor::CopySelection() {
    if (selection_.Selected.Empty())
        return;
    const std::vector<TItemSlot> pieces = CopyPieces(ItemSlots, selection_.Selected);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kPiecesMimeType),
                  QByteArray::fromStdString(PiecesClipboardText(pieces)));
    data->setText(Q(PiecesScreenString(pieces, document_.Screen().Colours)));
    QGuiApplication::clipboard()->setMimeData(data);
    SetStatus(Q(GroupCopiedMessage(static_cast<int>(pieces.size()))));
}

void TPimoEditor::CutSelection() {
    if (selection_.Selected.Empty() || selection_.GroupDrag || Mouse.IsDragging)
        return;
    CopySelection();
    document_.DeleteGroup(selection_.Selected, true);
}

void TPimoEditor::PasteFromClipboard() {
    if (selection_.GroupDrag || Mouse.IsDragging)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(kPiecesMimeType);
    if (data == nullptr || !data->hasFormat(format)) {
        SetStatus(Q(NothingToPasteMessage()));
        return;
    }
    const PiecesRead read = ReadPiecesClipboardText(data->data(format).toStdString());
    if (!read.Error.empty()) {
        SetStatus(Q(read.Error));
        return;
    }
    PastePiecesAndSelect(read.Pieces, false);
}

void TPimoEditor::DuplicateSelection() {
    if (selection_.Selected.Empty() || selection_.GroupDrag || Mouse.IsDragging)
        return;
    PastePiecesAndSelect(CopyPieces(ItemSlots, selection_.Selected), true);
}

void TPimoEditor::PastePiecesAndSelect(const std::vector<TItemSlot>& Pieces, bool Duplicate) {
    const LevelChange change = document_.PastePieces(Pieces, Duplicate);
    if (change.Slots.empty())
        return;
    // The pasted pieces become the selection, ready to be moved on.
    Selection pasted;
    for (int slot : change.Slots)
        pasted.Add(slot);
    SetSelection(pasted, false);
}

bool TPimoEditor::FocusNextPiece(bool Forward) {
    const int next = NextPieceSlot(ItemSlots, selection_.FocusSlot, Forward);
    const bool wrapped =
        next == 0 || (selection_.FocusSlot != 0 &&
                      (Forward ? next <= selection_.FocusSlot : next >= selection_.FocusSlot));
    if (wrapped) {
        // Past the last piece the focus leaves the panel, as Tab does elsewhere.
        SetFocusSlot(0);
        return false;
    }
    SetFocusSlot(next);
    return true;
}

void TPimoEditor::SelectFocusedPiece() {
    if (selection_.FocusSlot == 0)
        return;
    Selection next = selection_.Selected;
    if (next.Contains(selection_.FocusSlot))
        next.Remove(selection_.FocusSlot);
    else
        next.Add(selection_.FocusSlot);
    SetSelection(next, true);
}

} // namespace pimo::ui
