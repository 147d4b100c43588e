/*
 * Starts the editor and runs its event loop, unless the command line already yields an exit
 * status. The scale factor setting and the font preload come before the application object, and
 * the window after it.
 */
#include "FontConfigPreload.h"
#include "StartUp.h"
#include "WindowFit.h"
#include "controls/TApplication.h"
#include "uMain.h"

int main(int argc, char* argv[]) {
    pimo::EditorCommandLine commandLine;
    if (const auto exitStatus = pimo::ui::HandleCommandLine(argc, argv, commandLine))
        return *exitStatus;
    pimo::ui::TApplication::UseWholeScaleFactors();
    const pimo::ui::FontConfigPreload fonts;
    pimo::ui::TApplication app(argc, argv);
    app.KeepDesignedTextSize();
    pimo::ui::TPimoEditor window;
    // Unsaved work is kept in a recovery file; not when only checking an installation.
    if (!qEnvironmentVariableIsSet("PIMO_EDITOR_EXIT_AFTER_LOAD"))
        window.StartRecovery();
    pimo::ui::StartEditor(window, commandLine);
    // The result is held until the event loop has ended.
    const auto onScreen = pimo::ui::ShowOnScreen(window);
    return app.exec();
}
