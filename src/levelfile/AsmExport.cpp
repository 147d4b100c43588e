#include "AsmExport.h"

#include "FileAccess.h"
#include "FileError.h"
#include "LevelFile.h"

namespace pimo {

namespace {
constexpr std::size_t kLineChars = 40;
constexpr std::size_t kExportedChars = 80;
constexpr const char* kTextDirective = "       TEXT '";
} // namespace

std::string AsmFileName(std::string_view fieldText) {
    return std::string(fieldText) + ".asm";
}

std::string AsmBaseName(std::string_view fieldText) {
    const std::size_t separator = fieldText.find_last_of("\\/:");
    if (separator == std::string_view::npos)
        return std::string(fieldText);
    return std::string(fieldText.substr(separator + 1));
}

std::vector<int> AsmApostropheColumns(std::string_view text) {
    std::vector<int> columns;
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
    const int lines = LevelLineCount(screens);
    for (int screen = 1; screen <= lines; ++screen) {
        const std::string& text = screens[screen];
        for (const int column : AsmApostropheColumns(text))
            result.Apostrophes.push_back({screen, column});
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
    WriteFileAtomically(AsmFileName(fieldText), result.Bytes);
    return result;
}

} // namespace pimo
