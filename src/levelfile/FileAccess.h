#pragma once

#include "FileRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
// reason. With a record, also tells what the file was as it was read.
std::string ReadWholeFile(std::string_view typedName, std::size_t maxBytes = kMaxLevelFileBytes,
                          FileRecord* record = nullptr);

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
// file in a folder that refuses a temporary file is written in place.
//
// A replaced file keeps what it was: its permission bits, its owner and group
// and its extended attributes go to the new file. Where they cannot (the
// process may not give the owner or group), and for a file with more than one
// hard link, the complete new bytes are first written and synced to the
// temporary file, then written over the file in place, so the file stays the
// same file and every name sees the new bytes: the file is emptied, then
// filled, so a write cut short leaves a prefix of the new bytes, never new
// bytes followed by old ones. Until the file is filled, the complete new
// bytes stay beside it as "NAME.complete-XXXXXX"; should the write fail, that
// copy is kept and the message names it, and a kill or a crash leaves it for
// KeptCompleteCopies to find. A file without
// a write permission for the process (by its mode bits, even for root, as a
// text editor reads them) is refused with "NAME is read-only.". Temporary
// files of an earlier write of the same file that was killed are removed.
//
// Returns the record of the file as written (for a device: Exists false).
// Throws FileError naming the file and the reason.
FileRecord WriteFileAtomically(std::string_view typedName, std::string_view bytes);

// Writes a file only its owner may read or write (mode 0600), atomically, as
// WriteFileAtomically replaces a file with one name; for the editor's own
// files, which hold the user's work. Throws FileError.
void WritePrivateFile(const std::string& path, std::string_view bytes);

// True when the mode bits deny the process writing the file of this status:
// the owner's, the group's or the others' write bit, whichever class the
// process belongs to; for root, no write bit at all.
bool IsReadOnlyByMode(unsigned mode, unsigned owner, unsigned group);

// The path a write of the name reaches, made absolute: links followed (a
// dangling one to the file the write would create) and the folder's real
// path, so two names of one file give one path.
std::string ResolvedWritePath(std::string_view typedName);

// The complete copies that writes in place of this file (see
// WriteFileAtomically) kept because they were cut short: killed, or ended by
// a crash, between emptying the file and filling it again. Their writers no
// longer run; each path names a file holding the bytes that write meant to
// leave. Never removed by a later write: the caller tells the user.
std::vector<std::string> KeptCompleteCopies(std::string_view typedName);

// A write past the file size limit (ulimit -f) ends the process by SIGXFSZ
// unless the signal is ignored; then the write fails with EFBIG ("File too
// large") and is reported as any other failed write, its temporary file
// removed. Each program calls this once at its start.
void ReportFileSizeLimitAsWriteError();

// The prefix every temporary file of a write of `path` starts with.
std::string TemporaryFilePrefix(std::string_view path);

} // namespace pimo
