// The level document's edits of the screen being edited: placing, deleting,
// dropping, colours, neighbours, the water bar and the group operations.
#include "LevelDocument.h"

#include "DocumentTransaction.h"
#include "GroupRules.h"
#include "ItemKind.h"
#include "Messages.h"
#include "PanelGrid.h"
#include "ScreenEncoder.h"
#include "SelectionWords.h"
#include "WallColours.h"

#include <algorithm>
#include <stdexcept>

namespace pimo {

namespace {

// The tail brings its own leading space and punctuation: "Wall", 5 and " placed." give "Wall 5
// placed."
std::string Numbered(const char* what, int slot, const char* tail) {
    return std::string(what) + " " + std::to_string(slot) + tail;
}

} // namespace

// Puts the piece into a slot through AddSlot and ends as a named step. A refused piece ends
// through Finish without a step text, with a notice for the two refusals tested below.
LevelChange LevelDocument::AddItem(int kind, int col, int row, int span) {
    Transaction op(*this, ChangeKind::Edit);
    const AddResult added = AddSlot(kind, col, row, span);
    if (added) {
        // A wall added this way starts white whatever its row's colour is; SetColours repaints it
        // later, even when it is handed the colours already set.
        SetShade(added.Slot, kind == ikWall ? kWhiteWall : 0);
        return op.Step(Numbered(kind == ikWall ? "Wall" : "Item", added.Slot, " placed."));
    }
    if (added.Refusal == AddRefusal::AlreadyOnScreen)
        op.Change().Notices.push_back(kItemAlreadyOnScreen);
    else if (added.Refusal == AddRefusal::NoFreeSlot)
        op.Change().Notices.push_back(kScreenFull);
    return op.Finish();
}

// Like AddItem, but a wall takes the colour of its row at once, and the result is also reported in
// Status with the cell it went to.
LevelChange LevelDocument::PlaceAt(int kind, int col, int row, int span) {
    Transaction op(*this, ChangeKind::Edit);
    std::vector<std::string>& status = op.Change().Status;
    // Tested before AddSlot, so a refused player start takes up no slot.
    if (kind == ikPlayer && state_.Current != 1) {
        status.push_back("Nothing placed: the player start goes on screen 1 only.");
        return op.Finish();
    }
    const AddResult added = AddSlot(kind, col, row, span);
    if (!added) {
        if (added.Refusal == AddRefusal::AlreadyOnScreen)
            op.Change().Notices.push_back(kItemAlreadyOnScreen);
        else if (added.Refusal == AddRefusal::NoFreeSlot)
            op.Change().Notices.push_back(kScreenFull);
        return op.Finish();
    }
    // Left without a full stop because the wall's text goes on: "Wall 5 placed at (3,4), width 2."
    const std::string place =
        " placed at (" + std::to_string(col) + "," + std::to_string(row) + ")";
    if (kind != ikWall) {
        SetShade(added.Slot, 0);
        status.push_back(Numbered("Item", added.Slot, (place + ".").c_str()));
        return op.Step(status.back());
    }
    // The bands are found by pixel position, so the row is turned into its pixel top first; the
    // band then indexes the screen's row colours.
    const int band = ColourBandOfTop(CellTop(row));
    SetShade(added.Slot, state_.Edited.State.Colours[static_cast<std::size_t>(band)]);
    status.push_back(Numbered("Wall", added.Slot, place.c_str()) + ", width " +
                     std::to_string(span) + ".");
    // Copied before the warnings below are appended: the step keeps the placement as its name, and
    // a later push_back cannot disturb the text.
    const std::string stepText = status.back();
    // As a dropped wall: a cell the screen string cannot hold is said at once.
    if (col + span - 1 >= kLastPanelColumn)
        for (const int lost : RowsLosingLastCell(state_.Edited.State))
            if (lost == WallRowOf(row) + 1)
                status.push_back("Wall " + std::to_string(added.Slot) + ": " +
                                 LoneWallCellMessage(lost) + ".");
    return op.Step(stepText);
}

LevelChange LevelDocument::PlaceFromPalette(int kind) {
    return AddItem(kind, kPaletteCol, kPaletteRow, kPaletteSpan);
}

LevelChange LevelDocument::ClearItem(int slot) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    Transaction op(*this, ChangeKind::Edit);
    // Read before FreeSlot, since the message still has to tell a wall from an item afterwards.
    const bool wall = state_.Edited.State.Slots[slot].Kind == ikWall;
    FreeSlot(slot);
    return op.Step(Numbered(wall ? "Wall" : "Item", slot, " deleted."));
}

LevelChange LevelDocument::ClearAllItems() {
    Transaction op(*this, ChangeKind::Edit);
    // The wall shades lie in an array beside the slot table, so both are emptied together;
    // otherwise a freed slot would keep the shade of its old wall.
    EditedScreen& edited = WriteEdited();
    edited.State.Slots.ClearAll();
    edited.WallShades.fill(0);
    return op.Step("All items deleted.");
}

LevelChange LevelDocument::ToggleWater() {
    Transaction op(*this, ChangeKind::Edit);
    // A reference into the edited fields, so the message below reads the value after the flip.
    bool& water = WriteFields().Water;
    water = !water;
    return op.Step(water ? "Water bar shown." : "Water bar hidden.");
}

// Empties the slot by setting its Kind to 0 and leaves its other fields alone. The step is held
// open rather than closed, for DropItem to commit.
LevelChange LevelDocument::TakeOutItem(int slot) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    // A drag already held goes on: the take-out and the drop are one step.
    Transaction op(*this, ChangeKind::Edit, true);
    TItemSlot& s = WriteSlot(slot);
    // Built before Kind is set to 0, or the message would always name type 0.
    const std::string text = "Deleted item type " + std::to_string(s.Kind);
    s.Kind = 0;
    op.Change().Status.push_back(text);
    return op.Hold(text);
}

LevelChange LevelDocument::DropItem(int slot, int left, int top) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    // The drop closes the step that a take-out opened.
    Transaction op(*this, ChangeKind::Edit, true);
    // The pixel position is snapped to the grid first and only then turned into a cell, so the
    // stored cell is the one the piece snaps to.
    const int col = CellOfPixel(SnapToCell(left));
    const int row = CellOfPixel(SnapToCell(top));
    TItemSlot& s = WriteSlot(slot);
    s.Col = col;
    s.Row = row;
    op.Name(slot);
    std::vector<std::string>& status = op.Change().Status;
    status.push_back("Item " + std::to_string(slot) + " new Position: (" + std::to_string(col) +
                     "," + std::to_string(row) + ")");
    if (IsItemDropDeleted(col, row))
        DeleteDropped(slot, "Item", status);
    // The last status line names the whole step: the deletion if the drop deleted the item,
    // otherwise the new position.
    return op.CommitHeld(status.back());
}

// Appends its message last on purpose: the callers take status.back() as the text of their step.
void LevelDocument::DeleteDropped(int slot, const char* what, std::vector<std::string>& status) {
    FreeSlot(slot);
    status.push_back(Numbered(what, slot, " deleted."));
}

// Snaps the wall, stores its cell and shade, then cuts its width to the panel. Two cases delete it
// instead: a column beyond the panel, tested before any width is worked out, and a row that
// IsWallRowDeleted names.
LevelChange LevelDocument::DropWall(int slot, int left, int top, int width) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    Transaction op(*this, ChangeKind::Edit);
    op.Name(slot);
    std::vector<std::string>& status = op.Change().Status;
    const int snappedLeft = SnapToCell(left);
    // Walls snap vertically by a rule of their own, not by SnapToCell as items do. Shade and row
    // both come from this snapped top, so they cannot disagree.
    const int snappedTop = SnapWallTop(top);
    const int shade =
        state_.Edited.State.Colours[static_cast<std::size_t>(ColourBandOfTop(snappedTop))];
    const int col = CellOfPixel(snappedLeft);
    const int row = CellOfPixel(snappedTop);
    TItemSlot& s = WriteSlot(slot);
    s.Col = col;
    s.Row = row;
    SetShade(slot, shade);
    if (col > kLastPanelColumn) {
        // Wholly right of the panel: gone, as an item dropped there.
        DeleteDropped(slot, "Wall", status);
        return op.Step(status.back());
    }
    // Only the cells up to the panel's right edge are stored: the wall is cut to them.
    s.Span = CutAtPanelEdge(col, SnapWallWidth(width)) / kCellSize;
    status.push_back("Wall " + std::to_string(slot) + " new Position: (" + std::to_string(col) +
                     "," + std::to_string(row) + "), width " + std::to_string(s.Span));
    // Decided only after the new position is reported, so a wall deleted for its row leaves two
    // status lines, the position and then the deletion.
    const bool deleted = IsWallRowDeleted(row);
    if (deleted)
        DeleteDropped(slot, "Wall", status);
    // Taken after a possible deletion message but before the lone cell warnings: the step is named
    // after what happened to the wall, not after a warning.
    const std::string stepText = status.back();
    // A wall that ends at column 32 with a gap left of that cell: the screen
    // string cannot hold the cell, so the user learns it now.
    if (!deleted && col + s.Span - 1 >= kLastPanelColumn) {
        // RowsLosingLastCell numbers the wall rows one higher than WallRowOf does. Only this
        // wall's row is reported, though other rows may be in the returned list.
        const int wallRow = WallRowOf(row) + 1;
        for (const int lost : RowsLosingLastCell(state_.Edited.State))
            if (lost == wallRow)
                status.push_back("Wall " + std::to_string(slot) + ": " + LoneWallCellMessage(lost) +
                                 ".");
    }
    return op.Step(stepText);
}

// Reads the colours from the edited screen, so SetColours must store the new ones before calling
// it.
void LevelDocument::RecolourWalls() {
    const ScreenState& screen = state_.Edited.State;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        if (screen.Slots[slot].Kind != ikWall)
            continue;
        const int band = ColourBandOfTop(CellTop(screen.Slots[slot].Row));
        const int shade = screen.Colours[static_cast<std::size_t>(band)];
        // A wall that already has its row's shade is not written again.
        if (shade != WallShade(slot))
            SetShade(slot, shade);
    }
}

// All row colours are replaced at once, but the step text names a single row, the last one that
// differs: with rows 2 and 5 changed it speaks of row 5.
LevelChange LevelDocument::SetColours(const std::array<int, kWallRowCount>& colours) {
    Transaction op(*this, ChangeKind::Edit);
    std::string text;
    // Compares with the colours still stored, so this loop has to run before they are overwritten
    // below.
    for (int row = 0; row < kWallRowCount; ++row) {
        const int index = colours[static_cast<std::size_t>(row)];
        if (index == state_.Edited.State.Colours[static_cast<std::size_t>(row)])
            continue;
        // Stays for an index outside the colour table, such as the -1 of a selector without a
        // selection.
        std::string name = "none";
        if (index >= 0 && index < static_cast<int>(WallColours().size())) {
            const std::string_view entry = WallColours()[static_cast<std::size_t>(index)].Text;
            // Drops the leading spaces of the table's text. The entry needs at least one other
            // character, as substr throws when the search finds none.
            name = std::string(entry.substr(entry.find_first_not_of(' ')));
        }
        text = "Colour of wall row " + std::to_string(row + 1) + ": " + name;
    }
    WriteFields().Colours = colours;
    RecolourWalls();
    // Without a changed row the call is still a step, because walls may have carried another
    // shade, such as the white that AddItem gives.
    return op.Step(text.empty() ? "Wall colours repainted." : text);
}

LevelChange LevelDocument::SetColourDefaults() {
    const auto& colours = state_.Edited.State.Colours;
    if (std::find(colours.begin(), colours.end(), -1) == colours.end())
        return {}; // every selector has its selection: the usual activation
    // Worked out before the transaction is opened, so it describes the document as the caller left
    // it and not this call's own transaction.
    const bool nothingRecorded = recorder_.Untouched() && running_ == nullptr;
    Transaction op(*this, ChangeKind::Edit);
    for (int row = 0; row < kWallRowCount; ++row) {
        int& colour = WriteFields().Colours[static_cast<std::size_t>(row)];
        // Only rows without a selection are filled; a colour already chosen stays.
        if (colour == -1)
            colour = kDefaultColours[static_cast<std::size_t>(row)];
    }
    // The selectors showing their defaults at start-up is where the level
    // begins, not a change to undo or to save.
    if (nothingRecorded)
        return op.Finish();
    return op.NoStep();
}

// Positions count from 1 in the order Up, Right, Down, Left, so 3 writes element 2. A bad position
// throws before the transaction opens; the index is stored unchecked.
LevelChange LevelDocument::SetNeighbour(int position, int index) {
    if (position < 1 || position > kNeighbourCount)
        throw std::out_of_range("neighbour position " + std::to_string(position));
    Transaction op(*this, ChangeKind::Edit);
    WriteFields().Neighbours[static_cast<std::size_t>(position - 1)] = index;
    // Only the vertical links, Up and Down, call StoreEdited here. It comes after the write above,
    // so the stored screen includes the new link.
    if (position == 1 || position == 3)
        StoreEdited();
    static const char* const names[] = {"Up", "Right", "Down", "Left"};
    return op.Step(std::string(names[position - 1]) + " neighbour: " + std::to_string(index));
}

// ---- Group operations ---------------------------------------------------------------

void LevelDocument::TakeSlots(const ItemSlotTable& slots, std::vector<int>& changed) {
    // Refers to the live table, so the differences are collected in full before the first slot is
    // written. The list should arrive empty: the second loop writes every slot in it, not just
    // those added here.
    const ItemSlotTable& mine = state_.Edited.State.Slots;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (!(mine[slot] == slots[slot]))
            changed.push_back(slot);
    for (int slot : changed) {
        const TItemSlot& s = slots[slot];
        WriteSlot(slot) = s;
        // A wall moved, nudged or pasted takes its row's colour, as a dropped one does.
        const int band = ColourBandOfTop(CellTop(s.Row));
        // A slot that no longer holds a wall gets shade 0, so no old wall colour stays behind.
        SetShade(slot, s.Kind == ikWall
                           ? state_.Edited.State.Colours[static_cast<std::size_t>(band)]
                           : 0);
    }
}

// The offset is in pixels, as the drag measured it. The free function works out a complete new
// table, and TakeSlots then writes only the slots that differ.
LevelChange LevelDocument::MoveGroup(const Selection& group, int dx, int dy) {
    Transaction op(*this, ChangeKind::Edit);
    // The qualifier is needed: inside the class the plain name finds this method and hides the
    // free function. The other group operations do the same.
    const GroupMove move = pimo::MoveGroup(Slots(), group, dx, dy);
    TakeSlots(move.Slots, op.Change().Slots);
    const std::string text = GroupMovedMessage(move);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

LevelChange LevelDocument::NudgeGroup(const Selection& group, NudgeDirection direction) {
    Transaction op(*this, ChangeKind::Edit);
    const std::optional<GroupMove> move = pimo::NudgeGroup(Slots(), group, direction);
    // No result means the nudge was refused: the slots stay untouched and only the status line
    // says so.
    if (!move) {
        op.Change().Status.push_back(NudgeRefusedMessage());
        return op.Finish();
    }
    TakeSlots(move->Slots, op.Change().Slots);
    const std::string text = GroupMovedMessage(*move);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

LevelChange LevelDocument::MirrorGroup(const Selection& group, MirrorAxis axis) {
    Transaction op(*this, ChangeKind::Edit);
    const GroupMirror mirror = pimo::MirrorGroup(Slots(), group, axis);
    // A refusal comes as its own text, shown as it is; the table in the result is then not used.
    if (!mirror.Refusal.empty()) {
        op.Change().Status.push_back(mirror.Refusal);
        return op.Finish();
    }
    TakeSlots(mirror.Slots, op.Change().Slots);
    const std::string text = GroupMirroredMessage(mirror, axis);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

// The flag changes the message only. Copying to the clipboard is the caller's part and must come
// first, while the pieces are still in their slots.
LevelChange LevelDocument::DeleteGroup(const Selection& group, bool cut) {
    Transaction op(*this, ChangeKind::Edit);
    TakeSlots(pimo::DeleteGroup(Slots(), group), op.Change().Slots);
    // Counts the slots TakeSlots found changed, so it is read after that call and not taken from
    // the size of the group.
    const int count = static_cast<int>(op.Change().Slots.size());
    const std::string text = cut ? GroupCutMessage(count) : GroupDeletedMessage(count);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

// The slots listed in the returned change are those the paste filled; the editor makes them its
// new selection and keeps the old one when the list is empty.
LevelChange LevelDocument::PastePieces(const std::vector<TItemSlot>& pieces, bool duplicate) {
    Transaction op(*this, ChangeKind::Edit);
    // The rule is told whether this is the player's start screen, since a player start may be
    // placed only there.
    const PasteResult paste =
        pimo::PastePieces(Slots(), pieces, duplicate, state_.Current == kPlayerStartScreen);
    TakeSlots(paste.Slots, op.Change().Slots);
    const std::string text = PastedMessage(paste, duplicate);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

} // namespace pimo
