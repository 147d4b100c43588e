/*
 * Compares two levels and puts the differences into words. DiffLevels loads both versions of each
 * screen whose strings differ, compares links, wall colours and water field by field, and leaves
 * the items to DiffItems. DiffLevelsRenumbered first applies the swaps and moves that were found
 * to a copy of the old level, so the screens are compared under their new numbers. The formatting
 * functions turn the result into one line per change or one line of counts per screen. For a level
 * that exists on one side only, MarkWholeScreens has to run between comparing and formatting.
 */
#include "LevelDiff.h"

#include "level/ItemKind.h"
#include "level/ScreenOperations.h"
#include "level/ScreenState.h"
#include "level/ScreenStateLoader.h"
#include "level/WallColours.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <tuple>

namespace pimo::tool {

namespace {

// In the order of ScreenState::Neighbours, since DiffLevels uses one index for both.
constexpr std::array<std::string_view, kNeighbourCount> kLinkNames{"Up", "Right", "Down", "Left"};

// A kind as a level designer knows it, within a sentence: "green key".
std::string KindWord(int kind) {
    // Kinds outside the named range are shown by number, so KindWords is asked only for kinds
    // within it.
    if (kind < kFirstKind || kind > kLastKind)
        return "item of kind " + std::to_string(kind);
    std::string words = KindWords(kind);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : words)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return words;
}

std::string ColourText(int index) {
    const auto& colours = WallColours();
    // An index outside the table, such as -1 for no selection, reads as "none" and never reaches
    // the lookup.
    if (index < 0 || index >= static_cast<int>(colours.size()))
        return "none";
    std::string_view text = colours[static_cast<std::size_t>(index)].Text;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

// An item reduced to what the comparison looks at; its slot number is left out so that a changed
// slot order is no difference.
struct Placed {
    int Kind;
    int Col;
    int Row;
    int Span; // walls only
};

std::string Place(const Placed& item) {
    // Appended to, not "(" + std::string: GCC 12 at -O3 warns falsely of that (-Wrestrict).
    std::string text = "(";
    text += std::to_string(item.Col) + "," + std::to_string(item.Row) + ")";
    if (item.Kind == ikWall)
        text += " width " + std::to_string(item.Span);
    return text;
}

std::vector<Placed> ItemsOf(const ScreenState& screen) {
    std::vector<Placed> items;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = screen.Slots[slot];
        // Span is set to 0 for everything but walls, so a different span on another item neither
        // counts as a move nor affects the pairing.
        if (s.Kind != 0)
            items.push_back({s.Kind, s.Col, s.Row, s.Kind == ikWall ? s.Span : 0});
    }
    return items;
}

// Squared distance, with a wall's width as a third axis; 0 means same place and same width. From
// (10,4) to (12,5) it is 4 + 1 = 5, and a wall that only grows from width 3 to 5 gets 4.
int Distance(const Placed& a, const Placed& b) {
    const int dc = a.Col - b.Col;
    const int dr = a.Row - b.Row;
    return dc * dc + dr * dr + (a.Span - b.Span) * (a.Span - b.Span);
}

ScreenState Decode(const std::string& text) {
    ScreenState screen;
    LoadScreenInto(screen, text);
    return screen;
}

// Pairs the items of one kind: identical places first, then the closest
// remaining pair again and again; what is left was added or removed.
void DiffItems(const std::vector<Placed>& before, const std::vector<Placed>& after,
               ScreenDiff& diff) {
    // Three lists, so that the moves of all kinds come before the removals, and those before the
    // additions.
    std::vector<std::string> moved, removed, added;
    for (int kind = 1; kind <= kHighestKindCode; ++kind) {
        std::vector<Placed> a, b;
        for (const Placed& item : before)
            if (item.Kind == kind)
                a.push_back(item);
        for (const Placed& item : after)
            if (item.Kind == kind)
                b.push_back(item);
        if (a.empty() && b.empty())
            continue;
        std::vector<bool> usedA(a.size()), usedB(b.size());
        std::vector<std::tuple<int, std::size_t, std::size_t>> pairs;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < b.size(); ++j)
                pairs.emplace_back(Distance(a[i], b[j]), i, j);
        // Sorts by distance, then by the index before and the index after, so equal distances are
        // settled the same way on every run.
        std::sort(pairs.begin(), pairs.end());
        // Example: spiders at (1,1) and (5,5) become (5,5) and (6,5). The pair at distance 0 is
        // taken first, which rules out the pairs at 1 and 32; the one at 41 remains, giving
        // "spider (1,1) -> (6,5)".
        for (const auto& [distance, i, j] : pairs) {
            if (usedA[i] || usedB[j])
                continue;
            usedA[i] = usedB[j] = true;
            // A pair at distance 0 uses up both items but is no change, so it is not listed.
            if (distance != 0)
                moved.push_back(KindWord(kind) + " " + Place(a[i]) + " -> " + Place(b[j]));
        }
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!usedA[i])
                removed.push_back("removed " + KindWord(kind) + " " + Place(a[i]));
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!usedB[j])
                added.push_back("added " + KindWord(kind) + " " + Place(b[j]));
    }
    diff.Moved = static_cast<int>(moved.size());
    diff.Removed = static_cast<int>(removed.size());
    diff.Added = static_cast<int>(added.size());
    for (auto* list : {&moved, &removed, &added})
        diff.Changes.insert(diff.Changes.end(), list->begin(), list->end());
}

std::string Plural(int count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

std::vector<ScreenDiff> DiffLevels(const ScreenStrings& before, const ScreenStrings& after) {
    std::vector<ScreenDiff> diffs;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen) {
        // Equal strings load as equal screens, so only differing ones are decoded.
        if (before[screen] == after[screen])
            continue;
        const ScreenState a = Decode(before[screen]);
        const ScreenState b = Decode(after[screen]);
        ScreenDiff diff;
        diff.Screen = screen;
        for (std::size_t k = 0; k < kLinkNames.size(); ++k) {
            if (a.Neighbours[k] == b.Neighbours[k])
                continue;
            diff.Changes.push_back(std::string(kLinkNames[k]) + " " +
                                   std::to_string(a.Neighbours[k]) + " -> " +
                                   std::to_string(b.Neighbours[k]));
            ++diff.Links;
        }
        for (std::size_t row = 0; row < a.Colours.size(); ++row) {
            if (a.Colours[row] == b.Colours[row])
                continue;
            // Wall rows are numbered from 1 in the text and from 0 in the array.
            diff.Changes.push_back("wall row " + std::to_string(row + 1) + ": " +
                                   ColourText(a.Colours[row]) + " -> " +
                                   ColourText(b.Colours[row]));
            ++diff.Colours;
        }
        if (a.Water != b.Water) {
            diff.Changes.push_back(std::string("water ") + (a.Water ? "on" : "off") + " -> " +
                                   (b.Water ? "on" : "off"));
            diff.Water = true;
        }
        DiffItems(ItemsOf(a), ItemsOf(b), diff);
        // Has to follow all the comparisons: only when none of them added a line is the difference
        // one of spelling. The screen stays in the result, so the two levels do not count as
        // equal.
        if (diff.Changes.empty()) {
            diff.OnlyWrittenDifferently = true;
            diff.Changes.push_back("written differently, same screen");
        }
        diffs.push_back(diff);
    }
    return diffs;
}

void MarkWholeScreens(std::vector<ScreenDiff>& diffs, WholeScreen how) {
    for (ScreenDiff& diff : diffs) {
        // On a new or deleted level there is no other version to be written differently from, so
        // that line gives way to "screen added" or "screen removed".
        if (diff.OnlyWrittenDifferently) {
            diff.OnlyWrittenDifferently = false;
            diff.Changes.clear();
        }
        diff.ScreenAdded = how == WholeScreen::Added;
        diff.ScreenRemoved = how == WholeScreen::Removed;
        diff.Changes.insert(diff.Changes.begin(),
                            diff.ScreenAdded ? "screen added" : "screen removed");
    }
}

std::string FormatDiff(const std::vector<ScreenDiff>& diffs) {
    std::string text;
    for (const ScreenDiff& diff : diffs)
        for (const std::string& change : diff.Changes)
            text += "screen " + std::to_string(diff.Screen) + ": " + change + "\n";
    return text;
}

namespace {

// FormatDiffStat's line of one screen.
std::string StatLine(const ScreenDiff& diff) {
    // Parts with a count of zero are left out: one changed link and two moved items give "screen
    // 3: 1 link, 2 moved".
    std::vector<std::string> parts;
    if (diff.ScreenAdded || diff.ScreenRemoved)
        parts.push_back(diff.ScreenAdded ? "added" : "removed");
    if (diff.Links > 0)
        parts.push_back(Plural(diff.Links, "link"));
    if (diff.Colours > 0)
        parts.push_back(Plural(diff.Colours, "colour"));
    if (diff.Water)
        parts.push_back("water");
    if (diff.Moved > 0)
        parts.push_back(std::to_string(diff.Moved) + " moved");
    if (diff.Added > 0)
        parts.push_back(std::to_string(diff.Added) + " added");
    if (diff.Removed > 0)
        parts.push_back(std::to_string(diff.Removed) + " removed");
    if (diff.OnlyWrittenDifferently)
        parts.push_back("written differently");
    std::string line = "screen " + std::to_string(diff.Screen) + ":";
    for (std::size_t k = 0; k < parts.size(); ++k)
        line += (k == 0 ? " " : ", ") + parts[k];
    return line + "\n";
}

std::string RenumberLines(const std::vector<RenumberStep>& steps) {
    std::string text;
    for (const RenumberStep& step : steps)
        text += RenumberStepText(step) + "\n";
    return text;
}

} // namespace

std::string FormatDiffStat(const std::vector<ScreenDiff>& diffs) {
    std::string text;
    for (const ScreenDiff& diff : diffs)
        text += StatLine(diff);
    text += Plural(static_cast<int>(diffs.size()), "screen") + " changed\n";
    return text;
}

LevelDifference DiffLevelsRenumbered(const ScreenStrings& before, const ScreenStrings& after) {
    LevelDifference difference;
    difference.Renumbered = FindRenumbering(before, after);
    ScreenStrings renumbered = before;
    // The steps are applied in order, each to the result of the one before; `before` itself stays
    // as it was.
    for (const RenumberStep& step : difference.Renumbered)
        Renumber(renumbered, step.AsRenumbering());
    difference.Screens = DiffLevels(renumbered, after);
    return difference;
}

std::string FormatDifference(const LevelDifference& difference) {
    return RenumberLines(difference.Renumbered) + FormatDiff(difference.Screens);
}

std::string FormatDifferenceStat(const LevelDifference& difference) {
    if (difference.Renumbered.empty())
        return FormatDiffStat(difference.Screens);
    // Where each screen went, followed through every step.
    std::array<int, ScreenStrings::kScreenCount + 1> origin{};
    // origin[n] is the old number of the screen that now has number n; it starts with each screen
    // at its own place, and index 0 is unused.
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        origin[static_cast<std::size_t>(screen)] = screen;
    for (const RenumberStep& step : difference.Renumbered) {
        const Renumbering renumbering = step.AsRenumbering();
        // A fresh array per step, because writing into origin would overwrite entries still to be
        // read. Swapping 3 and 7 sets moved[7] to origin[3] and moved[3] to origin[7].
        std::array<int, ScreenStrings::kScreenCount + 1> moved{};
        for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
            moved[static_cast<std::size_t>(renumbering(screen))] =
                origin[static_cast<std::size_t>(screen)];
        origin = moved;
    }
    int renumbered = 0;
    // Counts final positions, not steps: swapping 3 and 7 and then 7 and 9 renumbers three
    // screens, and a screen that ends up where it began is not counted.
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        renumbered += origin[static_cast<std::size_t>(screen)] != screen ? 1 : 0;
    std::string text = RenumberLines(difference.Renumbered);
    for (const ScreenDiff& diff : difference.Screens)
        text += StatLine(diff);
    text += Plural(renumbered, "screen") + " renumbered, " +
            Plural(static_cast<int>(difference.Screens.size()), "screen") + " changed\n";
    return text;
}

} // namespace pimo::tool
