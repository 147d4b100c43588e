#pragma once

// Another program on the same desktop, for the tests that watch what the
// window manager does when the user turns to it: the test program itself,
// started again with --other-window, showing one plain window.

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace pimo::test {

inline constexpr const char* kOtherWindowFlag = "--other-window";

// The other program's main: one window that prints its X window id.
inline int RunOtherApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Another program"));
    window.resize(400, 300);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}

// The other program, running while this object lives.
class OtherApplication {
  public:
    OtherApplication() {
        process_.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(kOtherWindowFlag)});
    }
    ~OtherApplication() {
        process_.kill();
        process_.waitForFinished();
    }
    OtherApplication(const OtherApplication&) = delete;
    OtherApplication& operator=(const OtherApplication&) = delete;

    bool Started() { return process_.waitForStarted(); }
    // True once its window is shown and its id printed.
    bool Shown() const { return process_.canReadLine(); }
    // The X window id it printed (once Shown).
    QString Window() { return QString::fromLatin1(process_.readLine()).trimmed(); }

  private:
    QProcess process_;
};

} // namespace pimo::test
