#pragma once

#include "DocumentFile.h"

#include <optional>
#include <string>
#include <vector>

namespace pimo {

// What kind of operation of the level document made a change.
enum class ChangeKind {
    Edit,     // an editing operation on the screen being edited (or a replacement of screens)
    Undo,     // a step of the history undone
    Redo,     // a step of the history redone
    New,      // the level started fresh
    Open,     // a level read from a file
    Navigate, // another screen made current (with the links the auto-return pass wrote)
    Store,    // the screen being edited stored into its string (Save, the export, a neighbour)
};

// One change of the level document, as it returns it from the operation and
// announces it to its listeners: enough for a view to redraw only what
// changed, and for a record of changes to know what to keep.
struct LevelChange {
    ChangeKind Kind = ChangeKind::Edit;

    // The screens (1..20, ascending) whose stored string changed.
    std::vector<int> Screens;
    // The slots (1..100, ascending) of the screen being edited whose item or
    // wall colour changed. Empty when the screen was rebuilt whole.
    std::vector<int> Slots;
    // The screen being edited was rebuilt whole (loaded from its string, or
    // restored by an undo or a redo): every slot, selection and the water
    // bar may differ.
    bool ScreenRebuilt = false;
    bool Selections = false; // the colour selections of the wall rows
    bool Neighbours = false; // the neighbour selections
    bool Water = false;      // the water bar

    // The current screen before and after the operation.
    int CurrentBefore = 1;
    int CurrentAfter = 1;

    // The status-line texts in the order they are shown; the last one stays.
    std::vector<std::string> Status;
    // The messages of a screen load, each shown in a box of its own.
    std::vector<std::string> Notices;
    // The screens whose wall rows the previews show, when the operation sets
    // them afresh (a load); -1 when they follow the neighbour selections.
    int PreviewUp = -1;
    int PreviewDown = -1;

    // The text of the history step the operation recorded, or of the step
    // undone or redone; empty when no step was recorded.
    std::string StepText;
    // The file the level belongs to, when the operation changed it: New,
    // Open, a Save under another name, and the undo and redo of New and Open
    // (after which the field shows its name again).
    std::optional<DocumentFile> File;
    // Whether the level's saved state changed: it became modified or saved.
    bool SavedStateChanged = false;
    // The history changed (a step recorded, undone, redone, or all dropped).
    bool HistoryChanged = false;

    bool CurrentChanged() const { return CurrentBefore != CurrentAfter; }
    // Whether the screen being edited, as it would be stored, may have changed.
    bool EditedChanged() const {
        return ScreenRebuilt || !Slots.empty() || Selections || Neighbours || Water;
    }
    // Whether the level as Save would write it may have changed.
    bool LevelChanged() const { return !Screens.empty() || EditedChanged() || CurrentChanged(); }
    bool Empty() const {
        return !LevelChanged() && Status.empty() && Notices.empty() && !SavedStateChanged &&
               !HistoryChanged && !File;
    }
};

} // namespace pimo
