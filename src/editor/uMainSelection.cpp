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
    groupKeys_ = {
        key(QKeySequence(Qt::Key_Escape), &TPimoEditor::ClearSelection),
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
        groupKeys_.push_back(shortcut);
    }
    ShowSelectionKeys();
}

void TPimoEditor::ShowSelectionKeys() {
    for (QShortcut* shortcut : groupKeys_)
        shortcut->setEnabled(!selection_.Empty());
}

// ---- Showing the selection --------------------------------------------------------

void TPimoEditor::ShowMarks(int Slot) {
    TControl* control = SlotControls[static_cast<std::size_t>(Slot)];
    if (control == nullptr)
        return;
    control->SetMarks(SelectionColour(), selection_.Contains(Slot),
                      Slot == focusSlot_ && Panel1->hasFocus());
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
    const Selection before = selection_;
    selection_ = Next;
    selection_.KeepOccupied(ItemSlots);
    if (!(before == selection_))
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            if (before.Contains(slot) != selection_.Contains(slot))
                ShowMarks(slot);
    ShowSelectionKeys();
    if (Say)
        SetStatus(Q(SelectedMessage(selection_.Count())));
}

void TPimoEditor::SetFocusSlot(int Slot) {
    const int before = focusSlot_;
    focusSlot_ = Slot;
    if (before != Slot)
        ShowMarks(before);
    ShowMarks(Slot);
}

void TPimoEditor::FollowChange(const LevelChange& Change) {
    if (EndsSelection(Change)) {
        selection_.Clear();
        focusSlot_ = 0;
        groupDrag_ = false;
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
    if (focusSlot_ != 0 && ItemSlots[focusSlot_].Kind == 0)
        focusSlot_ = 0;
    SetSelection(selection_, false);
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
    switch (Event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        banding_ = true;
        bandMoved_ = false;
        bandStart_ = Watched->mapTo(Panel1, mouse->position().toPoint());
        bandBase_ = (mouse->modifiers() & Qt::ShiftModifier) ? selection_ : Selection();
        Panel1->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove: {
        if (!banding_)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(Event);
        const QPoint at = Watched->mapTo(Panel1, mouse->position().toPoint());
        if (!bandMoved_ && (at - bandStart_).manhattanLength() < kBandThreshold)
            return true;
        bandMoved_ = true;
        MoveBand(at);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (!banding_ || mouse->button() != Qt::LeftButton)
            return banding_;
        banding_ = false;
        if (band_ != nullptr)
            band_->Clear();
        if (bandMoved_)
            SetSelection(selection_, true);
        else if (!(mouse->modifiers() & Qt::ShiftModifier) && !selection_.Empty())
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
        if (focusSlot_ == 0 && reason == Qt::TabFocusReason)
            focusSlot_ = NextPieceSlot(ItemSlots, 0, true);
        else if (focusSlot_ == 0 && reason == Qt::BacktabFocusReason)
            focusSlot_ = NextPieceSlot(ItemSlots, 0, false);
        ShowMarks(focusSlot_);
        return false;
    }
    case QEvent::FocusOut:
        if (Watched == Panel1)
            ShowMarks(focusSlot_);
        return false;
    default:
        return false;
    }
}

void TPimoEditor::MoveBand(const QPoint& At) {
    const QRect panel = Panel1->rect();
    const QPoint end(std::clamp(At.x(), 0, panel.width() - 1),
                     std::clamp(At.y(), 0, panel.height() - 1));
    const PixelRect band = BandBetween(bandStart_.x(), bandStart_.y(), end.x(), end.y());
    // Made at the first band: until then the panel holds the controls of its design only.
    if (band_ == nullptr)
        band_ = new TRubberBand(Panel1, SelectionColour());
    band_->SetBand(QRect(band.Left, band.Top, band.Width, band.Height));
    Selection next = bandBase_;
    next.AddAll(PiecesTouching(ItemSlots, band));
    SetSelection(next, false);
}

// ---- Group drag -------------------------------------------------------------------------

bool TPimoEditor::GroupMouseDown(TControl* Sender, TMouseButton Button, int X, int Y) {
    if (Button != mbLeft)
        return groupDrag_;
    const int slot = Sender->Tag;
    if (!selection_.Contains(slot)) {
        // A piece outside the selection is dragged alone, as ever.
        if (!selection_.Empty())
            SetSelection(Selection(), false);
        return false;
    }
    if (selection_.Count() < 2)
        return false; // one piece: the designed drag with its messages
    groupDrag_ = true;
    groupPress_ = Sender->mapTo(Panel1, QPoint(X, Y));
    groupOffset_ = QPoint();
    Panel1->setFocus(Qt::MouseFocusReason);
    return true;
}

bool TPimoEditor::GroupMouseMove(TControl* Sender, int X, int Y) {
    if (!groupDrag_)
        return false;
    const QPoint at = Sender->mapTo(Panel1, QPoint(X, Y));
    int dx = at.x() - groupPress_.x();
    int dy = at.y() - groupPress_.y();
    ClampGroupOffset(ItemSlots, selection_, dx, dy);
    if (QPoint(dx, dy) == groupOffset_)
        return true;
    groupOffset_ = QPoint(dx, dy);
    for (int slot : selection_.Slots()) {
        TControl* control = SlotControls[static_cast<std::size_t>(slot)];
        const TItemSlot& piece = ItemSlots[slot];
        if (control != nullptr)
            control->move(CellLeft(piece.Col) + dx, CellTop(piece.Row) + dy);
    }
    return true;
}

bool TPimoEditor::GroupMouseUp(TControl*, TMouseButton Button) {
    if (!groupDrag_)
        return false;
    if (Button != mbLeft)
        return true;
    groupDrag_ = false;
    const QPoint offset = groupOffset_;
    if (offset.isNull())
        return true; // pressed and released in place: nothing moved
    const Selection moving = selection_;
    for (int slot : moving.Slots())
        if (auto* wall = qobject_cast<TShape*>(SlotControls[static_cast<std::size_t>(slot)]))
            wall->SetHeight(kDroppedWallHeight); // released, as a single wall is
    Apply(Document.MoveGroup(moving, offset.x(), offset.y()));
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
    if (selection_.Empty())
        return;
    SetSelection(Selection(), true);
}

void TPimoEditor::DeleteSelection() {
    if (selection_.Empty() || groupDrag_ || Mouse.IsDragging)
        return;
    Apply(Document.DeleteGroup(selection_));
}

void TPimoEditor::NudgeSelection(NudgeDirection Direction) {
    if (selection_.Empty() || groupDrag_ || Mouse.IsDragging)
        return;
    Apply(Document.NudgeGroup(selection_, Direction));
}

void TPimoEditor::CopySelection() {
    if (selection_.Empty())
        return;
    const std::vector<TItemSlot> pieces = CopyPieces(ItemSlots, selection_);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kPiecesMimeType),
                  QByteArray::fromStdString(PiecesClipboardText(pieces)));
    data->setText(Q(PiecesScreenString(pieces, Document.Screen().Colours)));
    QGuiApplication::clipboard()->setMimeData(data);
    SetStatus(Q(GroupCopiedMessage(static_cast<int>(pieces.size()))));
}

void TPimoEditor::CutSelection() {
    if (selection_.Empty() || groupDrag_ || Mouse.IsDragging)
        return;
    CopySelection();
    Apply(Document.DeleteGroup(selection_, true));
}

void TPimoEditor::PasteFromClipboard() {
    if (groupDrag_ || Mouse.IsDragging)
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
    if (selection_.Empty() || groupDrag_ || Mouse.IsDragging)
        return;
    PastePiecesAndSelect(CopyPieces(ItemSlots, selection_), true);
}

void TPimoEditor::PastePiecesAndSelect(const std::vector<TItemSlot>& Pieces, bool Duplicate) {
    const LevelChange change = Document.PastePieces(Pieces, Duplicate);
    Apply(change);
    if (change.Slots.empty())
        return;
    // The pasted pieces become the selection, ready to be moved on.
    Selection pasted;
    for (int slot : change.Slots)
        pasted.Add(slot);
    SetSelection(pasted, false);
}

bool TPimoEditor::FocusNextPiece(bool Forward) {
    const int next = NextPieceSlot(ItemSlots, focusSlot_, Forward);
    const bool wrapped =
        next == 0 || (focusSlot_ != 0 && (Forward ? next <= focusSlot_ : next >= focusSlot_));
    if (wrapped) {
        // Past the last piece the focus leaves the panel, as Tab does elsewhere.
        SetFocusSlot(0);
        return false;
    }
    SetFocusSlot(next);
    return true;
}

void TPimoEditor::SelectFocusedPiece() {
    if (focusSlot_ == 0)
        return;
    Selection next = selection_;
    if (next.Contains(focusSlot_))
        next.Remove(focusSlot_);
    else
        next.Add(focusSlot_);
    SetSelection(next, true);
}

} // namespace pimo::ui
