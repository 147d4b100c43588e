/*
 * Turns the level check's findings into tooltip lines, grouped in an array indexed by screen
 * number.
 */
#include "MapFindings.h"

namespace pimo::ui {

std::string FindingLine(const ScreenFinding& finding) {
    return "column " + std::to_string(finding.Column) + ": " +
           (finding.Level == Severity::Error ? "error: " : "warning: ") + finding.Message + " [" +
           std::string(RuleId(finding.Rule)) + "]";
}

ScreenFindings ByScreen(const std::vector<LevelFinding>& findings) {
    ScreenFindings shown;
    for (const LevelFinding& finding : findings) {
        const int screen = finding.Screen();
        // A finding whose screen is below 1 belongs to no screen and is left out, so slot 0 stays
        // empty.
        if (screen >= 1)
            shown[static_cast<std::size_t>(screen)].push_back(FindingLine(finding.Finding));
    }
    return shown;
}

} // namespace pimo::ui
