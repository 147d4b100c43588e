#pragma once

#include "level/ScreenStrings.h"

#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// The export's file name: the file-name field's text with ".asm" appended, always.
std::string AsmFileName(std::string_view fieldText);

// The part of a name after its last backslash, slash or colon.
std::string AsmBaseName(std::string_view fieldText);

// An apostrophe the export writes inside a TEXT literal: the assembler takes
// it for the literal's end, so the game's build refuses that line.
struct AsmApostrophe {
    int Screen = 0;
    int Column = 0; // 1-based position in the screen string
};

struct AsmExport {
    std::string Bytes;
    std::vector<int> CutScreens; // screens longer than 80 characters, of which 80 were written
    std::vector<AsmApostrophe> Apostrophes; // in order of screen, then column
};

// The 1-based columns of the apostrophes among the characters of a screen
// string that the export writes (its first 80); the export writes them
// unchanged, and each ends its TEXT literal early.
std::vector<int> AsmApostropheColumns(std::string_view text);

// The assembler source of a level: two comment lines, one or two TEXT lines
// per screen (40 characters a line, 80 at most, a comma after each string),
// "BYTE 44" and an empty line, every line ended by CR LF. A base name with a
// line break is refused with FileError.
AsmExport BuildAsmExport(const ScreenStrings& screens, std::string_view fieldText);

// ---- The export's warnings, worded here for the window, pimo-level and the check ----

// "screen 3 holds an apostrophe at column 12, which ends the assembler's
// text; the game's build will refuse this line"
std::string AsmApostropheWarning(int screen, int column);
// "screen 3 is longer than 80 characters; only 80 were exported"
std::string AsmCutWarning(int screen);
// Within one screen string, for the check: at the apostrophe's column, and
// at column 81 of a string of `length` characters.
std::string AsmApostropheFinding();
std::string AsmLongStringFinding(int length);
// The window's line after an export to the file shown as `shownName`:
// "Assembler File NAME exported." with what was cut and the first apostrophe.
std::string AsmExportStatus(std::string_view shownName, const AsmExport& exported);

// Writes the export to AsmFileName(fieldText). Throws FileError.
AsmExport WriteAsmExport(const ScreenStrings& screens, std::string_view fieldText);

} // namespace pimo
