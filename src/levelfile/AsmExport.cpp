/*
 * Turns a level's screen strings into assembler source and words the messages about what that
 * export cuts or what the assembler will refuse. BuildAsmExport formats everything in memory and
 * notes cut screens and apostrophes in its result as it goes; WriteAsmExport saves those bytes and
 * returns the same result, from which AsmExportStatus later makes its text. The functions keep no
 * state between calls.
 */
#include "AsmExport.h"

#include "FileAccess.h"
#include "FileError.h"
#include "LevelFile.h"

namespace pimo {

namespace {
constexpr std::size_t kLineChars = 40;
constexpr std::size_t kExportedChars = 80;
// Opens the quote only; each line built from it must add its own closing apostrophe.
constexpr const char* kTextDirective = "       TEXT '";
} // namespace

// The suffix is added without looking for one, so "A.asm" becomes "A.asm.asm".
std::string AsmFileName(std::string_view fieldText) {
    return std::string(fieldText) + ".asm";
}

std::string AsmBaseName(std::string_view fieldText) {
    const std::size_t separator = fieldText.find_last_of("\\/:");
    // "DSK\RIRIZE-L01" gives "RIRIZE-L01"; a name that ends in a separator gives an empty string.
    if (separator == std::string_view::npos)
        return std::string(fieldText);
    return std::string(fieldText.substr(separator + 1));
}

std::vector<int> AsmApostropheColumns(std::string_view text) {
    std::vector<int> columns;
    // Cutting before the search keeps the columns within 1..80; a shorter string is taken whole.
    const std::string_view exported = text.substr(0, kExportedChars);
    for (std::size_t at = exported.find('\''); at != std::string_view::npos;
         at = exported.find('\'', at + 1))
        columns.push_back(static_cast<int>(at) + 1);
    return columns;
}

AsmExport BuildAsmExport(const ScreenStrings& screens, std::string_view fieldText) {
    AsmExport result;
    std::string& out = result.Bytes;
    const std::string base = AsmBaseName(fieldText);
    // The assembler reads a comment up to the line end: a line break in the
    // name would turn its rest into a line of source.
    if (base.find_first_of("\r\n") != std::string::npos)
        throw FileError("Cannot write file \"" + ShownFileName(AsmFileName(fieldText)) +
                        "\": the name \"" + ShownFileName(base) +
                        "\" holds a line break, which the ROOM line cannot hold");
    out += "*      ROOM " + base + "\r\n";
    out += "*\r\n";
    // Screens are numbered from 1, and the same number serves as index and in the warnings.
    const int lines = LevelLineCount(screens);
    for (int screen = 1; screen <= lines; ++screen) {
        const std::string& text = screens[screen];
        for (const int column : AsmApostropheColumns(text))
            result.Apostrophes.push_back({screen, column});
        // The comma goes inside the quotes, after the last character. Exactly 40 characters take
        // the two-line path below: substr(40) is then valid and empty, so the second line holds
        // only the comma. With 39 characters, one line holds text and comma.
        if (text.size() < kLineChars) {
            out += kTextDirective + text + ",'\r\n";
            continue;
        }
        out += kTextDirective + text.substr(0, kLineChars) + "'\r\n";
        out += kTextDirective + text.substr(kLineChars, kExportedChars - kLineChars) + ",'\r\n";
        if (text.size() > kExportedChars)
            result.CutScreens.push_back(screen);
    }
    out += "       BYTE 44\r\n";
    out += "\r\n";
    return result;
}

AsmExport WriteAsmExport(const ScreenStrings& screens, std::string_view fieldText) {
    AsmExport result = BuildAsmExport(screens, fieldText);
    // The build comes first, so a name it refuses throws before any file is touched.
    WriteFileAtomically(AsmFileName(fieldText), result.Bytes);
    return result;
}

// ---- Warnings ---------------------------------------------------------------------

std::string AsmApostropheWarning(int screen, int column) {
    return "screen " + std::to_string(screen) + " holds an apostrophe at column " +
           std::to_string(column) +
           ", which ends the assembler's text; the game's build will refuse this line";
}

std::string AsmCutWarning(int screen) {
    return "screen " + std::to_string(screen) + " is longer than 80 characters; only 80 were " +
           "exported";
}

std::string AsmApostropheFinding() {
    return "an apostrophe ends the assembler's text here; the game's build will refuse this line "
           "of the export";
}

std::string AsmLongStringFinding(int length) {
    return "the string has " + std::to_string(length) +
           " characters; the assembler export keeps the first 80";
}

std::string AsmExportStatus(std::string_view shownName, const AsmExport& exported) {
    const std::string name(shownName);
    std::string status = "Assembler File " + name + " exported.";
    // A cut replaces the plain sentence, while apostrophes are appended to whichever sentence
    // stands; both can appear together.
    if (!exported.CutScreens.empty()) {
        std::string cut;
        for (const int screen : exported.CutScreens)
            cut += (cut.empty() ? "" : ", ") + std::to_string(screen);
        status = exported.CutScreens.size() == 1
                     ? "Assembler File " + name + " exported, but cut: screen " + cut +
                           " is longer than 80 characters, and only its first 80 were written."
                     : "Assembler File " + name + " exported, but cut: screens " + cut +
                           " are longer than 80 characters, and only their first 80 were written.";
    }
    if (!exported.Apostrophes.empty()) {
        // The first one named; the tool and the check list them all.
        const AsmApostrophe& first = exported.Apostrophes.front();
        std::string sentence = AsmApostropheWarning(first.Screen, first.Column);
        // Relies on AsmApostropheWarning beginning with the lowercase "screen"; if that wording
        // changes, this overwrites the wrong letter.
        sentence[0] = 'S';
        status += " " + sentence + ".";
        if (exported.Apostrophes.size() > 1)
            status += " " + std::to_string(exported.Apostrophes.size()) + " apostrophes in all.";
    }
    return status;
}

} // namespace pimo
