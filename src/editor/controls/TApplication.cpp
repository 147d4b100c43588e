/*
 * Sends Qt's event delivery through the handler guard and settles display scaling and text size.
 */
#include "TApplication.h"

#include "HandlerGuard.h"

#include <QFont>

namespace pimo::ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("PIMO Editor"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Stays false if the handler throws, so the event is reported as not handled once the error
    // box has closed.
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void TApplication::DisableScaling() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

void TApplication::UseWholeScaleFactors() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void TApplication::KeepDesignedTextSize() {
    QFont designed = font();
    if (designed.pointSizeF() <= 0)
        return; // already in pixels
    // A point is 1/72 inch, so at 96 DPI a 9 point font becomes 9 * 96 / 72 = 12 pixels.
    designed.setPixelSize(qRound(designed.pointSizeF() * 96.0 / 72.0));
    setFont(designed);
}

} // namespace pimo::ui
