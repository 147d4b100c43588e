#include "ToolFiles.h"

#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pimo::tool {

namespace {

// "Cannot read standard input: REASON", or for a descriptor named as a file,
// "Cannot read file "NAME": REASON", as ReadWholeFile words it.
[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
    if (IsStandardStream(name))
        throw FileError("Cannot read standard input: " + reason);
    throw FileError("Cannot read file \"" + ShownFileName(name) + "\": " + reason);
}

std::string LimitText(std::size_t maxBytes) {
    return maxBytes % (std::size_t{1} << 20) == 0 ? std::to_string(maxBytes >> 20) + " MiB"
                                                  : std::to_string(maxBytes) + " bytes";
}

// Reads an open descriptor to its end, at most maxBytes bytes: a pipe or a
// terminal delivers as its writer writes, so there is no size to look at
// first; the limit is held as the bytes come.
std::string ReadDescriptor(int fd, const std::string& name, std::size_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        Fail(name, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        Fail(name, std::strerror(EISDIR));
    const auto tooLarge = [&] {
        Fail(name, "the input is larger than the limit of " + LimitText(maxBytes));
    };
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A descriptor left non-blocking by whoever opened it: wait for data.
                pollfd ready{fd, POLLIN, 0};
                if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
                    Fail(name, std::strerror(errno));
                continue;
            }
            Fail(name, std::strerror(errno));
        }
        if (got == 0)
            break;
        if (content.size() + static_cast<std::size_t>(got) > maxBytes)
            tooLarge();
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

// The number after a prefix, as the whole rest of the name; -1 when it is none.
int DescriptorAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return -1;
    int fd = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9' || fd > 100000)
            return -1;
        fd = fd * 10 + (c - '0');
    }
    return fd;
}

} // namespace

bool IsStandardStream(const std::string& name) {
    return name == kStandardStream;
}

int InputDescriptorOf(const std::string& name) {
    if (IsStandardStream(name) || name == "/dev/stdin")
        return STDIN_FILENO;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"})
        if (const int fd = DescriptorAfter(name, prefix); fd >= 0)
            return fd;
    return -1;
}

std::string ShownName(const std::string& name) {
    return IsStandardStream(name) ? "<stdin>" : ShownFileName(name);
}

std::string ReadInput(const std::string& name, std::size_t maxBytes) {
    if (const int fd = InputDescriptorOf(name); fd >= 0)
        return ReadDescriptor(fd, name, maxBytes);
    return ReadWholeFile(name, maxBytes);
}

// The tool keeps no record of the file for a disk watch: the bytes alone,
// which spares hashing them.
LevelFileContent ReadInputLevel(const std::string& name) {
    return ParseLevelFile(ReadInput(name, kMaxLevelFileBytes));
}

int WriteOutput(const std::string& name, std::string_view bytes, std::ostream& out,
                std::ostream& err) {
    if (IsStandardStream(name)) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    WriteFileAtomically(name, bytes);
    const std::vector<std::string> copies = KeptCompleteCopies(name);
    for (const std::string& copy : copies)
        err << "pimo-level: " << ShownName(name)
            << ": warning: a complete copy from an interrupted write was kept as "
            << ShownName(copy) << '\n';
    return static_cast<int>(copies.size());
}

} // namespace pimo::tool
