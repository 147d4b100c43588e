#include "DiffCommand.h"

#include "LevelDiff.h"
#include "ToolFiles.h"

#include "levelcheck/ScreenCheck.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"

#include <ostream>
#include <stdexcept>
#include <utility>

namespace pimo::tool {

namespace {

class DiffUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One side of a diff as read: the level, or why it could not be read.
struct DiffSide {
    std::string Name;
    bool Missing = false; // /dev/null: the file does not exist on this side
    LevelFileContent Level;
    std::string Trouble;
};

// The reason of a FileError, without the "Cannot read file "NAME": " (or
// "Cannot read standard input: ") before it.
std::string ReasonOf(const std::string& message) {
    const std::size_t after = message.find("\": ");
    if (after != std::string::npos)
        return message.substr(after + 3);
    const std::string input = "Cannot read standard input: ";
    return message.rfind(input, 0) == 0 ? message.substr(input.size()) : message;
}

DiffSide ReadForDiff(const std::string& name) {
    DiffSide side;
    side.Name = name;
    // git names /dev/null for the missing side of an added or deleted file.
    if (name == "/dev/null") {
        side.Missing = true;
        return side;
    }
    try {
        side.Level = ReadInputLevel(name);
    } catch (const FileError& e) {
        side.Trouble = ReasonOf(e.what());
        return side;
    }
    if (side.Level.TooManyLines)
        side.Trouble = "more than 20 lines (line " + std::to_string(side.Level.FirstExtraLine) +
                       "); a level holds 20 screens";
    return side;
}

// Data after a Ctrl-Z is not part of a level, so diff does not compare it; it says so.
void NoteCtrlZ(const DiffSide& side, const std::string& shownName, std::ostream& err) {
    if (const LevelFinding hidden = CtrlZFinding(side.Level); hidden.Line > 0)
        err << FormatFinding(shownName, hidden) << "; diff does not compare them\n";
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
        // The names the output shows for each side.
        std::string shownBefore;
        std::string shownAfter;
        if (git) {
            // PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE, and for a
            // rename also the new path and a similarity line.
            if (files.size() != 7 && files.size() != 9)
                throw DiffUsageError("diff --git: expects the 7 arguments git passes to a diff "
                                     "driver, got " +
                                     std::to_string(files.size()));
            before = files[1];
            after = files[4];
            shownBefore = "a/" + ShownFileName(files[0]);
            shownAfter = "b/" + ShownFileName(files.size() == 9 ? files[7] : files[0]);
        } else {
            if (files.size() != 2)
                throw DiffUsageError("diff: needs two level files, got " +
                                     std::to_string(files.size()));
            before = files[0];
            after = files[1];
            if (IsStandardStream(before) && IsStandardStream(after))
                throw DiffUsageError("diff: standard input (\"-\") can be read only once");
            shownBefore = ShownName(before);
            shownAfter = ShownName(after);
        }
        const DiffSide a = ReadForDiff(before);
        const DiffSide b = ReadForDiff(after);
        if (git) {
            // git stops at a driver that fails and shows no later file: trouble
            // with one side is a line of this file's diff, and git goes on.
            out << "pimo-level diff " << shownBefore << " " << shownAfter << '\n';
            bool trouble = false;
            for (const auto& [side, shown] : {std::pair{&a, &shownBefore}, {&b, &shownAfter}}) {
                if (side->Trouble.empty())
                    continue;
                out << *shown << ": cannot be read: " << side->Trouble << '\n';
                trouble = true;
            }
            if (trouble)
                return kDiffSame;
        } else {
            for (const auto& [side, shown] : {std::pair{&a, &shownBefore}, {&b, &shownAfter}})
                if (!side->Trouble.empty())
                    throw std::runtime_error(*shown + ": " + side->Trouble);
        }
        NoteCtrlZ(a, shownBefore, err);
        NoteCtrlZ(b, shownAfter, err);
        // A level that is new or deleted has no screens that could have been
        // renumbered: its screens are added or removed.
        LevelDifference difference;
        if (a.Missing != b.Missing) {
            difference.Screens = DiffLevels(a.Level.Screens, b.Level.Screens);
            MarkWholeScreens(difference.Screens,
                             a.Missing ? WholeScreen::Added : WholeScreen::Removed);
        } else {
            difference = DiffLevelsRenumbered(a.Level.Screens, b.Level.Screens);
        }
        out << (stat ? FormatDifferenceStat(difference) : FormatDifference(difference));
        if (git)
            return kDiffSame;
        return difference.Empty() ? kDiffSame : kDiffDiffer;
    } catch (const DiffUsageError& e) {
        err << "pimo-level: " << e.what() << " (see pimo-level --help)\n";
    } catch (const std::exception& e) {
        err << "pimo-level: " << e.what() << '\n';
    }
    return kDiffTrouble;
}

} // namespace pimo::tool
