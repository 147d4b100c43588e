#pragma once

#include "level/DocumentFile.h"

#include <cstdint>
#include <string_view>

struct stat;

namespace pimo {

// A record that matches no file: any file that exists under the name counts
// as changed, for a name whose file was never recorded.
FileRecord UnknownFileRecord();

// The record of a file from its status and the hash of its bytes.
FileRecord RecordOfStat(const struct stat& info, std::uint64_t hash);

// A 64-bit FNV-1a hash: cheap, and a change of any byte changes it.
std::uint64_t HashBytes(std::string_view bytes);

enum class DiskState {
    Same,    // the bytes on disk are the recorded ones
    Changed, // another program wrote other bytes
    Deleted, // the name no longer denotes a file
};

struct DiskCheck {
    DiskState State = DiskState::Same;
    FileRecord Now; // what the name holds now (Exists false when deleted)
};

// Compares the file a name denotes with what was recorded. Size, time, inode
// and device all equal: the same, without reading. Otherwise the bytes are
// read and hashed, so a file rewritten with the very same bytes (a checkout
// that changed nothing, a touch) counts as the same. A file that cannot be
// read any more counts as changed. Never throws.
DiskCheck CompareWithDisk(const FileRecord& recorded, std::string_view typedName);

} // namespace pimo
