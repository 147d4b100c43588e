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
    // pixel density: must run before the application object exists.
    static void DisableScaling();
};

} // namespace pimo::ui
