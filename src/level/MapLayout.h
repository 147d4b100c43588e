#pragma once

#include "ScreenStrings.h"

#include <optional>
#include <vector>

namespace pimo {

// Directions of the neighbour digits, in the order of the string's positions 1..4.
enum class MapDirection { Up = 0, Right = 1, Down = 2, Left = 3 };

// How a link from screen A to screen B reads from B's side: B links back to A
// (two-way), B has no link in the opposite direction (one-way), or B's
// opposite link names another screen (crossed).
enum class LinkKind { TwoWay, OneWay, Crossed };

struct MapLink {
    int From = 0;
    MapDirection Direction = MapDirection::Up;
    int To = 0;
    LinkKind Kind = LinkKind::TwoWay;
    // False when the link does not join two neighbouring places of the map:
    // one end is off the grid, or the screen it leads to sits elsewhere.
    bool Adjacent = false;

    bool operator==(const MapLink&) const = default;
};

// Why a screen or a link could not be laid out where its links say.
enum class ConflictKind {
    ReachedElsewhere, // the screen already has a place, not the one this link gives
    PlaceTaken,       // the place this link gives holds another screen
};

struct MapConflict {
    int From = 0;
    MapDirection Direction = MapDirection::Up;
    int To = 0;
    ConflictKind Kind = ConflictKind::ReachedElsewhere;

    bool operator==(const MapConflict&) const = default;
};

struct MapPlace {
    int Screen = 0;
    int Col = 0; // relative to screen 1 at (0, 0)
    int Row = 0;
    // On the row below the map: no link reaches it from screen 1, or every
    // place its links gave was taken.
    bool OffGrid = false;

    bool operator==(const MapPlace&) const = default;
};

// Where each screen of a level goes on its map. Screen 1 sits at the origin;
// links are followed breadth-first from it, in the order Up, Right, Down,
// Left of each screen (Up is one row up, Right one column right). A screen
// takes the first free place a link gives it. The screens that no link
// reaches, and those whose every place was taken, fill a row of their own
// below the map, in screen order, starting at the map's first column.
//
// The map shows screen 1, every screen whose string holds a link, a wall, an
// item or the water bar, and every screen that one of those links names. An
// untouched screen (stored as "0000", or an empty screen without links that
// the editor stored when it was left) is left out.
class MapLayout {
  public:
    static MapLayout Of(const ScreenStrings& screens);

    const std::vector<MapPlace>& Places() const { return places_; } // in screen order
    const std::vector<MapLink>& Links() const { return links_; }    // by screen, then direction
    const std::vector<MapConflict>& Conflicts() const { return conflicts_; }

    std::optional<MapPlace> PlaceOf(int screen) const;
    bool Shows(int screen) const { return PlaceOf(screen).has_value(); }

    // The rows and columns the places cover, the off-grid row included.
    int MinCol() const { return minCol_; }
    int MaxCol() const { return maxCol_; }
    int MinRow() const { return minRow_; }
    int MaxRow() const { return maxRow_; }

  private:
    std::vector<MapPlace> places_;
    std::vector<MapLink> links_;
    std::vector<MapConflict> conflicts_;
    int minCol_ = 0;
    int maxCol_ = 0;
    int minRow_ = 0;
    int maxRow_ = 0;
};

// The neighbour screen a string names in a direction: 0 for none, -1 for a
// digit outside 0..20 (only a damaged file holds one).
int LinkOf(const std::string& screenString, MapDirection direction);

MapDirection Opposite(MapDirection direction);

} // namespace pimo
