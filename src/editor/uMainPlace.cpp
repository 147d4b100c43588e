// Placing where the pointer is: a palette picture dragged onto the panel, the
// stamp (a picture armed with Shift+click, whose clicks on the panel's
// background place one piece each, or draw a wall), the cell and piece under
// the pointer in a section of the status line, and the mirror of a selection
// (H, V and the panel's menu). A plain click on a palette picture places at
// column 15, row 7 as it always did.
#include "uMain.h"
#include "uMainText.h"

#include "controls/HandlerGuard.h"
#include "controls/TRubberBand.h"

#include "level/GroupRules.h"
#include "level/ItemKind.h"
#include "level/Placement.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace pimo::ui {

namespace {

// The status line's section for the pointer: at the right, clear of the
// designed panels.
constexpr int kPointerPanelLeft = 1540;
constexpr int kPointerPanelWidth = 378;

// The pointer of an armed stamp: the piece's palette picture, its corner at
// the hot spot, since the piece's corner goes to the cell clicked.
QCursor StampCursor(const TImage& picture) {
    // A null picture cannot be scaled into a usable pointer, so the stamp gets a cross instead.
    QPixmap shown = picture.Picture();
    if (shown.isNull())
        return QCursor(Qt::CrossCursor);
    // The longer side becomes 48 pixels, up or down: 96 x 48 shrinks to 48 x 24, and 16 x 16 grows
    // to 48 x 48.
    shown = shown.scaled(48, 48, Qt::KeepAspectRatio, Qt::FastTransformation);
    return QCursor(shown, 0, 0);
}

} // namespace

// Each call adds another status section and keeps only the newest index in placing_, so this runs
// once, after the panel, status bar and palette exist.
void TPimoEditor::BuildPlacing() {
    // Without tracking, Qt reports moves only while a button is held, and the pointer's cell would
    // not follow a free pointer.
    Panel1->setMouseTracking(true);
    placing_.PointerPanel = StatusBar1->AddPanel(QString(), kPointerPanelLeft, kPointerPanelWidth);
    for (const auto& [kind, image] : PaletteImages) {
        if (kind == ikWater)
            continue; // the water picture switches the bar; it places nothing
        image->setToolTip(tr("Click: place at column 15, row 7. Drag onto the screen: place "
                             "there. Shift+click: place with each click on the screen."));
        // The four handlers share placing_: the press records the picture, moves may turn it into
        // a drag, the release ends the drag, and the click that follows reads SkipClick.
        image->OnMouseDown = [this](TControl* s, TMouseButton b, int x, int y) {
            PaletteMouseDown(static_cast<TImage*>(s), b, x, y);
        };
        image->OnMouseMove = [this](TControl* s, int x, int y) {
            PaletteMouseMove(static_cast<TImage*>(s), x, y);
        };
        image->OnMouseUp = [this](TControl* s, TMouseButton b, int x, int y) {
            PaletteMouseUp(static_cast<TImage*>(s), b, x, y);
        };
        image->OnClick = [this](TControl* s) { PaletteClick(static_cast<TImage*>(s)); };
    }
}

// ---- The palette: click, Shift+click and drag ----------------------------------

void TPimoEditor::PaletteMouseDown(TImage* Sender, TMouseButton Button, int X, int Y) {
    if (Button == mbRight) {
        EndStamp();
        return;
    }
    if (Button != mbLeft)
        return;
    placing_.Pressed = Sender;
    placing_.PressedAt = Sender->mapToGlobal(QPoint(X, Y));
    placing_.Dragging = false;
    // Clears a flag left by a drag whose click never arrived; otherwise it would swallow this
    // press's click.
    placing_.SkipClick = false;
}

// The panel pixel under a global point, when the panel (or a piece on it) is
// what the window shows there.
std::optional<QPoint> TPimoEditor::PanelPointAt(const QPoint& Global) const {
    // The lookup starts at the window, not the panel, so a widget lying over the panel hides it
    // and gives no point. The result is in Panel1's pixels, whichever piece was hit.
    QWidget* top = window();
    QWidget* under = top->childAt(top->mapFromGlobal(Global));
    if (under == nullptr || (under != Panel1 && !Panel1->isAncestorOf(under)))
        return std::nullopt;
    return Panel1->mapFromGlobal(Global);
}

void TPimoEditor::PaletteMouseMove(TImage* Sender, int X, int Y) {
    if (placing_.Pressed != Sender)
        return;
    // Moves keep coming to the pressed picture after the pointer leaves it, so X and Y may be
    // negative or beyond its size; global coordinates stay comparable.
    const QPoint global = Sender->mapToGlobal(QPoint(X, Y));
    if (!placing_.Dragging) {
        // Horizontal and vertical distance are added: with a start distance of 10, a move of 6 and
        // 3 is still a click, while 6 and 4 starts the drag.
        if ((global - placing_.PressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        placing_.Dragging = true;
        // Override cursors form a stack: one is pushed here per drag, later moves only change it,
        // and PaletteMouseUp pops it. Pushing on each move would leave the pointer stuck.
        QGuiApplication::setOverrideCursor(Qt::DragCopyCursor);
    }
    const std::optional<QPoint> at = PanelPointAt(global);
    QGuiApplication::changeOverrideCursor(at ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
    // Over the panel the place can still be empty, as in the water row; then the mark goes though
    // the cursor still shows a copy.
    ShowPlaceMark(Sender->Tag, at ? PlaceUnderPointer(Sender->Tag, at->x(), at->y())
                                  : std::optional<Placement>());
}

void TPimoEditor::PaletteMouseUp(TImage* Sender, TMouseButton Button, int X, int Y) {
    if (Button != mbLeft || placing_.Pressed != Sender)
        return;
    // The press is over whether it was a click or a drag, so later moves over this picture are
    // ignored.
    placing_.Pressed = nullptr;
    if (!placing_.Dragging)
        return; // a click: PaletteClick follows
    placing_.Dragging = false;
    // The click comes after this release; without the flag, PaletteClick would place a second
    // piece at the fixed column and row.
    placing_.SkipClick = true;
    QGuiApplication::restoreOverrideCursor();
    ShowPlaceMark(0, std::nullopt);
    // Released off the panel: nothing is placed.
    if (const std::optional<QPoint> at = PanelPointAt(Sender->mapToGlobal(QPoint(X, Y))))
        PlaceAtPointer(Sender->Tag, *at);
}

void TPimoEditor::PaletteClick(TImage* Sender) {
    if (placing_.SkipClick) {
        placing_.SkipClick = false;
        return;
    }
    if (Sender->EventModifiers() & Qt::ShiftModifier) {
        // Shift+click on the armed picture disarms it; on another picture the stamp moves there.
        if (placing_.Armed == Sender)
            EndStamp();
        else
            ArmStamp(Sender);
        return;
    }
    // A plain click ends the stamp and places as a click always has.
    EndStamp();
    ImageItemClick(Sender);
}

// ---- The stamp ----------------------------------------------------------------------

void TPimoEditor::ArmStamp(TImage* Picture) {
    // A refused picture leaves an earlier stamp armed, since the check comes before EndStamp.
    if (Picture == nullptr || Picture->Tag == ikWater || !Picture->isEnabled())
        return;
    // Takes the mark off the earlier picture while Armed still points to it, so at most one
    // picture is marked.
    EndStamp();
    placing_.Armed = Picture;
    Picture->SetMarks(QColor::fromRgb(kSelectionRgb), true, false);
    Panel1->setCursor(StampCursor(*Picture));
    ShowSelectionKeys(); // Escape ends the stamp
    SetStatus(Picture->Tag == ikWall
                  ? tr("Stamp (Wall): click the screen to place one, or drag along a wall row "
                       "to draw one; Escape or a right click ends it.")
                  : tr("Stamp (%1): each click on the screen places one; Escape or a right "
                       "click ends it.")
                        .arg(Q(KindWords(Picture->Tag))));
}

// Does nothing without a stamp, so callers need not check first.
void TPimoEditor::EndStamp() {
    if (placing_.Armed == nullptr)
        return;
    placing_.Armed->SetMarks(QColor::fromRgb(kSelectionRgb), false, false);
    placing_.Armed = nullptr;
    // Ending in the middle of a draw also drops the draw: the later button release then finds
    // Drawing false and places nothing.
    placing_.Drawing = false;
    Panel1->unsetCursor();
    ShowPlaceMark(0, std::nullopt);
    ShowSelectionKeys();
}

// With a stamp armed, the first Escape ends only the stamp and keeps the selection; the next one
// clears the selection.
void TPimoEditor::EscapeKey() {
    if (placing_.Armed != nullptr) {
        EndStamp();
        return;
    }
    ClearSelection();
}

// Shared by the end of a palette drag and a stamp's click; At is in Panel1's pixels.
void TPimoEditor::PlaceAtPointer(int Kind, const QPoint& At) {
    const std::optional<Placement> place = PlaceUnderPointer(Kind, At.x(), At.y());
    if (!place) {
        SetStatus(Q(NothingPlacedInWaterRowMessage()));
        return;
    }
    document_.PlaceAt(Kind, place->Col, place->Row, place->Span);
}

// An empty Place hides the mark, and Kind is then ignored, which is why callers pass 0. The mark
// is created at its first use and reused afterwards.
void TPimoEditor::ShowPlaceMark(int Kind, const std::optional<Placement>& Place) {
    if (!Place) {
        if (placing_.Mark != nullptr)
            placing_.Mark->Clear();
        return;
    }
    if (placing_.Mark == nullptr)
        placing_.Mark = new TRubberBand(Panel1, QColor::fromRgb(kSelectionRgb));
    // A temporary slot is enough to compute the rectangle; ItemSlots is not touched by a preview.
    const PixelRect r = PieceRect(TItemSlot{Place->Col, Place->Row, Place->Span, Kind});
    placing_.Mark->SetBand(QRect(r.Left, r.Top, r.Width, r.Height));
}

// ---- Events of the panel's background ------------------------------------------------

bool TPimoEditor::PlacingEvent(QWidget* Watched, QEvent* Event) {
    // Watched must be Panel1 or a widget inside it, as mapTo requires; the result is in Panel1's
    // pixels either way.
    const auto panelPoint = [&](const QMouseEvent* mouse) {
        return Watched->mapTo(Panel1, mouse->position().toPoint());
    };
    TImage* armed = placing_.Armed;
    switch (Event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = panelPoint(static_cast<QMouseEvent*>(Event));
        // Comes before the stamp check, so the status line follows the pointer with no stamp armed
        // too.
        ShowPointerInfo(at);
        if (armed == nullptr)
            return false;
        const int kind = armed->Tag;
        // A wall keeps the row of the press and follows only the pointer's x. For other kinds the
        // mark stays put while the button is held, as the piece goes to the pressed cell.
        if (placing_.Drawing && kind == ikWall)
            ShowPlaceMark(kind, DrawnWall(placing_.DrawFrom.x(), placing_.DrawFrom.y(), at.x()));
        else if (!placing_.Drawing)
            ShowPlaceMark(kind, PlaceUnderPointer(kind, at.x(), at.y()));
        return placing_.Drawing;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (armed == nullptr || mouse->button() != Qt::LeftButton)
            return false;
        // Set for every kind, not only walls: it means that the left button went down with a stamp
        // armed.
        placing_.Drawing = true;
        placing_.DrawFrom = panelPoint(mouse);
        Panel1->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        // While a draw is under way, another button's release is consumed without ending it;
        // otherwise the release is passed on.
        if (!placing_.Drawing || mouse->button() != Qt::LeftButton)
            return placing_.Drawing;
        placing_.Drawing = false;
        if (armed == nullptr)
            return true;
        const int kind = armed->Tag;
        const QPoint from = placing_.DrawFrom;
        // A click without movement takes this path too, with the same x at both ends.
        if (kind == ikWall) {
            if (const std::optional<Placement> wall =
                    DrawnWall(from.x(), from.y(), panelPoint(mouse).x()))
                document_.PlaceAt(ikWall, wall->Col, wall->Row, wall->Span);
            else
                SetStatus(Q(NothingPlacedInWaterRowMessage()));
        } else {
            // Uses the point of the press, so a slip of the hand before the release does not shift
            // the piece.
            PlaceAtPointer(kind, from);
        }
        const QPoint at = panelPoint(mouse);
        // Reads placing_.Armed again instead of the pointer taken at the top: if placing ended the
        // stamp, the mark is cleared.
        ShowPlaceMark(kind, placing_.Armed ? PlaceUnderPointer(kind, at.x(), at.y())
                                           : std::optional<Placement>());
        return true;
    }
    case QEvent::ContextMenu: {
        // A right click ends the stamp; without one it opens the panel's menu.
        if (armed != nullptr) {
            EndStamp();
            return true;
        }
        // The request is consumed without a menu, so none opens in the middle of a drag or a band
        // selection.
        if (selection_.GroupDrag || Mouse.IsDragging || selection_.Banding)
            return true;
        PanelMenu()->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Any modifier passes the key on, so combinations such as Ctrl+V are not taken for a
        // mirror.
        if (Watched != Panel1 || key->modifiers() != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_H) {
            MirrorSelection(MirrorAxis::LeftRight);
            return true;
        }
        if (key->key() == Qt::Key_V) {
            MirrorSelection(MirrorAxis::UpDown);
            return true;
        }
        return false;
    }
    case QEvent::Leave:
        if (Watched == Panel1) {
            StatusBar1->SetPanelText(placing_.PointerPanel, QString());
            // A draw in progress keeps its mark when the pointer leaves, because the release can
            // still place the piece.
            if (!placing_.Drawing)
                ShowPlaceMark(0, std::nullopt);
        }
        return false;
    default:
        return false;
    }
}

// ---- The pointer's cell and piece ---------------------------------------------------------

int TPimoEditor::PieceAt(const QPoint& At) const {
    // childAt gives the innermost widget, so the loop climbs to the direct child of Panel1, which
    // is what SlotControls is compared with. Slots count from 1, leaving 0 to mean no piece.
    QWidget* child = Panel1->childAt(At);
    while (child != nullptr && child->parentWidget() != Panel1)
        child = child->parentWidget();
    if (child == nullptr)
        return 0;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (SlotControls[static_cast<std::size_t>(slot)] == child && ItemSlots[slot].Kind != 0)
            return slot;
    return 0;
}

void TPimoEditor::ShowPointerInfo(const QPoint& At) {
    QString text;
    // Division rounds toward zero, so without this check a point just left of the panel would read
    // as column 1. Inside, x from 0 to kCellSize - 1 is column 1, and kCellSize begins column 2.
    if (Panel1->rect().contains(At)) {
        text = tr("Column %1, row %2").arg(At.x() / kCellSize + 1).arg(At.y() / kCellSize + 1);
        if (const int slot = PieceAt(At); slot != 0)
            text += tr(": %1 in slot %2").arg(Q(KindWords(ItemSlots[slot].Kind))).arg(slot);
    }
    // Moves within one cell mostly give the same text; the section is set only when it differs.
    if (StatusBar1->PanelText(placing_.PointerPanel) != text)
        StatusBar1->SetPanelText(placing_.PointerPanel, text);
}

QString TPimoEditor::PointerInfo() const {
    return StatusBar1->PanelText(placing_.PointerPanel);
}

// ---- The mirror of a selection ----------------------------------------------------------

void TPimoEditor::MirrorSelection(MirrorAxis Axis) {
    // The keys reach this point with an empty selection too; only the menu entries check for one.
    if (selection_.GroupDrag || Mouse.IsDragging)
        return;
    document_.MirrorGroup(selection_.Selected, Axis);
}

QMenu* TPimoEditor::PanelMenu() {
    // Built anew for each request and deleted when it closes, so a caller must not keep the
    // pointer.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("PanelMenu"));
    const bool any = !selection_.Selected.Empty();
    const auto entry = [&](const QString& text, MirrorAxis axis) {
        QAction* action = menu->addAction(text);
        action->setEnabled(any);
        // The axis is captured by value because the action fires after this function has returned.
        connect(action, &QAction::triggered, this,
                [this, axis] { RunGuarded([&] { MirrorSelection(axis); }); });
    };
    // Qt shows the text after the tab in the shortcut column but binds no key to it; PlacingEvent
    // handles H and V.
    entry(tr("Mirror left-right\tH"), MirrorAxis::LeftRight);
    entry(tr("Mirror up-down\tV"), MirrorAxis::UpDown);
    return menu;
}

} // namespace pimo::ui
