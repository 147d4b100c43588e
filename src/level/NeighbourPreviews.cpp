#include "NeighbourPreviews.h"

#include "RunList.h"

#include <string_view>

namespace pimo {

namespace {

// The wall runs of the run list that starts at a 1-based position, read by
// the loader's own walk.
void AddRunPreviews(std::string_view text, int position, int row, std::vector<PreviewShape>& out) {
    WalkRunList(text, position, [&](const RunStep& step) {
        if (step.Wall && step.Value > 0 && out.size() < static_cast<std::size_t>(kMaxPreviewShapes))
            out.push_back({row, step.ColumnBefore, step.Value});
    });
}

// The position after the colour letter that ends a stretch of run digits,
// searching from `position`; 0 when the text ends first. The letter of a row
// without a colour, "`", counts as a letter too: passing over it would show
// another row of the neighbour.
int SkipToLetter(std::string_view text, int position) {
    while (position <= static_cast<int>(text.size()) &&
           static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]) < '`')
        ++position;
    if (position > static_cast<int>(text.size()))
        return 0;
    return position + 1;
}

bool NamesScreen(int number) {
    return number >= 1 && number <= ScreenStrings::kScreenCount;
}

} // namespace

std::vector<PreviewShape> NeighbourRowPreviews(const ScreenStrings& screens, int up, int down) {
    std::vector<PreviewShape> shapes;
    if (NamesScreen(up)) {
        const std::string& text = screens[up];
        if (text.size() > 8) {
            // Past wall row 1's runs to row 2's letter, then past row 2's runs
            // to row 3's letter.
            int position = SkipToLetter(text, 6);
            if (position != 0)
                position = SkipToLetter(text, position);
            if (position != 0)
                AddRunPreviews(text, position, 2, shapes);
        }
    }
    if (NamesScreen(down)) {
        const std::string& text = screens[down];
        if (text.size() > 8)
            AddRunPreviews(text, 6, 18, shapes);
    }
    return shapes;
}

} // namespace pimo
