#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pimo {

// A level file is 20 short lines; no real one comes near this. Larger files
// are refused before anything is read.
inline constexpr std::size_t kMaxLevelFileBytes = std::size_t{1} << 20;

// The path the file system is given for a name as the user typed it: "\" and
// "/" both separate folders, so the default "DSK\RIRIZE-L01" works everywhere.
std::string NativePath(std::string_view typedName);

// A name as a one-line message shows it: control characters (a line break,
// a NUL) as \xNN, everything else as typed.
std::string ShownFileName(std::string_view typedName);

// True when the name denotes an existing file that is not a folder.
bool IsExistingFile(std::string_view typedName);

// What a name denotes before it is read: the reason a load cannot use it.
enum class FileKind {
    Regular,     // an existing regular file (also through links)
    Missing,     // no such file, or an empty name
    Folder,      // a folder
    Special,     // a device, a FIFO, a socket
    Unreachable, // the system refuses to look (Error holds the reason)
};
struct FileProbe {
    FileKind Kind = FileKind::Missing;
    int Error = 0; // errno for Unreachable
};
FileProbe ProbeFile(std::string_view typedName);

// The whole content of a regular file of at most maxBytes bytes. Anything
// else (a folder, a device, a FIFO, a larger file) is refused without
// reading it and without waiting. Throws FileError naming the file and the
// reason.
std::string ReadWholeFile(std::string_view typedName, std::size_t maxBytes = kMaxLevelFileBytes);

// Refuses, before any work is done, a name that WriteFileAtomically could
// not write: a folder, or a new file in a folder that does not exist. Throws
// FileError naming the file and the reason.
void CheckWritableName(std::string_view typedName);

// Writes the bytes to the file the name denotes. A regular file, or a name
// that does not exist yet, is replaced atomically: the bytes go to a
// temporary file beside the target, which moves over the target only when
// complete, and the folder is synced so the move survives a crash; a failed
// write leaves the old file as it was and no temporary file behind. A device,
// a FIFO or a socket is written in place, as the shell's ">" does, so
// "/dev/null" and "/dev/stdout" stay what they are; a FIFO that no process
// reads is refused at once instead of waited for. Links are followed to
// their target, and the target of a dangling link is created. An existing
// file in a folder that refuses a temporary file is written in place. Throws
// FileError naming the file and the reason.
void WriteFileAtomically(std::string_view typedName, std::string_view bytes);

} // namespace pimo
