#pragma once

#include "startup/CommandLine.h"

#include <optional>

namespace pimo::ui {

class TPimoEditor;

// Before the application object exists: --help, --version, bad arguments and
// a missing display end the program here, with the exit status returned.
std::optional<int> HandleCommandLine(int argc, char** argv, EditorCommandLine& line);

// After the window exists: gives it its picture folder and, once the event
// loop runs, tells when there is none, offers the levels of recovery files
// left by editors that ended without saving (when the window keeps them) and
// loads the level named on the command line unless one was restored. With
// PIMO_EDITOR_EXIT_AFTER_LOAD set in the environment the editor then prints what it loaded and ends
// (for checking an installation).
void StartEditor(TPimoEditor& window, const EditorCommandLine& line);

} // namespace pimo::ui
