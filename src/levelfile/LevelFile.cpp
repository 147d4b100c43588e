/*
 * Converts between level file bytes and numbered screens, one line per screen, and tells bytes
 * that are no level from those that may be. Reading takes the whole file, then parses it up to the
 * first Ctrl-Z, noting what was left out: lines past the last screen and data behind the Ctrl-Z.
 * Writing builds all the bytes first and hands them over in one call. The byte check is separate
 * from the parser, which does not call it and accepts whatever it is given.
 */
#include "LevelFile.h"

#include "FileAccess.h"
#include "FileError.h"

#include <algorithm>

namespace pimo {

namespace {
constexpr char kCtrlZ = '\x1A';

// True when anything but line ends and further Ctrl-Z follows the Ctrl-Z at `at`.
bool DataFollows(std::string_view bytes, std::size_t at) {
    // The search includes the byte at `at`, so the caller passes the index after the Ctrl-Z. An
    // index equal to the size finds nothing, which covers a Ctrl-Z as the last byte.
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

// Lines of the bytes after the Ctrl-Z at `at` that hold anything but Ctrl-Z;
// a line ends at LF, CR LF or a lone CR, as the reader's lines do.
int CountLinesWithData(std::string_view bytes, std::size_t at) {
    // The rest of the Ctrl-Z's own line counts as a line too. "\r\nAB\r\n\r\nC" after it gives 2,
    // since the blank lines hold no data.
    int lines = 0;
    bool data = false;
    for (std::size_t k = at + 1; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == '\r' || c == '\n') {
            lines += data ? 1 : 0;
            data = false;
            if (c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')
                ++k;
        } else if (c != kCtrlZ) {
            data = true;
        }
    }
    // The last line may lack a line end, so its data is added here.
    return lines + (data ? 1 : 0);
}
} // namespace

int LevelLineCount(const ScreenStrings& screens) {
    return screens.LastUsedScreen();
}

std::string LevelFileBytes(const ScreenStrings& screens) {
    std::string bytes;
    const int lines = LevelLineCount(screens);
    // Screens are numbered from 1. An empty screen before the last used one still gets its line
    // end, or later screens would move up on reading.
    for (int screen = 1; screen <= lines; ++screen) {
        bytes += screens[screen];
        bytes += "\r\n";
    }
    return bytes;
}

LevelFileContent ParseLevelFile(std::string_view bytes) {
    LevelFileContent content;
    // Without a Ctrl-Z, find gives npos and min turns it into the size.
    const std::size_t end = std::min(bytes.find(kCtrlZ), bytes.size());
    std::size_t pos = 0;
    int line = 0;
    while (pos < end) {
        std::size_t lineEnd = pos;
        while (lineEnd < end && bytes[lineEnd] != '\n' && bytes[lineEnd] != '\r')
            ++lineEnd;
        ++line;
        // Reached only if bytes remain after the last screen's line end, so a final line end adds
        // no line, while a further blank line does count as extra.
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
    // Also runs after the break above, so both findings can be reported for one file.
    if (end < bytes.size() && DataFollows(bytes, end + 1)) {
        MarkCtrlZ(bytes, end, content);
        content.LinesAfterCtrlZ = CountLinesWithData(bytes, end);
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
    FileRecord record;
    // The record comes from the same read as the bytes, so a later comparison refers to exactly
    // what was parsed.
    LevelFileContent content =
        ParseLevelFile(ReadWholeFile(typedName, kMaxLevelFileBytes, &record));
    content.Record = record;
    return content;
}

FileRecord WriteLevelFile(std::string_view typedName, const ScreenStrings& screens) {
    return WriteFileAtomically(typedName, LevelFileBytes(screens));
}

int LinesAfterCtrlZInFile(std::string_view typedName) {
    if (!IsExistingFile(typedName))
        return 0;
    try {
        return ParseLevelFile(ReadWholeFile(typedName)).LinesAfterCtrlZ;
    } catch (const FileError&) {
        return 0; // the write itself reports what is wrong with the file
    }
}

} // namespace pimo

namespace pimo {

NotLevelFile CheckLevelFileBytes(std::string_view bytes) {
    struct Signature {
        std::string_view Start;
        const char* Picture;
    };
    static constexpr Signature kPictures[] = {
        {std::string_view("\x89PNG\r\n\x1a\n", 8), "PNG"},
        {"\xFF\xD8\xFF", "JPEG"},
        {"GIF87a", "GIF"},
        {"GIF89a", "GIF"},
        {"BM", "BMP"},
    };
    NotLevelFile found;
    // Pictures are tested before the scan below, which would otherwise report many of them as a
    // NUL or a long line. "BM" could also begin a text line, so it needs a NUL somewhere as well.
    for (const Signature& signature : kPictures)
        if (bytes.starts_with(signature.Start) &&
            (signature.Start != "BM" || bytes.find('\0') != std::string_view::npos)) {
            found.Reason = NotLevelFile::Why::Picture;
            found.Line = 1;
            found.Picture = signature.Picture;
            return found;
        }
    // Four bytes of size lie between the two marks, hence offset 8; the length test comes first
    // because substr throws when its start is past the end.
    if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
        found.Reason = NotLevelFile::Why::Picture;
        found.Line = 1;
        found.Picture = "WebP";
        return found;
    }
    int line = 1;
    std::size_t lineLength = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == '\0') {
            found.Reason = NotLevelFile::Why::NulByte;
            found.Line = line;
            return found;
        }
        if (c == '\n' || c == '\r') {
            // CR LF is one line end.
            if (!(c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n'))
                ++line;
            lineLength = 0;
            continue;
        }
        // A line of exactly kMaxLevelLineBytes passes; one byte more is refused. The scan does not
        // stop at Ctrl-Z, so bytes behind it are held to the same limits.
        if (++lineLength > kMaxLevelLineBytes) {
            found.Reason = NotLevelFile::Why::LongLine;
            found.Line = line;
            return found;
        }
    }
    return found;
}

} // namespace pimo
