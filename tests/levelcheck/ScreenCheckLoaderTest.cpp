// Holds the checker's walk against the engine's loader: what check calls free
// of errors must be what the editor stores back as written.

#include "levelcheck/ScreenCheck.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace pimo {
namespace {

bool HasErrors(const std::vector<ScreenFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const ScreenFinding& f) { return f.Level == Severity::Error; });
}

std::string Printable(const std::string& text) {
    return Shown(text);
}

std::string Describe(const std::vector<ScreenFinding>& findings) {
    std::string text;
    for (const ScreenFinding& f : findings)
        text += std::to_string(f.Column) + ": " + f.Message + "\n";
    return text;
}

// A row whose lone wall cell at column 32 the encoder left out comes back with
// its last gap one longer: the stored string differs only there, by one.
bool IsLostLastCell(const std::string& written, const std::string& stored) {
    if (written.size() != stored.size() || NormalizeScreen(stored) != stored)
        return false;
    int differences = 0;
    for (std::size_t k = 0; k < written.size(); ++k) {
        if (written[k] == stored[k])
            continue;
        ++differences;
        if (DigitValue(static_cast<unsigned char>(stored[k])) !=
            DigitValue(static_cast<unsigned char>(written[k])) + 1)
            return false;
    }
    return differences <= 3;
}

// A screen the editor could have made: neighbours, colours, water, walls in
// the three rows and items on the panel.
std::string RandomEditorScreen(std::mt19937& rng) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    ScreenState screen;
    for (int& neighbour : screen.Neighbours)
        neighbour = pick(0, 1) == 0 ? 0 : pick(1, 20);
    for (int& colour : screen.Colours)
        colour = pick(0, 14);
    screen.Water = pick(0, 1) == 1;
    for (const int row : kWallRowCellRows)
        for (int wall = pick(0, 5); wall > 0; --wall)
            screen.Slots.Add(ikWall, pick(1, 32), row, pick(1, 8));
    for (int item = pick(0, 10); item > 0; --item) {
        int kind = pick(kFirstKind, kLastKind);
        if (kind == ikWall || kind == ikWater)
            kind = ikSpider;
        screen.Slots.Add(kind, pick(1, 33), pick(1, 17), 2);
    }
    return EncodeScreen(screen);
}

// Small damage of the kinds a hand-edited file shows.
std::string Damage(std::string text, std::mt19937& rng) {
    static const std::string pool =
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ/` abcdefghijklmnopqrstuvwxyz"
        "\x01\xe9\xff";
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    const auto anyChar = [&] {
        return pool[static_cast<std::size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
    };
    for (int change = pick(0, 3); change > 0; --change) {
        const auto at = static_cast<std::size_t>(pick(0, static_cast<int>(text.size())));
        switch (pick(0, 4)) {
        case 0:
            if (at < text.size())
                text[at] = anyChar();
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        case 2:
            text.insert(at, 1, anyChar());
            break;
        case 3:
            text.resize(at);
            break;
        default:
            text += std::string{anyChar(), anyChar(), anyChar()};
            break;
        }
    }
    return text;
}

TEST(ScreenCheckLoaderTest, EditorMadeScreensHaveNoErrors) {
    std::mt19937 rng(20240601);
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomEditorScreen(rng);
        const auto findings = CheckScreen(text);
        if (HasErrors(findings)) {
            ADD_FAILURE() << Printable(text) << "\n" << Describe(findings);
            break;
        }
    }
}

TEST(ScreenCheckLoaderTest, StringsWithoutErrorsAreStoredAsWritten) {
    // Fixed cases first: the rows that lose a lone cell at column 32, and the
    // short forms the editor completes.
    std::vector<std::string> texts{
        "0000c0Vk0Wd0W", "0000c5Qk0Wd0W",   "0000cV0k0Wd0W", "0000c01Vk0Vd0V", "0000", "",
        "3000",          "0000`0Wk0Wd0Ws00"};
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round)
        texts.push_back(Damage(RandomEditorScreen(rng), rng));

    for (const std::string& text : texts) {
        const auto findings = CheckScreen(text);
        if (HasErrors(findings))
            continue;
        const std::string stored = text == kEmptyScreen ? text : NormalizeScreen(text);
        // "", and 4 characters other than "0000", are stored with empty rows:
        // check warns about them.
        const bool completed = text.size() < 5 && text != kEmptyScreen && !findings.empty();
        if (stored != text && !IsLostLastCell(text, stored) && !completed) {
            ADD_FAILURE() << Printable(text) << " has no errors but is stored as "
                          << Printable(stored) << "\n"
                          << Describe(findings);
            break;
        }
    }
}

TEST(ScreenCheckLoaderTest, StringsStoredAsWrittenHaveNoErrorsButUnknownKinds) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = Damage(RandomEditorScreen(rng), rng);
        if (NormalizeScreen(text) != text)
            continue;
        // Letters after "u" load as picture-less items and are written back
        // unchanged, yet name nothing the game knows.
        for (const ScreenFinding& f : CheckScreen(text)) {
            const bool unknownKind =
                f.Kind == FindingKind::ItemLetter &&
                static_cast<unsigned char>(text[static_cast<std::size_t>(f.Column - 1)]) > 'u';
            if (f.Level == Severity::Error && !unknownKind) {
                ADD_FAILURE() << Printable(text) << " is stored as written, yet: " << f.Column
                              << ": " << f.Message;
                return;
            }
        }
    }
}

} // namespace
} // namespace pimo
