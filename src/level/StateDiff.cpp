/*
 * Records what a change did to a document state as pairs of before and after values, so that it
 * can be undone, redone or joined with a later change. A diff comes either from comparing two
 * whole states or from a TouchRecord, which must be told of each string and slot before its first
 * write and then compares just those with the final state. Strings and slots are listed only where
 * they differ, sorted by number, while the current screen, colours, neighbours and water are
 * stored in every diff.
 */
#include "StateDiff.h"

#include "ScreenEncoder.h"

#include <algorithm>

namespace pimo {

namespace {

// Shades are indexed from 0 while slots count from 1: slot 1 has shade 0 of the array.
std::int8_t Shade(const DocumentState& state, int slot) {
    return state.Edited.WallShades[static_cast<std::size_t>(slot - 1)];
}

} // namespace

// Edits live in Edited.State, so the stored string of the current screen can lag behind them. The
// copy gets that screen freshly encoded; the state itself stays untouched.
ScreenStrings LevelOf(const DocumentState& state) {
    ScreenStrings level = state.Screens;
    level[state.Current] = EncodeScreen(state.Edited.State);
    return level;
}

// ---- StateDiff ---------------------------------------------------------------------

StateDiff StateDiff::Between(const DocumentState& before, const DocumentState& after) {
    StateDiff diff;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (before.Screens[screen] != after.Screens[screen])
            diff.Strings.push_back({screen, before.Screens[screen], after.Screens[screen]});
    diff.CurrentBefore = before.Current;
    diff.CurrentAfter = after.Current;
    const ScreenState& from = before.Edited.State;
    const ScreenState& to = after.Edited.State;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const std::int8_t shadeBefore = Shade(before, slot);
        const std::int8_t shadeAfter = Shade(after, slot);
        // The shade counts as part of the slot: a wall that was only recoloured is recorded too.
        if (from.Slots[slot] != to.Slots[slot] || shadeBefore != shadeAfter)
            diff.Slots.push_back({static_cast<std::int8_t>(slot), shadeBefore, shadeAfter,
                                  from.Slots[slot], to.Slots[slot]});
    }
    diff.ColoursBefore = from.Colours;
    diff.ColoursAfter = to.Colours;
    diff.NeighboursBefore = from.Neighbours;
    diff.NeighboursAfter = to.Neighbours;
    diff.WaterBefore = from.Water;
    diff.WaterAfter = to.Water;
    return diff;
}

// Starts from a copy of this change, so its Before values stay, and lets `later` overwrite only
// the After values. A string or slot found only in `later` is taken over whole, since this change
// left it alone.
StateDiff StateDiff::Then(const StateDiff& later) const {
    StateDiff joined = *this;
    for (const StringChange& change : later.Strings) {
        auto found = std::find_if(joined.Strings.begin(), joined.Strings.end(),
                                  [&](const StringChange& c) { return c.Screen == change.Screen; });
        if (found == joined.Strings.end())
            joined.Strings.push_back(change);
        else
            found->After = change.After;
    }
    // A string that went from "A" to "B" and then back to "A" now has equal ends and is no change.
    // This has to wait until all of `later` is merged in.
    std::erase_if(joined.Strings, [](const StringChange& c) { return c.Before == c.After; });
    std::sort(joined.Strings.begin(), joined.Strings.end(),
              [](const StringChange& a, const StringChange& b) { return a.Screen < b.Screen; });

    // Maps a slot number to its position in joined.Slots, -1 for none; the extra element lets slot
    // 100 index directly. The positions stay valid in the loop below because it only appends.
    // Appended slots are not entered here, which relies on `later` naming each slot at most once,
    // as the diffs built in this code do.
    std::array<std::int16_t, ItemSlotTable::kSlotCount + 1> at;
    at.fill(-1);
    for (std::size_t k = 0; k < joined.Slots.size(); ++k)
        at[static_cast<std::size_t>(joined.Slots[k].Slot)] = static_cast<std::int16_t>(k);
    for (const SlotChange& change : later.Slots) {
        const std::int16_t k = at[static_cast<std::size_t>(change.Slot)];
        if (k < 0) {
            joined.Slots.push_back(change);
        } else {
            SlotChange& mine = joined.Slots[static_cast<std::size_t>(k)];
            mine.After = change.After;
            mine.ShadeAfter = change.ShadeAfter;
        }
    }
    // Both piece and shade must be back at their start for the slot to drop out; erasing shifts
    // positions, so `at` is of no use from here on.
    std::erase_if(joined.Slots, [](const SlotChange& c) {
        return c.Before == c.After && c.ShadeBefore == c.ShadeAfter;
    });
    std::sort(joined.Slots.begin(), joined.Slots.end(),
              [](const SlotChange& a, const SlotChange& b) { return a.Slot < b.Slot; });

    joined.CurrentAfter = later.CurrentAfter;
    joined.ColoursAfter = later.ColoursAfter;
    joined.NeighboursAfter = later.NeighboursAfter;
    joined.WaterAfter = later.WaterAfter;
    return joined;
}

bool StateDiff::Empty() const {
    return Strings.empty() && Slots.empty() && CurrentBefore == CurrentAfter &&
           ColoursBefore == ColoursAfter && NeighboursBefore == NeighboursAfter &&
           WaterBefore == WaterAfter;
}

// Writes only the listed strings and slots but sets the other fields every time. The state must
// therefore be the one at the opposite end of the change, or unlisted strings and slots keep
// values that belong to neither end.
void StateDiff::Restore(DocumentState& state, bool before) const {
    for (const StringChange& change : Strings)
        state.Screens[change.Screen] = before ? change.Before : change.After;
    state.Current = before ? CurrentBefore : CurrentAfter;
    ScreenState& screen = state.Edited.State;
    for (const SlotChange& change : Slots) {
        screen.Slots[change.Slot] = before ? change.Before : change.After;
        state.Edited.WallShades[static_cast<std::size_t>(change.Slot - 1)] =
            before ? change.ShadeBefore : change.ShadeAfter;
    }
    screen.Colours = before ? ColoursBefore : ColoursAfter;
    screen.Neighbours = before ? NeighboursBefore : NeighboursAfter;
    screen.Water = before ? WaterBefore : WaterAfter;
}

// Counts capacity rather than size, because spare room is held as well; the + 1 is a string's
// terminating null.
std::size_t StateDiff::Bytes() const {
    std::size_t bytes =
        Strings.capacity() * sizeof(StringChange) + Slots.capacity() * sizeof(SlotChange);
    // A string's characters beyond what it holds in place are on the heap.
    constexpr std::size_t kInPlace = sizeof(std::string) - 1;
    for (const StringChange& change : Strings) {
        if (change.Before.capacity() > kInPlace)
            bytes += change.Before.capacity() + 1;
        if (change.After.capacity() > kInPlace)
            bytes += change.After.capacity() + 1;
    }
    return bytes;
}

// ---- TouchRecord ---------------------------------------------------------------------

void TouchRecord::Begin(const DocumentState& state) {
    // Clearing keeps the vectors' capacity, so a record that is used again can note as many
    // entries without allocating.
    before_.Strings.clear();
    before_.Slots.clear();
    strings_.reset();
    slots_.reset();
    const ScreenState& screen = state.Edited.State;
    before_.CurrentBefore = state.Current;
    before_.ColoursBefore = screen.Colours;
    before_.NeighboursBefore = screen.Neighbours;
    before_.WaterBefore = screen.Water;
}

void TouchRecord::String(const DocumentState& state, int screen) {
    const auto index = static_cast<std::size_t>(screen);
    // Only the first call for a string counts. A later one would note a value the transaction had
    // already written, and undo would stop halfway. The bit index is the screen number itself, so
    // bit 0 stays unused.
    if (strings_.test(index))
        return;
    strings_.set(index);
    before_.Strings.push_back({screen, state.Screens[screen], {}});
}

void TouchRecord::Slot(const DocumentState& state, int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (slots_.test(index))
        return;
    slots_.set(index);
    // The shade after (0) and the piece after (empty) are placeholders; Diff reads the real ones
    // from the final state.
    before_.Slots.push_back({static_cast<std::int8_t>(slot),
                             Shade(state, slot),
                             0,
                             state.Edited.State.Slots[slot],
                             {}});
}

void TouchRecord::AllSlots(const DocumentState& state) {
    // Slot numbers start at 1, so noting slots one by one leaves bit 0 clear and all() false. Only
    // a full pass here sets it, after which further calls return at once. Slots noted earlier keep
    // their first values.
    if (slots_.all())
        return;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        Slot(state, slot);
    slots_.set(0); // all() now says every slot is noted
}

// Looks only at what was noted, so a write to a string or slot that was not announced first is
// missing from the result. Something touched but back at its old value is left out.
StateDiff TouchRecord::Diff(const DocumentState& now) const {
    StateDiff diff;
    for (const StateDiff::StringChange& touched : before_.Strings) {
        const std::string& after = now.Screens[touched.Screen];
        if (after != touched.Before)
            diff.Strings.push_back({touched.Screen, touched.Before, after});
    }
    // Entries were noted in the order of the writes; sorting gives the same order as Between and
    // Then.
    std::sort(diff.Strings.begin(), diff.Strings.end(),
              [](const auto& a, const auto& b) { return a.Screen < b.Screen; });
    for (const StateDiff::SlotChange& touched : before_.Slots) {
        const TItemSlot& after = now.Edited.State.Slots[touched.Slot];
        const std::int8_t shade = Shade(now, touched.Slot);
        if (after != touched.Before || shade != touched.ShadeBefore)
            diff.Slots.push_back({touched.Slot, touched.ShadeBefore, shade, touched.Before, after});
    }
    std::sort(diff.Slots.begin(), diff.Slots.end(),
              [](const auto& a, const auto& b) { return a.Slot < b.Slot; });
    const ScreenState& screen = now.Edited.State;
    diff.CurrentBefore = before_.CurrentBefore;
    diff.CurrentAfter = now.Current;
    diff.ColoursBefore = before_.ColoursBefore;
    diff.ColoursAfter = screen.Colours;
    diff.NeighboursBefore = before_.NeighboursBefore;
    diff.NeighboursAfter = screen.Neighbours;
    diff.WaterBefore = before_.WaterBefore;
    diff.WaterAfter = screen.Water;
    return diff;
}

} // namespace pimo
