#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pimo {

// What the editor's command line asks for.
struct EditorCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action What = Action::Run;
    std::string Level;    // the level file to open at start; empty for none
    std::string Platform; // the value of Qt's -platform option, if given
    std::string Error;    // for Action::Error, one line
};

// Reads the arguments after the program name. Qt's own options (-platform X,
// -style X, -reverse, ...) are left for the application object.
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args);

// The text of --help, before the rule of the picture folder that follows it
// (PictureFolderRule, which pimo-level prints too).
std::string EditorUsage();

// Empty when a window can be opened; otherwise the one line to print. Qt would
// abort without a display: the xcb platform needs DISPLAY, wayland needs
// WAYLAND_DISPLAY; offscreen and the other platforms need neither.
std::string MissingDisplay(const std::string& platformOption,
                           const std::function<std::string(const char*)>& environment);

// The one line for a display that is missing or cannot be reached.
std::string NoDisplayMessage();

// The one line when Qt cannot start its platform plugin, from Qt's notices
// before it gave up and its last words: a plugin that does not exist is named
// with the ones there are; otherwise the display is missing.
std::string PlatformFailureMessage(const std::vector<std::string>& notices,
                                   const std::string& fatal);

} // namespace pimo
