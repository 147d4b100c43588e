#include "StartUp.h"
#include "controls/TApplication.h"
#include "uMain.h"

int main(int argc, char* argv[]) {
    pimo::EditorCommandLine commandLine;
    if (const auto exitStatus = pimo::ui::HandleCommandLine(argc, argv, commandLine))
        return *exitStatus;
    pimo::ui::TApplication::DisableScaling();
    pimo::ui::TApplication app(argc, argv);
    pimo::ui::TPimoEditor window;
    pimo::ui::StartEditor(window, commandLine);
    window.show();
    return app.exec();
}
