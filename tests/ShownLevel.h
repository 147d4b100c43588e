#pragma once

// What the window shows of a level document, for the tests that undo and redo
// at random and expect to see exactly what was shown before or after a step:
// the screen being edited exactly (slot numbers, spans, wall shades,
// selections, water), the current screen and the level as Save would write it.

#include "level/LevelDocument.h"

#include <string>

namespace pimo::test {

struct Shown {
    EditedScreen Edited;
    int Current = 1;
    ScreenStrings Level;
    bool operator==(const Shown&) const = default;
};

inline Shown ShownOf(const LevelDocument& doc) {
    return {doc.Edited(), doc.CurrentScreen(), doc.LevelStrings()};
}

// The current screen and the occupied slots, for a failure's message.
inline std::string Describe(const Shown& shown) {
    std::string text = "current " + std::to_string(shown.Current) + ", slots";
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = shown.Edited.State.Slots[slot];
        if (s.Kind != 0)
            text += " " + std::to_string(slot) + ":" + std::to_string(s.Kind) + "@" +
                    std::to_string(s.Col) + "," + std::to_string(s.Row) + "x" +
                    std::to_string(s.Span) + "/" +
                    std::to_string(shown.Edited.WallShades[static_cast<std::size_t>(slot - 1)]);
    }
    return text;
}

} // namespace pimo::test
