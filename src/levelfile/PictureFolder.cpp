/*
 * Picks the folder that item pictures are read from and words the messages about it.
 * ChoosePictureFolder tries up to three places and stops at the first that the caller's isFolder
 * accepts, noting each in LookedIn as it goes; NoPictureFolderMessage lists those same places. The
 * file system is reached only through isFolder.
 */
#include "PictureFolder.h"

namespace pimo {

namespace {

// An empty folder gives the bare name, and "/" gives "/Pic" without a doubled separator.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// Two spellings of the executable's folder name the same place when they are
// equal once trailing separators are dropped.
std::string WithoutTrailingSlash(std::string path) {
    // The last character stays, so the root "/" is not reduced to an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder above, spelt without "..": "/usr/bin" -> "/usr", so the places
// named in the start-up message read plainly.
std::string Parent(const std::string& folder) {
    const std::string path = WithoutTrailingSlash(folder);
    const std::size_t slash = path.find_last_of('/');
    // Without a separator there is nothing to cut off: "bin" gives "bin/..". A slash at position
    // 0, as in "/bin", leaves the root.
    if (slash == std::string::npos || path == "." || path == "..")
        return path + "/..";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

PictureFolderChoice ChoosePictureFolder(const PictureFolderPlaces& places,
                                        const std::function<bool(const std::string&)>& isFolder) {
    PictureFolderChoice choice;
    const std::string inCurrent = Join(places.CurrentFolder, "Pic");
    choice.LookedIn.push_back(inCurrent);
    if (isFolder(inCurrent)) {
        choice.Folder = "Pic"; // relative, as the editor has always read it
        return choice;
    }
    if (!places.ExecutableDir.empty()) {
        const std::string installed = Join(Parent(places.ExecutableDir), "share/pimo-editor/Pic");
        choice.LookedIn.push_back(installed);
        if (isFolder(installed)) {
            choice.Folder = installed;
            return choice;
        }
    }
    // Unknown folders are empty strings; testing for them first keeps two unknown places from
    // comparing equal.
    const bool inBuildFolder =
        !places.BuildOutputDir.empty() && !places.ExecutableDir.empty() &&
        WithoutTrailingSlash(places.BuildOutputDir) == WithoutTrailingSlash(places.ExecutableDir);
    if (inBuildFolder && !places.SourcePictures.empty()) {
        choice.LookedIn.push_back(places.SourcePictures);
        if (isFolder(places.SourcePictures)) {
            choice.Folder = places.SourcePictures;
            return choice;
        }
    }
    // Folder is still empty here, while LookedIn names what was tried.
    return choice;
}

std::string PictureFolderRule() {
    return "Item pictures come from the folder \"Pic\" in the current folder when there is\n"
           "one, else from share/pimo-editor/Pic beside the program's bin folder (an\n"
           "installation), else, for a program still in its build folder, from the source\n"
           "tree's Pic.\n";
}

std::string NoPictureFolderMessage(const PictureFolderChoice& choice) {
    std::string places;
    for (const std::string& place : choice.LookedIn)
        places += (places.empty() ? "" : ", ") + place;
    return "No picture folder found (looked in " + places +
           "). Placed items are shown as letters until the editor is started where a \"Pic\" "
           "folder is.";
}

} // namespace pimo
