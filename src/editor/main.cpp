#include "WindowFit.h"
#include "controls/TApplication.h"
#include "uMain.h"

int main(int argc, char* argv[]) {
    pimo::ui::TApplication::UseWholeScaleFactors();
    pimo::ui::TApplication app(argc, argv);
    app.KeepDesignedTextSize();
    pimo::ui::TPimoEditor window;
    const auto frame = pimo::ui::ShowOnScreen(window);
    return app.exec();
}
