#pragma once

// Whether a user outside the owner's group can run a program: every folder on
// its path must let others through, and the program must let them run it. A
// checkout under a private folder (such as root's home) cannot be run as the
// unprivileged user, so the cases that need that say so instead of failing.

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace pimo::test {

// Empty when others can run `program`, else why not.
inline std::string WhyOthersCannotRun(const std::filesystem::path& program) {
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
        return program.string() + " cannot be run by other users";
    for (std::filesystem::path folder = program.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
            return "the folder " + folder.string() + " is closed to other users";
        if (folder == folder.root_path())
            break;
    }
    return {};
}

} // namespace pimo::test
