#include "FileAccess.h"

#include "FileError.h"
#include "PendingTemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pimo {

namespace {

[[noreturn]] void Fail(std::string_view verb, std::string_view typedName,
                       const std::string& reason) {
    throw FileError("Cannot " + std::string(verb) + " file \"" + ShownFileName(typedName) +
                    "\": " + reason);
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

[[noreturn]] void FailToCreate(std::string_view typedName, int error) {
    const std::string folder = TypedFolderOf(typedName);
    struct stat info {};
    if (error == ENOENT && !folder.empty() && ::stat(NativePath(folder).c_str(), &info) != 0 &&
        errno == ENOENT)
        Fail("write", typedName,
             "Folder " + ShownFileName(folder) +
                 " does not exist: create it or pick another file name.");
    Fail("write", typedName, error);
}

// A temporary file beside `path`: "NAME.tmp-XXXXXX", or for a name with no
// room left for that suffix, a short "pimo-XXXXXX". Returns the descriptor,
// -1 with errno set when the folder refuses.
int MakeTemporaryBeside(const std::string& path, std::string& temp) {
    temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    temp = FolderOf(path) + "/pimo-XXXXXX";
    return ::mkstemp(temp.data());
}

// An existing file in a folder that refuses new files: written in place
// (truncated, then written and synced), since it cannot be replaced.
void RewriteInPlace(std::string_view typedName, const std::string& path, std::string_view bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        Fail("write", typedName, errno);
    int error = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 ? 0 : errno;
    if (::close(fd.Release()) != 0 && error == 0)
        error = errno;
    if (error != 0)
        Fail("write", typedName, error);
}

void ReplaceAtomically(std::string_view typedName, const std::string& path, std::string_view bytes,
                       const struct stat* existing) {
    std::string temp;
    FileDescriptor fd(MakeTemporaryBeside(path, temp));
    if (fd.Get() < 0) {
        const int error = errno;
        if (existing != nullptr && (error == EACCES || error == EPERM)) {
            RewriteInPlace(typedName, path, bytes);
            return;
        }
        FailToCreate(typedName, error);
    }
    SetPendingTemporaryFile(temp.c_str());
    // Keep the permissions of the file being replaced; a new one gets the usual 0666 & ~umask.
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd.Get(), mode);

    int error = 0;
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0)
        error = errno;
    if (::close(fd.Release()) != 0 && error == 0)
        error = errno;
    if (error == 0)
        RunBeforeReplaceHook();
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        ClearPendingTemporaryFile();
        Fail("write", typedName, error);
    }
    ClearPendingTemporaryFile();
    if (const int syncError = SyncFolder(path); syncError != 0)
        Fail("write", typedName, syncError);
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

std::string ReadWholeFile(std::string_view typedName, std::size_t maxBytes) {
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
    const std::string folder = FolderOf(DanglingLinkTarget(path));
    if (::stat(folder.c_str(), &info) != 0)
        FailToCreate(typedName, errno);
    if (!S_ISDIR(info.st_mode))
        Fail("write", typedName, ENOTDIR);
}

void WriteFileAtomically(std::string_view typedName, std::string_view bytes) {
    if (typedName.empty())
        Fail("write", typedName, ENOENT);
    const std::string typedPath = NativePath(typedName);
    if (OpenDescriptorOfName(typedPath) >= 0) {
        WriteInPlace(typedName, typedPath, bytes);
        return;
    }
    struct stat existing {};
    if (::stat(typedPath.c_str(), &existing) != 0) {
        const int error = errno;
        if (error != ENOENT)
            Fail("write", typedName, error);
        // A new file, or the missing target of a dangling link, which is created.
        ReplaceAtomically(typedName, DanglingLinkTarget(typedPath), bytes, nullptr);
        return;
    }
    if (S_ISDIR(existing.st_mode))
        Fail("write", typedName, EISDIR);
    if (!S_ISREG(existing.st_mode)) {
        WriteInPlace(typedName, typedPath, bytes);
        return;
    }
    // Write through a link to the file it names, so the link stays a link.
    std::string path = typedPath;
    if (char* resolved = ::realpath(typedPath.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    ReplaceAtomically(typedName, path, bytes, &existing);
}

} // namespace pimo
