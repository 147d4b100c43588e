#pragma once

#include "FileRecord.h"
#include "level/ScreenStrings.h"

#include <string>
#include <string_view>

namespace pimo {

// How many lines a level file of these screens has: up to the last screen
// that is not "0000", so that line k is always screen k.
int LevelLineCount(const ScreenStrings& screens);

// The bytes of a level file: one string per line, each ended by CR LF.
std::string LevelFileBytes(const ScreenStrings& screens);

struct LevelFileContent {
    ScreenStrings Screens;     // line k in screen k; "0000" for screens without a line
    int LinesStored = 0;       // 0..20
    bool TooManyLines = false; // a 21st line was present; it and later ones were not stored
    int FirstExtraLine = 0;    // 21 when TooManyLines
    // Where a Ctrl-Z ended the data while more followed it (bytes other than
    // line ends and further Ctrl-Z); 0 when nothing was hidden that way.
    int CtrlZLine = 0;
    int CtrlZColumn = 0;
    // How many lines after that Ctrl-Z hold data (the rest of its own line
    // counts as one): the lines a Save of what was read would drop.
    int LinesAfterCtrlZ = 0;
    // What the file was as it was read (ReadLevelFile only).
    FileRecord Record;
};

// A level holds 20 screens, so line 21 and any after it are not loaded: the
// words for that, or an empty text when the file has 20 lines or fewer.
std::string ExtraLinesMessage(const LevelFileContent& content);

// Reads level file bytes: a line ends at LF, CR LF or a lone CR; a last line
// without a line end is still a line; a Ctrl-Z ends the data; every other byte
// is part of the line. The place of a Ctrl-Z that hides data is recorded.
LevelFileContent ParseLevelFile(std::string_view bytes);

// Whether bytes can be a level file at all, for a file the user did not name
// in the field (dropped on the window, or given on the command line): a level
// file is text, so a NUL byte, a line longer than kMaxLevelLineBytes, or the
// signature of a picture at its start mark something else.
inline constexpr std::size_t kMaxLevelLineBytes = 4096;
struct NotLevelFile {
    enum class Why { IsLevelFile, NulByte, LongLine, Picture };
    Why Reason = Why::IsLevelFile;
    int Line = 0;        // the line of the NUL byte or of the long line
    std::string Picture; // "PNG", "JPEG", "GIF", "BMP" or "WebP"

    explicit operator bool() const { return Reason != Why::IsLevelFile; }
};
NotLevelFile CheckLevelFileBytes(std::string_view bytes);

// Reads and writes level files by the name the user typed. Both throw FileError.
LevelFileContent ReadLevelFile(std::string_view typedName);
FileRecord WriteLevelFile(std::string_view typedName, const ScreenStrings& screens);

// The lines after a Ctrl-Z that the level file a name denotes holds now, which
// replacing the file would drop; 0 when the name denotes no readable level file.
int LinesAfterCtrlZInFile(std::string_view typedName);

} // namespace pimo
