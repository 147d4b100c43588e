// The level-wide rules of the check, a table of small levels that each break
// one rule, and the check that follows a level a few screens at a time.

#include "levelcheck/DocumentCheck.h"
#include "levelcheck/LevelChecker.h"

#include "level/ItemKind.h"
#include "level/LevelDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace pimo {
namespace {

// A small playable level: screen 1 holds the player start (column 2, row 14)
// and the magenta key (column 5, row 5) and links Right to screen 2, which
// links back and holds the magenta door (column 10, row 3).
const std::map<int, std::string> kClean{{1, "0200c0Wk0Wd0WaE2k55"}, {2, "0001c0Wk0Wd0Wj3A"}};

// Builds a level from the screens a test names; the others keep their default strings. LinesStored
// is raised to the highest number given, so screens 1, 2 and 3 give 3. The keys are used as
// indexes unchecked, so they must be valid screen numbers.
LevelFileContent LevelOf(const std::map<int, std::string>& screens) {
    LevelFileContent level;
    for (const auto& [screen, text] : screens) {
        level.Screens[screen] = text;
        level.LinesStored = std::max(level.LinesStored, screen);
    }
    return level;
}

// Works on a copy of the clean level, so a case states just what differs: an entry for 1 or 2
// replaces that screen, another number adds one. It cannot take a screen away; the empty level
// therefore gives its own map.
std::map<int, std::string> CleanWith(const std::map<int, std::string>& changes) {
    std::map<int, std::string> screens = kClean;
    for (const auto& [screen, text] : changes)
        screens[screen] = text;
    return screens;
}

// The parts of a finding the cases compare. Line holds the screen number, and Link the screen a
// link finding points at, 0 for the rest. Pieces and Link have defaults, so a case without them
// can stop after the level.
struct Expected {
    CheckRule Rule;
    int Line;
    int Column;
    Severity Level;
    std::vector<FindingPiece> Pieces = {};
    int Link = 0;

    // Compares member by member, the order of Pieces included. A member added here takes part at
    // once, so Found must fill it as well, or it keeps its default.
    bool operator==(const Expected&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Expected. It prints the number of pieces, not their contents: two values that differ just in a
// piece's column look alike in the output.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << RuleId(e.Rule) << " " << e.Line << ":" << e.Column
        << (e.Level == Severity::Error ? " error" : " warning") << " pieces " << e.Pieces.size()
        << " link " << e.Link;
}

std::vector<Expected> Found(const std::vector<LevelFinding>& findings) {
    std::vector<Expected> found;
    for (const LevelFinding& f : findings)
        found.push_back({f.Finding.Rule, f.Line, f.Finding.Column, f.Finding.Level,
                         f.Finding.Pieces, f.Finding.Link});
    return found;
}

std::string Messages(const std::vector<LevelFinding>& findings) {
    std::string text;
    for (const LevelFinding& f : findings)
        text += std::to_string(f.Line) + ":" + std::to_string(f.Finding.Column) + " " +
                std::string(RuleId(f.Finding.Rule)) + ": " + f.Finding.Message + "\n";
    return text;
}

constexpr auto E = Severity::Error;
constexpr auto W = Severity::Warning;

// One small level and what the check must say of it. Fragment is looked for in the first finding
// alone; an empty one matches whatever message is there.
struct RuleCase {
    const char* Name;
    std::map<int, std::string> Screens;
    std::vector<Expected> Findings;
    const char* Fragment; // in the first finding's message
};

// Columns follow from the strings: neighbours and three empty rows take 13 characters, and an
// entry is a letter, a row digit and a column digit. In "0200c0Wk0Wd0WaE2k55aE5" the entries start
// at 14, 17 and 20, so the second player start is reported at column 20, and "aE2" is row 14,
// column 2. Findings must stand in the order CheckLevel returns them.
const std::vector<RuleCase>& RuleCases() {
    static const std::vector<RuleCase> cases{
        {"the clean level", kClean, {}, ""},
        {"no player start on screen 1",
         CleanWith({{1, "0200c0Wk0Wd0Wk55"}}),
         {{CheckRule::PlayerStart, 1, 1, E}},
         "screen 1 has no player start"},
        {"a player start on another screen",
         CleanWith({{2, "0001c0Wk0Wd0Wj3AaE2"}}),
         {{CheckRule::PlayerStart, 2, 17, E, {{ikPlayer, 2, 14}}}},
         "Player start at column 2, row 14 on screen 2; the level starts on screen 1"},
        {"two player starts on screen 1",
         CleanWith({{1, "0200c0Wk0Wd0WaE2k55aE5"}}),
         {{CheckRule::PlayerStart, 1, 20, E, {{ikPlayer, 2, 14}, {ikPlayer, 5, 14}}}},
         "2 player starts on screen 1 (the second at column 5, row 14)"},
        {"a door without its key",
         CleanWith({{1, "0200c0Wk0Wd0WaE2"}}),
         {{CheckRule::DoorWithoutKey, 2, 14, E, {{ikDoorM, 10, 3}}}},
         "Magenta door at column 10, row 3 on screen 2, and no Magenta key anywhere"},
        {"a key without its door",
         CleanWith({{2, "0001c0Wk0Wd0W"}}),
         {{CheckRule::KeyWithoutDoor, 1, 17, W, {{ikKeyM, 5, 5}}}},
         "Magenta key at column 5, row 5 on screen 1, and no Magenta door anywhere"},
        {"a screen no link reaches",
         CleanWith({{3, "0000c0Wk0Wd0We44"}}),
         {{CheckRule::UnreachableScreen, 3, 1, W}},
         "screen 3 holds walls or items, but no chain of links from screen 1 reaches it"},
        {"a link to an empty screen",
         CleanWith({{1, "0230c0Wk0Wd0WaE2k55"}}),
         {{CheckRule::OneWayLink, 1, 3, W, {}, 3}, {CheckRule::LinkToEmpty, 1, 3, W, {}, 3}},
         "screen 1 links Down to screen 3, but screen 3 has no Up link"},
        {"a link to no screen",
         CleanWith({{1, "L200c0Wk0Wd0WaE2k55"}}),
         {{CheckRule::LoadChanges, 1, 1, E}, {CheckRule::LinkToEmpty, 1, 1, E, {}, 1}},
         "Up neighbour \"L\" reads as 21"},
        {"a link without its way back",
         CleanWith({{2, "0000c0Wk0Wd0Wj3A"}}),
         {{CheckRule::OneWayLink, 1, 2, W, {}, 2}},
         "screen 1 links Right to screen 2, but screen 2 has no Left link"},
        {"a screen the editor would store otherwise",
         CleanWith({{2, "0001c0Wk0Wd0Wj3:"}}),
         {{CheckRule::LoadChanges, 2, 16, E}},
         "digit \":\" reads as 10"},
        {"a string the export cuts",
         CleanWith({{2, "0001c0Wk0Wd0Wj3A" +
                            [] {
                                // The string before these has 16 characters, so 22 entries of 3
                                // bring it to 82, two past the 80 the export keeps. With 21 it
                                // would be 79 and nothing would be cut.
                                std::string spiders;
                                for (int k = 0; k < 22; ++k)
                                    spiders += "e44";
                                return spiders;
                            }()}}),
         {{CheckRule::ExportCut, 2, 81, W}},
         "82 characters"},
        {"an apostrophe",
         CleanWith({{2, "0001c0Wk0Wd0Wj3Ae'1"}}),
         {{CheckRule::Apostrophe, 2, 18, E}},
         "apostrophe"},
        {"an empty level has nothing to play yet", {{1, "0000c0Wk0Wd0W"}}, {}, ""},
    };
    return cases;
}

TEST(LevelRules, EachSmallLevelBreaksItsRule) {
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.Name);
        const std::vector<LevelFinding> findings = CheckLevel(LevelOf(c.Screens));
        EXPECT_EQ(Found(findings), c.Findings) << Messages(findings);
        // EXPECT_EQ does not stop the test, and front() of an empty vector is undefined, so the
        // message is looked at only when there is one.
        if (!findings.empty()) {
            EXPECT_NE(findings.front().Finding.Message.find(c.Fragment), std::string::npos)
                << Messages(findings);
        }
    }
}

// Checks each case once per rule and compares with the full result minus that rule's findings.
// This catches a rule whose result depends on another being switched on, and a finding lost or
// reordered. LevelFinding's own comparison is used here, not Expected.
TEST(LevelRules, IgnoredRulesAreLeftOutAndNothingElse) {
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.Name);
        const std::vector<LevelFinding> all = CheckLevel(LevelOf(c.Screens));
        for (const CheckRuleInfo& rule : CheckRules()) {
            CheckOptions options;
            options.Ignored.set(IndexOf(rule.Rule));
            std::vector<LevelFinding> expected;
            for (const LevelFinding& f : all)
                if (f.Finding.Rule != rule.Rule)
                    expected.push_back(f);
            EXPECT_EQ(CheckLevel(LevelOf(c.Screens), options), expected) << rule.Id;
        }
    }
}

TEST(LevelRules, EveryRuleHasItsIdAndKindsKeepTheirRules) {
    EXPECT_EQ(CheckRules().size(), kCheckRuleCount);
    for (const CheckRuleInfo& rule : CheckRules()) {
        // Looking an id up must lead back to its rule, so if two rules shared an id, at least one
        // of them would fail here.
        EXPECT_EQ(FindCheckRule(rule.Id), rule.Rule);
        EXPECT_FALSE(rule.Summary.empty());
    }
    EXPECT_EQ(FindCheckRule("Player-Start"), std::nullopt);
    EXPECT_EQ(RuleOf(FindingKind::LongString), CheckRule::ExportCut);
    EXPECT_EQ(RuleOf(FindingKind::SecondItem), CheckRule::LoadChanges);
    EXPECT_EQ(RuleOf(FindingKind::DataAfterCtrlZ), CheckRule::LoadChanges);
}

// Many doors of a colour on one screen are one finding that names them all;
// a screen's findings are capped, the rest counted under the rule of the
// first one left out.
TEST(LevelRules, DoorsOfAScreenAreOneFindingAndTheCapCountsTheRest) {
    std::string doors = "0000c0Wk0Wd0WaE2";
    // Adds p31, p32 and p33: three doors in row 3, columns 1 to 3, with no key in the level.
    for (int k = 0; k < 3; ++k)
        doors += "p3" + std::string(1, static_cast<char>('1' + k));
    std::vector<LevelFinding> findings = CheckLevel(LevelOf({{1, doors}}));
    ASSERT_EQ(findings.size(), 1u) << Messages(findings);
    EXPECT_EQ(findings[0].Finding.Pieces.size(), 3u);
    EXPECT_EQ(findings[0].Finding.Message,
              "3 Red doors on screen 1 (the first at column 1, row 3), and no Red key anywhere in "
              "the level");

    std::string rubbish = "0000c0Wk0Wd0WaE2";
    // 25 entries whose letter names no item are more than the cap lets through. They also bring
    // the string to 16 + 75 = 91 characters, past the 80 the export keeps, which the last part of
    // the test relies on. A cap raised beyond them needs more entries here.
    for (int k = 0; k < 25; ++k)
        rubbish += "#11";
    CheckOptions options;
    findings = CheckLevel(LevelOf({{1, rubbish}}), options);
    ASSERT_EQ(findings.size(), kMaxFindingsPerScreen + 1);
    EXPECT_EQ(findings.back().Finding.Kind, FindingKind::MoreFindings);
    EXPECT_EQ(findings.back().Finding.Rule, CheckRule::LoadChanges);
    // Ignored findings do not use up the cap: with the rule off, neither the entries nor the
    // closing count is left.
    options.Ignored.set(IndexOf(CheckRule::LoadChanges));
    findings = CheckLevel(LevelOf({{1, rubbish}}), options);
    // Left: the string the export cuts.
    ASSERT_EQ(findings.size(), 1u) << Messages(findings);
    EXPECT_EQ(findings[0].Finding.Rule, CheckRule::ExportCut);
}

// The check that keeps its screens: after any sequence of changed screens it
// finds what a fresh check of the whole level finds, and reads only the
// strings that changed.
TEST(LevelChecker, FollowsChangesAsAFreshCheckWould) {
    // The strings act on each other: links with and without a way back, a key and its door on
    // different screens, player starts, a link out of range, and short or empty strings. Changing
    // one screen can so alter what is found for another whose string stayed the same.
    std::vector<std::string> pool{"0000",
                                  "0000c0Wk0Wd0W",
                                  "0200c0Wk0Wd0WaE2k55",
                                  "0001c0Wk0Wd0Wj3A",
                                  "0300c0Wk0Wd0Wo44",
                                  "3040c0Wk0Wd0We44n21",
                                  "0L00c0Wk0Wd0Wp11",
                                  "0000c0Wk0Wd0WaE2aE3q12",
                                  "",
                                  "0:"};
    std::mt19937 rng(31);
    LevelChecker checker;
    LevelFileContent level;
    level.LinesStored = ScreenStrings::kScreenCount;
    for (int step = 0; step < 300; ++step) {
        const int screen = std::uniform_int_distribution<int>(1, 20)(rng);
        // The bounds 0 to 9 match the ten strings of the pool; one added there is not drawn until
        // they change.
        const std::string& text = pool[std::uniform_int_distribution<std::size_t>(0, 9)(rng)];
        const int before = checker.ScreensChecked();
        // Taken before the assignment, which would make the two equal. Drawing the string a screen
        // already has is part of the test: Take must then read nothing.
        const bool differs = level.Screens[screen] != text;
        level.Screens[screen] = text;
        checker.Take(screen, text);
        EXPECT_EQ(checker.ScreensChecked() - before, differs ? 1 : 0);
        ASSERT_EQ(checker.Findings(), CheckLevel(level)) << "step " << step;
    }
}

TEST(DocumentCheck, FollowsEditsUndoAndRedoCheckingOnlyTheScreensTouched) {
    LevelDocument document;
    document.SetColourDefaults();
    DocumentCheck check(document);
    EXPECT_TRUE(check.Findings().empty());
    const int all = check.ScreensChecked();

    // A spider on screen 1: a level without a player start.
    const int spider = document.PlaceFromPalette(ikSpider).Slots.front();
    // Without the spider the document gave no findings: the missing start counts once the level
    // holds something.
    ASSERT_EQ(check.Findings().size(), 1u);
    EXPECT_EQ(check.Findings()[0].Finding.Rule, CheckRule::PlayerStart);
    EXPECT_EQ(check.ScreensChecked() - all, 1);

    const int player = document.PlaceFromPalette(ikPlayer).Slots.front();
    EXPECT_TRUE(check.Findings().empty());
    document.DropItem(player, 40, 520);
    // Noted after the player was dropped, so the difference below covers the spider's move alone.
    const int checked = check.ScreensChecked();
    document.DropItem(spider, 400, 120); // a move: screen 1 alone is read again
    EXPECT_TRUE(check.Findings().empty());
    EXPECT_EQ(check.ScreensChecked() - checked, 1);

    // A player start taken to screen 7 as a duplicate of screen 1 would.
    document.GoToScreen(7, false);
    document.PlaceFromPalette(ikPlayer);
    // One edit gives two findings: screen 7 now holds an item though no link leads to it, and its
    // player start is not on screen 1.
    ASSERT_EQ(check.Findings().size(), 2u) << Messages(check.Findings());
    EXPECT_EQ(check.Findings()[0].Finding.Rule, CheckRule::UnreachableScreen);
    EXPECT_EQ(check.Findings()[1].Finding.Rule, CheckRule::PlayerStart);
    EXPECT_EQ(check.Findings()[1].Line, 7);
    const std::uint64_t revision = check.Revision();
    document.Undo();
    EXPECT_TRUE(check.Findings().empty()) << Messages(check.Findings());
    // The revision rises on an undo too, although the findings return to what they were: it marks
    // a change, not a state.
    EXPECT_GT(check.Revision(), revision);
    document.Redo();
    EXPECT_EQ(check.Findings().size(), 2u);
    // What the document would save, checked whole, finds the same.
    LevelFileContent saved;
    saved.Screens = document.LevelStrings();
    saved.LinesStored = ScreenStrings::kScreenCount;
    EXPECT_EQ(check.Findings(), CheckLevel(saved));
}

} // namespace
} // namespace pimo
