#pragma once

#include "ScreenState.h"
#include "ScreenStrings.h"

#include <array>
#include <cstdint>

namespace pimo {

// The screen being edited: what the encoder reads, and the colour each wall
// is shown in: the colour list index its row's selector had when the wall was
// last coloured (-1 for a selector without selection), or kWhiteWall.
struct EditedScreen {
    ScreenState State;
    std::array<std::int8_t, ItemSlotTable::kSlotCount> WallShades{}; // by slot - 1

    bool operator==(const EditedScreen&) const = default;
};

// Everything an undo restores: the stored strings, the current screen and
// the screen being edited.
struct DocumentState {
    ScreenStrings Screens;
    int Current = 1;
    EditedScreen Edited;

    bool operator==(const DocumentState&) const = default;
};

// The 20 strings as Save would write them: the screen being edited encoded.
ScreenStrings LevelOf(const DocumentState& state);

} // namespace pimo
