/*
 * Holds the level being edited and carries out the changes to it, its undo history and the news to
 * its listeners. Twenty strings hold the stored screens, while the current screen lives decoded in
 * state_.Edited; StoreEdited and LoadEdited carry it between the two forms, so the current
 * screen's string may lag behind. A change runs inside an Operation, which remembers the state
 * before, lets the method alter state_, records a step or leaves the change for the next step's
 * gap, and announces the difference. Because of that, methods check their arguments first and
 * build the Operation before they touch the state.
 */
#include "LevelDocument.h"

#include "AutoReturn.h"
#include "HexDigit.h"
#include "ItemKind.h"
#include "Messages.h"
#include "PanelGrid.h"
#include "ScreenEncoder.h"
#include "WallColours.h"

#include <algorithm>
#include <stdexcept>

namespace pimo {

namespace {

// The tail brings its own leading space: Numbered("Wall", 7, " deleted.") gives "Wall 7 deleted."
std::string Numbered(const char* what, int slot, const char* tail) {
    return std::string(what) + " " + std::to_string(slot) + tail;
}

DocumentState StartState() {
    DocumentState state;
    // The colour selectors start without a selection, until the window first
    // becomes active and gives them their defaults.
    state.Edited.State.Colours = {-1, -1, -1};
    return state;
}

// The operations call this before they build their Operation, so a bad number throws while the
// state, the history and an open drag are still untouched.
void CheckScreen(int screen) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
}

// Loads a string into the screen being edited, giving each loaded wall the
// colour its row's selector shows at that moment.
class DocumentScreenLoader : public ScreenStateLoader {
  public:
    // The base class fills edited.State; edited_ refers to the same screen, to reach the wall
    // shades that lie beside that state.
    explicit DocumentScreenLoader(EditedScreen& edited)
        : ScreenStateLoader(edited.State), edited_(edited) {}

    // The shades are kept apart from the slots, so they have to be emptied with them; otherwise a
    // free slot would keep the colour of a wall that is gone.
    void ClearAllItems() override {
        ScreenStateLoader::ClearAllItems();
        edited_.WallShades.fill(0);
    }
    AddResult AddItem(int kind, int col, int row, int span) override {
        const AddResult added = ScreenStateLoader::AddItem(kind, col, row, span);
        // A refused add returns slot 0, which would index the shades at -1. A wall starts white
        // here, and ColourLoadedWall can replace that with its row's colour.
        if (added)
            Shade(added.Slot) = static_cast<std::int8_t>(kind == ikWall ? kWhiteWall : 0);
        return added;
    }
    // wallRow counts from 0. The signed byte also holds -1, the value of a selector without a
    // selection.
    void ColourLoadedWall(int slot, int wallRow) override {
        Shade(slot) =
            static_cast<std::int8_t>(edited_.State.Colours[static_cast<std::size_t>(wallRow)]);
    }

  private:
    std::int8_t& Shade(int slot) { return edited_.WallShades[static_cast<std::size_t>(slot - 1)]; }
    EditedScreen& edited_;
};

} // namespace

// Two strings may differ and still describe the same screen, so screens that differ as text are
// compared again in normalised form. Equal strings skip that work.
bool SameLevel(const ScreenStrings& a, const ScreenStrings& b) {
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (a[screen] != b[screen] && NormalizeScreen(a[screen]) != NormalizeScreen(b[screen]))
            return false;
    return true;
}

// ---- One operation ------------------------------------------------------------

// The frame of every operation: the state it began with (to say what it
// changed), and whether the saved state and the history moved.
class LevelDocument::Operation {
  public:
    Operation(LevelDocument& document, ChangeKind kind) : document_(document) {
        // The throw comes before busy_ is set. The destructor does not run for a constructor that
        // throws, so the outer operation keeps its mark.
        if (document_.busy_)
            throw std::logic_error("a level document operation within another");
        document_.busy_ = true;
        // A drag still open becomes a step of its own before the state is copied, so its change is
        // not counted as part of this operation. TakeOutItem and DropItem clear dragOpen_
        // beforehand to carry the drag on instead.
        document_.CloseOpenDrag();
        before_ = document_.state_;
        wasModified_ = document_.IsModified();
        change_.Kind = kind;
    }
    // Also frees the document when a method throws halfway; without this, each later operation
    // would be refused.
    ~Operation() { document_.busy_ = false; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    LevelChange& Change() { return change_; }
    const DocumentState& Before() const { return before_; }
    // Messages add up over several loads in one operation, while the previews follow the last
    // load.
    void Loaded(const ScreenLoadReport& report) {
        change_.ScreenRebuilt = true;
        change_.Notices.insert(change_.Notices.end(), report.Messages.begin(),
                               report.Messages.end());
        change_.PreviewUp = report.PreviewUp;
        change_.PreviewDown = report.PreviewDown;
    }

    // Records one step with `text`: the state the operation began with (or
    // `stepStart`) before it. No step when nothing changed.
    void Record(const std::string& text, const DocumentState* stepStart = nullptr,
                std::uint64_t stepRevision = 0) {
        const DocumentState& start = stepStart != nullptr ? *stepStart : before_;
        // Back at the start of the step there is nothing to record. The state may still differ
        // from the one this operation began with, and the flag then makes the next Record look for
        // a gap.
        if (document_.state_ == start) {
            if (!(document_.state_ == before_))
                document_.sinceRecorded_ = true;
            return;
        }
        // A drag passes the revision from before its take-out, because revision_ was raised when
        // the drag began.
        document_.Record(text, start, stepStart != nullptr ? stepRevision : document_.revision_);
        change_.StepText = text;
        change_.HistoryChanged = true;
    }
    // Ends the operation as one step (see Record).
    LevelChange Step(const std::string& text, const DocumentState* stepStart = nullptr,
                     std::uint64_t stepRevision = 0) {
        Record(text, stepStart, stepRevision);
        return Finish();
    }
    // Ends the operation without a step of its own: what it changed joins
    // the next step.
    LevelChange NoStep() {
        // Only the flag is set here. The gap itself is worked out in LevelDocument::Record, by
        // comparing recorded_ with the start of the next step.
        if (!(document_.state_ == before_))
            document_.sinceRecorded_ = true;
        return Finish();
    }
    // Unlike NoStep, this leaves sinceRecorded_ alone. It suits operations that changed nothing,
    // have already recorded their step, or, like a take-out, leave the step open.
    LevelChange Finish() {
        document_.Describe(before_, change_);
        change_.SavedStateChanged = wasModified_ != document_.IsModified();
        // While nothing is unsaved, what a change of screen stores (an
        // encoding, the colours an empty screen takes) is the saved level.
        if (!document_.IsModified())
            document_.savedLevel_ = document_.LevelStrings();
        // Cleared before the listeners are told, so that a listener can start an operation of its
        // own without running into the busy check.
        document_.busy_ = false;
        return document_.Announce(std::move(change_));
    }

  private:
    LevelDocument& document_;
    DocumentState before_;
    bool wasModified_ = false;
    LevelChange change_;
};

// The later initialisers read state_, LevelStrings among them, so state_ has to be declared before
// recorded_ and savedLevel_ in the class: members are initialised in declaration order.
LevelDocument::LevelDocument()
    : state_(StartState()), recorded_(state_), savedLevel_(LevelStrings()) {}

int LevelDocument::WallShade(int slot) const {
    if (slot < 1 || slot > ItemSlotTable::kSlotCount)
        throw std::out_of_range("slot " + std::to_string(slot) + " is outside 1..100");
    return state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)];
}

// Does not check the slot. Callers pass one that Add returned, one from a loop over the table, or
// one already tried through Slots()[slot].
void LevelDocument::SetShade(int slot, int shade) {
    state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)] = static_cast<std::int8_t>(shade);
}

std::string LevelDocument::EncodeCurrentScreen() const {
    return EncodeScreen(state_.Edited.State);
}

ScreenStrings LevelDocument::LevelStrings() const {
    return LevelOf(state_);
}

// Edits reach the current screen's string only when it is stored, so that screen is encoded afresh
// and the others are read as they stand.
std::string LevelDocument::LevelString(int screen) const {
    CheckScreen(screen);
    return screen == state_.Current ? EncodeCurrentScreen() : state_.Screens[screen];
}

// ---- Listeners ------------------------------------------------------------------

int LevelDocument::Subscribe(Listener listener) {
    // Ids count upward and are not given out again, so ending an old subscription twice cannot
    // remove a newer listener.
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void LevelDocument::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// An empty change is returned but not announced. As the loop walks a copy, a listener removed
// meanwhile still hears this change, and one added meanwhile hears only the next.
LevelChange LevelDocument::Announce(LevelChange change) {
    if (change.Empty())
        return change;
    // A copy: a listener may unsubscribe while it is told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(change);
    return change;
}

void LevelDocument::Describe(const DocumentState& before, LevelChange& change) const {
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (before.Screens[screen] != state_.Screens[screen])
            change.Screens.push_back(screen);
    change.CurrentBefore = before.Current;
    change.CurrentAfter = state_.Current;
    // With another screen current, comparing slot by slot would set two different rooms against
    // each other, so the change is reported as a rebuild and the slot list stays empty.
    if (before.Current != state_.Current)
        change.ScreenRebuilt = true;
    const ScreenState& from = before.Edited.State;
    const ScreenState& to = state_.Edited.State;
    if (!change.ScreenRebuilt)
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
            if (from.Slots[slot] != to.Slots[slot] ||
                before.Edited.WallShades[static_cast<std::size_t>(slot - 1)] !=
                    state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)])
                change.Slots.push_back(slot);
    // A slot an operation names (a drop) is reported even when it ends where it was.
    std::sort(change.Slots.begin(), change.Slots.end());
    // std::unique removes only neighbouring duplicates, hence the sort before it. A drop names
    // slot 7 itself and the comparison above may find it again: {7, 7} becomes {7}.
    change.Slots.erase(std::unique(change.Slots.begin(), change.Slots.end()), change.Slots.end());
    if (change.ScreenRebuilt)
        change.Slots.clear();
    change.Selections = from.Colours != to.Colours;
    change.Neighbours = from.Neighbours != to.Neighbours;
    change.Water = from.Water != to.Water;
}

// ---- Steps ----------------------------------------------------------------------

void LevelDocument::Record(const std::string& text, const DocumentState& start,
                           std::uint64_t startRevision) {
    // A step spans two stretches: the gap from recorded_ to start, holding changes made without a
    // step, and the change from start to the present state. Both are kept as differences, so Move
    // can take them back or repeat them one at a time.
    UndoStep step;
    step.Text = text;
    // The names are taken out as they are used, so they belong to this step alone.
    step.FileName = std::exchange(stepFileName_, std::nullopt);
    // The flag saves comparing two whole states when nothing happened between steps. It may be set
    // although the state came back to where it was, so an empty gap is dropped.
    if (sinceRecorded_) {
        StateDiff gap = StateDiff::Between(recorded_, start);
        if (!gap.Empty())
            step.Gap = std::move(gap);
    }
    step.RevisionBeforeGap = recordedRevision_;
    step.RevisionBefore = startRevision;
    step.Change = StateDiff::Between(start, state_);
    // Numbers are not reused after an undo: from revision 3, with 5 already given out, the next
    // step gets 6. A saved revision of 4 can then not be mistaken for the new state.
    revision_ = ++nextRevision_;
    step.RevisionAfter = revision_;
    history_.Push(std::move(step));
    // The end of this step is the point from which the next gap is measured, so this has to follow
    // the differences taken above.
    recorded_ = state_;
    recordedRevision_ = revision_;
    sinceRecorded_ = false;
}

// Ends a take-out that no drop followed. Its step runs from the state before the first take-out
// and bears the text of the last one.
void LevelDocument::CloseOpenDrag() {
    if (!dragOpen_)
        return;
    dragOpen_ = false;
    Record(dragText_, dragStart_, dragRevision_);
}

// ---- Editing operations -------------------------------------------------------

LevelChange LevelDocument::AddItem(int kind, int col, int row, int span) {
    Operation op(*this, ChangeKind::Edit);
    const AddResult added = state_.Edited.State.Slots.Add(kind, col, row, span);
    if (added) {
        // A new wall is white whatever its row's selector shows; it takes the row's colour when it
        // is dropped, moved in a group or repainted.
        SetShade(added.Slot, kind == ikWall ? kWhiteWall : 0);
        return op.Step(Numbered(kind == ikWall ? "Wall" : "Item", added.Slot, " placed."));
    }
    if (added.Refusal == AddRefusal::AlreadyOnScreen)
        op.Change().Notices.push_back(kItemAlreadyOnScreen);
    else if (added.Refusal == AddRefusal::NoFreeSlot)
        op.Change().Notices.push_back(kScreenFull);
    // A refusal leaves the state as it was, so there is no step. An invalid kind gives no notice
    // either, which makes the change empty and keeps the listeners from hearing of it.
    return op.Finish();
}

LevelChange LevelDocument::PlaceFromPalette(int kind) {
    return AddItem(kind, kPaletteCol, kPaletteRow, kPaletteSpan);
}

LevelChange LevelDocument::ClearItem(int slot) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    Operation op(*this, ChangeKind::Edit);
    // Read before the clearing, which sets Kind to 0 and would turn each text into "Item".
    const bool wall = state_.Edited.State.Slots[slot].Kind == ikWall;
    state_.Edited.State.Slots.Clear(slot);
    SetShade(slot, 0);
    return op.Step(Numbered(wall ? "Wall" : "Item", slot, " deleted."));
}

LevelChange LevelDocument::ClearAllItems() {
    Operation op(*this, ChangeKind::Edit);
    state_.Edited.State.Slots.ClearAll();
    state_.Edited.WallShades.fill(0);
    return op.Step("All items deleted.");
}

LevelChange LevelDocument::ToggleWater() {
    Operation op(*this, ChangeKind::Edit);
    bool& water = state_.Edited.State.Water;
    water = !water;
    return op.Step(water ? "Water bar shown." : "Water bar hidden.");
}

LevelChange LevelDocument::TakeOutItem(int slot) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    const bool continuing = dragOpen_;
    // Has to come before the Operation is built: its constructor would record the open drag, and
    // two take-outs in a row would become two steps.
    dragOpen_ = false; // the operation would close it
    Operation op(*this, ChangeKind::Edit);
    // Only the first take-out of a drag notes the start, so one undo goes back to before all of
    // them.
    if (!continuing) {
        dragStart_ = state_;
        dragRevision_ = revision_;
    }
    TItemSlot& s = state_.Edited.State.Slots[slot];
    dragText_ = "Deleted item type " + std::to_string(s.Kind);
    // Only Kind is reset. Col, Row and Span stay in the slot, which the table now counts as free.
    s.Kind = 0;
    // The step stays open for the drop; its revision is new already.
    dragOpen_ = true;
    // Raised once per drag. With the drag begun at revision 4 and the counter there too, the first
    // take-out makes it 5, a second leaves it at 5, and the recorded step runs from 4 to 6.
    if (revision_ == dragRevision_)
        revision_ = ++nextRevision_;
    op.Change().Status.push_back(dragText_);
    // Not NoStep: the change belongs to the open drag, whose step is measured from dragStart_, and
    // not to a gap.
    return op.Finish();
}

LevelChange LevelDocument::DropItem(int slot, int left, int top) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    // The drop closes the step that a take-out opened.
    const bool continuing = dragOpen_;
    // Keeps the constructor below from recording the take-out by itself, so that take-out and drop
    // can share one step.
    dragOpen_ = false;
    Operation op(*this, ChangeKind::Edit);
    // The pixel position is snapped to the grid first and then turned into a cell, so the piece
    // lands on a whole cell.
    const int col = CellOfPixel(SnapToCell(left));
    const int row = CellOfPixel(SnapToCell(top));
    TItemSlot& s = state_.Edited.State.Slots[slot];
    s.Col = col;
    s.Row = row;
    // Named even if the slot ends up as it was, so that a view can put the dragged picture back in
    // its place.
    op.Change().Slots.push_back(slot);
    std::vector<std::string>& status = op.Change().Status;
    status.push_back("Item " + std::to_string(slot) + " new Position: (" + std::to_string(col) +
                     "," + std::to_string(row) + ")");
    // The new position is reported before the deletion, so the status then has two lines and the
    // last one, the deletion, becomes the step's text.
    if (IsItemDropDeleted(col, row))
        DeleteDropped(slot, "Item", status);
    // With a take-out before it, the step starts at dragStart_ and its revision, so one undo takes
    // back both. A drop alone starts where this operation began.
    if (continuing)
        return op.Step(status.back(), &dragStart_, dragRevision_);
    return op.Step(status.back());
}

// Appends its message last, which lets the callers use status.back() as the text of their step.
void LevelDocument::DeleteDropped(int slot, const char* what, std::vector<std::string>& status) {
    state_.Edited.State.Slots.Clear(slot);
    SetShade(slot, 0);
    status.push_back(Numbered(what, slot, " deleted."));
}

LevelChange LevelDocument::DropWall(int slot, int left, int top, int width) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before anything changes
    // dragOpen_ is left alone here, so a take-out still open is recorded by the constructor as a
    // step of its own.
    Operation op(*this, ChangeKind::Edit);
    op.Change().Slots.push_back(slot);
    std::vector<std::string>& status = op.Change().Status;
    const int snappedLeft = SnapToCell(left);
    const int snappedTop = SnapWallTop(top);
    // The colour comes from the band of the snapped top, not of the raw pixel, so that it agrees
    // with the row the wall is stored in.
    const int shade =
        state_.Edited.State.Colours[static_cast<std::size_t>(ColourBandOfTop(snappedTop))];
    const int col = CellOfPixel(snappedLeft);
    const int row = CellOfPixel(snappedTop);
    TItemSlot& s = state_.Edited.State.Slots[slot];
    s.Col = col;
    s.Row = row;
    SetShade(slot, shade);
    // Tested before the span is worked out, since no cell of such a wall lies on the panel. The
    // slot is cleared and its old Span stays.
    if (col > kLastPanelColumn) {
        // Wholly right of the panel: gone, as an item dropped there.
        DeleteDropped(slot, "Wall", status);
        return op.Step(status.back());
    }
    // Only the cells up to the panel's right edge are stored: the wall is cut to them.
    s.Span = CutAtPanelEdge(col, SnapWallWidth(width)) / kCellSize;
    status.push_back("Wall " + std::to_string(slot) + " new Position: (" + std::to_string(col) +
                     "," + std::to_string(row) + "), width " + std::to_string(s.Span));
    const bool deleted = IsWallRowDeleted(row);
    if (deleted)
        DeleteDropped(slot, "Wall", status);
    // Copied before a warning can follow, so that the history names the move or the deletion and
    // not the warning. A reference would not do, as push_back may move the strings.
    const std::string stepText = status.back();
    // A wall that ends at column 32 with a gap left of that cell: the screen
    // string cannot hold the cell, so the user learns it now.
    if (!deleted && col + s.Span - 1 >= kLastPanelColumn) {
        // The last cell is col + Span - 1: a wall at column 30 with span 3 ends at 32. The row
        // gets 1 added to match the numbers from RowsLosingLastCell, and only the dropped wall's
        // own row is reported.
        const int wallRow = WallRowOf(row) + 1;
        for (const int lost : RowsLosingLastCell(state_.Edited.State))
            if (lost == wallRow)
                status.push_back("Wall " + std::to_string(slot) + ": " + LoneWallCellMessage(lost) +
                                 ".");
    }
    return op.Step(stepText);
}

// Works out each wall's colour anew from its stored row: row to pixel top, top to colour band,
// band to selector. Items and free slots keep their shade.
void LevelDocument::RecolourWalls() {
    const ScreenState& screen = state_.Edited.State;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        if (screen.Slots[slot].Kind != ikWall)
            continue;
        const int band = ColourBandOfTop(CellTop(screen.Slots[slot].Row));
        SetShade(slot, screen.Colours[static_cast<std::size_t>(band)]);
    }
}

// ---- Group operations ---------------------------------------------------------------

void LevelDocument::TakeSlots(const ItemSlotTable& slots, std::vector<int>& changed) {
    // Takes over a whole table that a group operation worked out on a copy. The differing slots
    // are gathered before the assignment, as afterwards both tables are equal. Callers hand in an
    // empty list, and only the slots in it get a new shade, so walls that were not touched keep
    // theirs.
    ItemSlotTable& mine = state_.Edited.State.Slots;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (!(mine[slot] == slots[slot]))
            changed.push_back(slot);
    mine = slots;
    for (int slot : changed) {
        const TItemSlot& s = slots[slot];
        // A wall moved, nudged or pasted takes its row's colour, as a dropped one does.
        const int band = ColourBandOfTop(CellTop(s.Row));
        SetShade(slot, s.Kind == ikWall
                           ? state_.Edited.State.Colours[static_cast<std::size_t>(band)]
                           : 0);
    }
}

LevelChange LevelDocument::MoveGroup(const Selection& group, int dx, int dy) {
    Operation op(*this, ChangeKind::Edit);
    // The pimo:: is needed: inside the class, the member function of the same name hides the free
    // one that does the calculation.
    const GroupMove move = pimo::MoveGroup(Slots(), group, dx, dy);
    TakeSlots(move.Slots, op.Change().Slots);
    const std::string text = GroupMovedMessage(move);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

LevelChange LevelDocument::NudgeGroup(const Selection& group, NudgeDirection direction) {
    Operation op(*this, ChangeKind::Edit);
    const std::optional<GroupMove> move = pimo::NudgeGroup(Slots(), group, direction);
    // No result means the nudge was refused. The group stays where it is and the user gets only a
    // status text, without a step.
    if (!move) {
        op.Change().Status.push_back(NudgeRefusedMessage());
        return op.Finish();
    }
    TakeSlots(move->Slots, op.Change().Slots);
    const std::string text = GroupMovedMessage(*move);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

LevelChange LevelDocument::DeleteGroup(const Selection& group, bool cut) {
    Operation op(*this, ChangeKind::Edit);
    TakeSlots(pimo::DeleteGroup(Slots(), group), op.Change().Slots);
    // Counts the slots that really changed, as found by TakeSlots, and not the size of the
    // selection.
    const int count = static_cast<int>(op.Change().Slots.size());
    const std::string text = cut ? GroupCutMessage(count) : GroupDeletedMessage(count);
    op.Change().Status.push_back(text);
    return op.Step(text);
}

LevelChange LevelDocument::PastePieces(const std::vector<TItemSlot>& pieces, bool duplicate) {
    Operation op(*this, ChangeKind::Edit);
    const PasteResult paste = pimo::PastePieces(Slots(), pieces, duplicate);
    TakeSlots(paste.Slots, op.Change().Slots);
    const std::string text = PastedMessage(paste, duplicate);
    // The message is shown even if no piece found room; the table is then unchanged and Step
    // records nothing.
    op.Change().Status.push_back(text);
    return op.Step(text);
}

LevelChange LevelDocument::SetColours(const std::array<int, kWallRowCount>& colours) {
    Operation op(*this, ChangeKind::Edit);
    std::string text;
    for (int row = 0; row < kWallRowCount; ++row) {
        const int index = colours[static_cast<std::size_t>(row)];
        // Unchanged rows are passed over and each changed one overwrites the text, so if rows 1
        // and 3 change, the step is named after row 3.
        if (index == state_.Edited.State.Colours[static_cast<std::size_t>(row)])
            continue;
        // Stays for an index outside the colour table, such as -1 for no selection.
        std::string name = "none";
        if (index >= 0 && index < static_cast<int>(WallColours().size())) {
            const std::string_view entry = WallColours()[static_cast<std::size_t>(index)].Text;
            name = std::string(entry.substr(entry.find_first_not_of(' ')));
        }
        text = "Colour of wall row " + std::to_string(row + 1) + ": " + name;
    }
    state_.Edited.State.Colours = colours;
    // Runs even if no selector changed: a wall still white from being placed then takes its row's
    // colour, and the step is called "Wall colours repainted."
    RecolourWalls();
    return op.Step(text.empty() ? "Wall colours repainted." : text);
}

LevelChange LevelDocument::SetColourDefaults() {
    const auto& colours = state_.Edited.State.Colours;
    if (std::find(colours.begin(), colours.end(), -1) == colours.end())
        return {}; // every selector has its selection: the usual activation
    // Has to be read before the Operation is built, because its constructor sets busy_ and may
    // record an open drag.
    const bool nothingRecorded =
        !history_.CanUndo() && !history_.CanRedo() && !sinceRecorded_ && !dragOpen_ && !busy_;
    Operation op(*this, ChangeKind::Edit);
    for (int row = 0; row < kWallRowCount; ++row) {
        // Only rows without a selection are filled; a colour that was already chosen stays.
        int& colour = state_.Edited.State.Colours[static_cast<std::size_t>(row)];
        if (colour == -1)
            colour = kDefaultColours[static_cast<std::size_t>(row)];
    }
    // The selectors showing their defaults at start-up is where the level
    // begins, not a change to undo or to save.
    if (nothingRecorded) {
        // Moves the starting point of the history along, so the defaults do not turn up as a gap
        // in the first step and no undo takes them away.
        recorded_ = state_;
        return op.Finish();
    }
    return op.NoStep();
}

LevelChange LevelDocument::SetNeighbour(int position, int index) {
    if (position < 1 || position > kNeighbourCount)
        throw std::out_of_range("neighbour position " + std::to_string(position));
    Operation op(*this, ChangeKind::Edit);
    state_.Edited.State.Neighbours[static_cast<std::size_t>(position - 1)] = index;
    // For Up and Down the whole edited screen is written to its string at once, so the change can
    // list the current screen as stored too. Right and Left wait for the next store.
    if (position == 1 || position == 3)
        StoreEdited();
    static const char* const names[] = {"Up", "Right", "Down", "Left"};
    // Positions count from 1 and the names from 0: position 3 is names[2], "Down".
    return op.Step(std::string(names[position - 1]) + " neighbour: " + std::to_string(index));
}

LevelChange LevelDocument::Replace(const ScreenReplacement& replacement, const std::string& text) {
    // All screen numbers are checked before the first string is written, so a bad one cannot leave
    // the level half replaced.
    for (const auto& [screen, string] : replacement.Strings)
        CheckScreen(screen);
    if (replacement.Current)
        CheckScreen(*replacement.Current);
    Operation op(*this, ChangeKind::Edit);
    const int current = replacement.Current.value_or(state_.Current);
    // The edited screen is loaded again in three cases: a text is given for it, another screen
    // becomes current, or, as the loop below finds, the string of the screen to be shown is
    // replaced. Otherwise it keeps its unstored edits.
    bool reload = replacement.EditedFrom.has_value() || current != state_.Current;
    bool currentReplaced = false;
    for (const auto& [screen, string] : replacement.Strings)
        currentReplaced = currentReplaced || screen == state_.Current;
    // Has to run while state_.Current still names the screen being left, since StoreEdited writes
    // to that number. If the replacement brings a string for that screen, the new string wins and
    // the edits are dropped.
    if (current != state_.Current && !currentReplaced)
        StoreEdited(); // the screen left keeps what was edited on it
    for (const auto& [screen, string] : replacement.Strings) {
        state_.Screens[screen] = string;
        reload = reload || screen == current;
    }
    state_.Current = current;
    // EditedFrom goes into the decoded screen only; the stored string keeps its old text until the
    // screen is next stored.
    if (reload)
        op.Loaded(LoadEdited(replacement.EditedFrom ? std::string_view(*replacement.EditedFrom)
                                                    : std::string_view(state_.Screens[current])));
    return op.Step(text);
}

LevelChange LevelDocument::LoadIntoScreen(std::string_view text) {
    ScreenReplacement replacement;
    replacement.EditedFrom = std::string(text);
    return Replace(replacement, "Screen " + std::to_string(state_.Current) + " loaded.");
}

// ---- Screens as units -----------------------------------------------------------

namespace {

// The previews show the neighbours' strings, which a screen operation may
// change without changing the neighbour selections: they are drawn afresh.
void ShowPreviewsAfresh(LevelChange& change, const ScreenState& screen) {
    // Index 0 is Up and 2 is Down. A selector without a selection holds -1, which in a change
    // would mean "follow the selections", so it is raised to 0.
    change.PreviewUp = std::max(0, screen.Neighbours[0]);
    change.PreviewDown = std::max(0, screen.Neighbours[2]);
}

} // namespace

LevelChange LevelDocument::RenumberScreens(const Renumbering& renumbering,
                                           const std::string& text) {
    Operation op(*this, ChangeKind::Edit);
    // The edits have to be in the string before the strings change places. Swapping 3 and 7 while
    // editing 3 stores into 3, moves that string to 7 and makes 7 current.
    StoreEdited();
    Renumber(state_.Screens, renumbering);
    // The screen being edited follows its room to its new number; its
    // selections name the renumbered screens, as its string now does.
    state_.Current = renumbering(state_.Current);
    // The decoded selections are mapped as well; otherwise the next store would write the old
    // numbers back over the renumbered string.
    for (int& neighbour : state_.Edited.State.Neighbours)
        neighbour = renumbering(neighbour);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

LevelChange LevelDocument::SwapScreens(int a, int b) {
    return RenumberScreens(Renumbering::Swap(a, b), SwappedMessage(a, b));
}

LevelChange LevelDocument::MoveScreen(int from, int to) {
    return RenumberScreens(Renumbering::Move(from, to), MovedMessage(from, to));
}

LevelChange LevelDocument::ClearScreen(int screen) {
    CheckScreen(screen);
    Operation op(*this, ChangeKind::Edit);
    // The current screen is cleared in its decoded form, as a cleared string would be overwritten
    // by the next store. Another screen exists only as a string and is cleared there.
    if (screen == state_.Current) {
        ClearScreenState(state_.Edited.State);
        state_.Edited.WallShades.fill(0);
    } else {
        state_.Screens[screen] = ClearedScreen(state_.Screens[screen]);
    }
    const std::string text = ClearedMessage(screen);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

LevelChange LevelDocument::DuplicateScreen(int screen) {
    CheckScreen(screen);
    Operation op(*this, ChangeKind::Edit);
    // Taken with the edited screen encoded, so that edits not yet stored are copied and count when
    // an empty screen is looked for.
    const ScreenStrings level = LevelStrings();
    const int copy = FirstEmptyScreen(level);
    // An empty source is reported ahead of a full level, and in both cases nothing changes but the
    // status text.
    if (level[screen] == kEmptyScreen || copy == 0) {
        op.Change().Status.push_back(level[screen] == kEmptyScreen
                                         ? NothingToDuplicateMessage(screen)
                                         : NoEmptyScreenMessage());
        return op.NoStep();
    }
    state_.Screens[copy] = WithoutLinks(level[screen]);
    const std::string text = DuplicatedMessage(screen, copy);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

LevelChange LevelDocument::PasteScreen(int screen, std::string_view text, bool takeLinks) {
    CheckScreen(screen);
    Operation op(*this, ChangeKind::Edit);
    if (screen == state_.Current) {
        // The load replaces the neighbour selections along with everything else, so they are kept
        // aside and put back when the links are not wanted.
        const std::array<int, kNeighbourCount> links = state_.Edited.State.Neighbours;
        op.Loaded(LoadEdited(text));
        if (!takeLinks)
            state_.Edited.State.Neighbours = links;
    } else {
        // A screen that is not being edited is changed in its string alone; the messages this
        // gives are shown as the notices of the operation.
        PastedString pasted = PasteIntoString(state_.Screens[screen], text, takeLinks);
        state_.Screens[screen] = std::move(pasted.Text);
        op.Change().Notices = std::move(pasted.Messages);
    }
    const std::string status =
        PastedMessage(screen, takeLinks, takeLinks ? LinksNotTaken(text) : std::vector<int>{});
    op.Change().Status.push_back(status);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(status);
}

LevelChange LevelDocument::LinkScreens(int a, int b, int side) {
    CheckScreen(a);
    CheckScreen(b);
    Operation op(*this, ChangeKind::Edit);
    // A screen is not linked to itself, and sides run from 1 to 4. Anything else ends without a
    // change or a message.
    if (a == b || side < 1 || side > 4)
        return op.NoStep();
    // Stored first, so that the links go into a string with the latest edits in it.
    StoreEdited();
    LinkBothWays(state_.Screens, a, b, side);
    // The screen being edited takes the links written into its string.
    const std::string& own = state_.Screens[state_.Current];
    for (int position = 1; position <= kNeighbourCount; ++position) {
        const int link = HexValue(own, position);
        // Digits 0 to 20 are taken as links: "K" is 20 and passes, "L" is 21 and leaves the
        // selection as it was.
        if (link >= 0 && link <= ScreenStrings::kScreenCount)
            state_.Edited.State.Neighbours[static_cast<std::size_t>(position - 1)] = link;
    }
    const std::string text = LinkedMessage(a, b, side);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

// ---- Level and screens --------------------------------------------------------

ScreenLoadReport LevelDocument::LoadEdited(std::string_view text) {
    // The loader writes straight into state_.Edited and replaces what was there, so edits worth
    // keeping have to be stored before this is called.
    DocumentScreenLoader loader(state_.Edited);
    LoadScreen(text, loader);
    return loader.Result();
}

// Relies on state_.Current still naming the screen that is decoded in Edited; a caller that
// changes the number stores first.
void LevelDocument::StoreEdited() {
    state_.Screens[state_.Current] = EncodeCurrentScreen();
}

ScreenLoadReport LevelDocument::Initialise() {
    // Another tab selected: showing tab 1 again runs the change of screen,
    // which stores the empty screen into screen 1 and loads it once more.
    const bool elsewhere = state_.Current != 1;
    state_.Edited.State.Slots.ClearAll();
    state_.Edited.WallShades.fill(0);
    state_.Current = 1;
    // The strings are reset before screen 1 is loaded, so the load reads the fresh string and not
    // that of the old level.
    state_.Screens.Reset();
    ScreenLoadReport report = LoadEdited(state_.Screens[1]);
    if (elsewhere)
        StoreEdited();
    return report;
}

LevelChange LevelDocument::NewLevel(std::optional<FileNames> fileName) {
    Operation op(*this, ChangeKind::New);
    op.Loaded(Initialise());
    stepFileName_ = std::move(fileName);
    op.Record("New level");
    // Record uses the names up only when it makes a step. If the level was already new, they would
    // stay behind and join a later, unrelated step.
    stepFileName_.reset();
    // Follows Record, which raises the revision: set earlier, the fresh level would count as
    // modified at once.
    savedRevision_ = revision_;
    return op.Finish();
}

LevelChange LevelDocument::OpenLevel(const ScreenStrings& screens, const std::string& stepText,
                                     std::vector<std::string> status,
                                     std::optional<FileNames> fileName) {
    Operation op(*this, ChangeKind::Open);
    // Resets the strings and makes screen 1 current. Its report is dropped, so messages about the
    // blank screen do not mix with those of the opened level.
    Initialise();
    // Has to follow Initialise, which would otherwise wipe the strings just read.
    state_.Screens = screens;
    op.Change().Status = std::move(status);
    op.Loaded(LoadEdited(state_.Screens[1]));
    stepFileName_ = std::move(fileName);
    op.Record(stepText);
    stepFileName_.reset();
    savedRevision_ = revision_;
    return op.Finish();
}

LevelChange LevelDocument::GoToScreen(int screen, bool autoReturn) {
    CheckScreen(screen);
    Operation op(*this, ChangeKind::Navigate);
    // Stores under the old number before Current changes. Going to the screen already shown stores
    // it and loads it again.
    StoreEdited();
    state_.Current = screen;
    if (autoReturn) {
        // The pass works on a copy, so state_ still holds the strings without the new links when
        // the start of the step is taken.
        ScreenStrings linked = state_.Screens;
        std::vector<std::string> links = AutoReturnPass(linked);
        if (!links.empty()) {
            // The change of screen is no step; the links are one, made on the
            // screen entered: its undo and its redo both show that screen.
            LoadEdited(state_.Screens[screen]);
            const DocumentState entered = state_;
            // Marks the change of screen as a gap, which Record then measures from recorded_ to
            // entered.
            if (!(entered == op.Before()))
                sinceRecorded_ = true;
            state_.Screens = std::move(linked);
            // Loaded a second time because the pass may have written a link into the entered
            // screen's own string. Only this load is reported, so its messages appear once.
            op.Loaded(LoadEdited(state_.Screens[screen]));
            std::string text;
            for (const std::string& link : links)
                text += (text.empty() ? "" : " ") + link;
            op.Change().Status = std::move(links);
            // The step starts at the entered state, so undoing it removes the links and stays on
            // this screen. Entering the screen gave no new revision, so the present one is right
            // for the start.
            return op.Step(text, &entered, revision_);
        }
    }
    op.Loaded(LoadEdited(state_.Screens[screen]));
    return op.NoStep();
}

LevelChange LevelDocument::StoreCurrentScreen() {
    Operation op(*this, ChangeKind::Store);
    StoreEdited();
    // Storing may change the text of the string, which then goes into the next step's gap and is
    // no undo step by itself.
    return op.NoStep();
}

// ---- History --------------------------------------------------------------------

bool LevelDocument::CanUndo() const {
    // An open drag has no step yet, but the Operation that Move builds records it before the
    // history is asked, so there is something to undo.
    return history_.CanUndo() || dragOpen_;
}

bool LevelDocument::CanRedo() const {
    return history_.CanRedo();
}

LevelChange LevelDocument::Undo() {
    return Move(true);
}

LevelChange LevelDocument::Redo() {
    return Move(false);
}

LevelChange LevelDocument::Move(bool undo) {
    // Answers with an empty change, where the Operation below would throw.
    if (busy_)
        return {}; // never in the middle of an operation
    Operation op(*this, undo ? ChangeKind::Undo : ChangeKind::Redo);
    const UndoStep* step = undo ? history_.PopUndo() : history_.PopRedo();
    if (step == nullptr)
        return op.Finish();
    // What changed since the last step (a change of screen) goes first.
    if (sinceRecorded_)
        state_ = recorded_;
    // By now state_ equals recorded_, the state the stored differences apply to. Say a step was
    // made on screen 4 after a move there from screen 2. Undo takes back the change and stays on
    // 4, while recorded_ goes on to screen 2 through the gap. The next undo starts from screen 2;
    // a redo starts there too, and applies the gap and then the change.
    if (undo) {
        step->Change.RestoreBefore(state_);
        revision_ = step->RevisionBefore;
        // The step is undone as far as its start; the changes of screen made
        // before it still lie between it and the step below.
        recorded_ = state_;
        if (step->Gap)
            step->Gap->RestoreBefore(recorded_);
        recordedRevision_ = step->RevisionBeforeGap;
        // With a gap below the step, state_ and recorded_ now differ, and the next undo, redo or
        // step has to know it.
        sinceRecorded_ = step->Gap.has_value();
    } else {
        if (step->Gap)
            step->Gap->RestoreAfter(state_);
        step->Change.RestoreAfter(state_);
        revision_ = step->RevisionAfter;
        recorded_ = state_;
        recordedRevision_ = revision_;
        sinceRecorded_ = false;
    }
    LevelChange& change = op.Change();
    if (step->FileName)
        change.FileName = undo ? step->FileName->Before : step->FileName->After;
    change.StepText = step->Text;
    change.Status.push_back((undo ? "Undone: " : "Redone: ") + step->Text);
    change.HistoryChanged = true;
    return op.Finish();
}

// ---- Unsaved changes --------------------------------------------------------------

LevelChange LevelDocument::MarkSaved() {
    Operation op(*this, ChangeKind::Store);
    // Taken after the constructor, which may have recorded an open drag under a new revision.
    // Finish then takes the present strings as the saved level. Nothing is written to a file here.
    savedRevision_ = revision_;
    return op.Finish();
}

bool LevelDocument::DiffersFromSaved() const {
    // The revision is tested first, as it costs nothing. The comparison of the strings then finds
    // a level that was changed and put back by hand, which has a new revision but the saved
    // content.
    return IsModified() && !SameLevel(LevelStrings(), savedLevel_);
}

} // namespace pimo
