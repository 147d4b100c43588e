/*
 * Turns a RecoveryRecord into hashed text and back, and manages the files in a folder that hold
 * such text. RecoveryFileBytes and ParseRecoveryFile mirror each other line by line, so a change
 * to the format has to be made in both. FindRecoveryFiles checks owner and mode before it parses a
 * file and keeps the parser's exceptions as text in its result. SettleInterruptedRecoveryWrite
 * uses the same parser to tell complete temporary files from cut ones. No state is kept between
 * calls other than the files themselves.
 */
#include "RecoveryFile.h"

#include "FileAccess.h"
#include "FileError.h"
#include "FileRecord.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pimo {

namespace {

// Version 2 adds the file the level belongs to; version 1 files are still read.
constexpr std::string_view kFirstLine = "PIMO Editor recovery file 2";
constexpr std::string_view kFirstLineVersion1 = "PIMO Editor recovery file 1";

// Escaping the line feed keeps each value on one line, and escaping "%" keeps the result
// unambiguous: "50%" becomes "50%25".
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and pass the test for control
        // bytes; unsigned, it is copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '%') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned>(u));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts only the upper-case digits that Escaped writes; -1 marks anything else.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Unescaped(std::string_view text, int line) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '%') {
            out += text[k];
            continue;
        }
        // Both digits must lie inside the text, so a "%" or "%4" at the end is refused. For "%25"
        // the digits 2 and 5 give 2 * 16 + 5 = 37, which is "%" again.
        const int high = k + 2 < text.size() ? HexValue(text[k + 1]) : -1;
        const int low = k + 2 < text.size() ? HexValue(text[k + 2]) : -1;
        if (high < 0 || low < 0)
            throw RecoveryDamage("a bad escape in line " + std::to_string(line));
        out += static_cast<char>(high * 16 + low);
        k += 2;
    }
    return out;
}

std::string HashText(std::string_view bytes) {
    // Sixteen zero-padded digits and the ending NUL.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx",
                  static_cast<unsigned long long>(HashBytes(bytes)));
    return buffer;
}

template <class Number> Number ParseNumber(std::string_view text, int line) {
    Number value{};
    // from_chars skips no spaces and reports a value too large for the type; comparing end with
    // the end of the text also refuses trailing characters, as in "12x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw RecoveryDamage("a bad number in line " + std::to_string(line));
    return value;
}

} // namespace

// The parser finds each value by its position, so the order of these lines is part of the format.
// The hash covers every byte before its own line, the last line feed included.
std::string RecoveryFileBytes(const RecoveryRecord& record) {
    std::string body;
    body += kFirstLine;
    body += '\n';
    body += "time " + std::to_string(record.Time) + '\n';
    body += "screen " + std::to_string(record.CurrentScreen) + '\n';
    body += "name " + Escaped(record.FileName) + '\n';
    body += "file " + Escaped(record.LevelFile) + '\n';
    const FileRecord& file = record.LevelFileRecord;
    body += "record " + std::to_string(file.Exists ? 1 : 0) + ' ' + std::to_string(file.Size) +
            ' ' + std::to_string(file.ModifiedNs) + ' ' + std::to_string(file.Inode) + ' ' +
            std::to_string(file.Device) + ' ' + std::to_string(file.Hash) + '\n';
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        body += "string " + Escaped(record.Screens[screen]) + '\n';
    return body + "hash " + HashText(body) + '\n';
}

RecoveryRecord ParseRecoveryFile(std::string_view bytes) {
    const auto startsWith = [&](std::string_view line) {
        // The line feed is part of the comparison, so a first line that merely begins with the
        // known text does not match. Input shorter than that simply compares unequal.
        return bytes.substr(0, line.size() + 1) == std::string(line) + '\n';
    };
    const bool version1 = startsWith(kFirstLineVersion1);
    if (!version1 && !startsWith(kFirstLine))
        throw RecoveryDamage("not a recovery file of this editor");
    // A screen string may itself contain "hash ", hence the search from the end and the check that
    // the match starts a line. bytes.back() is reached only after a match, so bytes is not empty
    // there.
    const std::size_t hashLine = bytes.rfind("hash ");
    if (hashLine == std::string_view::npos || bytes.back() != '\n' ||
        (hashLine > 0 && bytes[hashLine - 1] != '\n'))
        throw RecoveryDamage("the file is cut short");
    // 5 skips "hash "; 6 is that plus the final line feed. A whole hash line has 22 bytes, which
    // leaves the 16 digits.
    if (bytes.substr(hashLine + 5, bytes.size() - hashLine - 6) !=
        HashText(bytes.substr(0, hashLine)))
        throw RecoveryDamage("the file was changed or cut short");

    std::vector<std::string_view> lines;
    // Equal lengths let the loop below start at the same offset for both versions.
    static_assert(kFirstLine.size() == kFirstLineVersion1.size());
    for (std::size_t at = kFirstLine.size() + 1; at < hashLine;) {
        // The byte before hashLine is known to be a line feed, so find succeeds for each line
        // here.
        const std::size_t end = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    // With the 20 strings this makes 23 lines for version 1 and 25 for version 2, the first line
    // and the hash line not counted.
    const std::size_t keys = version1 ? 3 : 5; // the lines before the strings
    const std::size_t expected = keys + ScreenStrings::kScreenCount;
    if (lines.size() != expected)
        throw RecoveryDamage("the file holds " + std::to_string(lines.size()) +
                             " lines instead of " + std::to_string(expected));
    const auto value = [&](std::size_t index, std::string_view key) {
        // lines[0] is the second line of the file, so messages number it 2.
        const int line = static_cast<int>(index) + 2;
        if (lines[index].substr(0, key.size() + 1) != std::string(key) + ' ')
            throw RecoveryDamage("line " + std::to_string(line) + " is not \"" + std::string(key) +
                                 "\"");
        return lines[index].substr(key.size() + 1);
    };
    RecoveryRecord record;
    record.Time = ParseNumber<std::int64_t>(value(0, "time"), 2);
    record.CurrentScreen = ParseNumber<int>(value(1, "screen"), 3);
    if (record.CurrentScreen < 1 || record.CurrentScreen > ScreenStrings::kScreenCount)
        throw RecoveryDamage("the screen on view is not 1 to 20");
    record.FileName = Unescaped(value(2, "name"), 4);
    if (version1) {
        record.LevelFileKnown = false;
    } else {
        record.LevelFile = Unescaped(value(3, "file"), 5);
        std::vector<std::string_view> fields;
        std::string_view rest = value(4, "record");
        // Cuts at each space; the last field has none after it and is added below the loop.
        // Doubled spaces give an empty field, which the count or ParseNumber then refuses.
        for (std::size_t space; (space = rest.find(' ')) != std::string_view::npos;) {
            fields.push_back(rest.substr(0, space));
            rest.remove_prefix(space + 1);
        }
        fields.push_back(rest);
        if (fields.size() != 6 || (fields[0] != "0" && fields[0] != "1"))
            throw RecoveryDamage("a bad file record in line 6");
        FileRecord& file = record.LevelFileRecord;
        file.Exists = fields[0] == "1";
        file.Size = ParseNumber<std::uint64_t>(fields[1], 6);
        file.ModifiedNs = ParseNumber<std::int64_t>(fields[2], 6);
        file.Inode = ParseNumber<std::uint64_t>(fields[3], 6);
        file.Device = ParseNumber<std::uint64_t>(fields[4], 6);
        file.Hash = ParseNumber<std::uint64_t>(fields[5], 6);
    }
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen) {
        const std::size_t index = keys - 1 + static_cast<std::size_t>(screen);
        record.Screens[screen] = Unescaped(value(index, "string"), static_cast<int>(index) + 2);
    }
    return record;
}

} // namespace pimo

namespace pimo {

std::string RecoveryFolder(const char* xdgStateHome, const char* home) {
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/pimo-editor";
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/state/pimo-editor";
    return {};
}

namespace {

constexpr std::string_view kExtension = ".recovery";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A name mkstemp made for a write of `base`: its temporary-file prefix and six letters or digits.
bool IsTemporaryOf(std::string_view name, std::string_view base) {
    const std::string prefix = TemporaryFilePrefix(base);
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Why a file of this status is not surely the user's own work; empty when it is.
std::string UntrustedFile(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link";
    if (info.st_uid != ::geteuid())
        return "it belongs to another user (" + std::to_string(info.st_uid) + ")";
    // The mask includes the set-id and sticky bits, so 04600 is refused as well as 0644.
    if ((info.st_mode & 07777) != 0600) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return std::string("its mode is ") + mode + ", not 0600";
    }
    return {};
}

// The names in a folder, sorted; none when it cannot be listed.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return names;
    while (const dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    // readdir promises no order; sorting makes the results repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string UntrustedFolder(const std::string& folder) {
    struct stat info {};
    // stat follows a link, so the folder it leads to is judged. A folder that is missing or cannot
    // be examined yields the system's error text, not an empty string.
    if (::stat(folder.c_str(), &info) != 0)
        return std::strerror(errno);
    if (info.st_uid != ::geteuid())
        return "the folder belongs to another user (" + std::to_string(info.st_uid) + ")";
    // The write bits of group and others.
    if ((info.st_mode & 0022) != 0)
        return "other users may write to the folder";
    return {};
}

std::vector<FoundRecovery> FindRecoveryFiles(const std::string& folder) {
    std::vector<FoundRecovery> found;
    // Checked once for the whole folder; a file's own problem takes precedence over it in the
    // result.
    const std::string folderProblem = UntrustedFolder(folder);
    for (const std::string& name : NamesIn(folder)) {
        if (name.size() <= kExtension.size() || !EndsWith(name, kExtension))
            continue;
        FoundRecovery one;
        one.Path = folder + "/" + name;
        struct stat info {};
        // lstat does not follow links, so a link is listed as Untrusted instead of being read
        // through. Folders, pipes and the like are left out.
        if (::lstat(one.Path.c_str(), &info) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            continue;
        one.Untrusted = UntrustedFile(info);
        if (one.Untrusted.empty())
            one.Untrusted = folderProblem;
        // Contents are parsed only after both checks; otherwise Record keeps its defaults.
        if (one.Untrusted.empty()) {
            try {
                one.Record = ParseRecoveryFile(ReadWholeFile(one.Path));
            } catch (const RecoveryDamage& e) {
                one.Damage = e.what();
            } catch (const FileError& e) {
                one.Damage = e.what();
            }
        }
        found.push_back(std::move(one));
    }
    // Readable files rank 0, damaged ones 1, untrusted ones 2. The last two kinds keep Time 0, so
    // within their rank the path decides.
    const auto rank = [](const FoundRecovery& f) {
        return !f.Untrusted.empty() ? 2 : !f.Damage.empty() ? 1 : 0;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const FoundRecovery& a, const FoundRecovery& b) {
                         if (rank(a) != rank(b))
                             return rank(a) < rank(b);
                         if (a.Record.Time != b.Record.Time)
                             return a.Record.Time > b.Record.Time;
                         return a.Path < b.Path;
                     });
    return found;
}

std::vector<std::string> RecoveryPathsInFolder(const std::string& folder) {
    std::vector<std::string> paths;
    const std::vector<std::string> names = NamesIn(folder);
    for (const std::string& name : names) {
        std::string base;
        if (EndsWith(name, kExtension))
            base = name;
        else if (EndsWith(name, std::string(kExtension) + ".lock"))
            base = name.substr(0, name.size() - 5);
        else if (const std::size_t at = name.rfind(std::string(kExtension) + ".tmp-");
                 at != std::string::npos &&
                 IsTemporaryOf(name, name.substr(0, at + kExtension.size())))
            base = name.substr(0, at + kExtension.size());
        // Drops names without a match, whose base is empty, and a bare ".recovery".
        if (base.size() > kExtension.size())
            paths.push_back(folder + "/" + base);
    }
    // unique removes only neighbouring duplicates, so sorting must come first: a file and its lock
    // give the same path once.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

void SettleInterruptedRecoveryWrite(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The complete temporary files, newest work last.
    std::vector<std::pair<std::int64_t, std::string>> complete;
    for (const std::string& name : NamesIn(folder)) {
        if (!IsTemporaryOf(name, base))
            continue;
        const std::string temp = folder + "/" + name;
        // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a pipe of that name from blocking the
        // open.
        const int fd =
            ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // Another user's file is not touched; one whose lock is held has a writer.
        const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          UntrustedFile(info).empty() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (!ours)
            continue;
        try {
            complete.emplace_back(ParseRecoveryFile(ReadWholeFile(temp)).Time, temp);
        } catch (const std::exception&) {
            ::unlink(temp.c_str()); // cut short: the file before it (if any) stays
        }
    }
    // Without a complete temporary file, the recovery file is neither read nor changed.
    if (complete.empty())
        return;
    // Pairs compare by time first and then by path, so back() is the latest work.
    std::sort(complete.begin(), complete.end());
    // Stays empty when the file cannot be read, which is distinct from a file whose time is 0.
    std::optional<std::int64_t> current;
    try {
        current = ParseRecoveryFile(ReadWholeFile(path)).Time;
    } catch (const std::exception&) {
        // None, or damaged: the complete temporary file holds more.
    }
    // The binding holds a copy, so it outlives pop_back; what stays in the list is deleted at the
    // end.
    const auto [newestTime, newest] = complete.back();
    complete.pop_back();
    // The write in progress comes after the file it would have replaced: a tie goes to it.
    if (current && *current > newestTime)
        complete.emplace_back(newestTime, newest);
    else if (::rename(newest.c_str(), path.c_str()) != 0)
        complete.emplace_back(newestTime, newest);
    for (const auto& [time, temp] : complete)
        ::unlink(temp.c_str());
}

std::string SetAsideRecoveryFile(const std::string& path, const std::string& suffix) {
    namespace fs = std::filesystem;
    std::string target = path + suffix;
    std::error_code error;
    // symlink_status makes even a dangling link count as taken. The names run "x.damaged",
    // "x.damaged-2", "x.damaged-3".
    for (int n = 2; fs::exists(fs::symlink_status(target, error)) && n < 1000; ++n)
        target = path + suffix + "-" + std::to_string(n);
    // Sets error afresh, so whatever the existence checks left in it does not affect the result.
    fs::rename(path, target, error);
    return error ? std::string() : target;
}

} // namespace pimo
