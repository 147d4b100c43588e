#include "PastedScreenCheck.h"

#include "ScreenCheck.h"

namespace pimo {

std::string PastedScreenRefusal(std::string_view text) {
    for (const ScreenFinding& finding : CheckScreen(text)) {
        // The link digits are Paste's own concern: without Alt they are not
        // taken, with Alt those that are not valid leave the screen's own.
        const bool linkDigit =
            finding.Column <= 4 && (finding.Kind == FindingKind::NeighbourRange ||
                                    finding.Kind == FindingKind::DigitSpelling);
        if (linkDigit)
            continue;
        const bool noShape = finding.Kind == FindingKind::NoWallRows;
        if (finding.Level != Severity::Error && !noShape)
            continue;
        return "Not pasted: the clipboard text is not a screen definition string (column " +
               std::to_string(finding.Column) + ": " + finding.Message + ").";
    }
    return {};
}

} // namespace pimo
