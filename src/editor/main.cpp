#include "controls/TApplication.h"
#include "uMain.h"

int main(int argc, char* argv[]) {
    pimo::ui::TApplication::DisableScaling();
    pimo::ui::TApplication app(argc, argv);
    pimo::ui::TPimoEditor window;
    window.show();
    return app.exec();
}
