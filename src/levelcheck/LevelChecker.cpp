/*
 * Checks a whole level from its screens' own findings and summaries. The class keeps both per
 * screen between calls and rebuilds the joined list when a string has changed; the free function
 * does the same once for a level file and keeps nothing. Both end in one assembly step, which
 * drops ignored rules, adds the level-wide findings, sorts and then caps.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace pimo {

namespace {

// A 1 MiB line of rubbish holds hundreds of thousands of findings; a reader
// needs the first few of each screen and how many more there are.
std::vector<LevelFinding> CapPerScreen(std::vector<LevelFinding> findings) {
    // The list must already be grouped by Line, because a screen's findings are taken as one
    // unbroken run from k to end. With kMaxFindingsPerScreen + 3 of them, the first
    // kMaxFindingsPerScreen are kept and the closing line says "and 3 more on this screen".
    std::vector<LevelFinding> kept;
    kept.reserve(findings.size());
    std::size_t k = 0;
    while (k < findings.size()) {
        std::size_t end = k;
        while (end < findings.size() && findings[end].Line == findings[k].Line)
            ++end;
        const std::size_t shown = std::min(end - k, kMaxFindingsPerScreen);
        for (std::size_t n = k; n < k + shown; ++n)
            kept.push_back(std::move(findings[n]));
        if (k + shown < end) {
            bool errors = false;
            for (std::size_t n = k + shown; n < end; ++n)
                errors = errors || findings[n].Finding.Level == Severity::Error;
            ScreenFinding more =
                MakeFinding(findings[k + shown].Finding.Column,
                            errors ? Severity::Error : Severity::Warning, FindingKind::MoreFindings,
                            "and " + std::to_string(end - k - shown) + " more on this screen");
            // MakeFinding would file this line under load-changes by its kind; it takes the rule
            // of the first finding left out instead.
            more.Rule = findings[k + shown].Finding.Rule;
            kept.push_back({findings[k].Line, std::move(more)});
        }
        k = end;
    }
    return kept;
}

void CheckScreenNumber(int screen) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " outside 1..20");
}

} // namespace

LevelChecker::LevelChecker(CheckOptions options) : options_(options) {}

void LevelChecker::Take(int screen, std::string_view text) {
    CheckScreenNumber(screen);
    Kept& kept = kept_[static_cast<std::size_t>(screen)];
    // An untouched slot holds kEmptyScreen with no findings, which is what a check of that string
    // gives, so a first Take of it may stop here too.
    if (kept.Text == text)
        return;
    // Checked before anything kept is overwritten: if this throws, the old string, findings and
    // summary still belong together.
    CheckedScreen checked = CheckAndSummarise(text);
    kept.Text.assign(text);
    kept.Own = std::move(checked.Findings);
    summaries_[static_cast<std::size_t>(screen)] = std::move(checked.Summary);
    fresh_ = false;
    ++screensChecked_;
}

void LevelChecker::TakeAll(const ScreenStrings& screens) {
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        Take(screen, screens[screen]);
}

const ScreenSummary& LevelChecker::Summary(int screen) const {
    CheckScreenNumber(screen);
    return summaries_[static_cast<std::size_t>(screen)];
}

namespace {

// The findings in order of screen and column, the level-wide ones added,
// those of ignored rules left out, capped per screen.
std::vector<LevelFinding> Assemble(std::vector<LevelFinding> all, const LevelSummaries& summaries,
                                   const CheckOptions& options) {
    // Ignored findings go before the cap, so they neither take a place nor count among the rest.
    std::erase_if(all, [&](const LevelFinding& f) { return !options.Reports(f.Finding.Rule); });
    CheckLevelRules(summaries, options, all);
    // Findings at the same screen and column keep the order they were added in, the screen's own
    // before the level-wide ones.
    std::stable_sort(all.begin(), all.end(), [](const LevelFinding& a, const LevelFinding& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Finding.Column < b.Finding.Column;
    });
    return CapPerScreen(std::move(all));
}

} // namespace

std::vector<LevelFinding> LevelChecker::Collect(std::vector<LevelFinding> findings) const {
    std::vector<LevelFinding> all;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        for (const ScreenFinding& finding : kept_[static_cast<std::size_t>(screen)].Own)
            if (options_.Reports(finding.Rule))
                all.push_back({screen, finding});
    for (LevelFinding& finding : findings)
        all.push_back(std::move(finding));
    return Assemble(std::move(all), summaries_, options_);
}

// The returned reference is to a member that a later call rewrites after a Take; copy it to keep a
// list.
const std::vector<LevelFinding>& LevelChecker::Findings() {
    if (!fresh_) {
        findings_ = Collect({});
        fresh_ = true;
    }
    return findings_;
}

std::vector<LevelFinding> LevelChecker::FindingsWith(std::vector<LevelFinding> fileFindings) {
    if (fileFindings.empty())
        return Findings();
    return Collect(std::move(fileFindings));
}

std::vector<LevelFinding> CheckLevel(const LevelFileContent& level, const CheckOptions& options) {
    // Checked once: each line's findings move into the result, no string is kept.
    std::vector<LevelFinding> all;
    LevelSummaries summaries;
    // Screens past the last stored line keep their default summaries, and lines past 20 are not
    // checked one by one.
    for (int line = 1; line <= level.LinesStored && line <= ScreenStrings::kScreenCount; ++line) {
        CheckedScreen checked = CheckAndSummarise(level.Screens[line]);
        for (ScreenFinding& finding : checked.Findings)
            all.push_back({line, std::move(finding)});
        summaries[static_cast<std::size_t>(line)] = std::move(checked.Summary);
    }
    if (const LevelFinding hidden = CtrlZFinding(level); hidden.Line > 0)
        all.push_back(hidden);
    if (level.TooManyLines)
        all.push_back(ExtraLinesFinding(level));
    return Assemble(std::move(all), summaries, options);
}

} // namespace pimo
