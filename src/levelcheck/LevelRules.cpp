/*
 * Finds what is wrong between screens rather than inside one, reading the summaries and no level
 * string. Separate passes look at links, player starts, doors and keys, reachability and empty
 * targets, and append to a shared list of findings. Positions 1..4 serve twice: they pick a link
 * in a summary, and they are the columns of the link digits, so a link finding points at its own
 * digit. The passes do not depend on one another; their order matters just for findings that later
 * tie on screen and column.
 */
#include "LevelRules.h"

#include "level/AutoReturn.h"
#include "level/ItemKind.h"
#include "level/LinkAnalysis.h"

#include <utility>

namespace pimo {

namespace {

constexpr int kScreens = ScreenStrings::kScreenCount;

// Links hold the digit's value as read, so it may be 0 for no neighbour, above 20 or even
// negative; this must be tested before the number is used as an index.
bool NamesScreen(int number) {
    return number >= 1 && number <= kScreens;
}

const ScreenSummary& At(const LevelSummaries& summaries, int screen) {
    return summaries[static_cast<std::size_t>(screen)];
}

std::string Screen(int screen) {
    return "screen " + std::to_string(screen);
}

std::string Place(const FindingPiece& piece) {
    return "column " + std::to_string(piece.Col) + ", row " + std::to_string(piece.Row);
}

// The items of one kind on a screen, in the order of its string.
std::vector<SummaryItem> ItemsOf(const ScreenSummary& summary, int kind) {
    std::vector<SummaryItem> items;
    for (const SummaryItem& item : summary.Items)
        if (item.Piece.Kind == kind)
            items.push_back(item);
    return items;
}

std::vector<FindingPiece> PiecesOf(const std::vector<SummaryItem>& items) {
    std::vector<FindingPiece> pieces;
    pieces.reserve(items.size());
    for (const SummaryItem& item : items)
        pieces.push_back(item.Piece);
    return pieces;
}

// The rule comes from the kind through MakeFinding. `link` is the position 1..4 of the link
// concerned, and 0 when the finding is about something else.
LevelFinding Found(int screen, int column, Severity level, FindingKind kind, std::string message,
                   std::vector<FindingPiece> pieces = {}, int link = 0) {
    LevelFinding finding{screen, MakeFinding(column, level, kind, std::move(message))};
    finding.Finding.Pieces = std::move(pieces);
    finding.Finding.Link = link;
    return finding;
}

// A link is two-way when the neighbour's link at the reverse position names this screen. If screen
// 3 links to 7 and 7 has 0 or 5 at the reverse position, screen 3 gets the warning; should 7 link
// to 5 there, that link is judged on its own when the loop comes to 7.
void OneWayLinks(const LevelSummaries& summaries, std::vector<LevelFinding>& findings) {
    for (int screen = 1; screen <= kScreens; ++screen) {
        for (int position = 1; position <= 4; ++position) {
            const int neighbour =
                At(summaries, screen).Links[static_cast<std::size_t>(position - 1)];
            if (!NamesScreen(neighbour))
                continue;
            const int back = At(summaries, neighbour)
                                 .Links[static_cast<std::size_t>(ReversePosition(position) - 1)];
            if (back == screen)
                continue;
            const OneWayLink link{screen, position, neighbour, back};
            findings.push_back(Found(screen, position, Severity::Warning, FindingKind::OneWayLink,
                                     OneWayLinkMessage(link), {}, position));
        }
    }
}

// Screen 1 needs one start and the others none, so a level whose single start lies on screen 5
// gets two errors: one for the lack on screen 1 and one at the start on screen 5.
void PlayerStarts(const LevelSummaries& summaries, std::vector<LevelFinding>& findings) {
    bool holdsPieces = false;
    // Pieces on a screen other than 1 count too: the missing start is reported as soon as anything
    // is placed in the level.
    for (int screen = 1; screen <= kScreens; ++screen)
        holdsPieces = holdsPieces || At(summaries, screen).HoldsPieces;
    for (int screen = 1; screen <= kScreens; ++screen) {
        const std::vector<SummaryItem> starts = ItemsOf(At(summaries, screen), ikPlayer);
        const auto count = std::to_string(starts.size());
        if (screen == 1) {
            // A level with nothing placed yet has nothing to start.
            if (starts.empty() && holdsPieces)
                findings.push_back(Found(1, 1, Severity::Error, FindingKind::PlayerStart,
                                         "screen 1 has no player start; the level starts there"));
            else if (starts.size() > 1)
                findings.push_back(Found(1, starts[1].Position, Severity::Error,
                                         FindingKind::PlayerStart,
                                         count + " player starts on screen 1 (the second at " +
                                             Place(starts[1].Piece) + "); a level has one",
                                         PiecesOf(starts)));
            continue;
        }
        if (starts.empty())
            continue;
        findings.push_back(
            Found(screen, starts[0].Position, Severity::Error, FindingKind::PlayerStart,
                  (starts.size() == 1
                       ? "Player start at " + Place(starts[0].Piece) + " on " + Screen(screen)
                       : count + " player starts on " + Screen(screen) + " (the first at " +
                             Place(starts[0].Piece) + ")") +
                      "; the level starts on screen 1",
                  PiecesOf(starts)));
    }
}

// Doors of a colour without its key anywhere (an error: the door stays
// shut), or keys without their door (a warning: a key that opens nothing).
void DoorsAndKeys(const LevelSummaries& summaries, const CheckOptions& options,
                  std::vector<LevelFinding>& findings) {
    struct Colour {
        int Door;
        int Key;
    };
    constexpr Colour kColours[] = {{ikDoorM, ikKeyM}, {ikDoorG, ikKeyG}, {ikDoorR, ikKeyR}};
    const auto anywhere = [&](int kind) {
        for (int screen = 1; screen <= kScreens; ++screen)
            if (At(summaries, screen).Holds(kind))
                return true;
        return false;
    };
    struct Side {
        FindingKind Kind;
        Severity Level;
    };
    // One finding per screen that holds the present kind. With two doors on screen 4, one on
    // screen 9 and no key, screen 4 gets a finding that counts 2 and points at the first, and
    // screen 9 one that names its place.
    const auto report = [&](int present, int missing, const Side& side) {
        for (int screen = 1; screen <= kScreens; ++screen) {
            const std::vector<SummaryItem> items = ItemsOf(At(summaries, screen), present);
            if (items.empty())
                continue;
            const std::string words = KindWords(present);
            findings.push_back(
                Found(screen, items[0].Position, side.Level, side.Kind,
                      (items.size() == 1
                           ? words + " at " + Place(items[0].Piece) + " on " + Screen(screen)
                           : std::to_string(items.size()) + " " + words + "s on " + Screen(screen) +
                                 " (the first at " + Place(items[0].Piece) + ")") +
                          ", and no " + KindWords(missing) + " anywhere in the level",
                      PiecesOf(items)));
        }
    };
    // A colour with both its door and its key, or with neither, gives no finding. Number and place
    // do not matter: one key on one screen answers for the doors of its colour on all of them.
    for (const Colour& colour : kColours) {
        const bool doors = anywhere(colour.Door);
        const bool keys = anywhere(colour.Key);
        if (doors && !keys && options.Reports(CheckRule::DoorWithoutKey))
            report(colour.Door, colour.Key, {FindingKind::DoorWithoutKey, Severity::Error});
        if (keys && !doors && options.Reports(CheckRule::KeyWithoutDoor))
            report(colour.Key, colour.Door, {FindingKind::KeyWithoutDoor, Severity::Warning});
    }
}

// Walks the links breadth first from screen 1, in the direction they are written. If 1 links to 2
// and 2 to 5, both are reached; a screen 7 that links to 1 is not, unless a reached screen links
// to it.
void UnreachableScreens(const LevelSummaries& summaries, std::vector<LevelFinding>& findings) {
    std::array<bool, kScreens + 1> reached{};
    std::array<int, kScreens> queue{};
    std::size_t head = 0;
    std::size_t tail = 0;
    reached[1] = true;
    queue[tail++] = 1;
    while (head < tail) {
        const int screen = queue[head++];
        for (const int to : At(summaries, screen).Links)
            if (NamesScreen(to) && !reached[static_cast<std::size_t>(to)]) {
                // Marked when queued, not when taken out: a screen so enters the queue at most
                // once, the 20 places are enough and a ring of links ends.
                reached[static_cast<std::size_t>(to)] = true;
                queue[tail++] = to;
            }
    }
    // An unreached screen without pieces is passed over, even when it has links of its own.
    for (int screen = 2; screen <= kScreens; ++screen)
        if (At(summaries, screen).HoldsPieces && !reached[static_cast<std::size_t>(screen)])
            findings.push_back(
                Found(screen, 1, Severity::Warning, FindingKind::UnreachableScreen,
                      Screen(screen) +
                          " holds walls or items, but no chain of links from screen 1 reaches it"));
}

void LinksToEmpty(const LevelSummaries& summaries, std::vector<LevelFinding>& findings) {
    for (int screen = 1; screen <= kScreens; ++screen) {
        for (int position = 1; position <= 4; ++position) {
            const int to = At(summaries, screen).Links[static_cast<std::size_t>(position - 1)];
            const std::string link =
                Screen(screen) + " links " + std::string(DirectionName(position)) + " to ";
            if (to == 0)
                continue;
            // The number is out of range here, so this test has to come before At(summaries, to).
            if (!NamesScreen(to))
                findings.push_back(
                    Found(screen, position, Severity::Error, FindingKind::LinkToEmpty,
                          link + std::to_string(to) + ", which names no screen; screens are 1..20",
                          {}, position));
            else if (At(summaries, to).Empty())
                findings.push_back(Found(screen, position, Severity::Warning,
                                         FindingKind::LinkToEmpty,
                                         link + Screen(to) + ", which is empty", {}, position));
        }
    }
}

} // namespace

void CheckLevelRules(const LevelSummaries& summaries, const CheckOptions& options,
                     std::vector<LevelFinding>& findings) {
    if (options.Reports(CheckRule::OneWayLink))
        OneWayLinks(summaries, findings);
    if (options.Reports(CheckRule::PlayerStart))
        PlayerStarts(summaries, findings);
    // Called without a test because it covers two rules and asks `options` for each itself.
    DoorsAndKeys(summaries, options, findings);
    if (options.Reports(CheckRule::UnreachableScreen))
        UnreachableScreens(summaries, findings);
    if (options.Reports(CheckRule::LinkToEmpty))
        LinksToEmpty(summaries, findings);
}

} // namespace pimo
