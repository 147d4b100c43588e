#pragma once

#include <cstdint>
#include <string>

namespace pimo {

// What a file was when the editor last read or wrote it: enough to tell later
// whether another program has changed it since.
struct FileRecord {
    bool Exists = false;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // modification time, nanoseconds since the epoch
    std::uint64_t Inode = 0;
    std::uint64_t Device = 0;
    std::uint64_t Hash = 0; // of the bytes, HashBytes

    bool operator==(const FileRecord&) const = default;
};

// The file a level belongs to: its name as the file-name field gave it, and
// what the file was when the level was last read from it or written to it.
// Record.Exists false: the level was neither, as after New, and belongs to
// no file yet; the name is only where Save is to write it.
struct DocumentFile {
    std::string Name;
    FileRecord Record;

    bool operator==(const DocumentFile&) const = default;
};

// The name of the file a level belonged to before and after a step that
// started it afresh or read it; an undo and a redo give it back. Only the
// name, and whether the level belonged to that file (had been read from it or
// written to it) or only bore its name, as a level after New does: what the
// file is on disk is no part of the level's history.
struct FileChange {
    std::string Before;
    std::string After;
    bool BeforeBelongs = true;
    bool AfterBelongs = true;

    bool operator==(const FileChange&) const = default;
};

} // namespace pimo
