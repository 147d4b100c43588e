// How fast the window answers the user: a tab change between full screens, a
// level load, one mouse move on a dragged item, a whole drag and drop, and
// placing items with and without the picture cache. Run offscreen from the
// repository's root (for Pic):
//   QT_QPA_PLATFORM=offscreen build-release/bench/editor/editor_bench
#include "DocumentAccess.h"
#include "controls/DialogService.h"
#include "controls/TApplication.h"
#include "map/LevelMapView.h"
#include "uMain.h"

#include "level/GroupRules.h"
#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/LevelDocument.h"
#include "level/PanelGrid.h"
#include "level/PiecesClipboard.h"
#include "level/Selection.h"
#include "level/SelectionWords.h"
#include "levelfile/LevelFile.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>

using namespace pimo;

namespace {

class SilentDialogs : public ui::DialogService {
  public:
    ui::TModalResult MessageDlg(const QString&, const QString&, ui::TMsgDlgType) override {
        return ui::mrYes;
    }
    void ShowMessage(const QString&) override {}
    bool ShowError(const QString&) override { return true; }
    QString BrowseFile(QWidget*, const QString&) override { return {}; }
};

SilentDialogs silent;

// A screen with 100 walls and items: 30 walls over the three rows, 70 items.
std::string FullScreen(int up, int down, char salt) {
    std::string text;
    text += HexDigit(up);
    text += "0";
    text += HexDigit(down);
    text += "0";
    for (const char colour : {'c', 'k', 'd'}) {
        text += colour;
        text += "0"; // start with a gap
        for (int run = 0; run < 10; ++run)
            text += "11"; // gap 1, wall 1
        text += "B";      // the last gap
    }
    const char kinds[] = {'c', 'd', 'e', 'f', 'i', 'j', 'k', 'm',
                          'n', 'o', 'p', 'q', 'r', 't', 'u', 'a'};
    for (int i = 0; i < 70; ++i) {
        text += kinds[(i + salt) % 16];
        text += static_cast<char>('1' + i % 9);
        text += static_cast<char>('1' + (i * 7) % 30 % 9);
    }
    return text;
}

std::unique_ptr<ui::TPimoEditor> ShownEditor() {
    ui::SetDialogs(&silent);
    auto form = std::make_unique<ui::TPimoEditor>();
    form->show();
    // A window that is never shown paints nothing: its figures would mean nothing.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the editor window was not shown");
    form->FormActivate();
    QCoreApplication::processEvents();
    return form;
}

void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Switching between two screens of 100 walls and items each, with previews
// of their wall rows: store, auto-return pass, load, player picture, paint.
// Two full screens, each the other's upper and lower neighbour; screen 1 shown.
std::unique_ptr<ui::TPimoEditor> TwoFullScreens() {
    auto form = ShownEditor();
    ScreenStrings level;
    level[1] = FullScreen(2, 2, 0);
    level[2] = FullScreen(1, 1, 5);
    ui::DocumentAccess::Of(*form).OpenLevel(level, "File read.", {});
    Settle();
    return form;
}

void BM_TabChangeBetweenFullScreens(benchmark::State& state) {
    auto form = TwoFullScreens();
    int tab = 0;
    for (auto _ : state) {
        tab = 1 - tab;
        form->TabScreen->SetTabIndex(tab);
        Settle();
    }
    benchmark::DoNotOptimize(form->ItemSlots.OccupiedCount());
}
BENCHMARK(BM_TabChangeBetweenFullScreens)->Unit(benchmark::kMillisecond);

// The same without the repaint: what the handler itself costs.
void BM_TabChangeHandlerOnly(benchmark::State& state) {
    auto form = TwoFullScreens();
    int tab = 0;
    for (auto _ : state) {
        tab = 1 - tab;
        form->TabScreen->SetTabIndex(tab);
        state.PauseTiming();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TabChangeHandlerOnly)->Unit(benchmark::kMillisecond);

// Load of a 20-screen level until screen 1 shows.
void BM_LoadLevel(benchmark::State& state) {
    ScreenStrings level;
    for (int k = 1; k <= 20; ++k)
        level[k] = FullScreen(k % 20 + 1, (k + 1) % 20 + 1, static_cast<char>(k));
    QDir().mkpath(QStringLiteral("/tmp/pimo-bench"));
    WriteLevelFile("/tmp/pimo-bench/LEVEL", level);
    auto form = ShownEditor();
    form->FileNameEdit1->SetText(QStringLiteral("/tmp/pimo-bench/LEVEL"));
    for (auto _ : state) {
        state.PauseTiming();
        form->TabScreen->SetTabIndex(1); // Load starts from another screen, as a user would
        Settle();
        state.ResumeTiming();
        form->BitBtnLoadClick();
        Settle();
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// One pointer move on a dragged item, handled and repainted.
void BM_DragMove(benchmark::State& state) {
    auto form = ShownEditor();
    form->LoadScreen(FullScreen(0, 0, 3));
    form->ClearItem(100); // room for the dragged spider
    const int slot = form->AddItem(ikSpider, 10, 5, 2);
    ui::TControl* spider = form->SlotControls[static_cast<std::size_t>(slot)];
    Settle();
    QWindow* window = form->windowHandle();
    const QPoint start = form->Panel1->mapTo(form.get(), spider->geometry().center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 200;
        QTest::mouseMove(window, start + QPoint(step, step / 2));
        QCoreApplication::processEvents(); // the repaint of the moved item
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start);
    benchmark::DoNotOptimize(spider->geometry());
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond);

// A whole drag of an item on a full screen, handled and repainted: the press,
// one move by a cell (right, then back left), and the release, whose drop is
// a step of the document that the window follows.
void BM_DragAndDropItem(benchmark::State& state) {
    auto form = ShownEditor();
    form->LoadScreen(FullScreen(0, 0, 3));
    form->ClearItem(100); // room for the dragged spider
    const int slot = form->AddItem(ikSpider, 10, 5, 2);
    Settle();
    QWindow* window = form->windowHandle();
    int dx = -kCellSize;
    for (auto _ : state) {
        dx = -dx;
        const QRect at = form->SlotControls[static_cast<std::size_t>(slot)]->geometry();
        const QPoint from = form->Panel1->mapTo(form.get(), at.center());
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(window, from + QPoint(dx, 0));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
        Settle();
    }
    // Each drop is one cell from the one before: right after an odd count.
    const TItemSlot& spider = form->ItemSlots[slot];
    if (spider.Kind != ikSpider || spider.Col != (dx > 0 ? 11 : 10) || spider.Row != 5)
        qFatal("the dragged spider is not where its last drop put it");
}
BENCHMARK(BM_DragAndDropItem)->Unit(benchmark::kMicrosecond);

// Placing 70 items: pictures decoded once and reused, against decoded at every item.
void BM_PlaceItems(benchmark::State& state) {
    auto form = ShownEditor();
    form->Pictures.SetEnabled(state.range(0) != 0);
    const std::string screen = FullScreen(0, 0, 1);
    for (auto _ : state) {
        form->LoadScreen(screen);
        Settle();
    }
    state.SetLabel(state.range(0) != 0 ? "picture cache" : "decode every time");
}
BENCHMARK(BM_PlaceItems)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// An undo or a redo of one wall's move on a full screen, handled and repainted.
void BM_UndoRedoOnFullScreen(benchmark::State& state) {
    auto form = ShownEditor();
    form->LoadScreen(FullScreen(0, 0, 3));
    ui::DocumentAccess::Of(*form).DropWall(1, 400, 480, 80); // one change to undo and redo
    Settle();
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            form->EditUndo();
        else
            form->EditRedo();
        undo = !undo;
        Settle();
    }
    state.SetLabel(form->StatusBar1->PanelText(1).toStdString());
}
BENCHMARK(BM_UndoRedoOnFullScreen)->Unit(benchmark::kMillisecond);

// The bytes of the heap in use (glibc's count for the main thread), to set
// the history's own count of its memory against what it really takes; 0
// where the library does not say.
std::size_t HeapInUse() {
#if defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

void SetMemoryCounters(benchmark::State& state, std::size_t bytes, std::size_t heapBefore,
                       std::size_t heapAfter) {
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["MB"] = static_cast<double>(bytes) / kMB;
    // What the heap held more at the end: the history, and the level's own state.
    state.counters["heap MB"] =
        heapAfter >= heapBefore ? static_cast<double>(heapAfter - heapBefore) / kMB : 0.0;
}

// The memory that 1,000 steps on full screens hold (counter "MB"): every
// step moves a wall or an item, and every tenth changes screen with a link.
void BM_UndoMemoryOfFullScreens(benchmark::State& state) {
    std::size_t bytes = 0;
    std::size_t heapBefore = 0;
    std::size_t heapAfter = 0;
    for (auto _ : state) {
        heapBefore = HeapInUse();
        LevelDocument document;
        document.SetColourDefaults();
        ScreenStrings level;
        for (int k = 1; k <= 20; ++k)
            level[k] = FullScreen(k % 20 + 1, 0, static_cast<char>(k));
        document.OpenLevel(level, "File read.", {});
        for (int step = 0; step < UndoHistory::kMaxSteps; ++step) {
            if (step % 10 == 9) {
                document.SetNeighbour(3, step % 20 + 1);
                document.GoToScreen(step % 20 + 1, true);
                continue;
            }
            const int slot = 31 + step % 70; // an item
            document.DropItem(slot, (step * 40) % 1240, (step * 7) % 600);
        }
        bytes = document.History().Bytes();
        heapAfter = HeapInUse();
        benchmark::DoNotOptimize(bytes);
    }
    SetMemoryCounters(state, bytes, heapBefore, heapAfter);
}
BENCHMARK(BM_UndoMemoryOfFullScreens)->Unit(benchmark::kMillisecond)->Iterations(1);

// The memory of 1,000 steps that each move one item (counter "MB"; at most 0.5).
void BM_UndoMemoryOfOneItemMoves(benchmark::State& state) {
    std::size_t bytes = 0;
    std::size_t heapBefore = 0;
    std::size_t heapAfter = 0;
    for (auto _ : state) {
        LevelDocument document;
        document.SetColourDefaults();
        document.PlaceFromPalette(ikSpider);
        const std::size_t before = document.History().Bytes();
        heapBefore = HeapInUse();
        for (int step = 0; step < UndoHistory::kMaxSteps; ++step)
            document.DropItem(1, 40 * (step % 30), 40 * (step % 15));
        bytes = document.History().Bytes() - before;
        heapAfter = HeapInUse();
        benchmark::DoNotOptimize(bytes);
    }
    SetMemoryCounters(state, bytes, heapBefore, heapAfter);
}
BENCHMARK(BM_UndoMemoryOfOneItemMoves)->Unit(benchmark::kMillisecond)->Iterations(1);

// The memory of 1,000 Loads of 20 full screens, each level other than the
// last (counter "MB"; the history holds at most 32).
void BM_UndoMemoryOfLoads(benchmark::State& state) {
    std::size_t bytes = 0;
    std::size_t heapBefore = 0;
    std::size_t heapAfter = 0;
    for (auto _ : state) {
        heapBefore = HeapInUse();
        LevelDocument document;
        document.SetColourDefaults();
        for (int load = 0; load < 1000; ++load) {
            ScreenStrings level;
            for (int k = 1; k <= 20; ++k)
                level[k] = FullScreen(k % 20 + 1, 0, static_cast<char>(k + load));
            document.OpenLevel(level, "File read.", {});
        }
        bytes = document.History().Bytes();
        heapAfter = HeapInUse();
        benchmark::DoNotOptimize(bytes);
    }
    SetMemoryCounters(state, bytes, heapBefore, heapAfter);
}
BENCHMARK(BM_UndoMemoryOfLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level map open over two full screens.
std::unique_ptr<ui::TPimoEditor> FullScreensWithMap() {
    auto form = TwoFullScreens();
    form->ShowLevelMap();
    if (!QTest::qWaitForWindowExposed(form->LevelMap()))
        qFatal("the level map was not shown");
    form->LevelMap()->Grab();
    Settle();
    return form;
}

// One wall dropped on a full screen with the map open: the drop, the map's
// check of that screen and its redraw.
void BM_MapRedrawAfterOneDrop(benchmark::State& state) {
    auto form = FullScreensWithMap();
    ui::LevelMapView& map = *form->LevelMap();
    const int drawn = map.ScreenPicturesDrawn();
    int k = 0;
    for (auto _ : state) {
        ui::DocumentAccess::Of(*form).DropWall(1, 400 + 40 * (k++ % 2), 480, 80);
        Settle();
        benchmark::DoNotOptimize(map.Grab());
    }
    state.counters["screens drawn per drop"] =
        static_cast<double>(map.ScreenPicturesDrawn() - drawn) / static_cast<double>(k);
}
BENCHMARK(BM_MapRedrawAfterOneDrop)->Unit(benchmark::kMillisecond);

// A pointer move over the window that changes nothing, with the map open:
// the map does no work (counters: screens checked and drawn per move).
void BM_MapWorkAfterNoOpPointerMove(benchmark::State& state) {
    auto form = FullScreensWithMap();
    ui::LevelMapView& map = *form->LevelMap();
    const int drawn = map.ScreenPicturesDrawn();
    const int checked = map.ScreensChecked();
    QWindow* window = form->windowHandle();
    int k = 0;
    for (auto _ : state) {
        QTest::mouseMove(window, QPoint(1500 + k % 50, 900));
        ++k;
        QCoreApplication::processEvents();
    }
    state.counters["screens checked per move"] =
        static_cast<double>(map.ScreensChecked() - checked) / static_cast<double>(k);
    state.counters["screens drawn per move"] =
        static_cast<double>(map.ScreenPicturesDrawn() - drawn) / static_cast<double>(k);
}
BENCHMARK(BM_MapWorkAfterNoOpPointerMove)->Unit(benchmark::kMicrosecond);

// The selection on a full screen: Ctrl+A and one cell right (then left, so
// it stays on the panel), handled and repainted; the arrow goes through the
// window's key as a user's does.
void BM_SelectAllAndMoveOneCell(benchmark::State& state) {
    auto form = ShownEditor();
    form->LoadScreen(FullScreen(0, 0, 3));
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("the editor window did not become active");
    Settle();
    bool right = true;
    for (auto _ : state) {
        form->SelectAll();
        QTest::keyClick(form.get(), right ? Qt::Key_Right : Qt::Key_Left);
        Settle();
        right = !right;
    }
    if (form->Selected().Count() != ItemSlotTable::kSlotCount)
        qFatal("select all did not select the full screen");
}
BENCHMARK(BM_SelectAllAndMoveOneCell)->Unit(benchmark::kMillisecond);

// One pointer move of a rubber band over a full screen, handled and
// repainted: the band's frame and the marks of the pieces it takes or lets go.
void BM_RubberBandMove(benchmark::State& state) {
    auto form = ShownEditor();
    form->LoadScreen(FullScreen(0, 0, 3));
    Settle();
    QWindow* window = form->windowHandle();
    const auto at = [&form](int x, int y) { return form->Panel1->mapTo(form.get(), QPoint(x, y)); };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(1270, 710));
    QTest::mouseMove(window, at(1000, 500));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        QTest::mouseMove(window, at(1000 - step * 9, 500 - step * 4));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(0, 0));
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

// A point of the panel's black background on the screen shown, near `from`.
QPoint Background(const ui::TPimoEditor& form, QPoint from) {
    for (int y = from.y(); y < 680; y += 7)
        for (int x = from.x(); x < 1280; x += 7)
            if (form.Panel1->childAt(QPoint(x, y)) == nullptr)
                return QPoint(x, y);
    qFatal("no background left on the panel");
}

// A screen of 99 walls and items and room for one more, the stamp armed with
// `kind`; its panel's background near `near`.
std::unique_ptr<ui::TPimoEditor> ArmedOnNearlyFullScreen(int kind) {
    auto form = ShownEditor();
    form->LoadScreen(FullScreen(0, 0, 3));
    form->ClearItem(100);
    form->ArmStamp(form->PaletteImages.at(kind));
    Settle();
    if (form->ArmedStamp() == nullptr)
        qFatal("the stamp is not armed");
    return form;
}

// The piece a gesture placed taken off again, outside the timing.
void TakeBack(benchmark::State& state, ui::TPimoEditor& form) {
    state.PauseTiming();
    if (form.ItemSlots[100].Kind == 0)
        qFatal("the gesture placed nothing");
    form.ClearItem(100);
    Settle();
    state.ResumeTiming();
}

// One click of an armed stamp on a screen of 99 pieces: the spider placed
// and the panel repainted.
void BM_StampClick(benchmark::State& state) {
    auto form = ArmedOnNearlyFullScreen(ikSpider);
    QWindow* window = form->windowHandle();
    const QPoint at = form->Panel1->mapTo(form.get(), Background(*form, QPoint(600, 100)));
    for (auto _ : state) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        Settle();
        TakeBack(state, *form);
    }
}
BENCHMARK(BM_StampClick)->Unit(benchmark::kMillisecond);

// A wall drawn with the armed stamp on a screen of 99 pieces: the press,
// four moves that show where it will lie, the release that places it, each
// handled and repainted.
void BM_DrawnWall(benchmark::State& state) {
    auto form = ArmedOnNearlyFullScreen(ikWall);
    QWindow* window = form->windowHandle();
    const QPoint from = Background(*form, QPoint(100, 330));
    const auto at = [&](int dx) { return form->Panel1->mapTo(form.get(), from + QPoint(dx, 0)); };
    for (auto _ : state) {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(0));
        QCoreApplication::processEvents();
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window, at(step * 100));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(400));
        Settle();
        TakeBack(state, *form);
    }
}
BENCHMARK(BM_DrawnWall)->Unit(benchmark::kMillisecond);

// Baseline of the same run: creating and painting 100 plain widgets.
void BM_Baseline100Widgets(benchmark::State& state) {
    QWidget host;
    host.resize(1280, 720);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        qFatal("the baseline window was not shown");
    for (auto _ : state) {
        std::vector<QWidget*> widgets;
        for (int i = 0; i < 100; ++i) {
            auto* w = new QWidget(&host);
            w->setGeometry((i % 32) * 40, (i / 32) * 40, 40, 40);
            w->show();
            widgets.push_back(w);
        }
        QCoreApplication::processEvents();
        qDeleteAll(widgets);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Baseline100Widgets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ui::TApplication::DisableScaling();
    ui::TApplication app(argc, argv);
    // The loads and saves measured leave the user's recent files alone.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
