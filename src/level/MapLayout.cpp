/*
 * Turns the neighbour digits of a level into a grid of screens. The layout is built in one go:
 * first the screens worth showing are marked, then links are walked from screen 1 to give out grid
 * places, then the leftover screens get a row below, and last each link is classed against the
 * finished places. Conflicts met on the walk are recorded and do not stop it.
 */
#include "MapLayout.h"

#include "HexDigit.h"
#include "ScreenState.h"
#include "ScreenStateLoader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>

namespace pimo {

namespace {

constexpr std::array<MapDirection, 4> kDirections{MapDirection::Up, MapDirection::Right,
                                                  MapDirection::Down, MapDirection::Left};

// Gives the column part of a one-place move when column is true, else the row part. Rows grow
// downwards, so Up is -1 and the map can reach negative rows.
int Step(MapDirection direction, bool column) {
    switch (direction) {
    case MapDirection::Up:
        return column ? 0 : -1;
    case MapDirection::Right:
        return column ? 1 : 0;
    case MapDirection::Down:
        return column ? 0 : 1;
    case MapDirection::Left:
        return column ? -1 : 0;
    }
    return 0;
}

// Tries the cheap tests first and loads the whole string only when no digit is set. An invalid
// digit reads as -1, not 0, so it also makes the screen count as holding something.
bool HoldsSomething(const std::string& screenString) {
    if (screenString == kEmptyScreen)
        return false;
    for (const MapDirection direction : kDirections)
        if (LinkOf(screenString, direction) != 0)
            return true;
    ScreenState screen;
    LoadScreenInto(screen, screenString);
    return screen.Water || screen.Slots.OccupiedCount() > 0;
}

} // namespace

int LinkOf(const std::string& screenString, MapDirection direction) {
    if (screenString.size() < 4)
        return 0; // loads as "0000"
    // The enumerators run 0 to 3 and the string positions 1 to 4, hence the + 1.
    const int value = HexValue(screenString, static_cast<int>(direction) + 1);
    return value < 0 || value > ScreenStrings::kScreenCount ? -1 : value;
}

MapDirection Opposite(MapDirection direction) {
    // Opposite directions lie two apart in the enum: Left is 3, (3 + 2) % 4 = 1, which is Right.
    // Reordering the enumerators would break this.
    return static_cast<MapDirection>((static_cast<int>(direction) + 2) % 4);
}

std::optional<MapPlace> MapLayout::PlaceOf(int screen) const {
    for (const MapPlace& place : places_)
        if (place.Screen == screen)
            return place;
    return std::nullopt;
}

MapLayout MapLayout::Of(const ScreenStrings& screens) {
    constexpr int kCount = ScreenStrings::kScreenCount;
    // Indexed by screen number, so entry 0 stays unused.
    std::array<bool, kCount + 1> shown{};
    shown[1] = true;
    for (int screen = 1; screen <= kCount; ++screen) {
        if (!HoldsSomething(screens[screen]))
            continue;
        shown[static_cast<std::size_t>(screen)] = true;
        for (const MapDirection direction : kDirections)
            if (const int to = LinkOf(screens[screen], direction); to > 0)
                shown[static_cast<std::size_t>(to)] = true;
    }

    MapLayout layout;
    std::map<std::pair<int, int>, int> taken; // (row, col) -> screen
    // The reverse of taken: screen -> (row, col), empty while the screen has no place. Both must
    // be updated together.
    std::array<std::optional<std::pair<int, int>>, kCount + 1> at{};
    at[1] = std::pair{0, 0};
    taken[{0, 0}] = 1;
    std::deque<int> queue{1};
    while (!queue.empty()) {
        const int from = queue.front();
        queue.pop_front();
        // A screen is queued only after its place is set, so the optional holds a value here.
        const auto [row, col] = *at[static_cast<std::size_t>(from)];
        for (const MapDirection direction : kDirections) {
            const int to = LinkOf(screens[from], direction);
            if (to <= 0)
                continue;
            const std::pair<int, int> place{row + Step(direction, false),
                                            col + Step(direction, true)};
            auto& placeOfTo = at[static_cast<std::size_t>(to)];
            // A link back to the screen's own place is normal: with 2 at (0, 1) right of 1, its
            // Left link gives (0, 0), where 1 already sits. Only a different place is a conflict,
            // as when a screen links to itself.
            if (placeOfTo) {
                if (*placeOfTo != place)
                    layout.conflicts_.push_back(
                        {from, direction, to, ConflictKind::ReachedElsewhere});
                continue;
            }
            // The screen stays without a place for now; a link met later may still give it a free
            // one, but the conflict remains listed.
            if (taken.contains(place)) {
                layout.conflicts_.push_back({from, direction, to, ConflictKind::PlaceTaken});
                continue;
            }
            // Set before queueing, so a screen enters the queue once at most and loops of links
            // end.
            placeOfTo = place;
            taken[place] = to;
            queue.push_back(to);
        }
    }

    // The bounds start at 0, which is right because screen 1 is in taken at (0, 0).
    for (const auto& [place, screen] : taken) {
        layout.minRow_ = std::min(layout.minRow_, place.first);
        layout.maxRow_ = std::max(layout.maxRow_, place.first);
        layout.minCol_ = std::min(layout.minCol_, place.second);
        layout.maxCol_ = std::max(layout.maxCol_, place.second);
    }
    // Fixed before the loop, which raises maxRow_ itself; otherwise each leftover screen would
    // land one row lower than the last.
    const int offGridRow = layout.maxRow_ + 1;
    int offGridCol = layout.minCol_;
    for (int screen = 1; screen <= kCount; ++screen) {
        if (!shown[static_cast<std::size_t>(screen)])
            continue;
        if (const auto& place = at[static_cast<std::size_t>(screen)]) {
            // The pair is (row, col) while MapPlace takes the column first, hence second before
            // first.
            layout.places_.push_back({screen, place->second, place->first, false});
        } else {
            layout.places_.push_back({screen, offGridCol++, offGridRow, true});
            layout.maxRow_ = offGridRow;
            // offGridCol has already moved on, so - 1 is the column just used.
            layout.maxCol_ = std::max(layout.maxCol_, offGridCol - 1);
        }
    }

    for (int from = 1; from <= kCount; ++from) {
        if (!shown[static_cast<std::size_t>(from)])
            continue;
        for (const MapDirection direction : kDirections) {
            const int to = LinkOf(screens[from], direction);
            if (to <= 0)
                continue;
            // An invalid digit gives -1 here, which is classed as Crossed, not OneWay.
            const int back = LinkOf(screens[to], Opposite(direction));
            MapLink link{from, direction, to,
                         back == from ? LinkKind::TwoWay
                         : back == 0  ? LinkKind::OneWay
                                      : LinkKind::Crossed,
                         false};
            const auto a = at[static_cast<std::size_t>(from)];
            const auto b = at[static_cast<std::size_t>(to)];
            // Compares grid places, not link kinds: a two-way link can still join screens that lie
            // apart. Screens in the leftover row have no entry in at, so their links are not
            // adjacent.
            link.Adjacent = a && b && b->first == a->first + Step(direction, false) &&
                            b->second == a->second + Step(direction, true);
            layout.links_.push_back(link);
        }
    }
    return layout;
}

} // namespace pimo
