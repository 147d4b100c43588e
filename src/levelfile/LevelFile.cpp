#include "LevelFile.h"

#include "FileAccess.h"

#include <algorithm>

namespace pimo {

namespace {
constexpr char kCtrlZ = '\x1A';

// True when anything but line ends and further Ctrl-Z follows the Ctrl-Z at `at`.
bool DataFollows(std::string_view bytes, std::size_t at) {
    return bytes.find_first_not_of(std::string_view("\r\n\x1A", 3), at) != std::string_view::npos;
}

// Marks the line and column of the Ctrl-Z at `at`, counting line ends as the reader does.
void MarkCtrlZ(std::string_view bytes, std::size_t at, LevelFileContent& content) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t k = 0; k < at; ++k) {
        if (bytes[k] == '\r' && k + 1 < at && bytes[k + 1] == '\n')
            ++k;
        if (bytes[k] == '\r' || bytes[k] == '\n') {
            ++line;
            lineStart = k + 1;
        }
    }
    content.CtrlZLine = line;
    content.CtrlZColumn = static_cast<int>(at - lineStart) + 1;
}
} // namespace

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
    if (end < bytes.size() && DataFollows(bytes, end + 1))
        MarkCtrlZ(bytes, end, content);
    return content;
}

LevelFileContent ReadLevelFile(std::string_view typedName) {
    return ParseLevelFile(ReadWholeFile(typedName));
}

void WriteLevelFile(std::string_view typedName, const ScreenStrings& screens) {
    WriteFileAtomically(typedName, LevelFileBytes(screens));
}

} // namespace pimo
