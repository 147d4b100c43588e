// fuzz_screen: arbitrary bytes as a screen definition string.
//
// What must hold for any input x, with N(s) = encode(load s into a start-up screen):
//  - loading never reads past the end, never throws, and loading x a second
//    time into the screen it made gives the same screen;
//  - y = N(x) is well formed: four neighbour digits 0..20, three complete wall
//    rows, whole item triples, at most one victim, moth and raft, "s00" last;
//  - loading y reports nothing (no duplicate, no entry beyond the 100 slots);
//  - z = N(y) is y with one change at most per wall row: a row whose runs end
//    with a gap run reaching column 31 had a lone wall cell at column 32 that
//    could not be written, and that last gap run comes back one cell longer;
//  - those rows are the ones RowsLosingLastCell names for the screen x made;
//  - N(z) == z: from the second round on the string stays the same;
//  - the neighbour previews of any string stay inside the panel, and for a
//    well-formed string they match the walls that the loader builds from the
//    same run lists.

#include "FuzzCheck.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/NeighbourPreviews.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pimo::fuzz::PrintEscaped;

// Where one wall row lies in a well-formed string (0-based indexes).
struct RowRuns {
    std::size_t letter = 0; // the colour letter
    std::size_t last = 0;   // the last run digit
    int runs = 0;           // how many run digits
    int cells = 0;          // the cells they cover
};

bool IsNeighbourDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'K');
}

// A digit as the encoder writes it: each value has exactly one character.
bool IsCanonicalDigit(unsigned char c) {
    return static_cast<unsigned char>(pimo::HexDigit(pimo::DigitValue(c))) == c;
}

// Checks the shape of an encoder-written string. Returns an empty text when it
// is well formed, and otherwise what is wrong.
std::string CheckWellFormed(const std::string& y, std::array<RowRuns, 3>& rows) {
    if (y.size() < 10)
        return "shorter than four digits and three rows";
    for (std::size_t i = 0; i < 4; ++i)
        if (!IsNeighbourDigit(y[i]))
            return "neighbour digit " + std::to_string(i + 1) + " names no screen";
    std::size_t pos = 4;
    for (RowRuns& row : rows) {
        if (pos >= y.size() || y[pos] < '`' || y[pos] > 'o')
            return "no colour letter at index " + std::to_string(pos);
        row.letter = pos++;
        for (;;) {
            if (pos >= y.size())
                return "a wall row ends inside its runs";
            const auto c = static_cast<unsigned char>(y[pos]);
            const int value = pimo::DigitValue(c);
            if (!IsCanonicalDigit(c) || value < 0 || value > 32)
                return "bad run digit at index " + std::to_string(pos);
            // Only the first run, a wall run, may be empty.
            if (value == 0 && row.runs > 0)
                return "empty run after the first at index " + std::to_string(pos);
            row.last = pos++;
            ++row.runs;
            row.cells += value;
            if (row.cells >= 31)
                break;
        }
        if (row.cells > 32)
            return "a wall row covers more than 32 cells";
    }
    if ((y.size() - pos) % 3 != 0)
        return "the item part is no whole number of triples";
    std::array<int, 256> seen{};
    for (; pos < y.size(); pos += 3) {
        const auto letter = static_cast<unsigned char>(y[pos]);
        if (letter == 's') {
            if (pos + 3 != y.size() || y.compare(pos, 3, "s00") != 0)
                return "water marker other than a last \"s00\"";
            continue;
        }
        if (letter < 'a' || letter == 'l')
            return "item letter below \"a\" or a wall among the items";
        if (!IsCanonicalDigit(static_cast<unsigned char>(y[pos + 1])) ||
            !IsCanonicalDigit(static_cast<unsigned char>(y[pos + 2])))
            return "item digit at index " + std::to_string(pos + 1) +
                   " not as the encoder writes it";
        if (pimo::IsOnePerScreen(letter - 96) && ++seen[letter] > 1)
            return "second victim, moth or raft";
    }
    return {};
}

// y after one more round: the last gap run of a row that reaches column 31
// takes in cell 32.
std::string SettledAfterLoneCell(const std::string& y, const std::array<RowRuns, 3>& rows) {
    std::string z = y;
    for (const RowRuns& row : rows)
        if (row.runs % 2 == 0 && row.cells == 31)
            z[row.last] =
                pimo::HexDigit(pimo::DigitValue(static_cast<unsigned char>(y[row.last])) + 1);
    return z;
}

// The walls a loaded screen holds in one cell row, as previews in another.
std::vector<pimo::PreviewShape> WallsAsPreviews(const pimo::ScreenState& screen, int wallRow,
                                                int previewRow) {
    std::vector<pimo::PreviewShape> shapes;
    for (int slot = 1; slot <= pimo::ItemSlotTable::kSlotCount; ++slot) {
        const pimo::TItemSlot& s = screen.Slots[slot];
        if (s.Kind == pimo::ikWall && s.Row == wallRow)
            shapes.push_back({previewRow, s.Col, s.Span});
    }
    return shapes;
}

// ScreenState's own == cannot be used: TItemSlot has no ==.
bool SameScreen(const pimo::ScreenState& a, const pimo::ScreenState& b) {
    if (a.Neighbours != b.Neighbours || a.Colours != b.Colours || a.Water != b.Water)
        return false;
    for (int slot = 1; slot <= pimo::ItemSlotTable::kSlotCount; ++slot) {
        const pimo::TItemSlot& s = a.Slots[slot];
        const pimo::TItemSlot& t = b.Slots[slot];
        // A free slot keeps the Span it had; only the occupied ones count.
        if (s.Kind != t.Kind ||
            (s.Kind != 0 && (s.Col != t.Col || s.Row != t.Row || s.Span != t.Span)))
            return false;
    }
    return true;
}

void CheckPreviewBounds(const std::vector<pimo::PreviewShape>& shapes, std::string_view x) {
    PIMO_FUZZ_CHECK(shapes.size() <= static_cast<std::size_t>(pimo::kMaxPreviewShapes),
                    PrintEscaped("neighbour", x));
    for (const pimo::PreviewShape& shape : shapes) {
        PIMO_FUZZ_CHECK(shape.Row == 2 || shape.Row == 18, PrintEscaped("neighbour", x));
        PIMO_FUZZ_CHECK(shape.Width >= 1 && shape.Col <= 31, PrintEscaped("neighbour", x));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string x(reinterpret_cast<const char*>(data), size);

    // Loading any string, twice.
    pimo::ScreenState first;
    const pimo::ScreenLoadReport firstReport = pimo::LoadScreenInto(first, x);
    pimo::ScreenState again = first;
    const pimo::ScreenLoadReport againReport = pimo::LoadScreenInto(again, x);
    PIMO_FUZZ_CHECK(SameScreen(again, first) && againReport.Messages == firstReport.Messages &&
                        againReport.PreviewUp == firstReport.PreviewUp &&
                        againReport.PreviewDown == firstReport.PreviewDown,
                    PrintEscaped("input", x));

    // What the encoder writes of it.
    const std::string y = pimo::EncodeScreen(first);
    std::array<RowRuns, 3> rows{};
    const std::string problem = CheckWellFormed(y, rows);
    PIMO_FUZZ_CHECK(problem.empty(), PrintEscaped("input", x), PrintEscaped("encoded", y),
                    std::fprintf(stderr, "  %s\n", problem.c_str()));

    pimo::ScreenState loadedY;
    const pimo::ScreenLoadReport reportY = pimo::LoadScreenInto(loadedY, y);
    PIMO_FUZZ_CHECK(
        reportY.Messages.empty(), PrintEscaped("input", x), PrintEscaped("encoded", y),
        std::fprintf(stderr, "  first message: %s\n", reportY.Messages.front().c_str()));

    // One more round, and the one after it.
    const std::string z = pimo::EncodeScreen(loadedY);
    const std::string expectedZ = SettledAfterLoneCell(y, rows);
    PIMO_FUZZ_CHECK(z == expectedZ, PrintEscaped("input", x), PrintEscaped("encoded", y),
                    PrintEscaped("encoded again", z), PrintEscaped("expected", expectedZ));
    // The rows the encoder reports as losing their last cell are the ones
    // that change in that round.
    std::vector<int> changing;
    for (int row = 0; row < 3; ++row)
        if (rows[static_cast<std::size_t>(row)].runs % 2 == 0 &&
            rows[static_cast<std::size_t>(row)].cells == 31)
            changing.push_back(row + 1);
    PIMO_FUZZ_CHECK(pimo::RowsLosingLastCell(first) == changing, PrintEscaped("input", x),
                    PrintEscaped("encoded", y));
    // Normalising twice ends where the rule for lone cells says, whatever
    // way NormalizeScreen goes there.
    PIMO_FUZZ_CHECK(pimo::NormalizeScreen(pimo::NormalizeScreen(x)) == expectedZ,
                    PrintEscaped("input", x), PrintEscaped("expected", expectedZ));
    const std::string settled = pimo::NormalizeScreen(z);
    PIMO_FUZZ_CHECK(settled == z, PrintEscaped("input", x), PrintEscaped("second round", z),
                    PrintEscaped("third round", settled));

    // The fuzzed string as the neighbour above and below.
    pimo::ScreenStrings screens;
    for (int screen = 1; screen <= pimo::ScreenStrings::kScreenCount; ++screen)
        screens[screen] = x;
    const auto previews = pimo::NeighbourRowPreviews(screens, 1, 1);
    CheckPreviewBounds(previews, x);
    if (x.size() <= 8)
        PIMO_FUZZ_CHECK(previews.empty(), PrintEscaped("neighbour", x));
    // Its own neighbour digits, which may name no screen.
    CheckPreviewBounds(
        pimo::NeighbourRowPreviews(screens, pimo::HexValue(x, 1), pimo::HexValue(x, 3)), x);

    // A well-formed neighbour: the previews show exactly the walls the loader
    // builds, as long as no colour letter is the "`" of a cleared colour (the
    // search for wall row 3 steps over everything below "a").
    if (y[rows[1].letter] != '`' && y[rows[2].letter] != '`') {
        screens[1] = y;
        std::vector<pimo::PreviewShape> expected = WallsAsPreviews(loadedY, 13, 2);
        const std::vector<pimo::PreviewShape> below = WallsAsPreviews(loadedY, 3, 18);
        expected.insert(expected.end(), below.begin(), below.end());
        PIMO_FUZZ_CHECK(pimo::NeighbourRowPreviews(screens, 1, 1) == expected,
                        PrintEscaped("neighbour", y));
    }
    return 0;
}
