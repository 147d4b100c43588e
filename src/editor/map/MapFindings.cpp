#include "MapFindings.h"

#include "levelcheck/ScreenCheck.h"

namespace pimo::ui {

namespace {

ScreenFindings Shown(const std::vector<LevelFinding>& level) {
    ScreenFindings findings;
    for (const LevelFinding& finding : level) {
        if (finding.Line < 1 || finding.Line > ScreenStrings::kScreenCount)
            continue;
        findings[static_cast<std::size_t>(finding.Line)].push_back(
            "column " + std::to_string(finding.Finding.Column) + ": " +
            (finding.Finding.Level == Severity::Error ? "error: " : "warning: ") +
            finding.Finding.Message);
    }
    return findings;
}

LevelFileContent LevelOfScreens(const ScreenStrings& screens) {
    LevelFileContent level;
    level.Screens = screens;
    level.LinesStored = screens.LastUsedScreen();
    return level;
}

} // namespace

ScreenFindings FindingsOf(const ScreenStrings& screens) {
    return Shown(CheckLevel(LevelOfScreens(screens)));
}

struct MapChecker::Kept {
    std::array<std::vector<ScreenFinding>, ScreenStrings::kScreenCount + 1> Own;
    std::array<bool, ScreenStrings::kScreenCount + 1> Checked{};
};

MapChecker::MapChecker() : kept_(std::make_unique<Kept>()) {}

MapChecker::~MapChecker() = default;

const ScreenFindings& MapChecker::Check(const ScreenStrings& screens) {
    kept_->Checked.fill(false);
    return Check(screens, {});
}

const ScreenFindings& MapChecker::Check(const ScreenStrings& screens,
                                        const std::vector<int>& changed) {
    for (int screen : changed)
        if (screen >= 1 && screen <= ScreenStrings::kScreenCount)
            kept_->Checked[static_cast<std::size_t>(screen)] = false;
    const LevelFileContent level = LevelOfScreens(screens);
    findings_ =
        Shown(CheckLevel(level, [this, &level](int line) -> const std::vector<ScreenFinding>& {
            const auto k = static_cast<std::size_t>(line);
            if (!kept_->Checked[k]) {
                kept_->Own[k] = CheckScreen(level.Screens[line]);
                kept_->Checked[k] = true;
                ++screensChecked_;
            }
            return kept_->Own[k];
        }));
    return findings_;
}

} // namespace pimo::ui
