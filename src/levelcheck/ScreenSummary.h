#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pimo {

// A wall or item a finding names, by what the editor shows of it.
struct FindingPiece {
    int Kind = 0;
    int Col = 0;
    int Row = 0;

    bool operator==(const FindingPiece&) const = default;
};

// An item of a screen as the editor loads it, and where its entry lies in the
// string (1-based).
struct SummaryItem {
    FindingPiece Piece;
    int Position = 0;

    bool operator==(const SummaryItem&) const = default;
};

// What the level-wide rules need of one screen, kept by the check with the
// screen's own findings so that a change of one screen never makes the others
// be read again.
struct ScreenSummary {
    // The neighbour digits' values as the editor reads them (Up, Right, Down,
    // Left): 0 no link, 1..20 a screen, anything else no screen.
    std::array<int, 4> Links{};
    // Walls, items or the water bar.
    bool HoldsPieces = false;
    // The kinds of the items and walls it holds, bit k for kind code k (0..31).
    std::uint32_t Kinds = 0;
    // The player starts, doors and keys, in the order of the string.
    std::vector<SummaryItem> Items;

    // Nothing to enter: no link, no wall, no item, no water.
    bool Empty() const { return !HoldsPieces && Links == std::array<int, 4>{}; }
    bool Holds(int kind) const { return kind >= 0 && kind < 32 && ((Kinds >> kind) & 1u) != 0; }

    bool operator==(const ScreenSummary&) const = default;
};

} // namespace pimo
