#pragma once

// What a program's replace of a file shows of its durability, seen through
// strace: the new file is synced before the rename that gives it its name,
// and the folder after it, so neither a half-written file nor a lost entry
// survives a crash. strace names the file behind each descriptor (-y).

#include "ScratchFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace pimo::test {

// Why strace cannot trace a program here; empty when it can.
inline std::string WhySyncsCannotBeTraced() {
    if (::access("/usr/bin/strace", X_OK) != 0)
        return "strace is not installed";
    if (std::system("/usr/bin/strace -o /dev/null /bin/true >/dev/null 2>&1") != 0)
        return "strace cannot trace here (tracing not allowed)";
    return {};
}

// Runs a program in `folder` under strace, its syncs and renames traced into
// the file `trace`; the program's output goes nowhere. Leak checks, which
// cannot run under a tracer, are off for this run. Returns whether the
// program ended with status 0.
inline bool TraceSyncsAndRenames(const std::string& folder, const std::string& trace,
                                 const std::vector<std::string>& program) {
    std::string command =
        "cd '" + folder +
        "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" /usr/bin/strace -y "
        "-s 4096 -o '" +
        trace + "' -e trace=fsync,fdatasync,rename,renameat,renameat2";
    for (const std::string& word : program)
        command += " '" + word + "'";
    command += " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The lines of a trace.
inline std::vector<std::string> TraceLines(const std::string& trace) {
    std::vector<std::string> lines;
    const std::string calls = ScratchFolder::Read(trace);
    for (std::size_t start = 0; start < calls.size();) {
        std::size_t end = calls.find('\n', start);
        if (end == std::string::npos)
            end = calls.size();
        lines.push_back(calls.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline bool IsSyncLine(const std::string& line) {
    return line.rfind("fsync(", 0) == 0 || line.rfind("fdatasync(", 0) == 0;
}

// The file a sync line names: "fsync(3</a/b>) = 0" gives "/a/b".
inline std::string SyncedFile(const std::string& line) {
    const std::size_t open = line.find('<');
    const std::size_t close = line.find(">)", open);
    return open == std::string::npos || close == std::string::npos
               ? std::string()
               : line.substr(open + 1, close - open - 1);
}

// What is wrong with the replace a trace shows, in words; empty when the first
// rename moves a file that was the last one synced before it, and the folder
// it lies in (`folder`, as strace names it: the real path, the program's
// current folder for a relative name) is synced after it.
inline std::string ReplaceSyncFault(const std::string& trace, const std::string& folder) {
    const std::vector<std::string> lines = TraceLines(trace);
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    std::size_t rename = 0;
    while (rename < lines.size() && lines[rename].rfind("rename", 0) != 0)
        ++rename;
    if (rename == lines.size())
        return "no rename in:\n" + all;
    // The first quoted name is the file renamed.
    const std::string& call = lines[rename];
    const std::size_t quote = call.find('"');
    const std::size_t end = call.find('"', quote + 1);
    if (quote == std::string::npos || end == std::string::npos)
        return "no name in \"" + call + "\"";
    std::string renamed = call.substr(quote + 1, end - quote - 1);
    if (renamed.empty() || renamed[0] != '/')
        renamed = folder + "/" + renamed;

    std::string lastSync;
    for (std::size_t k = 0; k < rename; ++k)
        if (IsSyncLine(lines[k]))
            lastSync = SyncedFile(lines[k]);
    if (lastSync.empty())
        return "no sync before the rename of \"" + renamed + "\" in:\n" + all;
    if (lastSync != renamed)
        return "the last sync before the rename is of \"" + lastSync + "\", not of \"" + renamed +
               "\", in:\n" + all;
    for (std::size_t k = rename + 1; k < lines.size(); ++k)
        if (IsSyncLine(lines[k]) && SyncedFile(lines[k]) == folder)
            return {};
    return "no sync of the folder " + folder + " after the rename in:\n" + all;
}

} // namespace pimo::test
