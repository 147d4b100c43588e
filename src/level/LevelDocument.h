#pragma once

#include "LevelChange.h"
#include "ScreenOperations.h"
#include "ScreenState.h"
#include "ScreenStateLoader.h"
#include "ScreenStrings.h"
#include "Selection.h"
#include "UndoHistory.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pimo {

// Whether two sets of strings are the same level: each screen the same string,
// or strings that a load and an encode make the same (a screen entered and
// left is stored in its encoded form).
bool SameLevel(const ScreenStrings& a, const ScreenStrings& b);

// A replacement of screens, made as one step: new strings for some screens,
// then the current screen and the screen being edited. The screen left is
// stored first. The screen being edited is rebuilt from EditedFrom when
// given, else from its new string when its string was replaced or another
// screen became current.
struct ScreenReplacement {
    std::vector<std::pair<int, std::string>> Strings; // screen 1..20, its new string
    std::optional<int> Current;                       // the screen current afterwards
    std::optional<std::string> EditedFrom;            // the string the edited screen loads
};

// The level being edited and the one owner of it: the 20 screen strings, the
// number of the current screen, and the screen being edited (its selections,
// water, slots and the colour each wall is shown in).
//
// Every change of the level goes through one of the operations below. Each
// returns a LevelChange saying what it changed, and announces the same
// record to every listener. Editing operations are steps of the undo
// history; a change of screen that writes no link, and the storing of the
// screen being edited, are not. Undo and Redo restore the exact state before
// and after a step, never by loading a string (a load renumbers slots, joins
// touching walls and drops a lone wall cell at column 32).
class LevelDocument {
  public:
    using Listener = std::function<void(const LevelChange&)>;

    LevelDocument();

    // ---- State -------------------------------------------------------------
    const ScreenStrings& Screens() const { return state_.Screens; }
    const int& CurrentScreen() const { return state_.Current; }
    const ScreenState& Screen() const { return state_.Edited.State; }
    const ItemSlotTable& Slots() const { return state_.Edited.State.Slots; }
    const EditedScreen& Edited() const { return state_.Edited; }
    int WallShade(int slot) const;

    // The string of the screen being edited. Changes nothing.
    std::string EncodeCurrentScreen() const;
    // The 20 strings as Save would write them: the current screen encoded.
    ScreenStrings LevelStrings() const;
    // One screen's string as Save would write it.
    std::string LevelString(int screen) const;

    // ---- Listeners ---------------------------------------------------------
    // Every change an operation makes is announced once, after it is done.
    // Returns the id to unsubscribe with.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    // ---- Editing operations (each one step) ---------------------------------
    // Places a wall or an item in the lowest free slot; walls start white.
    // The slot is Slots.front(); a refusal is the one notice.
    LevelChange AddItem(int kind, int col, int row, int span);
    LevelChange PlaceFromPalette(int kind);
    LevelChange ClearItem(int slot);
    LevelChange ClearAllItems();
    LevelChange ToggleWater();
    // An item image whose drag ended off the panel leaves the level at once
    // (Kind 0); the drop that follows belongs to the same step.
    LevelChange TakeOutItem(int slot);
    // A release: snapped, recorded and reported (Status), deleted when too
    // low or off the right edge (the slot is free afterwards).
    LevelChange DropItem(int slot, int left, int top);
    LevelChange DropWall(int slot, int left, int top, int width);
    // Sets the three colour selections and recolours every wall from the
    // band of its row (Slots: the walls recoloured).
    LevelChange SetColours(const std::array<int, kWallRowCount>& colours);
    // Gives each colour selection without one its default. Not a step: the
    // selectors only show what they always show.
    LevelChange SetColourDefaults();
    // Up (1) and Down (3) store the screen at once, Right (2) and Left (4) not.
    LevelChange SetNeighbour(int position, int index);
    // The general replacement of screens' strings and of the screen being
    // edited, as one step with this text.
    LevelChange Replace(const ScreenReplacement& replacement, const std::string& text);
    // Rebuilds the screen being edited from a string, as one step; the
    // stored strings stay as they are.
    LevelChange LoadIntoScreen(std::string_view text);

    // ---- Screens as units (each one step, with its status text) ----------------
    // Screens a and b exchange numbers; every neighbour link in the level that
    // names either is rewritten. The screen being edited stays the one edited,
    // under its new number.
    LevelChange SwapScreens(int a, int b);
    // Screen `from` takes number `to` and the screens between shift by one,
    // links rewritten as for a swap.
    LevelChange MoveScreen(int from, int to);
    // Takes the walls, items and water bar off a screen; links and colours stay.
    LevelChange ClearScreen(int screen);
    // Copies a screen, its links cleared, into the first empty ("0000")
    // screen. Refused with a status text and no step when the screen is
    // empty itself or no screen is empty.
    LevelChange DuplicateScreen(int screen);
    // One screen string (as ReadPastedScreen accepts it) into a screen, loaded
    // as the loader loads it: its walls, items, colours and water; the
    // screen keeps its own links unless takeLinks.
    LevelChange PasteScreen(int screen, std::string_view text, bool takeLinks);
    // Links screens a and b both ways, a placed on `side` (1..4: Up, Right,
    // Down, Left) of b, replacing the links those digits held.
    LevelChange LinkScreens(int a, int b, int side);
    // ---- Group operations on a selection (each one step) --------------------
    // A group dragged by (dx, dy) pixels and released: each piece snaps as a
    // single drop does, pieces off the panel leave the level (Status: how many
    // moved and left). Walls moved take their row's colour.
    LevelChange MoveGroup(const Selection& group, int dx, int dy);
    // The arrow keys: one cell, or one wall row for walls Up and Down; at the
    // panel's edge nothing changes and Status says so.
    LevelChange NudgeGroup(const Selection& group, NudgeDirection direction);
    // Delete ("N deleted.") or the second half of a cut ("N cut.").
    LevelChange DeleteGroup(const Selection& group, bool cut = false);
    // Paste (at the pieces' cells, or one cell lower and right when pieces of
    // the same kinds are there) or duplicate (always lower and right). Slots:
    // the pieces placed; Status: one line, with what was left out.
    LevelChange PastePieces(const std::vector<TItemSlot>& pieces, bool duplicate);

    // ---- Level and screens -------------------------------------------------
    // The level initialisation: every string "0000", screen 1 current and
    // empty. One step ("New level"); the level counts as saved. `fileName`:
    // the file the level belonged to before and belongs to after, which an
    // undo and a redo of the step give back (LevelChange::FileName).
    LevelChange NewLevel(std::optional<FileNames> fileName = std::nullopt);
    // A level read from a file: the initialisation, then `screens`, then
    // screen 1 loaded. One step with stepText; status: the texts the read
    // gave, shown in order before the load's notices. The level counts as saved.
    LevelChange OpenLevel(const ScreenStrings& screens, const std::string& stepText,
                          std::vector<std::string> status,
                          std::optional<FileNames> fileName = std::nullopt);
    // Stores the screen that is left, makes `screen` current, runs the
    // auto-return pass when asked, loads the screen entered. Status: the
    // pass's messages; a change of screen that writes no link is no step.
    // The links the pass writes are one step, made on the screen entered:
    // its undo and its redo both show that screen, and its text names every
    // link.
    LevelChange GoToScreen(int screen, bool autoReturn);
    // Stores the screen being edited into its string (Save, the export).
    // Not a step: the level as Save writes it is the same.
    LevelChange StoreCurrentScreen();

    // ---- History -----------------------------------------------------------
    bool CanUndo() const;
    bool CanRedo() const;
    // An empty change (HistoryChanged false) when there is nothing to undo.
    LevelChange Undo();
    LevelChange Redo();
    const UndoHistory& History() const { return history_; }

    // ---- Unsaved changes ---------------------------------------------------
    // Whether the level differs from what was last saved or loaded, or from
    // the empty level after New and at start-up: known from the revision of
    // the state, without encoding anything.
    bool IsModified() const { return revision_ != savedRevision_; }
    // Whether Save would write another level than the one last saved or
    // loaded: a change undone by hand (placed, then dragged off) is modified
    // but writes the same level. For the close question; this one encodes.
    bool DiffersFromSaved() const;
    LevelChange MarkSaved();

  private:
    class Operation;
    void CloseOpenDrag();
    // Records one step from `start` (at revision startRevision) to now.
    void Record(const std::string& text, const DocumentState& start, std::uint64_t startRevision);
    // The file names the next recorded step carries (New and Load).
    std::optional<FileNames> stepFileName_;
    // Fills in what differs between `before` and now.
    void Describe(const DocumentState& before, LevelChange& change) const;
    LevelChange Announce(LevelChange change);
    void SetShade(int slot, int shade);
    // Takes a dropped wall or item out of the level and says so.
    void DeleteDropped(int slot, const char* what, std::vector<std::string>& status);
    void RecolourWalls();
    // Takes a new table of slots for the screen being edited; the walls that
    // changed take their row's colour. Adds the slots that changed.
    void TakeSlots(const ItemSlotTable& slots, std::vector<int>& changed);
    ScreenLoadReport LoadEdited(std::string_view text);
    void StoreEdited();
    // The level initialisation shared by New and Load.
    ScreenLoadReport Initialise();
    LevelChange Move(bool undo);
    // Swap and move: the strings renumbered, the screen being edited following.
    LevelChange RenumberScreens(const Renumbering& renumbering, const std::string& text);

    DocumentState state_;
    UndoHistory history_;
    // The state at the last point of the history (a step recorded, undone or
    // redone, or the start) and its revision. Changes made since that are no
    // steps (a change of screen, the storing of the screen, the colour
    // defaults) join the next step as its gap; an undo or a redo drops them.
    DocumentState recorded_;
    std::uint64_t recordedRevision_ = 0;
    bool sinceRecorded_ = false; // the state may differ from recorded_

    bool busy_ = false; // an operation is running
    // A drag whose item left the level: the step stays open until its drop.
    bool dragOpen_ = false;
    DocumentState dragStart_;
    std::uint64_t dragRevision_ = 0;
    std::string dragText_;

    // Each recorded state has a revision of its own; the level is modified
    // when its revision is not the saved one.
    std::uint64_t revision_ = 0;
    std::uint64_t nextRevision_ = 0;
    std::uint64_t savedRevision_ = 0;
    ScreenStrings savedLevel_; // the level as last saved, loaded or started

    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 0;
};

} // namespace pimo
