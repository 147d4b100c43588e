// Shows the editor window offscreen on a representative screen and writes
// what it shows to a PNG file, by default docs/screenshot.png.
//
// Screen 1 holds the walls and items of the water screen with player and raft
// ("020Ka3Q3o0Wh0J2AaE2hHFs00") with an upper neighbour 3 and a lower
// neighbour 4 in place of "no neighbour", so the grey previews of their wall
// rows show along the top and bottom edges: "324Ka3Q3o0Wh0J2AaE2hHFs00",
// still 25 characters.
#include "DocumentAccess.h"
#include "controls/TApplication.h"
#include "uMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <cstdio>

namespace {

constexpr const char* kCurrentScreen = "324Ka3Q3o0Wh0J2AaE2hHFs00";
// Screen 3 lies above screen 1: its third wall row, one wall at columns 13 to 18.
constexpr const char* kUpperScreen = "0010c0Wk0Wd0C6E";
// Screen 4 lies below screen 1: its first wall row, walls at columns 1 to 5 and 28 to 32.
constexpr const char* kLowerScreen = "1000c5M5k0Wd0W";
// Screen 2 lies to the right and screen 20 to the left.
constexpr const char* kRightScreen = "0001c0Wk0Wd0W";
constexpr const char* kLeftScreen = "0100c0Wk0Wd0W";

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pimo::ui::TApplication::DisableScaling();
    pimo::ui::TApplication app(argc, argv);

    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshot.png");
    if (!QFileInfo::exists(QStringLiteral("Pic"))) {
        std::fprintf(stderr,
                     "pimo-screenshot: no folder \"Pic\" here; run it from the repository root\n");
        return 1;
    }

    pimo::ui::TPimoEditor window;
    window.show();
    QCoreApplication::processEvents();

    pimo::ScreenStrings level;
    level[1] = kCurrentScreen;
    level[2] = kRightScreen;
    level[3] = kUpperScreen;
    level[4] = kLowerScreen;
    level[20] = kLeftScreen;
    pimo::ui::DocumentAccess::Of(window).OpenLevel(level, "File read.", {});
    window.SetStatus(QStringLiteral("File DSK\\RIRIZE-L01 read."));
    QCoreApplication::processEvents();

    const QPixmap shot = window.grab();
    const QFileInfo target(output);
    QDir().mkpath(target.absolutePath());
    if (!shot.save(output, "PNG")) {
        std::fprintf(stderr, "pimo-screenshot: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d x %d\n", qPrintable(output), shot.width(), shot.height());
    return 0;
}
