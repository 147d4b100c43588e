#pragma once

#include <QApplication>

namespace pimo::ui {

// The application object. Errors that escape an event handler end up in the
// error box instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Keeps every size on screen exactly as designed, whatever the display's
    // pixel density, so one window pixel is one screen pixel: for tests and
    // screenshots. Must run before the application object exists.
    static void DisableScaling();

    // For the editor on a user's desktop: the desktop's scale factor, rounded
    // to a whole factor so the 40-pixel grid stays crisp. Every designed size
    // stays the same in the window's own pixels. Must run before the
    // application object exists.
    static void UseWholeScaleFactors();

    // Texts keep their designed size in the window's own pixels whatever font
    // DPI the desktop asks for: the application's font size in points is
    // fixed as pixels at 96 DPI, as the window was designed. Once the
    // application object exists.
    void KeepDesignedTextSize();
};

} // namespace pimo::ui
