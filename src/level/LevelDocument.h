#pragma once

#include "DocumentFile.h"
#include "DocumentState.h"
#include "GroupRules.h"
#include "HistoryRecorder.h"
#include "LevelChange.h"
#include "Mirror.h"
#include "ScreenOperations.h"
#include "ScreenState.h"
#include "ScreenStateLoader.h"
#include "ScreenStrings.h"
#include "ScreenTransform.h"
#include "Selection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pimo {

class LevelDocument;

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

// A listener's place on the document's list; it leaves the list when it goes
// (or when Reset), and is harmless once the document has gone.
class Subscription {
  public:
    Subscription() = default;
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset();
    bool Active() const { return !list_.expired(); }

  private:
    friend class LevelDocument;
    struct List;
    Subscription(std::weak_ptr<List> list, int id) : list_(std::move(list)), id_(id) {}
    std::weak_ptr<List> list_;
    int id_ = 0;
};

// The level being edited and the one owner of it: the 20 screen strings, the
// number of the current screen, the screen being edited (its selections,
// water, slots and the colour each wall is shown in) and the file it belongs to.
//
// Every change of the level is one transaction: one of the operations below.
// The state is written only through setters that note what they touch, so
// each operation's LevelChange and its undo step are built from that note,
// never by comparing levels. Each operation returns its LevelChange and
// announces the same record to every listener. Editing operations are steps
// of the undo history; a change of screen that writes no link, and the
// storing of the screen being edited, are not. Undo and Redo restore the
// exact state before and after a step, never by loading a string (a load
// renumbers slots, joins touching walls and drops a lone wall cell at column 32).
class LevelDocument {
  public:
    using Listener = std::function<void(const LevelChange&)>;

    LevelDocument();
    ~LevelDocument();
    // A copy holds the level, its history and its file, and no listeners.
    LevelDocument(const LevelDocument& other);
    LevelDocument& operator=(const LevelDocument& other);

    // ---- State -------------------------------------------------------------
    const ScreenStrings& Screens() const { return state_.Screens; }
    const int& CurrentScreen() const { return state_.Current; }
    const ScreenState& Screen() const { return state_.Edited.State; }
    const ItemSlotTable& Slots() const { return state_.Edited.State.Slots; }
    const EditedScreen& Edited() const { return state_.Edited; }
    const DocumentState& State() const { return state_; }
    int WallShade(int slot) const;
    // The file the level belongs to.
    const DocumentFile& File() const { return file_; }

    // The string of the screen being edited. Changes nothing.
    std::string EncodeCurrentScreen() const;
    // The 20 strings as Save would write them: the current screen encoded.
    ScreenStrings LevelStrings() const;
    // One screen's string as Save would write it.
    std::string LevelString(int screen) const;

    // ---- Listeners ---------------------------------------------------------
    // Every change an operation makes is announced once, after it is done,
    // first to the listeners subscribed with Subscribe, then to those
    // subscribed with SubscribeLast (the window, whose boxes may open while
    // it follows the change). A listener may not call an operation: that
    // throws std::logic_error.
    // Listening changes nothing of the level: a view that only reads the
    // document subscribes to it as const.
    [[nodiscard]] Subscription Subscribe(Listener listener) const;
    [[nodiscard]] Subscription SubscribeLast(Listener listener) const;

    // ---- Editing operations (each one step) ---------------------------------
    // Places a wall or an item in the lowest free slot; walls start white.
    // The slot is Slots.front(); a refusal is the one notice.
    LevelChange AddItem(int kind, int col, int row, int span);
    LevelChange PlaceFromPalette(int kind);
    // A piece dropped from the palette or stamped (Placement.h): placed in
    // the lowest free slot as AddItem places it, a wall in its row's colour,
    // with its place in Status ("Item 3 placed at (10,4)."). The player start
    // goes on screen 1 only.
    LevelChange PlaceAt(int kind, int col, int row, int span);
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
    // One transform of one screen, the screen being edited or a stored one,
    // as one step with `text` as its status; a refusal is its status alone.
    LevelChange TransformScreen(int screen, const ScreenTransform& transform,
                                const std::string& text);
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
    // screen, without its player start unless that is screen 1. Refused with
    // a status text and no step when the screen is empty itself or no screen
    // is empty.
    LevelChange DuplicateScreen(int screen);
    // One screen string (as ReadPastedScreen accepts it) into a screen, loaded
    // as the loader loads it: its walls, items, colours and water, without a
    // player start on any screen but 1; the screen keeps its own links
    // unless takeLinks.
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
    // H and V: the selected pieces mirrored within the place they take
    // together (Mirror.h); refused, Status saying why, when a piece would
    // leave the panel. Walls mirrored take their row's colour.
    LevelChange MirrorGroup(const Selection& group, MirrorAxis axis);
    // Delete ("N deleted.") or the second half of a cut ("N cut.").
    LevelChange DeleteGroup(const Selection& group, bool cut = false);
    // Paste (at the pieces' cells, or one cell lower and right when pieces of
    // the same kinds are there) or duplicate (always lower and right). Slots:
    // the pieces placed; Status: one line, with what was left out.
    LevelChange PastePieces(const std::vector<TItemSlot>& pieces, bool duplicate);

    // ---- Level and screens -------------------------------------------------
    // The level initialisation: every string "0000", screen 1 current and
    // empty. One step ("New level"), status "New level."; the level counts as
    // saved. `fileName`: the name the level is to be saved under (the field's
    // text); the level belongs to no file, also when it bore that name
    // before. An undo and a redo of the step give the file back
    // (LevelChange::File).
    LevelChange NewLevel(std::optional<std::string> fileName = std::nullopt);
    // A level read from a file: the initialisation, then `screens`, then
    // screen 1 loaded. One step with stepText; status: the texts the read
    // gave, shown in order before the load's notices. The level counts as
    // saved and belongs to `file` when given.
    LevelChange OpenLevel(const ScreenStrings& screens, const std::string& stepText,
                          std::vector<std::string> status,
                          std::optional<DocumentFile> file = std::nullopt);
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
    const UndoHistory& History() const { return recorder_.History(); }

    // ---- Unsaved changes and the file --------------------------------------
    // Whether the level differs from what was last saved or loaded, or from
    // the empty level after New and at start-up: known from the revision of
    // the state, without encoding anything.
    bool IsModified() const { return recorder_.Revision() != savedRevision_; }
    // Whether Save would write another level than the one last saved or
    // loaded: a change undone by hand (placed, then dragged off) is modified
    // but writes the same level. For the close question; this one encodes.
    bool DiffersFromSaved() const;
    // The level as it is counts as saved; with `file`, it now belongs to it.
    LevelChange MarkSaved(std::optional<DocumentFile> file = std::nullopt);
    // The level now belongs to `file` (a level restored after a crash). Not a step.
    LevelChange BelongTo(DocumentFile file);

  private:
    class Transaction;
    friend class Transaction;

    // ---- The setters: every write of the state goes through one ----------
    void WriteString(int screen, std::string text);
    TItemSlot& WriteSlot(int slot);
    // Frees a slot as the table does (its span stays) and its wall shade.
    void FreeSlot(int slot);
    // The table's own placement in its lowest free slot, noting that slot.
    AddResult AddSlot(int kind, int col, int row, int span);
    void SetShade(int slot, int shade);
    // Every slot noted: the caller may rewrite the whole table.
    EditedScreen& WriteEdited();
    ScreenState& WriteFields(); // current fields only: colours, neighbours, water
    void WriteCurrent(int screen);
    // Applies a recorded change backwards or forwards, noting what it touches.
    void Restore(const StateDiff& diff, bool before);

    LevelChange Announce(LevelChange change);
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
    // The saved level follows what a transaction changed while nothing is unsaved.
    void FollowSavedLevel(const StateDiff& diff, bool wasModified);

    // The file named `name` with what the disk showed when it was last read
    // or written, so that an undo gives a level back its file as it was.
    DocumentFile FileNamed(const std::string& name) const;
    // Notes what a file read or written was (a device: nothing to note).
    void Know(const DocumentFile& file);

    DocumentState state_;
    DocumentFile file_;
    // The files read or written, by name: what each was then, whatever the
    // level became.
    std::map<std::string, FileRecord> known_;
    HistoryRecorder recorder_;
    TouchRecord touched_; // of the transaction running

    Transaction* running_ = nullptr; // the transaction running, if any
    bool announcing_ = false;

    std::uint64_t savedRevision_ = 0;
    ScreenStrings savedLevel_; // the level as last saved, loaded or started

    std::shared_ptr<Subscription::List> listeners_;
};

} // namespace pimo
