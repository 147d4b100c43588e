#include "LevelFile.h"

#include "FileAccess.h"

namespace pimo {

namespace {
constexpr char kCtrlZ = '\x1A';
}

int LevelLineCount(const ScreenStrings& screens) {
    return screens.LastUsedScreen();
}

std::string LevelFileBytes(const ScreenStrings& screens) {
    std::string bytes;
    const int lines = LevelLineCount(screens);
    for (int screen = 1; screen <= lines; ++screen) {
        bytes += screens[screen];
        bytes += "\r\n";
    }
    return bytes;
}

LevelFileContent ParseLevelFile(std::string_view bytes) {
    LevelFileContent content;
    const std::size_t end = std::min(bytes.find(kCtrlZ), bytes.size());
    std::size_t pos = 0;
    int line = 0;
    while (pos < end) {
        std::size_t lineEnd = pos;
        while (lineEnd < end && bytes[lineEnd] != '\n' && bytes[lineEnd] != '\r')
            ++lineEnd;
        ++line;
        if (line > ScreenStrings::kScreenCount) {
            content.TooManyLines = true;
            content.FirstExtraLine = line;
            break;
        }
        content.Screens[line] = std::string(bytes.substr(pos, lineEnd - pos));
        content.LinesStored = line;
        pos = lineEnd;
        if (pos < end && bytes[pos] == '\r')
            ++pos;
        if (pos < end && bytes[pos] == '\n') // LF alone, or the LF of CR LF
            ++pos;
    }
    return content;
}

std::string ExtraLinesMessage(const LevelFileContent& content) {
    if (!content.TooManyLines)
        return {};
    return "a level holds 20 screens; line " + std::to_string(content.FirstExtraLine) +
           " and any after it are not loaded";
}

LevelFileContent ReadLevelFile(std::string_view typedName) {
    return ParseLevelFile(ReadWholeFile(typedName));
}

void WriteLevelFile(std::string_view typedName, const ScreenStrings& screens) {
    WriteFileAtomically(typedName, LevelFileBytes(screens));
}

} // namespace pimo
