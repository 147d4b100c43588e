#include "DiffCommand.h"

#include "LevelDiff.h"

#include "levelfile/LevelFile.h"

#include <ostream>
#include <stdexcept>

namespace pimo::tool {

namespace {

class DiffUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

ScreenStrings ReadForDiff(const std::string& name) {
    // git names /dev/null for the missing side of an added or deleted file:
    // an empty level, as diff(1) reads it.
    if (name == "/dev/null")
        return ScreenStrings();
    const LevelFileContent level = ReadLevelFile(name);
    if (level.TooManyLines)
        throw std::runtime_error(name + ": more than 20 lines (line " +
                                 std::to_string(level.FirstExtraLine) +
                                 "); a level holds 20 screens");
    return level.Screens;
}

} // namespace

int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        bool stat = false;
        bool git = false;
        bool optionsEnded = false;
        std::vector<std::string> files;
        for (std::size_t k = 1; k < args.size(); ++k) {
            const std::string& arg = args[k];
            if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
                files.push_back(arg);
            else if (arg == "--")
                optionsEnded = true;
            else if (arg == "--stat")
                stat = true;
            else if (arg == "--git")
                git = true;
            else
                throw DiffUsageError("diff: unknown option \"" + arg + "\"");
        }
        std::string before;
        std::string after;
        if (git) {
            // PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE, and for a
            // rename also the new path and a similarity line.
            if (files.size() != 7 && files.size() != 9)
                throw DiffUsageError("diff --git: expects the 7 arguments git passes to a diff "
                                     "driver, got " +
                                     std::to_string(files.size()));
            before = files[1];
            after = files[4];
        } else {
            if (files.size() != 2)
                throw DiffUsageError("diff: needs two level files, got " +
                                     std::to_string(files.size()));
            before = files[0];
            after = files[1];
        }
        const ScreenStrings a = ReadForDiff(before);
        const ScreenStrings b = ReadForDiff(after);
        const std::vector<ScreenDiff> diffs = DiffLevels(a, b);
        if (git) {
            const std::string& path = files[0];
            const std::string& newPath = files.size() == 9 ? files[7] : path;
            out << "pimo-level diff a/" << path << " b/" << newPath << '\n';
        }
        out << (stat ? FormatDiffStat(diffs) : FormatDiff(diffs));
        if (git)
            return kDiffSame;
        return diffs.empty() ? kDiffSame : kDiffDiffer;
    } catch (const DiffUsageError& e) {
        err << "pimo-level: " << e.what() << " (see pimo-level --help)\n";
    } catch (const std::exception& e) {
        err << "pimo-level: " << e.what() << '\n';
    }
    return kDiffTrouble;
}

} // namespace pimo::tool
