/*
 * Holds the fixed table of level checks, giving each rule its id, severity and description. The
 * table is laid out so that a rule's numeric value is its row, which a compile-time test enforces;
 * lookup by rule can then index directly, while lookup by id searches the rows.
 */
#include "CheckRules.h"

namespace pimo {

namespace {

// A rule added here needs its row in code order, and its place in the
// documentation of `pimo-level check`.
constexpr std::array<CheckRuleInfo, kCheckRuleCount> kRules{{
    {CheckRule::LoadChanges, "load-changes", Severity::Error,
     "what the editor would not keep as written when it loads a screen"},
    {CheckRule::ExportCut, "export-cut", Severity::Warning,
     "a string longer than the 80 characters the assembler export keeps"},
    {CheckRule::Apostrophe, "apostrophe", Severity::Error,
     "an apostrophe, which ends the assembler's text early"},
    {CheckRule::OneWayLink, "one-way-link", Severity::Warning,
     "a neighbour link whose screen does not link back"},
    {CheckRule::PlayerStart, "player-start", Severity::Error,
     "no player start on screen 1, a player start on another screen, or more than one"},
    {CheckRule::DoorWithoutKey, "door-without-key", Severity::Error,
     "a door of a colour with no key of that colour anywhere in the level"},
    {CheckRule::KeyWithoutDoor, "key-without-door", Severity::Warning,
     "a key of a colour with no door of that colour anywhere in the level"},
    {CheckRule::UnreachableScreen, "unreachable-screen", Severity::Warning,
     "a screen with walls or items that no chain of links from screen 1 reaches"},
    {CheckRule::LinkToEmpty, "link-to-empty", Severity::Warning,
     "a link to an empty screen (an error: to a number outside 1..20)"},
}};

// Compares each row's rule value with its position. If the rows at 3 and 4 were swapped, k = 3
// would meet the value 4 and the build would stop, instead of a rule being reported with another's
// id and severity.
constexpr bool InCodeOrder() {
    for (std::size_t k = 0; k < kRules.size(); ++k)
        if (static_cast<std::size_t>(kRules[k].Rule) != k)
            return false;
    return true;
}
static_assert(InCodeOrder(), "every rule in its place");

} // namespace

const std::array<CheckRuleInfo, kCheckRuleCount>& CheckRules() {
    return kRules;
}

const CheckRuleInfo& InfoOf(CheckRule rule) {
    return kRules[IndexOf(rule)];
}

// The id must match exactly, including case; an unknown or empty one gives nullopt, which the
// caller has to handle.
std::optional<CheckRule> FindCheckRule(std::string_view id) {
    for (const CheckRuleInfo& info : kRules)
        if (info.Id == id)
            return info.Rule;
    return std::nullopt;
}

} // namespace pimo
