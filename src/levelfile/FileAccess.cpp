#include "FileAccess.h"

#include "FileError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pimo {

namespace {

[[noreturn]] void Fail(std::string_view verb, std::string_view typedName, int error) {
    throw FileError("Cannot " + std::string(verb) + " file \"" + std::string(typedName) +
                    "\": " + std::strerror(error));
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

} // namespace

std::string NativePath(std::string_view typedName) {
    std::string path(typedName);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool IsExistingFile(std::string_view typedName) {
    if (typedName.empty())
        return false;
    struct stat info {};
    return ::stat(NativePath(typedName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWholeFile(std::string_view typedName) {
    const std::string path = NativePath(typedName);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        Fail("read", typedName, errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode))
        Fail("read", typedName, EISDIR);
    std::string content;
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
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

void WriteFileAtomically(std::string_view typedName, std::string_view bytes) {
    if (typedName.empty())
        Fail("write", typedName, ENOENT);
    std::string path = NativePath(typedName);
    // Write through a link to the file it names, so the link stays a link.
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        Fail("write", typedName, EISDIR);

    std::string temp = path + ".tmp-XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.Get() < 0)
        Fail("write", typedName, errno);
    // Keep the permissions of the file being replaced; a new one gets the usual 0666 & ~umask.
    mode_t mode = 0;
    if (exists) {
        mode = existing.st_mode & 07777;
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
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("write", typedName, error);
    }
}

} // namespace pimo
