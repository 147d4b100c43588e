#include "LevelDocument.h"

#include "AutoReturn.h"
#include "ItemKind.h"
#include "Messages.h"
#include "PanelGrid.h"
#include "ScreenEncoder.h"
#include "WallColours.h"

#include <algorithm>
#include <stdexcept>

namespace pimo {

namespace {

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

// Loads a string into the screen being edited, giving each loaded wall the
// colour its row's selector shows at that moment.
class DocumentScreenLoader : public ScreenStateLoader {
  public:
    explicit DocumentScreenLoader(EditedScreen& edited)
        : ScreenStateLoader(edited.State), edited_(edited) {}

    void ClearAllItems() override {
        ScreenStateLoader::ClearAllItems();
        edited_.WallShades.fill(0);
    }
    AddResult AddItem(int kind, int col, int row, int span) override {
        const AddResult added = ScreenStateLoader::AddItem(kind, col, row, span);
        if (added)
            Shade(added.Slot) = static_cast<std::int8_t>(kind == ikWall ? kWhiteWall : 0);
        return added;
    }
    void ColourLoadedWall(int slot, int wallRow) override {
        Shade(slot) =
            static_cast<std::int8_t>(edited_.State.Colours[static_cast<std::size_t>(wallRow)]);
    }

  private:
    std::int8_t& Shade(int slot) { return edited_.WallShades[static_cast<std::size_t>(slot - 1)]; }
    EditedScreen& edited_;
};

} // namespace

bool SameLevel(const ScreenStrings& a, const ScreenStrings& b) {
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (a[screen] != b[screen] && NormalizeScreen(a[screen]) != NormalizeScreen(b[screen]))
            return false;
    return true;
}

LevelDocument::LevelDocument()
    : state_(StartState()), history_(state_), recorded_(state_), recordedLevel_(LevelOf(state_)),
      savedLevel_(recordedLevel_) {}

int LevelDocument::WallShade(int slot) const {
    if (slot < 1 || slot > ItemSlotTable::kSlotCount)
        throw std::out_of_range("slot " + std::to_string(slot) + " is outside 1..100");
    return state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)];
}

void LevelDocument::SetShade(int slot, int shade) {
    state_.Edited.WallShades[static_cast<std::size_t>(slot - 1)] = static_cast<std::int8_t>(shade);
}

std::string LevelDocument::EncodeCurrentScreen() const {
    return EncodeScreen(state_.Edited.State);
}

ScreenStrings LevelDocument::LevelStrings() const {
    return LevelOf(state_);
}

// ---- Editing operations -------------------------------------------------------

AddResult LevelDocument::AddItem(int kind, int col, int row, int span) {
    BeginChange();
    const AddResult added = state_.Edited.State.Slots.Add(kind, col, row, span);
    if (added)
        SetShade(added.Slot, kind == ikWall ? kWhiteWall : 0);
    EndChange(added ? Numbered(kind == ikWall ? "Wall" : "Item", added.Slot, " placed.") : "");
    return added;
}

AddResult LevelDocument::PlaceFromPalette(int kind) {
    return AddItem(kind, kPaletteCol, kPaletteRow, kPaletteSpan);
}

void LevelDocument::ClearItem(int slot) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before any step opens
    BeginChange();
    const bool wall = state_.Edited.State.Slots[slot].Kind == ikWall;
    state_.Edited.State.Slots.Clear(slot);
    SetShade(slot, 0);
    EndChange(Numbered(wall ? "Wall" : "Item", slot, " deleted."));
}

void LevelDocument::ClearAllItems() {
    BeginChange();
    state_.Edited.State.Slots.ClearAll();
    state_.Edited.WallShades.fill(0);
    EndChange("All items deleted.");
}

bool LevelDocument::ToggleWater() {
    BeginChange();
    bool& water = state_.Edited.State.Water;
    water = !water;
    EndChange(water ? "Water bar shown." : "Water bar hidden.");
    return water;
}

std::string LevelDocument::TakeOutItem(int slot) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before any step opens
    if (!dragOpen_) {
        BeginChange();
        dragOpen_ = true;
    }
    TItemSlot& s = state_.Edited.State.Slots[slot];
    dragText_ = "Deleted item type " + std::to_string(s.Kind);
    s.Kind = 0;
    return dragText_;
}

ItemDrop LevelDocument::DropItem(int slot, int left, int top) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before any step opens
    if (dragOpen_)
        dragOpen_ = false; // the drop closes the step that the take-out opened
    else
        BeginChange();
    ItemDrop drop;
    drop.Left = SnapToCell(left);
    drop.Top = SnapToCell(top);
    TItemSlot& s = state_.Edited.State.Slots[slot];
    s.Col = drop.Col = CellOfPixel(drop.Left);
    s.Row = drop.Row = CellOfPixel(drop.Top);
    drop.Messages.push_back("Item " + std::to_string(slot) + " new Position: (" +
                            std::to_string(drop.Col) + "," + std::to_string(drop.Row) + ")");
    if (IsItemDropDeleted(drop.Col, drop.Row))
        DeleteDropped(slot, "Item", drop);
    EndChange(drop.Messages.back());
    return drop;
}

void LevelDocument::DeleteDropped(int slot, const char* what, ItemDrop& drop) {
    state_.Edited.State.Slots.Clear(slot);
    SetShade(slot, 0);
    drop.Deleted = true;
    drop.Messages.push_back(Numbered(what, slot, " deleted."));
}

ItemDrop LevelDocument::DropWall(int slot, int left, int top, int width) {
    (void)Slots()[slot]; // a slot outside 1..100 throws before any step opens
    BeginChange();
    ItemDrop drop;
    drop.Left = SnapToCell(left);
    drop.Top = SnapWallTop(top);
    drop.Shade = state_.Edited.State.Colours[static_cast<std::size_t>(ColourBandOfTop(drop.Top))];
    drop.Width = SnapWallWidth(width);
    TItemSlot& s = state_.Edited.State.Slots[slot];
    s.Col = drop.Col = CellOfPixel(drop.Left);
    s.Row = drop.Row = CellOfPixel(drop.Top);
    SetShade(slot, drop.Shade);
    if (drop.Col > kLastPanelColumn) {
        // Wholly right of the panel: gone, as an item dropped there.
        DeleteDropped(slot, "Wall", drop);
        EndChange(drop.Messages.back());
        return drop;
    }
    // Only the cells up to the panel's right edge are stored: the wall is cut to them.
    drop.Width = CutAtPanelEdge(drop.Col, drop.Width);
    s.Span = drop.Span = drop.Width / kCellSize;
    drop.Messages.push_back("Wall " + std::to_string(slot) + " new Position: (" +
                            std::to_string(drop.Col) + "," + std::to_string(drop.Row) +
                            "), width " + std::to_string(drop.Span));
    if (IsWallRowDeleted(drop.Row)) {
        state_.Edited.State.Slots.Clear(slot);
        SetShade(slot, 0);
        drop.Deleted = true;
        drop.Messages.push_back(Numbered("Wall", slot, " deleted."));
    }
    const std::string stepText = drop.Messages.back();
    // A wall that ends at column 32 with a gap left of that cell: the screen
    // string cannot hold the cell, so the user learns it now.
    if (!drop.Deleted && drop.Col + drop.Span - 1 >= kLastPanelColumn) {
        const int wallRow = WallRowOf(drop.Row) + 1;
        for (const int row : RowsLosingLastCell(state_.Edited.State))
            if (row == wallRow)
                drop.Messages.push_back("Wall " + std::to_string(slot) + ": " +
                                        LoneWallCellMessage(row) + ".");
    }
    EndChange(stepText);
    return drop;
}

void LevelDocument::RecolourWalls(std::vector<int>* changed) {
    const ScreenState& screen = state_.Edited.State;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        if (screen.Slots[slot].Kind != ikWall)
            continue;
        const int band = ColourBandOfTop(CellTop(screen.Slots[slot].Row));
        const int shade = screen.Colours[static_cast<std::size_t>(band)];
        if (changed != nullptr)
            changed->push_back(slot);
        SetShade(slot, shade);
    }
}

std::vector<int> LevelDocument::SetColours(const std::array<int, kWallRowCount>& colours) {
    BeginChange();
    std::string text;
    for (int row = 0; row < kWallRowCount; ++row) {
        const int index = colours[static_cast<std::size_t>(row)];
        if (index == state_.Edited.State.Colours[static_cast<std::size_t>(row)])
            continue;
        std::string name = "none";
        if (index >= 0 && index < static_cast<int>(WallColours().size())) {
            const std::string_view entry = WallColours()[static_cast<std::size_t>(index)].Text;
            name = std::string(entry.substr(entry.find_first_not_of(' ')));
        }
        text = "Colour of wall row " + std::to_string(row + 1) + ": " + name;
    }
    state_.Edited.State.Colours = colours;
    std::vector<int> changed;
    RecolourWalls(&changed);
    EndChange(text.empty() ? "Wall colours repainted." : text);
    return changed;
}

bool LevelDocument::SetColourDefaults() {
    const auto& colours = state_.Edited.State.Colours;
    if (std::find(colours.begin(), colours.end(), -1) == colours.end())
        return false; // every selector has its selection: the usual activation
    const bool wasClean = !IsModified();
    const bool nothingRecorded = !history_.CanUndo() && LevelOf(state_) == recordedLevel_;
    bool changed = false;
    for (int row = 0; row < kWallRowCount; ++row) {
        int& colour = state_.Edited.State.Colours[static_cast<std::size_t>(row)];
        if (colour == -1) {
            colour = kDefaultColours[static_cast<std::size_t>(row)];
            changed = true;
        }
    }
    if (!changed)
        return false;
    // The selectors showing their defaults at start-up is where the level
    // begins, not a change to undo or to save.
    if (nothingRecorded) {
        recorded_ = state_;
        recordedLevel_ = LevelOf(state_);
        history_.Clear(state_);
    }
    if (wasClean)
        MarkSaved();
    return true;
}

void LevelDocument::SetNeighbour(int position, int index) {
    if (position < 1 || position > kNeighbourCount)
        throw std::out_of_range("neighbour position " + std::to_string(position));
    BeginChange();
    state_.Edited.State.Neighbours[static_cast<std::size_t>(position - 1)] = index;
    if (position == 1 || position == 3)
        StoreCurrentScreen();
    static const char* const names[] = {"Up", "Right", "Down", "Left"};
    EndChange(std::string(names[position - 1]) + " neighbour: " + std::to_string(index));
}

// ---- Screens ------------------------------------------------------------------------

ScreenLoadReport LevelDocument::LoadScreen(std::string_view text) {
    DocumentScreenLoader loader(state_.Edited);
    pimo::LoadScreen(text, loader);
    return loader.Result();
}

void LevelDocument::StoreCurrentScreen() {
    state_.Screens[state_.Current] = EncodeCurrentScreen();
}

std::vector<std::string> LevelDocument::ChangeScreen(int screen, bool autoReturn,
                                                     ScreenLoadReport* loadReport) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
    BeginChange();
    StoreCurrentScreen();
    state_.Current = screen;
    std::vector<std::string> messages;
    if (autoReturn)
        messages = AutoReturnPass(state_.Screens);
    ScreenLoadReport report = LoadScreen(state_.Screens[screen]);
    if (loadReport != nullptr)
        *loadReport = std::move(report);
    if (messages.empty())
        AbandonChange();
    else
        EndChange(messages.back());
    return messages;
}

void LevelDocument::Reset() {
    BeginChange();
    state_.Edited.State.Slots.ClearAll();
    state_.Edited.WallShades.fill(0);
    state_.Current = 1;
    state_.Screens.Reset();
    AbandonChange();
}

void LevelDocument::SetCurrentScreen(int screen) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
    state_.Current = screen;
}

void LevelDocument::ReplaceScreens(const ScreenStrings& screens) {
    state_.Screens = screens;
}

// ---- Steps --------------------------------------------------------------------------

void LevelDocument::CloseOpenDrag() {
    if (!dragOpen_)
        return;
    dragOpen_ = false;
    EndChange(dragText_);
}

void LevelDocument::RecordGap(bool keepRedo) {
    ScreenStrings level = LevelOf(state_);
    if (level == recordedLevel_)
        return;
    if (SameLevel(level, recordedLevel_)) {
        // Only stored in its encoded form (a screen entered and left): the
        // same level, so no step; later steps start from here.
        recorded_ = state_;
        recordedLevel_ = std::move(level);
        return;
    }
    // A real change made outside any step, such as an empty screen entered
    // that takes the colours shown: a silent step, undone with the next one.
    Record("Screen " + std::to_string(state_.Current) + " shown", true, recorded_, keepRedo);
}

void LevelDocument::Record(const std::string& text, bool silent, const DocumentState& before,
                           bool keepRedo) {
    UndoStep step = UndoStep::Between(before, state_);
    step.Text = text;
    step.Silent = silent;
    if (keepRedo)
        history_.InsertBelowRedo(std::move(step));
    else
        history_.Push(std::move(step));
    recorded_ = state_;
    recordedLevel_ = LevelOf(state_);
}

void LevelDocument::BeginChange() {
    if (depth_ == 0) {
        CloseOpenDrag();
        RecordGap();
        open_ = state_;
    }
    ++depth_;
}

void LevelDocument::EndChange(const std::string& text) {
    if (depth_ == 0)
        return;
    if (--depth_ > 0)
        return;
    if (state_.Screens == open_.Screens && state_.Current == open_.Current &&
        state_.Edited == open_.Edited)
        return; // nothing changed: no step
    Record(text, false, open_);
}

void LevelDocument::AbandonChange() {
    if (depth_ > 0)
        --depth_;
}

bool LevelDocument::CanUndo() const {
    return history_.CanUndo() || dragOpen_ || !SameLevel(LevelOf(state_), recordedLevel_);
}

bool LevelDocument::CanRedo() const {
    return history_.CanRedo();
}

HistoryMove LevelDocument::Apply(bool undo) {
    const int before = state_.Current;
    const UndoStep* step = undo ? history_.Undo(state_) : history_.Redo(state_);
    recorded_ = state_;
    recordedLevel_ = LevelOf(state_);
    HistoryMove move;
    move.Text = step->Text;
    move.ScreenChanged = state_.Current != before;
    return move;
}

std::optional<HistoryMove> LevelDocument::Undo() {
    if (depth_ > 0 && !dragOpen_)
        return std::nullopt; // never in the middle of an operation
    CloseOpenDrag();
    RecordGap();
    if (!history_.CanUndo())
        return std::nullopt;
    return Apply(true);
}

std::optional<HistoryMove> LevelDocument::Redo() {
    if (depth_ > 0 && !dragOpen_)
        return std::nullopt;
    CloseOpenDrag();
    if (!history_.CanRedo())
        return std::nullopt;
    // A change made since the undo (an empty screen entered) stays below the
    // redone steps.
    RecordGap(true);
    return Apply(false);
}

ScreenStrings LevelDocument::OldestLevel() const {
    return LevelOf(history_.Oldest());
}

// ---- Unsaved changes --------------------------------------------------------------------

bool LevelDocument::IsModified() const {
    // Entering a screen and leaving it stores it in its encoded form: the same
    // level, so screens are compared as a load and an encode make them.
    return !SameLevel(LevelOf(state_), savedLevel_);
}

void LevelDocument::MarkSaved() {
    savedLevel_ = LevelOf(state_);
}

} // namespace pimo
