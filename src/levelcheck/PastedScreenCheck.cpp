#include "PastedScreenCheck.h"

#include "ScreenCheck.h"

namespace pimo {

std::string PastedScreenRefusal(std::string_view text) {
    for (const ScreenFinding& finding : CheckScreen(text)) {
        const bool noShape = finding.Kind == FindingKind::NoWallRows;
        if (finding.Level != Severity::Error && !noShape)
            continue;
        return "Not pasted: the clipboard text is not a screen definition string (column " +
               std::to_string(finding.Column) + ": " + finding.Message + ").";
    }
    return {};
}

} // namespace pimo
