// How fast the level map is drawn: the "Level map" window at its default size
// with 20 full screens, all of them drawn anew and only one, and the
// pimo-level render command as a whole process against pimo-level normalize
// of the same file. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build-release/bench/render/render_bench
#include "controls/TApplication.h"
#include "map/LevelMapView.h"

#include "level/HexDigit.h"
#include "levelfile/LevelFile.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

extern char** environ;

using namespace pimo;

namespace {

constexpr int kColumns = 5; // 20 screens as 5 columns by 4 rows

// A screen with 100 walls and items: 30 walls over the three rows, 70 items,
// linked both ways to its neighbours on the 5 x 4 grid.
std::string FullScreen(int screen, char salt) {
    const int col = (screen - 1) % kColumns;
    const int row = (screen - 1) / kColumns;
    std::string text;
    text += HexDigit(row > 0 ? screen - kColumns : 0);
    text += HexDigit(col < kColumns - 1 ? screen + 1 : 0);
    text += HexDigit(row < 3 ? screen + kColumns : 0);
    text += HexDigit(col > 0 ? screen - 1 : 0);
    for (const char colour : {'c', 'k', 'd'}) {
        text += colour;
        text += "0";
        for (int run = 0; run < 10; ++run)
            text += "11";
        text += "B";
    }
    const char kinds[] = {'c', 'd', 'e', 'f', 'i', 'j', 'k', 'm',
                          'n', 'o', 'p', 'q', 'r', 't', 'u', 'a'};
    for (int i = 0; i < 70; ++i) {
        text += kinds[(i + salt) % 16];
        text += static_cast<char>('1' + i % 9);
        text += static_cast<char>('1' + (i * 7 + salt) % 30 % 9);
    }
    return text;
}

ScreenStrings FullLevel(char salt) {
    ScreenStrings screens;
    for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
        screens[screen] = FullScreen(screen, salt);
    return screens;
}

// The level as the map window sees it, changed by the benchmark.
class BenchSource : public ui::LevelMapSource {
  public:
    ScreenStrings Level = FullLevel(0);
    ScreenStrings Screens() const override { return Level; }
    int CurrentScreen() const override { return 1; }
    void GoToScreen(int) override {}
};

struct MapWindow {
    BenchSource Source;
    ui::LevelMapView View{Source, QStringLiteral(PIMO_SOURCE_DIR "/Pic")};
    MapWindow() { View.Grab(); } // pictures read, screens drawn once
};

void Baseline_FillMapWindowImage(benchmark::State& state) {
    QImage image(ui::LevelMapView::kDefaultWidth, ui::LevelMapView::kDefaultHeight,
                 QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::darkGray);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(Baseline_FillMapWindowImage)->Unit(benchmark::kMicrosecond);

// Every screen's string differs from the last drawing: all 20 are drawn.
void MapWindowAll20ScreensChanged(benchmark::State& state) {
    MapWindow window;
    const ScreenStrings levels[] = {FullLevel(1), FullLevel(2)};
    int k = 0;
    const int drawnBefore = window.View.ScreenPicturesDrawn();
    for (auto _ : state) {
        window.Source.Level = levels[k++ % 2];
        window.View.Refresh();
        benchmark::DoNotOptimize(window.View.Grab());
    }
    if (window.View.ScreenPicturesDrawn() - drawnBefore != 20 * k)
        state.SkipWithError("not every screen was drawn anew");
}
BENCHMARK(MapWindowAll20ScreensChanged)->Unit(benchmark::kMillisecond);

// One screen changed (an item moved): that screen is drawn, the map composed.
void MapWindowOneScreenChanged(benchmark::State& state) {
    MapWindow window;
    const std::string variants[] = {FullScreen(7, 3), FullScreen(7, 4)};
    int k = 0;
    const int drawnBefore = window.View.ScreenPicturesDrawn();
    for (auto _ : state) {
        window.Source.Level[7] = variants[k++ % 2];
        window.View.Refresh();
        benchmark::DoNotOptimize(window.View.Grab());
    }
    if (window.View.ScreenPicturesDrawn() - drawnBefore != k)
        state.SkipWithError("more than the changed screen was drawn");
}
BENCHMARK(MapWindowOneScreenChanged)->Unit(benchmark::kMillisecond);

// Nothing changed: the map composed from the screens already drawn.
void MapWindowNothingChanged(benchmark::State& state) {
    MapWindow window;
    for (auto _ : state) {
        window.View.Refresh();
        benchmark::DoNotOptimize(window.View.Grab());
    }
}
BENCHMARK(MapWindowNothingChanged)->Unit(benchmark::kMillisecond);

// One full screen drawn at the map window's scale, alone.
void DrawOneFullScreenAtMapScale(benchmark::State& state) {
    MapWindow window;
    render::ScreenPainter painter(QStringLiteral(PIMO_SOURCE_DIR "/Pic"));
    const std::string screen = FullScreen(7, 3);
    const double scale = render::MapGeometry::ScaleToFit(
        window.View.Layout(), {ui::LevelMapView::kDefaultWidth, ui::LevelMapView::kDefaultHeight});
    painter.Render(screen, scale);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.Render(screen, scale));
}
BENCHMARK(DrawOneFullScreenAtMapScale)->Unit(benchmark::kMillisecond);

// ---- the tool as a whole process ------------------------------------------

class ToolRun {
  public:
    ToolRun() {
        const ScreenStrings level = FullLevel(0);
        std::ofstream(Level(), std::ios::binary) << LevelFileBytes(level);
    }
    std::string Level() const { return dir_.filePath(QStringLiteral("full.lvl")).toStdString(); }
    std::string Out(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }

    static bool Run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, PIMO_LEVEL_TOOL, nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    QTemporaryDir dir_;
};

void Baseline_ToolNormalizeProcess(benchmark::State& state) {
    ToolRun run;
    for (auto _ : state)
        if (!ToolRun::Run({PIMO_LEVEL_TOOL, "normalize", run.Level(), "-o", run.Out("n.lvl")}))
            state.SkipWithError("normalize failed");
}
BENCHMARK(Baseline_ToolNormalizeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void ToolRenderMapProcess(benchmark::State& state) {
    ToolRun run;
    for (auto _ : state)
        if (!ToolRun::Run({PIMO_LEVEL_TOOL, "render", run.Level(), "-o", run.Out("map.png"),
                           "--pictures", PIMO_SOURCE_DIR "/Pic"}))
            state.SkipWithError("render failed");
}
BENCHMARK(ToolRenderMapProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ui::TApplication::DisableScaling();
    ui::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
