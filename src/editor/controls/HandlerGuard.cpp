/*
 * Shows the error of a failed event handler and, if the user will not go on, runs the installed
 * hook or else leaves the event loop with exit code 1.
 */
#include "HandlerGuard.h"

#include "DialogService.h"

#include <QCoreApplication>

namespace pimo::ui {

namespace {
// Built on first use, so it exists whenever a caller sets it.
std::function<void()>& EndProgramHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetEndProgram(std::function<void()> endProgram) {
    EndProgramHook() = std::move(endProgram);
}

void EndProgram() {
    if (EndProgramHook())
        EndProgramHook()();
    else
        QCoreApplication::exit(1);
}

void ReportHandlerError(const std::string& what) {
    if (!Dialogs().ShowError(QString::fromStdString(what)))
        EndProgram();
}

} // namespace pimo::ui
