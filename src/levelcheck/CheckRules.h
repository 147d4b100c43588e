#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

namespace pimo {

enum class Severity { Warning, Error };

// The rules of the level check. Each finding belongs to one; a report names it
// by its id, and `pimo-level check --ignore ID` leaves it out.
enum class CheckRule {
    LoadChanges,       // what the editor would not keep as written when it loads a screen
    ExportCut,         // a string longer than the 80 characters the export keeps
    Apostrophe,        // an apostrophe, which ends the export's text early
    OneWayLink,        // a neighbour link without its way back
    PlayerStart,       // no player start on screen 1, one elsewhere, more than one
    DoorWithoutKey,    // a door of a colour whose key is nowhere in the level
    KeyWithoutDoor,    // a key of a colour whose door is nowhere in the level
    UnreachableScreen, // a screen with walls or items that no links from screen 1 reach
    LinkToEmpty,       // a link to an empty screen or to no screen at all
};

inline constexpr std::size_t kCheckRuleCount = 9;

struct CheckRuleInfo {
    CheckRule Rule;
    std::string_view Id;      // "player-start": stable, shown in every report
    Severity Level;           // the severity of its findings (load-changes and
                              // link-to-empty also report some of the other one)
    std::string_view Summary; // one line for `check --list-rules`
};

// The rules in the order `check --list-rules` shows them.
const std::array<CheckRuleInfo, kCheckRuleCount>& CheckRules();

const CheckRuleInfo& InfoOf(CheckRule rule);

inline std::string_view RuleId(CheckRule rule) {
    return InfoOf(rule).Id;
}

// The rule with this id, or nothing.
std::optional<CheckRule> FindCheckRule(std::string_view id);

// A set of rules, e.g. those a check leaves out.
using RuleSet = std::bitset<kCheckRuleCount>;

inline std::size_t IndexOf(CheckRule rule) {
    return static_cast<std::size_t>(rule);
}

// What a check reports.
struct CheckOptions {
    RuleSet Ignored; // rules whose findings are left out

    bool Reports(CheckRule rule) const { return !Ignored.test(IndexOf(rule)); }
};

} // namespace pimo
