#include "FileAccess.h"

#include "FileError.h"
#include "PendingTemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace pimo {

namespace {

[[noreturn]] void Fail(std::string_view verb, std::string_view typedName,
                       const std::string& reason) {
    throw FileError("Cannot " + std::string(verb) + " file \"" + ShownFileName(typedName) +
                        "\": " + reason,
                    reason);
}

[[noreturn]] void Fail(std::string_view verb, std::string_view typedName, int error) {
    Fail(verb, typedName, std::string(std::strerror(error)));
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder part of a name as typed ("DSK" of "DSK\RIRIZE-L01"); empty without one.
std::string TypedFolderOf(std::string_view typedName) {
    const std::size_t separator = typedName.find_last_of("\\/");
    if (separator == std::string_view::npos || separator == 0)
        return {};
    return std::string(typedName.substr(0, separator));
}

// Follows a chain of links that ends in a name that does not exist: the name
// the write creates. Other names come back unchanged.
std::string DanglingLinkTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(length));
        path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

// The names that stand for a descriptor this process already has open:
// writing goes to that descriptor, whatever it is (a pipe, a socket, a
// terminal, a file opened for appending), as the user meant.
int OpenDescriptorOfName(const std::string& path) {
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view prefix :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
            continue;
        int fd = 0;
        for (std::size_t k = prefix.size(); k < path.size(); ++k) {
            if (path[k] < '0' || path[k] > '9' || fd > 100000)
                return -1;
            fd = fd * 10 + (path[k] - '0');
        }
        return fd;
    }
    return -1;
}

// A device, a FIFO or a socket: written in place, never replaced or truncated.
void WriteInPlace(std::string_view typedName, const std::string& path, std::string_view bytes) {
    if (const int own = OpenDescriptorOfName(path); own >= 0) {
        if (!WriteAll(own, bytes))
            Fail("write", typedName, errno);
        return;
    }
    // Without O_NONBLOCK, opening a FIFO that nobody reads waits forever.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENXIO)
            Fail("write", typedName, std::string("no process is reading from it"));
        Fail("write", typedName, errno);
    }
    // Once open, a reader that is slower than the writer is waited for.
    if (const int flags = ::fcntl(fd.Get(), F_GETFL); flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    int error = WriteAll(fd.Get(), bytes) ? 0 : errno;
    if (::close(fd.Release()) != 0 && error == 0)
        error = errno;
    if (error != 0)
        Fail("write", typedName, error);
}

// The folder entry of a rename reaches the disk only when the folder is synced.
int SyncFolder(const std::string& path) {
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return 0; // a folder that cannot be opened for reading cannot be synced either
    if (::fsync(folder.Get()) != 0 && errno == EIO)
        return EIO; // other refusals (EINVAL on some file systems) mean nothing to sync
    return 0;
}

// A new file `path` (the typed name, or where a dangling link leads) could
// not be made: a missing folder is named as such.
[[noreturn]] void FailToCreate(std::string_view typedName, const std::string& path, int error) {
    std::string folder = TypedFolderOf(typedName);
    if (path != NativePath(typedName)) {
        folder = FolderOf(path);
        if (folder.rfind("./", 0) == 0 && folder.size() > 2)
            folder.erase(0, 2);
    }
    struct stat info {};
    if (error == ENOENT && !folder.empty() && ::stat(NativePath(folder).c_str(), &info) != 0 &&
        errno == ENOENT)
        Fail("write", typedName,
             "Folder " + ShownFileName(folder) +
                 " does not exist: create it or pick another file name.");
    Fail("write", typedName, error);
}

// The prefix of the complete copies that writes in place of `path` keep
// until the file holds the new bytes.
std::string CompleteCopyPrefix(std::string_view path) {
    return std::string(path) + ".complete-";
}

// A temporary file beside `path`: "NAME.tmp-XXXXXX", or for a name with no
// room left for that suffix, a short "pimo-XXXXXX". Returns the descriptor,
// -1 with errno set when the folder refuses.
int MakeTemporaryBeside(const std::string& path, std::string& temp) {
    temp = TemporaryFilePrefix(path) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    temp = FolderOf(path) + "/pimo-XXXXXX";
    return ::mkstemp(temp.data());
}

// A name mkstemp gave for a write of `path`: the prefix and six letters or digits.
bool IsTemporaryFileName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Removes the temporary files that a killed write of `path` left beside it. A
// write in progress holds a lock on its temporary file, which the system
// drops when the writer dies: a file whose lock can be taken has no writer.
void RemoveLeftoverTemporaryFiles(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::size_t slash = path.find_last_of('/');
    const std::string prefix =
        TemporaryFilePrefix(slash == std::string::npos ? path : path.substr(slash + 1));
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0)
        return;
    DIR* listing = ::fdopendir(::dup(folderFd.Get()));
    if (listing == nullptr)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing))
        if (IsTemporaryFileName(entry->d_name, prefix))
            leftovers.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& name : leftovers) {
        FileDescriptor fd(::openat(folderFd.Get(), name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd.Get(), name.c_str(), 0);
    }
}

// Copies the extended attributes of the file at `path` to the open file `fd`,
// those the process may read and set; the others are left as the system has them.
void CopyExtendedAttributes(const std::string& path, int fd) {
    const ssize_t listSize = ::listxattr(path.c_str(), nullptr, 0);
    if (listSize <= 0)
        return;
    std::string names(static_cast<std::size_t>(listSize), '\0');
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got <= 0)
        return;
    names.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        const ssize_t valueSize = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (valueSize < 0)
            continue;
        std::string value(static_cast<std::size_t>(valueSize), '\0');
        const ssize_t valueGot = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (valueGot < 0)
            continue;
        ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(valueGot), 0);
    }
}

// Writes the bytes over the file at `path` in place: same inode, so its links,
// owner, mode and attributes stay. The file is emptied first, then filled: a
// write cut short leaves a prefix of the new bytes (a short file, which a
// reader can tell), never new bytes followed by the old tail (which may still
// read as a plausible level). Returns 0 or the errno of the failure; a failure
// before the file is emptied leaves it untouched (`touched` false).
int WriteOver(const std::string& path, std::string_view bytes, FileRecord& record, bool& touched) {
    touched = false;
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    if (::ftruncate(fd.Get(), 0) != 0)
        return errno;
    touched = true;
    RunInPlaceWriteHook();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(fd.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd.Get()) != 0)
        return errno;
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0)
        record = RecordOfStat(info, HashBytes(bytes));
    if (::close(fd.Release()) != 0)
        return errno;
    return 0;
}

// WriteOver with the ending signals held back: a signal that ended the
// program in the middle would leave the file half written.
int WriteOverHoldingSignals(const std::string& path, std::string_view bytes, FileRecord& record,
                            bool& touched) {
    sigset_t ending;
    sigset_t previous;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous);
    const int error = WriteOver(path, bytes, record, touched);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

FileRecord ReplaceAtomically(std::string_view typedName, const std::string& path,
                             std::string_view bytes, const struct stat* existing) {
    if (existing != nullptr &&
        IsReadOnlyByMode(existing->st_mode, existing->st_uid, existing->st_gid))
        throw FileError(ShownFileName(typedName) + " is read-only.");
    RemoveLeftoverTemporaryFiles(path);
    std::string temp;
    FileDescriptor fd(MakeTemporaryBeside(path, temp));
    if (fd.Get() < 0) {
        const int error = errno;
        // An existing file in a folder that refuses new files cannot be
        // replaced: it is written in place, as it is.
        if (existing != nullptr && (error == EACCES || error == EPERM)) {
            FileRecord record;
            bool touched = false;
            if (const int failed = WriteOverHoldingSignals(path, bytes, record, touched);
                failed != 0)
                Fail("write", typedName, failed);
            return record;
        }
        FailToCreate(typedName, existing != nullptr ? NativePath(typedName) : path, error);
    }
    SetPendingTemporaryFile(temp.c_str());
    // The lock tells a later write that this temporary file still has its writer.
    ::flock(fd.Get(), LOCK_EX);
    const auto failRemovingTemp = [&](int error) {
        ::unlink(temp.c_str());
        ClearPendingTemporaryFile();
        Fail("write", typedName, error);
    };

    // Keep what the file being replaced was; a new one gets the usual 0666 & ~umask.
    bool inPlace = false;
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
        struct stat made {};
        if (::fstat(fd.Get(), &made) == 0 &&
            (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
            ::fchown(fd.Get(), existing->st_uid, existing->st_gid) != 0)
            inPlace = true; // the process may not give the file its owner or group
        inPlace = inPlace || existing->st_nlink > 1;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd.Get(), mode); // after fchown, which may clear the set-id bits
    if (existing != nullptr)
        CopyExtendedAttributes(path, fd.Get());

    FileRecord record;
    struct stat written {};
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0 || ::fstat(fd.Get(), &written) != 0)
        failRemovingTemp(errno);
    record = RecordOfStat(written, HashBytes(bytes));

    if (inPlace) {
        // Until the file holds the new bytes, they stay beside it under a name
        // that says they are complete: a write in place cut short by a kill or
        // a crash leaves them there, and the next write names them.
        std::string copy = CompleteCopyPrefix(path) + temp.substr(temp.size() - 6);
        if (::rename(temp.c_str(), copy.c_str()) == 0) {
            temp = std::move(copy);
            SetPendingTemporaryFile(temp.c_str());
            SyncFolder(path);
        }
        RunBeforeReplaceHook();
        bool touched = false;
        if (const int error = WriteOverHoldingSignals(path, bytes, record, touched); error != 0) {
            if (!touched)
                failRemovingTemp(error);
            ClearPendingTemporaryFile();
            Fail("write", typedName,
                 std::string(std::strerror(error)) + "; the new content is kept in \"" +
                     ShownFileName(temp) + "\"");
        }
        ::unlink(temp.c_str());
        ClearPendingTemporaryFile();
        return record;
    }

    // A second descriptor keeps the lock up to the rename, past the checked close.
    FileDescriptor lock(::dup(fd.Get()));
    if (::close(fd.Release()) != 0)
        failRemovingTemp(errno);
    RunBeforeReplaceHook();
    if (::rename(temp.c_str(), path.c_str()) != 0)
        failRemovingTemp(errno);
    ClearPendingTemporaryFile();
    if (const int syncError = SyncFolder(path); syncError != 0)
        Fail("write", typedName, syncError);
    return record;
}

} // namespace

std::string NativePath(std::string_view typedName) {
    std::string path(typedName);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string ShownFileName(std::string_view typedName) {
    std::string shown;
    shown.reserve(typedName.size());
    for (const char c : typedName) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u != 127) {
            shown += c;
            continue;
        }
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(u));
        shown += buffer;
    }
    return shown;
}

bool IsExistingFile(std::string_view typedName) {
    return ProbeFile(typedName).Kind == FileKind::Regular;
}

FileProbe ProbeFile(std::string_view typedName) {
    if (typedName.empty())
        return {FileKind::Missing, ENOENT};
    struct stat info {};
    if (::stat(NativePath(typedName).c_str(), &info) != 0)
        return {errno == ENOENT ? FileKind::Missing : FileKind::Unreachable, errno};
    if (S_ISDIR(info.st_mode))
        return {FileKind::Folder, EISDIR};
    if (!S_ISREG(info.st_mode))
        return {FileKind::Special, 0};
    return {FileKind::Regular, 0};
}

std::string ReadWholeFile(std::string_view typedName, std::size_t maxBytes, FileRecord* record) {
    const std::string path = NativePath(typedName);
    // Without O_NONBLOCK, opening a FIFO that has no writer waits forever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        Fail("read", typedName, errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        Fail("read", typedName, errno);
    if (S_ISDIR(info.st_mode))
        Fail("read", typedName, EISDIR);
    if (!S_ISREG(info.st_mode))
        Fail("read", typedName, std::string("not a regular file"));
    const std::string limit = maxBytes % (1 << 20) == 0 ? std::to_string(maxBytes >> 20) + " MiB"
                                                        : std::to_string(maxBytes) + " bytes";
    const auto tooLarge = [&] {
        Fail("read", typedName, "the file is larger than the limit of " + limit);
    };
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("read", typedName, errno);
        }
        if (got == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes)
            tooLarge();
        content.append(buffer, static_cast<std::size_t>(got));
    }
    if (record != nullptr) {
        // The size read, not the size seen before: a file that changed while it was read
        // is recorded as it was read, so the next comparison finds the change.
        info.st_size = static_cast<off_t>(content.size());
        *record = RecordOfStat(info, HashBytes(content));
    }
    return content;
}

void CheckWritableName(std::string_view typedName) {
    if (typedName.empty())
        Fail("write", typedName, ENOENT);
    const std::string path = NativePath(typedName);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            Fail("write", typedName, EISDIR);
        return;
    }
    if (errno != ENOENT)
        Fail("write", typedName, errno);
    // A new file: its folder must exist and be a folder.
    const std::string created = DanglingLinkTarget(path);
    const std::string folder = FolderOf(created);
    if (::stat(folder.c_str(), &info) != 0)
        FailToCreate(typedName, created, errno);
    if (!S_ISDIR(info.st_mode))
        Fail("write", typedName, ENOTDIR);
}

bool IsReadOnlyByMode(unsigned mode, unsigned owner, unsigned group) {
    const uid_t user = ::geteuid();
    if (user == 0)
        return (mode & 0222) == 0;
    if (owner == user)
        return (mode & S_IWUSR) == 0;
    bool member = group == ::getegid();
    if (!member) {
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            for (const gid_t g : groups)
                member = member || g == group;
    }
    return (mode & (member ? S_IWGRP : S_IWOTH)) == 0;
}

void WritePrivateFile(const std::string& path, std::string_view bytes) {
    RemoveLeftoverTemporaryFiles(path);
    std::string temp;
    FileDescriptor fd(MakeTemporaryBeside(path, temp)); // mode 0600
    if (fd.Get() < 0)
        FailToCreate(path, path, errno);
    ::flock(fd.Get(), LOCK_EX);
    int error = 0;
    if (::fchmod(fd.Get(), 0600) != 0 || !WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0)
        error = errno;
    FileDescriptor lock(::dup(fd.Get()));
    if (::close(fd.Release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("write", path, error);
    }
    if (const int syncError = SyncFolder(path); syncError != 0)
        Fail("write", path, syncError);
}

std::vector<std::string> KeptCompleteCopies(std::string_view typedName) {
    const std::string path = ResolvedWritePath(typedName);
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const std::string prefix = CompleteCopyPrefix(path.substr(slash + 1));
    std::vector<std::string> copies;
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.Get() < 0)
        return copies;
    DIR* listing = ::fdopendir(::dup(folderFd.Get()));
    if (listing == nullptr)
        return copies;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing))
        if (IsTemporaryFileName(entry->d_name, prefix))
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        FileDescriptor fd(::openat(folderFd.Get(), name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A copy whose writer still runs holds its lock.
        if (::flock(fd.Get(), LOCK_SH | LOCK_NB) == 0)
            copies.push_back(folder == "/" ? "/" + name : folder + "/" + name);
    }
    return copies;
}

void ReportFileSizeLimitAsWriteError() {
    ::signal(SIGXFSZ, SIG_IGN);
}

std::string ResolvedWritePath(std::string_view typedName) {
    const std::string path = DanglingLinkTarget(NativePath(typedName));
    const auto real = [](const std::string& name) {
        std::string resolved;
        if (char* got = ::realpath(name.c_str(), nullptr)) {
            resolved = got;
            std::free(got);
        }
        return resolved;
    };
    if (std::string whole = real(path); !whole.empty())
        return whole;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const std::string folder = real(FolderOf(path)); !folder.empty() && !name.empty())
        return folder == "/" ? "/" + name : folder + "/" + name;
    // A folder that does not exist (yet): the absolute name without "." and "..".
    std::error_code error;
    return std::filesystem::absolute(path, error).lexically_normal().string();
}

std::string TemporaryFilePrefix(std::string_view path) {
    return std::string(path) + ".tmp-";
}

FileRecord WriteFileAtomically(std::string_view typedName, std::string_view bytes) {
    if (typedName.empty())
        Fail("write", typedName, ENOENT);
    const std::string typedPath = NativePath(typedName);
    if (OpenDescriptorOfName(typedPath) >= 0) {
        WriteInPlace(typedName, typedPath, bytes);
        return {};
    }
    struct stat existing {};
    if (::stat(typedPath.c_str(), &existing) != 0) {
        const int error = errno;
        if (error != ENOENT)
            Fail("write", typedName, error);
        // A new file, or the missing target of a dangling link, which is created.
        return ReplaceAtomically(typedName, DanglingLinkTarget(typedPath), bytes, nullptr);
    }
    if (S_ISDIR(existing.st_mode))
        Fail("write", typedName, EISDIR);
    if (!S_ISREG(existing.st_mode)) {
        WriteInPlace(typedName, typedPath, bytes);
        return {};
    }
    // Write through a link to the file it names, so the link stays a link.
    std::string path = typedPath;
    if (char* resolved = ::realpath(typedPath.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    return ReplaceAtomically(typedName, path, bytes, &existing);
}

} // namespace pimo
