#pragma once

#include "ScreenState.h"
#include "ScreenStateLoader.h"
#include "ScreenStrings.h"
#include "UndoHistory.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// Whether two sets of strings are the same level: each screen the same string,
// or strings that a load and an encode make the same (a screen entered and
// left is stored in its encoded form).
bool SameLevel(const ScreenStrings& a, const ScreenStrings& b);

// A wall moved or an item released, as the window shows it afterwards.
struct ItemDrop {
    int Left = 0; // snapped pixels on the panel
    int Top = 0;
    int Width = 0; // walls only
    int Shade = 0; // walls only: the colour the wall is drawn in
    int Col = 0;
    int Row = 0;
    int Span = 0; // walls only
    bool Deleted = false;
    std::vector<std::string> Messages; // status texts, in the order they are shown
};

// The result of an undo or a redo.
struct HistoryMove {
    std::string Text; // the change's status text
    bool ScreenChanged = false;
};

// The level being edited and the one owner of it: the 20 screen strings, the
// number of the current screen, and the screen being edited (its selections,
// water, slots and the colour each wall is shown in). Every editing operation
// goes through here, so that it can be undone and so that views learn what
// changed. Operations return what they changed; Undo and Redo restore whole
// snapshots of the screen being edited, never by loading a string (a load
// renumbers slots, joins touching walls and drops a lone wall cell at column
// 32).
class LevelDocument {
  public:
    LevelDocument();

    // ---- State -------------------------------------------------------------
    const ScreenStrings& Screens() const { return state_.Screens; }
    // For setting up a level directly (tests, benchmarks): such writes are
    // not steps of their own; the history records them as part of the next.
    ScreenStrings& MutableScreens() { return state_.Screens; }
    const int& CurrentScreen() const { return state_.Current; }
    const ScreenState& Screen() const { return state_.Edited.State; }
    const ItemSlotTable& Slots() const { return state_.Edited.State.Slots; }
    const EditedScreen& Edited() const { return state_.Edited; }
    int WallShade(int slot) const;

    // The string of the screen being edited. Changes nothing.
    std::string EncodeCurrentScreen() const;
    // The 20 strings as Save would write them: the current screen encoded.
    ScreenStrings LevelStrings() const;

    // ---- Editing operations ------------------------------------------------
    // Places a wall or an item in the lowest free slot; walls start white.
    AddResult AddItem(int kind, int col, int row, int span);
    AddResult PlaceFromPalette(int kind);
    void ClearItem(int slot);
    void ClearAllItems();
    bool ToggleWater(); // returns whether the bar is shown now
    // An item image whose drag ended off the panel leaves the level at once
    // (Kind 0); the drop that follows belongs to the same step.
    std::string TakeOutItem(int slot);
    ItemDrop DropItem(int slot, int left, int top);
    ItemDrop DropWall(int slot, int left, int top, int width);
    // Sets the three colour selections and recolours every wall from the
    // band of its row. Returns the slots whose wall changed colour.
    std::vector<int> SetColours(const std::array<int, kWallRowCount>& colours);
    // Gives each colour selection without one its default. Not a change of
    // the level by itself: the selectors only show what they always show.
    bool SetColourDefaults();
    // Up (1) and Down (3) store the screen at once, Right (2) and Left (4) not.
    void SetNeighbour(int position, int index);

    // ---- Screens -----------------------------------------------------------
    // Rebuilds the screen being edited from a string (no step of its own).
    ScreenLoadReport LoadScreen(std::string_view text);
    // Stores the screen being edited into its string.
    void StoreCurrentScreen();
    // Stores the screen that is left, makes `screen` current, runs the
    // auto-return pass when asked, loads the screen entered. Returns the
    // pass's messages; a change of screen that writes no link adds no step.
    std::vector<std::string> ChangeScreen(int screen, bool autoReturn,
                                          ScreenLoadReport* loadReport = nullptr);
    // The level initialisation: slots freed, screen 1, every string "0000".
    void Reset();
    void SetCurrentScreen(int screen);
    void ReplaceScreens(const ScreenStrings& screens);

    // ---- Steps ---------------------------------------------------------------
    // One step from its construction to its end, also when an error ends it early.
    class Group {
      public:
        Group(LevelDocument& document, std::string text)
            : document_(document), text_(std::move(text)) {
            document_.BeginChange();
        }
        ~Group() { document_.EndChange(text_); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

      private:
        LevelDocument& document_;
        std::string text_;
    };

    // Groups the operations until the matching EndChange into one step with
    // this status text (New, Load). Nested groups join the outermost one.
    void BeginChange();
    void EndChange(const std::string& text);
    // Ends a group without a step of its own (a change of screen that wrote
    // nothing); what it changed joins the next step.
    void AbandonChange();

    bool CanUndo() const;
    bool CanRedo() const;
    std::optional<HistoryMove> Undo();
    std::optional<HistoryMove> Redo();
    const UndoHistory& History() const { return history_; }
    // The level strings at the oldest state that Undo can reach.
    ScreenStrings OldestLevel() const;

    // ---- Unsaved changes -------------------------------------------------------
    // Whether the level differs from what was last saved or loaded, or from
    // the empty level after New and at start-up.
    bool IsModified() const;
    void MarkSaved();

  private:
    void CloseOpenDrag();
    void RecordGap(bool keepRedo = false);
    void Record(const std::string& text, bool silent, const DocumentState& before,
                bool keepRedo = false);
    void SetShade(int slot, int shade);
    // Takes a dropped wall or item out of the level and says so.
    void DeleteDropped(int slot, const char* what, ItemDrop& drop);
    void RecolourWalls(std::vector<int>* changed);
    HistoryMove Apply(bool undo);

    DocumentState state_;
    UndoHistory history_;
    // The state after the last recorded step (or at start-up) and its level
    // strings: a difference found later is a change made outside any step.
    DocumentState recorded_;
    ScreenStrings recordedLevel_;
    DocumentState open_; // the state when the open group began
    int depth_ = 0;
    bool dragOpen_ = false;
    std::string dragText_;
    ScreenStrings savedLevel_;
};

} // namespace pimo
