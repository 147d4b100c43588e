#pragma once

#include <exception>
#include <functional>
#include <string>

namespace pimo::ui {

// What "End program" in the error box does: by default the program ends at
// once; the window puts its question about unsaved changes in between.
void SetEndProgram(std::function<void()> endProgram);
void EndProgram();

// Shows an error that ended an event handler; the user goes on (the state
// reached stays) or ends the program.
void ReportHandlerError(const std::string& what);

// Runs an event handler so that an error raised inside ends that handler only:
// it is shown in the error box and the event loop goes on.
template <class Handler> void RunGuarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ReportHandlerError(e.what());
    } catch (...) {
        ReportHandlerError("Unknown error");
    }
}

} // namespace pimo::ui
