// Measures start-up to the window shown, and the resident memory once idle.
// The time counts from the process's start (as the kernel recorded it), so
// loading the libraries is included. With --baseline it shows a plain empty
// window of the same size instead, measured the same way. Before the total it
// prints where the time went: up to main() (loading the libraries), up to the
// application object, up to the window built, each from the process's start.
//   bench/startup.sh runs it repeatedly under Xvfb.
#include "FontConfigPreload.h"
#include "controls/TApplication.h"
#include "uMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Milliseconds since this process started. bench/startup.sh passes the
// moment it launched the probe (PIMO_PROBE_LAUNCHED, seconds since the epoch
// with microseconds, as bash's EPOCHREALTIME gives it); without it the
// kernel's record of the start is used, which counts in 10 ms clock ticks.
double MillisecondsSinceProcessStart() {
    if (const char* launched = std::getenv("PIMO_PROBE_LAUNCHED")) {
        char* end = nullptr;
        const double launchSeconds = std::strtod(launched, &end);
        if (end != launched && *end == '\0') {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - launchSeconds) * 1000.0;
        }
    }
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // Field 22 (starttime, in clock ticks since boot) follows the command in parentheses.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startSeconds) * 1000.0;
}

long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const double mainMs = MillisecondsSinceProcessStart();
    const bool baseline = argc > 1 && std::string(argv[1]) == "--baseline";
    pimo::ui::TApplication::DisableScaling();
    // As the editor's main() does, for the editor only.
    std::optional<pimo::ui::FontConfigPreload> fonts;
    if (!baseline)
        fonts.emplace();
    pimo::ui::TApplication app(argc, argv);
    const double appMs = MillisecondsSinceProcessStart();
    std::unique_ptr<QWidget> window;
    if (baseline) {
        window = std::make_unique<QWidget>();
        window->setFixedSize(1920, 1080);
    } else {
        window = std::make_unique<pimo::ui::TPimoEditor>();
    }
    const double builtMs = MillisecondsSinceProcessStart();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    const double shownMs = MillisecondsSinceProcessStart();
    QTest::qWait(300); // idle
    std::printf("%s main_ms=%.1f app_ms=%.1f built_ms=%.1f shown_ms=%.1f rss_mb=%.1f\n",
                baseline ? "baseline" : "editor", mainMs, appMs, builtMs, shownMs,
                ResidentKilobytes() / 1024.0);
    return 0;
}
