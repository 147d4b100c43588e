// The level document's screens as units: the general replacement, one
// transform of a screen (for the screen being edited and the stored ones
// alike), renumbering, duplicating and linking.
#include "LevelDocument.h"

#include "DocumentTransaction.h"
#include "HexDigit.h"
#include "ItemKind.h"
#include "PanelGrid.h"

#include <algorithm>
#include <stdexcept>

namespace pimo {

namespace {

void CheckScreen(int screen) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
}

// The previews show the neighbours' strings, which a screen operation may
// change without changing the neighbour selections: they are drawn afresh.
void ShowPreviewsAfresh(LevelChange& change, const ScreenState& screen) {
    change.PreviewUp = std::max(0, screen.Neighbours[0]);
    change.PreviewDown = std::max(0, screen.Neighbours[2]);
}

} // namespace

LevelChange LevelDocument::Replace(const ScreenReplacement& replacement, const std::string& text) {
    for (const auto& [screen, string] : replacement.Strings)
        CheckScreen(screen);
    if (replacement.Current)
        CheckScreen(*replacement.Current);
    Transaction op(*this, ChangeKind::Edit);
    const int current = replacement.Current.value_or(state_.Current);
    bool reload = replacement.EditedFrom.has_value() || current != state_.Current;
    bool currentReplaced = false;
    for (const auto& [screen, string] : replacement.Strings)
        currentReplaced = currentReplaced || screen == state_.Current;
    if (current != state_.Current && !currentReplaced)
        StoreEdited(); // the screen left keeps what was edited on it
    for (const auto& [screen, string] : replacement.Strings) {
        if (state_.Screens[screen] != string)
            WriteString(screen, string);
        reload = reload || screen == current;
    }
    WriteCurrent(current);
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

LevelChange LevelDocument::TransformScreen(int screen, const ScreenTransform& transform,
                                           const std::string& text) {
    CheckScreen(screen);
    Transaction op(*this, ChangeKind::Edit);
    TransformResult result;
    if (screen == state_.Current) {
        // The screen being edited changes in place; its walls take the
        // colours of their rows, as loaded walls do.
        ScreenState changed = state_.Edited.State;
        result = transform.Apply(changed);
        if (result.Refusal.empty()) {
            EditedScreen& edited = WriteEdited();
            edited.State = changed;
            for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
                const TItemSlot& s = changed.Slots[slot];
                int shade = 0;
                if (s.Kind == ikWall)
                    shade =
                        changed.Colours[static_cast<std::size_t>(ColourBandOfTop(CellTop(s.Row)))];
                edited.WallShades[static_cast<std::size_t>(slot - 1)] =
                    static_cast<std::int8_t>(shade);
            }
            op.Change().ScreenRebuilt = true;
        }
    } else {
        TransformedString transformed = TransformString(state_.Screens[screen], transform);
        result = std::move(transformed.Result);
        if (result.Refusal.empty() && transformed.Text != state_.Screens[screen])
            WriteString(screen, std::move(transformed.Text));
    }
    if (!result.Refusal.empty()) {
        op.Change().Status.push_back(result.Refusal);
        return op.Finish();
    }
    op.Change().Notices = std::move(result.Notices);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

LevelChange LevelDocument::ClearScreen(int screen) {
    return TransformScreen(screen, ClearTransform(), ClearedMessage(screen));
}

LevelChange LevelDocument::PasteScreen(int screen, std::string_view text, bool takeLinks) {
    return TransformScreen(
        screen, PasteTransform(std::string(text), takeLinks),
        PastedMessage(screen, takeLinks, takeLinks ? LinksNotTaken(text) : std::vector<int>{}));
}

LevelChange LevelDocument::RenumberScreens(const Renumbering& renumbering,
                                           const std::string& text) {
    Transaction op(*this, ChangeKind::Edit);
    StoreEdited();
    ScreenStrings renumbered = state_.Screens;
    Renumber(renumbered, renumbering);
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (renumbered[screen] != state_.Screens[screen])
            WriteString(screen, std::move(renumbered[screen]));
    // The screen being edited follows its room to its new number; its
    // selections name the renumbered screens, as its string now does.
    WriteCurrent(renumbering(state_.Current));
    for (int& neighbour : WriteFields().Neighbours)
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

LevelChange LevelDocument::DuplicateScreen(int screen) {
    CheckScreen(screen);
    Transaction op(*this, ChangeKind::Edit);
    const std::string source = LevelString(screen);
    // The first empty screen as Save would write the level: the screen being
    // edited counts by its encoding, which is never "0000".
    int copy = 0;
    for (int s = 1; s <= ScreenStrings::kScreenCount && copy == 0; ++s)
        if (s != state_.Current && state_.Screens[s] == kEmptyScreen)
            copy = s;
    if (source == kEmptyScreen || copy == 0) {
        op.Change().Status.push_back(source == kEmptyScreen ? NothingToDuplicateMessage(screen)
                                                            : NoEmptyScreenMessage());
        return op.NoStep();
    }
    WriteString(copy, WithoutLinks(source));
    const std::string text = DuplicatedMessage(screen, copy);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

LevelChange LevelDocument::LinkScreens(int a, int b, int side) {
    CheckScreen(a);
    CheckScreen(b);
    Transaction op(*this, ChangeKind::Edit);
    if (a == b || side < 1 || side > 4)
        return op.NoStep();
    StoreEdited();
    // Only the strings of a, b and the screens they linked before change.
    ScreenStrings linked = state_.Screens;
    LinkBothWays(linked, a, b, side);
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        if (linked[screen] != state_.Screens[screen])
            WriteString(screen, std::move(linked[screen]));
    // The screen being edited takes the links written into its string.
    const std::string& own = state_.Screens[state_.Current];
    for (int position = 1; position <= kNeighbourCount; ++position) {
        const int link = HexValue(own, position);
        if (link >= 0 && link <= ScreenStrings::kScreenCount)
            WriteFields().Neighbours[static_cast<std::size_t>(position - 1)] = link;
    }
    const std::string text = LinkedMessage(a, b, side);
    op.Change().Status.push_back(text);
    ShowPreviewsAfresh(op.Change(), state_.Edited.State);
    return op.Step(text);
}

} // namespace pimo
