/*
 * Decides whether the file behind a name still holds the bytes last recorded for it. The cheap
 * test comes first: a stat is compared with the record, and the content is read and hashed only
 * when that differs. The results are plain values, and no state is kept between calls.
 */
#include "FileRecord.h"

#include "FileAccess.h"
#include "FileError.h"

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

namespace pimo {

std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would flip the upper hash bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

FileRecord UnknownFileRecord() {
    FileRecord record;
    record.Exists = true;
    record.Size = UINT64_MAX; // no file is this large, so none has these bytes
    return record;
}

FileRecord RecordOfStat(const struct stat& info, std::uint64_t hash) {
    FileRecord record;
    record.Exists = true;
    record.Size = static_cast<std::uint64_t>(info.st_size);
    record.ModifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                        static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    record.Inode = static_cast<std::uint64_t>(info.st_ino);
    record.Device = static_cast<std::uint64_t>(info.st_dev);
    record.Hash = hash;
    return record;
}

DiskCheck CompareWithDisk(const FileRecord& recorded, std::string_view typedName) {
    DiskCheck check;
    struct stat info {};
    if (typedName.empty() || ::stat(NativePath(typedName).c_str(), &info) != 0) {
        const bool gone = typedName.empty() || errno == ENOENT || errno == ENOTDIR;
        // A name the system refuses to look at may still hold the file: ask rather than overwrite.
        check.State = !gone             ? DiskState::Changed
                      : recorded.Exists ? DiskState::Deleted
                                        : DiskState::Same;
        return check;
    }
    if (!S_ISREG(info.st_mode)) {
        check.State = recorded.Exists ? DiskState::Deleted : DiskState::Same;
        return check;
    }
    // The recorded hash is borrowed, as nothing has been read yet; equality then rests on the
    // status fields alone. The early return relies on State starting as Same.
    check.Now = RecordOfStat(info, recorded.Hash);
    if (recorded.Exists && check.Now == recorded)
        return check;
    try {
        ReadWholeFile(typedName, kMaxLevelFileBytes, &check.Now);
    } catch (const FileError&) {
        check.State = DiskState::Changed;
        return check;
    }
    // Time, inode and device are left out here, so a rewrite with equal bytes passes.
    const bool sameBytes =
        recorded.Exists && check.Now.Size == recorded.Size && check.Now.Hash == recorded.Hash;
    check.State = sameBytes ? DiskState::Same : DiskState::Changed;
    return check;
}

} // namespace pimo
