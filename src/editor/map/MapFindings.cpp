#include "MapFindings.h"

#include "levelcheck/ScreenCheck.h"

namespace pimo::ui {

ScreenFindings FindingsOf(const ScreenStrings& screens) {
    LevelFileContent level;
    level.Screens = screens;
    level.LinesStored = screens.LastUsedScreen();
    ScreenFindings findings;
    for (const LevelFinding& finding : CheckLevel(level)) {
        if (finding.Line < 1 || finding.Line > ScreenStrings::kScreenCount)
            continue;
        findings[static_cast<std::size_t>(finding.Line)].push_back(
            "column " + std::to_string(finding.Finding.Column) + ": " +
            (finding.Finding.Level == Severity::Error ? "error: " : "warning: ") +
            finding.Finding.Message);
    }
    return findings;
}

} // namespace pimo::ui
