#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pimo {

// Where the editor may find its "Pic" folder, in the order it looks.
struct PictureFolderPlaces {
    std::string CurrentFolder;  // the folder the editor was started in
    std::string ExecutableDir;  // the folder holding the running executable
    std::string BuildOutputDir; // where the build put the executable; empty if unknown
    std::string SourcePictures; // the "Pic" folder of the source tree; empty if unknown
};

struct PictureFolderChoice {
    // The folder to read pictures from; "Pic" (relative) when the current
    // folder has one, empty when none was found.
    std::string Folder;
    // Every folder looked at, in order, as a path a user can read.
    std::vector<std::string> LookedIn;
};

// "Pic" in the current folder first (as always); then the installed
// <prefix>/share/pimo-editor/Pic beside the executable's bin folder; then, for
// an executable still in its build folder, the source tree's "Pic".
PictureFolderChoice ChoosePictureFolder(const PictureFolderPlaces& places,
                                        const std::function<bool(const std::string&)>& isFolder);

// The rule of ChoosePictureFolder in words, as both programs' --help give it
// (lines of at most 79 characters, the last one ended by a line break).
std::string PictureFolderRule();

// The start-up message when no folder was found.
std::string NoPictureFolderMessage(const PictureFolderChoice& choice);

} // namespace pimo
