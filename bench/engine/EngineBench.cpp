// engine_bench: the screen codec, the level file, the export, the
// auto-return pass, the group rules and the level check on full screens (100
// walls and items each) and the level document's transactions on an empty and
// a full level, with baselines measured in the same run: copying a string of
// the same length, copying the level's 20 strings, copying a screen's 100 slots.
// After the usual table it prints every figure as a ratio to its baseline.
// docs/performance.md ("Engine") has the commands and figures.

#include "level/AutoReturn.h"
#include "level/GroupRules.h"
#include "level/ItemKind.h"
#include "level/LevelDocument.h"
#include "level/Mirror.h"
#include "level/NeighbourPreviews.h"
#include "level/PanelGrid.h"
#include "level/PiecesClipboard.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenOperations.h"
#include "level/ScreenStateLoader.h"
#include "level/Selection.h"
#include "level/SelectionWords.h"
#include "levelcheck/DocumentCheck.h"
#include "levelcheck/LevelChecker.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/LevelFile.h"
#include "levelfile/RecoveryFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace pimo;

[[noreturn]] void BadFixture(const char* what) {
    std::fprintf(stderr, "engine_bench: bad fixture: %s\n", what);
    std::abort();
}

// A screen with all 100 slots taken: 10 walls of span 2 in each wall row
// (with one-cell gaps, so each stays a wall of its own when loaded) and 70
// items of the kinds a screen may hold many of. `variant` shifts the
// neighbours, colours and item places.
ScreenState FullScreen(int variant) {
    ScreenState screen;
    screen.Neighbours = {variant % 21, (variant + 3) % 21, (variant + 7) % 21, (variant + 11) % 21};
    screen.Colours = {variant % 15, (variant + 5) % 15, (variant + 9) % 15};
    screen.Water = variant % 2 == 1;
    for (int wallRow = 0; wallRow < kWallRowCount; ++wallRow)
        for (int wall = 0; wall < 10; ++wall)
            screen.Slots.Add(ikWall, 1 + wall * 3 + (variant + wallRow) % 2,
                             kWallRowCellRows[static_cast<std::size_t>(wallRow)], 2);
    const int kinds[] = {ikBat,     ikSpider,   ikSnake,   ikLight, ikBarrier,
                         ikMediKit, ikScorpion, ikGranade, ikKeyG,  ikDoorR};
    for (int item = 0; item < 70; ++item)
        screen.Slots.Add(kinds[(item + variant) % 10], 1 + (item * 7 + variant) % 32,
                         1 + (item * 5) % 17, 2);
    if (screen.Slots.OccupiedCount() != ItemSlotTable::kSlotCount)
        BadFixture("a full screen does not take all 100 slots");
    return screen;
}

const std::string& FullScreenString() {
    static const std::string text = [] {
        std::string s = EncodeScreen(FullScreen(0));
        ScreenState loaded;
        LoadScreenInto(loaded, s);
        if (loaded.Slots.OccupiedCount() != ItemSlotTable::kSlotCount || EncodeScreen(loaded) != s)
            BadFixture("the full screen's string does not load back into 100 slots");
        return s;
    }();
    return text;
}

// 20 full screens; screen k links right to k + 1 only, so the auto-return
// pass has 19 left links to write.
const ScreenStrings& OneWayLevel() {
    static const ScreenStrings screens = [] {
        ScreenStrings s;
        for (int k = 1; k <= ScreenStrings::kScreenCount; ++k) {
            ScreenState screen = FullScreen(k);
            screen.Neighbours = {0, k < ScreenStrings::kScreenCount ? k + 1 : 0, 0, 0};
            s[k] = EncodeScreen(screen);
        }
        return s;
    }();
    return screens;
}

// The same level after one pass: every link has its reverse.
const ScreenStrings& LinkedLevel() {
    static const ScreenStrings screens = [] {
        ScreenStrings s = OneWayLevel();
        if (AutoReturnPass(s).size() != 19)
            BadFixture("the one-way level did not get its 19 reverse links");
        return s;
    }();
    return screens;
}

const std::string& LevelBytes() {
    static const std::string bytes = LevelFileBytes(OneWayLevel());
    return bytes;
}

// Baselines.

void Baseline_CopyScreenString(benchmark::State& state) {
    const std::string& text = FullScreenString();
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(Baseline_CopyScreenString);

void Baseline_CopyLevelBytes(benchmark::State& state) {
    const std::string& bytes = LevelBytes();
    for (auto _ : state) {
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(Baseline_CopyLevelBytes);

void Baseline_CopyLevelStrings(benchmark::State& state) {
    const ScreenStrings& level = OneWayLevel();
    for (auto _ : state) {
        ScreenStrings copy = level;
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_CopyLevelStrings);

// The screen codec.

void EncodeFullScreen(benchmark::State& state) {
    const ScreenState screen = FullScreen(0);
    for (auto _ : state) {
        std::string text = EncodeScreen(screen);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(EncodeFullScreen);

void LoadFullScreen(benchmark::State& state) {
    const std::string& text = FullScreenString();
    ScreenState screen; // the screen being edited, reloaded as on a change of tab
    for (auto _ : state) {
        ScreenLoadReport report = LoadScreenInto(screen, text);
        benchmark::DoNotOptimize(&report);
        benchmark::DoNotOptimize(&screen);
    }
}
BENCHMARK(LoadFullScreen);

void NormalizeFullScreen(benchmark::State& state) {
    const std::string& text = FullScreenString();
    for (auto _ : state) {
        std::string again = NormalizeScreen(text);
        benchmark::DoNotOptimize(again.data());
    }
}
BENCHMARK(NormalizeFullScreen);

void PreviewsOfFullNeighbours(benchmark::State& state) {
    ScreenStrings screens;
    screens[2] = FullScreenString();
    screens[3] = FullScreenString();
    for (auto _ : state) {
        auto shapes = NeighbourRowPreviews(screens, 2, 3);
        benchmark::DoNotOptimize(shapes.data());
    }
}
BENCHMARK(PreviewsOfFullNeighbours);

// The level file and the export.

void ParseLevelFileOf20FullScreens(benchmark::State& state) {
    const std::string& bytes = LevelBytes();
    for (auto _ : state) {
        LevelFileContent content = ParseLevelFile(bytes);
        benchmark::DoNotOptimize(&content);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ParseLevelFileOf20FullScreens);

void LevelFileBytesOf20FullScreens(benchmark::State& state) {
    const ScreenStrings& level = OneWayLevel();
    for (auto _ : state) {
        std::string bytes = LevelFileBytes(level);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(LevelFileBytesOf20FullScreens);

void BuildAsmExportOf20FullScreens(benchmark::State& state) {
    const ScreenStrings& level = OneWayLevel();
    for (auto _ : state) {
        AsmExport exported = BuildAsmExport(level, "DSK\\RIRIZE-L01");
        benchmark::DoNotOptimize(exported.Bytes.data());
    }
}
BENCHMARK(BuildAsmExportOf20FullScreens);

// The auto-return pass, as it runs on every change of tab.

void AutoReturnPassNothingToWrite(benchmark::State& state) {
    ScreenStrings level = LinkedLevel();
    for (auto _ : state) {
        auto messages = AutoReturnPass(level);
        benchmark::DoNotOptimize(messages.data());
    }
}
BENCHMARK(AutoReturnPassNothingToWrite);

// Each iteration copies the one-way level (Baseline_CopyLevelStrings) and
// writes its 19 reverse links with their messages.
void AutoReturnPassWrites19Links(benchmark::State& state) {
    const ScreenStrings& oneWay = OneWayLevel();
    for (auto _ : state) {
        ScreenStrings level = oneWay;
        auto messages = AutoReturnPass(level);
        benchmark::DoNotOptimize(messages.data());
        benchmark::DoNotOptimize(&level);
    }
}
BENCHMARK(AutoReturnPassWrites19Links);

// Screens renumbered: each iteration copies the linked level
// (Baseline_CopyLevelStrings) and swaps or moves screens in it, rewriting
// every link that names a renumbered screen.

void SwapFirstAndLastScreen(benchmark::State& state) {
    const ScreenStrings& linked = LinkedLevel();
    const Renumbering swap = Renumbering::Swap(1, ScreenStrings::kScreenCount);
    for (auto _ : state) {
        ScreenStrings level = linked;
        benchmark::DoNotOptimize(Renumber(level, swap));
        benchmark::DoNotOptimize(&level);
    }
}
BENCHMARK(SwapFirstAndLastScreen);

// Every screen takes a new number and 38 links are rewritten.
void MoveFirstScreenToTheEnd(benchmark::State& state) {
    const ScreenStrings& linked = LinkedLevel();
    const Renumbering move = Renumbering::Move(1, ScreenStrings::kScreenCount);
    for (auto _ : state) {
        ScreenStrings level = linked;
        benchmark::DoNotOptimize(Renumber(level, move));
        benchmark::DoNotOptimize(&level);
    }
}
BENCHMARK(MoveFirstScreenToTheEnd);
// A folder of the temporary directory ($TMPDIR) for the writes, removed at the end.
const std::string& WriteFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pimo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            BadFixture("no folder for the writes");
        std::atexit([] { std::filesystem::remove_all(WriteFolder()); });
        return pattern;
    }();
    return folder;
}

// Save of the full level: the level file's bytes, written to a temporary file,
// synced, renamed over the old file, the folder synced. Wall-clock time: the
// syncs wait for the disk.
void SaveLevelFileOf20FullScreens(benchmark::State& state) {
    const ScreenStrings& level = OneWayLevel();
    const std::string path = WriteFolder() + "/LEVEL";
    for (auto _ : state)
        WriteLevelFile(path, level);
}
BENCHMARK(SaveLevelFileOf20FullScreens)->UseRealTime();

// What the editor does for unsaved work after a change: the recovery file of
// the full level, written as privately and as durably as a Save.
void WriteRecoveryFileOf20FullScreens(benchmark::State& state) {
    RecoveryRecord record;
    record.Screens = OneWayLevel();
    record.CurrentScreen = 7;
    record.FileName = "DSK\\RIRIZE-L01";
    record.Time = 1797000000;
    const std::string path = WriteFolder() + "/editor.recovery";
    for (auto _ : state)
        WritePrivateFile(path, RecoveryFileBytes(record));
    if (ParseRecoveryFile(RecoveryFileBytes(record)) != record)
        BadFixture("the recovery file does not read back");
}
BENCHMARK(WriteRecoveryFileOf20FullScreens)->UseRealTime();
// The group rules on a full screen (100 walls and items).

void Baseline_CopySlotTable(benchmark::State& state) {
    const ScreenState screen = FullScreen(0);
    for (auto _ : state) {
        ItemSlotTable copy = screen.Slots;
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_CopySlotTable);

// Ctrl+A and one cell right: select every piece, move the group by 40 pixels
// and snap each piece (the items in column 32 leave the level).
void SelectAllAndMoveOneCell(benchmark::State& state) {
    const ScreenState screen = FullScreen(0);
    for (auto _ : state) {
        const Selection all = Selection::AllOf(screen.Slots);
        GroupMove move = MoveGroup(screen.Slots, all, kCellSize, 0);
        benchmark::DoNotOptimize(&move);
    }
}
BENCHMARK(SelectAllAndMoveOneCell);

// One step of a rubber band dragged over a full screen: the pieces that a
// band over the left half of the panel touches.
void RubberBandOverFullScreen(benchmark::State& state) {
    const ScreenState screen = FullScreen(0);
    int right = 600;
    for (auto _ : state) {
        right = right == 600 ? 601 : 600;
        Selection touched = PiecesTouching(screen.Slots, BandBetween(10, 10, right, 700));
        benchmark::DoNotOptimize(&touched);
    }
}
BENCHMARK(RubberBandOverFullScreen);

// Ctrl+C and Ctrl+V of a whole full screen onto an empty one.
void CopyAndPasteFullScreen(benchmark::State& state) {
    const ScreenState screen = FullScreen(0);
    const ItemSlotTable empty;
    for (auto _ : state) {
        const auto pieces = CopyPieces(screen.Slots, Selection::AllOf(screen.Slots));
        std::string text = PiecesClipboardText(pieces);
        PasteResult paste = PastePieces(empty, ReadPiecesClipboardText(text).Pieces);
        benchmark::DoNotOptimize(&paste);
    }
}
BENCHMARK(CopyAndPasteFullScreen);

// A full screen that has a mirror image both ways: the 30 walls of FullScreen
// and 70 one-cell items of every column and row of the panel.
ScreenState MirrorableFullScreen() {
    ScreenState screen = FullScreen(0);
    const int kinds[] = {ikKeyG, ikKeyR, ikKeyM, ikMediKit, ikScorpion};
    for (int slot = 31; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const int item = slot - 31;
        screen.Slots[slot] = {1 + (item * 7) % 32, 1 + (item * 5) % 17, 2, kinds[item % 5]};
    }
    for (const MirrorAxis axis : {MirrorAxis::LeftRight, MirrorAxis::UpDown}) {
        ScreenState mirrored = screen;
        if (!MirrorScreenState(mirrored, axis).empty() ||
            !MirrorScreenState(mirrored, axis).empty() || !(mirrored == screen))
            BadFixture("the full screen has no mirror image, or twice is not the screen");
    }
    return screen;
}

// The screen being edited mirrored in place (each round mirrors it back).
void MirrorFullScreen(benchmark::State& state, MirrorAxis axis) {
    ScreenState screen = MirrorableFullScreen();
    for (auto _ : state) {
        std::string refusal = MirrorScreenState(screen, axis);
        benchmark::DoNotOptimize(&refusal);
        benchmark::DoNotOptimize(&screen);
    }
}
void MirrorFullScreenLeftRight(benchmark::State& state) {
    MirrorFullScreen(state, MirrorAxis::LeftRight);
}
BENCHMARK(MirrorFullScreenLeftRight);
void MirrorFullScreenUpDown(benchmark::State& state) {
    MirrorFullScreen(state, MirrorAxis::UpDown);
}
BENCHMARK(MirrorFullScreenUpDown);

// Ctrl+A and H: every piece of a full screen mirrored as a selection.
void MirrorSelectionOfFullScreen(benchmark::State& state) {
    const ScreenState screen = MirrorableFullScreen();
    const Selection all = Selection::AllOf(screen.Slots);
    for (auto _ : state) {
        GroupMirror mirror = MirrorGroup(screen.Slots, all, MirrorAxis::LeftRight);
        benchmark::DoNotOptimize(&mirror);
    }
}
BENCHMARK(MirrorSelectionOfFullScreen);

// The level check of the level being edited (DocumentCheck) after one item
// of screen 1 moved one cell: that screen encoded and checked again, then the
// level-wide rules over the 20 screens' summaries. Each full screen has doors
// without keys, keys without doors and a string the export cuts, screen 1 no
// player start: the check finds 61 problems each time. The move alone is measured beside it; the
// re-check is the difference.
struct EditedFullLevel {
    LevelDocument Document;
    DocumentCheck Check{Document};
    int Slot = 0; // an item of screen 1

    EditedFullLevel() {
        Document.SetColourDefaults();
        Document.OpenLevel(LinkedLevel(), "Load", {});
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount && Slot == 0; ++slot)
            if (Document.Slots()[slot].Kind != ikWall && Document.Slots()[slot].Kind != 0)
                Slot = slot;
        if (Slot == 0 || Check.Findings().size() != 61)
            BadFixture("the full level does not have its 61 findings");
    }
    // One cell right, then back.
    void Move(int k) {
        const TItemSlot& item = Document.Slots()[Slot];
        Document.DropItem(Slot, (item.Col - 1 + (k % 2 == 0 ? 1 : -1)) * 40, (item.Row - 1) * 40);
    }
};

void MoveOneItemOfAFullLevel(benchmark::State& state) {
    EditedFullLevel level;
    int k = 0;
    for (auto _ : state)
        level.Move(k++);
}
BENCHMARK(MoveOneItemOfAFullLevel);

void MoveOneItemAndCheckTheLevel(benchmark::State& state) {
    EditedFullLevel level;
    const int checked = level.Check.ScreensChecked();
    int k = 0;
    for (auto _ : state) {
        level.Move(k++);
        benchmark::DoNotOptimize(level.Check.Findings().data());
    }
    if (level.Check.ScreensChecked() - checked != k)
        state.SkipWithError("more than the moved screen was checked again");
}
BENCHMARK(MoveOneItemAndCheckTheLevel);

// The engine's part alone: one screen's new string taken, the findings collected.
void CheckOneChangedScreenOfAFullLevel(benchmark::State& state) {
    LevelChecker checker;
    checker.TakeAll(LinkedLevel());
    checker.Findings();
    ScreenState moved = FullScreen(1);
    moved.Neighbours = {0, 2, 0, 0};
    moved.Slots[40].Col += 1;
    const std::string variants[] = {EncodeScreen(moved), LinkedLevel()[1]};
    int k = 0;
    for (auto _ : state) {
        checker.Take(1, variants[k++ % 2]);
        benchmark::DoNotOptimize(checker.Findings().data());
    }
}
BENCHMARK(CheckOneChangedScreenOfAFullLevel);

// A level file of 20 full screens checked whole, as `pimo-level check` does.
void CheckLevelFileOf20FullScreens(benchmark::State& state) {
    const LevelFileContent level = ParseLevelFile(LevelBytes());
    for (auto _ : state) {
        std::vector<LevelFinding> findings = CheckLevel(level);
        benchmark::DoNotOptimize(findings.data());
    }
}
BENCHMARK(CheckLevelFileOf20FullScreens);

// The level document's transactions: one item moved, the move undone, and an
// item refused, on an empty level and on the level of 20 full screens. Each
// costs what the change costs: the full level's figures are set against the
// empty level's.

enum class DocumentLevel { Empty, OneFullScreen, Full };

// A document with an item to move (MovedSlot) and a victim, so that a second
// victim is refused. Empty: a new level, the spider and the victim placed
// from the palette. Full: the linked level of 20 full screens opened, screen
// 1 (100 walls and items) being edited, its last item replaced by a victim.
// OneFullScreen: the same screen 1, the other 19 screens empty.
struct DocumentFixture {
    LevelDocument Document;
    int MovedSlot = 0;

    explicit DocumentFixture(DocumentLevel level) {
        Document.SetColourDefaults();
        if (level == DocumentLevel::Empty) {
            Document.PlaceFromPalette(ikSpider);
            Document.PlaceFromPalette(ikVictim);
            MovedSlot = 1;
        } else {
            ScreenStrings screens = LinkedLevel();
            if (level == DocumentLevel::OneFullScreen)
                for (int k = 2; k <= ScreenStrings::kScreenCount; ++k)
                    screens[k] = "0000";
            Document.OpenLevel(screens, "File read.", {});
            Document.ClearItem(ItemSlotTable::kSlotCount);
            Document.PlaceFromPalette(ikVictim);
            MovedSlot = kWallRowCount * 10 + 1; // the first item after the 30 walls
        }
        const ItemSlotTable& slots = Document.Slots();
        const int taken = level == DocumentLevel::Empty ? 2 : ItemSlotTable::kSlotCount;
        if (slots.OccupiedCount() != taken || !slots.HasKind(ikVictim))
            BadFixture("the document's screen is not as the benchmark needs it");
        const int moved = slots[MovedSlot].Kind;
        if (moved == 0 || moved == ikWall || moved == ikVictim)
            BadFixture("the slot to move holds no item");
    }

    // Drops the item one cell left or right of where the previous drop put it.
    void Move(int step) { Document.DropItem(MovedSlot, 400 + kCellSize * (step % 2), 200); }
};

const char* LevelLabel(DocumentLevel level) {
    switch (level) {
    case DocumentLevel::Empty:
        return "empty level";
    case DocumentLevel::OneFullScreen:
        return "screen 1 full, 19 empty";
    case DocumentLevel::Full:
        break;
    }
    return "20 full screens";
}

// One item dropped one cell away: a step of the history (which, full, drops
// its oldest step at each new one).
void DocumentMoveOneItem(benchmark::State& state, DocumentLevel level) {
    DocumentFixture fixture(level);
    int step = 0;
    for (auto _ : state) {
        fixture.Move(++step);
        benchmark::ClobberMemory();
    }
    if (fixture.Document.Slots()[fixture.MovedSlot].Row == 0)
        BadFixture("the moved item left the level");
    state.SetLabel(LevelLabel(level));
}
BENCHMARK_CAPTURE(DocumentMoveOneItem, empty, DocumentLevel::Empty);
BENCHMARK_CAPTURE(DocumentMoveOneItem, full, DocumentLevel::Full);

// The undo of one such move: a history of 1,000 moves undone one by one,
// redone (untimed) when none is left.
void DocumentUndoOneMove(benchmark::State& state, DocumentLevel level) {
    DocumentFixture fixture(level);
    for (int step = 1; step <= UndoHistory::kMaxSteps; ++step)
        fixture.Move(step);
    LevelDocument& document = fixture.Document;
    for (auto _ : state) {
        if (!document.CanUndo()) {
            state.PauseTiming();
            while (document.CanRedo())
                document.Redo();
            state.ResumeTiming();
        }
        LevelChange undone = document.Undo();
        benchmark::DoNotOptimize(&undone);
    }
    state.SetLabel(LevelLabel(level));
}
BENCHMARK_CAPTURE(DocumentUndoOneMove, empty, DocumentLevel::Empty);
BENCHMARK_CAPTURE(DocumentUndoOneMove, full, DocumentLevel::Full);

// A second victim refused: nothing changes, nothing is recorded. The rule
// looks for a victim among the screen's slots, so a full screen costs more
// than an empty one whatever the rest of the level holds (OneFullScreen).
void DocumentRefusedItem(benchmark::State& state, DocumentLevel level) {
    DocumentFixture fixture(level);
    const int steps = fixture.Document.History().UndoCount();
    for (auto _ : state) {
        LevelChange refused = fixture.Document.AddItem(ikVictim, 10, 5, 2);
        benchmark::DoNotOptimize(&refused);
    }
    if (fixture.Document.History().UndoCount() != steps)
        BadFixture("the refused victim made a step");
    state.SetLabel(LevelLabel(level));
}
BENCHMARK_CAPTURE(DocumentRefusedItem, empty, DocumentLevel::Empty);
BENCHMARK_CAPTURE(DocumentRefusedItem, onefull, DocumentLevel::OneFullScreen);
BENCHMARK_CAPTURE(DocumentRefusedItem, full, DocumentLevel::Full);

// The undo of the one move made since the level was saved, and its redo:
// the undo brings the level back to the saved one.
void DocumentUndoRedoToSaved(benchmark::State& state, DocumentLevel level) {
    DocumentFixture fixture(level);
    LevelDocument& document = fixture.Document;
    document.MarkSaved();
    fixture.Move(1);
    for (auto _ : state) {
        LevelChange undone = document.Undo();
        benchmark::DoNotOptimize(&undone);
        LevelChange redone = document.Redo();
        benchmark::DoNotOptimize(&redone);
    }
    if (!document.IsModified())
        BadFixture("the redo did not make the level modified again");
    state.SetLabel(LevelLabel(level));
}
BENCHMARK_CAPTURE(DocumentUndoRedoToSaved, empty, DocumentLevel::Empty);
BENCHMARK_CAPTURE(DocumentUndoRedoToSaved, full, DocumentLevel::Full);

// The benchmarks in the order of the ratio table, each with the baseline it
// is set against (none for the baselines themselves).
struct TableRow {
    const char* Name;
    const char* Baseline;
    bool Wall = false; // compared by wall-clock time: the benchmark waits for the disk
};
constexpr TableRow kTable[] = {
    {"Baseline_CopyScreenString", nullptr},
    {"EncodeFullScreen", "Baseline_CopyScreenString"},
    {"LoadFullScreen", "Baseline_CopyScreenString"},
    {"NormalizeFullScreen", "Baseline_CopyScreenString"},
    {"PreviewsOfFullNeighbours", "Baseline_CopyScreenString"},
    {"Baseline_CopyLevelBytes", nullptr},
    {"ParseLevelFileOf20FullScreens", "Baseline_CopyLevelBytes"},
    {"LevelFileBytesOf20FullScreens", "Baseline_CopyLevelBytes"},
    {"BuildAsmExportOf20FullScreens", "Baseline_CopyLevelBytes"},
    {"Baseline_CopyLevelStrings", nullptr},
    {"AutoReturnPassNothingToWrite", "Baseline_CopyLevelStrings"},
    {"AutoReturnPassWrites19Links", "Baseline_CopyLevelStrings"},
    {"SwapFirstAndLastScreen", "Baseline_CopyLevelStrings"},
    {"MoveFirstScreenToTheEnd", "Baseline_CopyLevelStrings"},
    {"MoveOneItemOfAFullLevel", "Baseline_CopyLevelStrings"},
    {"MoveOneItemAndCheckTheLevel", "Baseline_CopyLevelStrings"},
    {"CheckOneChangedScreenOfAFullLevel", "Baseline_CopyLevelStrings"},
    {"CheckLevelFileOf20FullScreens", "Baseline_CopyLevelStrings"},
    {"SaveLevelFileOf20FullScreens", nullptr, true},
    {"WriteRecoveryFileOf20FullScreens", "SaveLevelFileOf20FullScreens", true},
    {"Baseline_CopySlotTable", nullptr},
    {"SelectAllAndMoveOneCell", "Baseline_CopySlotTable"},
    {"RubberBandOverFullScreen", "Baseline_CopySlotTable"},
    {"CopyAndPasteFullScreen", "Baseline_CopySlotTable"},
    {"MirrorFullScreenLeftRight", "Baseline_CopySlotTable"},
    {"MirrorFullScreenUpDown", "Baseline_CopySlotTable"},
    {"MirrorSelectionOfFullScreen", "Baseline_CopySlotTable"},

    {"DocumentMoveOneItem/empty", "Baseline_CopyLevelStrings"},
    {"DocumentMoveOneItem/full", "DocumentMoveOneItem/empty"},
    {"DocumentUndoOneMove/empty", "Baseline_CopyLevelStrings"},
    {"DocumentUndoOneMove/full", "DocumentUndoOneMove/empty"},
    {"DocumentRefusedItem/empty", "Baseline_CopyLevelStrings"},
    {"DocumentRefusedItem/full", "DocumentRefusedItem/empty"},
    {"DocumentRefusedItem/onefull", "DocumentRefusedItem/empty"},
    {"DocumentRefusedItem/full", "DocumentRefusedItem/onefull"},
    {"DocumentUndoRedoToSaved/empty", "Baseline_CopyLevelStrings"},
    {"DocumentUndoRedoToSaved/full", "DocumentUndoRedoToSaved/empty"},
};

// The console table, then each benchmark's CPU time as a multiple of its
// baseline's: the median of the repetitions when --benchmark_repetitions is
// given, the one run otherwise.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                times_[name].push_back(run.GetAdjustedCPUTime());
                wallTimes_[name].push_back(run.GetAdjustedRealTime());
            } else if (run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedCPUTime();
                wallMedians_[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fprintf(out, "\n%-32s %12s  %-28s %8s\n", "Benchmark", "ns", "baseline", "ratio");
        for (const TableRow& row : kTable) {
            if (!Has(row.Name))
                continue; // left out by --benchmark_filter
            const double time = Time(row.Name, row.Wall);
            const char* kind = row.Wall ? "wall" : "CPU";
            if (row.Baseline == nullptr || !Has(row.Baseline)) {
                std::fprintf(out, "%-32s %12.1f  (%s)\n", row.Name, time, kind);
                continue;
            }
            std::fprintf(out, "%-32s %12.1f  %-28s %8.2f  (%s)\n", row.Name, time, row.Baseline,
                         time / Time(row.Baseline, row.Wall), kind);
        }
        // The level check's own share of a move: the difference of the two.
        if (Has("MoveOneItemAndCheckTheLevel") && Has("MoveOneItemOfAFullLevel") &&
            Has("Baseline_CopyLevelStrings")) {
            const double recheck =
                Time("MoveOneItemAndCheckTheLevel", false) - Time("MoveOneItemOfAFullLevel", false);
            std::fprintf(out, "%-32s %12.1f  %-28s %8.2f  (CPU, the difference)\n",
                         "RecheckAfterOneItemMove", recheck, "Baseline_CopyLevelStrings",
                         recheck / Time("Baseline_CopyLevelStrings", false));
        }
    }

  private:
    bool Has(const std::string& name) const {
        return medians_.count(name) != 0 || times_.count(name) != 0;
    }

    double Time(const std::string& name, bool wall) const {
        const auto& medians = wall ? wallMedians_ : medians_;
        if (const auto median = medians.find(name); median != medians.end())
            return median->second;
        std::vector<double> samples = (wall ? wallTimes_ : times_).at(name);
        std::sort(samples.begin(), samples.end());
        const std::size_t n = samples.size();
        return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> wallTimes_;
    std::map<std::string, double> wallMedians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Colours only on a terminal, so a saved table stays plain text.
    RatioReporter reporter(isatty(fileno(stdout)) != 0 ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
