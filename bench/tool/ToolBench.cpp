// tool_bench: `pimo-level check` of 1,000 level files in one call, against
// reading the same files' bytes with `cat` in one call, in the same run.
// Both are whole processes, spawned and waited for, their output thrown away;
// wall-clock time. Two sets of files, each written once into a temporary
// folder: copies of the example levels (4 to 6 screens, as levels are made)
// and levels of 20 full screens (100 walls and items each, every screen with
// findings), the largest a level file can be.
// docs/performance.md ("The level check") has the commands and figures.

#include "level/ItemKind.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenState.h"
#include "levelfile/LevelFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace pimo;

constexpr int kFiles = 1000;

[[noreturn]] void BadFixture(const std::string& what) {
    std::fprintf(stderr, "tool_bench: bad fixture: %s\n", what.c_str());
    std::abort();
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        BadFixture("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// A screen with all 100 slots taken (30 walls, 70 items), varied by `variant`.
std::string FullScreen(int variant) {
    ScreenState screen;
    screen.Neighbours = {0, variant % 20 + 1, 0, (variant + 18) % 20 + 1};
    for (int wallRow = 0; wallRow < kWallRowCount; ++wallRow)
        for (int wall = 0; wall < 10; ++wall)
            screen.Slots.Add(ikWall, 1 + wall * 3 + (variant + wallRow) % 2,
                             kWallRowCellRows[static_cast<std::size_t>(wallRow)], 2);
    const int kinds[] = {ikBat,     ikSpider,   ikSnake,   ikLight, ikBarrier,
                         ikMediKit, ikScorpion, ikGranade, ikKeyG,  ikDoorR};
    for (int item = 0; item < 70; ++item)
        screen.Slots.Add(kinds[(item + variant) % 10], 1 + (item * 7 + variant) % 32,
                         1 + (item * 5) % 17, 2);
    return EncodeScreen(screen);
}

struct FileSet {
    fs::path Folder;
    std::vector<std::string> Paths;
    std::size_t Bytes = 0;
};

// The files of a set, written at the first use and removed at exit.
class Files {
  public:
    ~Files() {
        std::error_code error;
        if (!root_.empty())
            fs::remove_all(root_, error);
    }

    const FileSet& Of(const std::string& name) {
        if (const auto set = sets_.find(name); set != sets_.end())
            return set->second;
        if (root_.empty()) {
            std::string pattern = (fs::temp_directory_path() / "pimo-tool-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                BadFixture("cannot make a temporary folder");
            root_ = pattern;
        }
        FileSet& set = sets_[name];
        set.Folder = root_ / name;
        fs::create_directories(set.Folder);
        std::vector<std::string> levels;
        if (name == "examples") {
            for (const char* example : {"first-steps", "river-temple", "loose-ends"})
                levels.push_back(ReadBytes(fs::path(PIMO_SOURCE_DIR) / "examples" /
                                           (std::string(example) + ".lvl")));
        } else {
            for (int variant = 0; variant < 4; ++variant) {
                ScreenStrings screens;
                for (int screen = 1; screen <= ScreenStrings::kScreenCount; ++screen)
                    screens[screen] = FullScreen(screen + variant);
                levels.push_back(LevelFileBytes(screens));
            }
        }
        for (int k = 0; k < kFiles; ++k) {
            const fs::path path = set.Folder / ("L" + std::to_string(k) + ".lvl");
            const std::string& bytes = levels[static_cast<std::size_t>(k) % levels.size()];
            std::ofstream(path, std::ios::binary) << bytes;
            set.Paths.push_back(path.string());
            set.Bytes += bytes.size();
        }
        return set;
    }

  private:
    fs::path root_;
    std::map<std::string, FileSet> sets_;
};

Files& TheFiles() {
    static Files files;
    return files;
}

// Runs a program with these arguments, its output and errors to /dev/null;
// returns its exit status.
int RunQuietly(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        BadFixture("cannot run " + program);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

const std::vector<std::string> kSets{"examples", "full"};

void Baseline_Cat1000Files(benchmark::State& state) {
    const FileSet& set = TheFiles().Of(kSets[static_cast<std::size_t>(state.range(0))]);
    for (auto _ : state)
        if (RunQuietly("/bin/cat", set.Paths) != 0)
            state.SkipWithError("cat failed");
    state.SetLabel(kSets[static_cast<std::size_t>(state.range(0))] + ", " +
                   std::to_string(set.Bytes) + " bytes");
}
BENCHMARK(Baseline_Cat1000Files)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Check1000FilesInOneCall(benchmark::State& state) {
    const FileSet& set = TheFiles().Of(kSets[static_cast<std::size_t>(state.range(0))]);
    std::vector<std::string> arguments{"check"};
    arguments.insert(arguments.end(), set.Paths.begin(), set.Paths.end());
    for (auto _ : state)
        if (RunQuietly(PIMO_LEVEL_TOOL, arguments) > 1)
            state.SkipWithError("pimo-level check failed");
    state.SetLabel(kSets[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(Check1000FilesInOneCall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console table, then each check's wall time over its set's cat: the
// median of the repetitions when --benchmark_repetitions is given, the mean of
// the runs otherwise.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Iteration)
                times_[name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                medians_[name.substr(0, name.rfind('_'))] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-16s %14s %14s %8s\n", "files", "cat (ms)", "check (ms)", "ratio");
        for (std::size_t k = 0; k < kSets.size(); ++k) {
            std::string arg = "/";
            arg += std::to_string(k);
            arg += "/real_time";
            const double cat = Time("Baseline_Cat1000Files" + arg);
            const double check = Time("Check1000FilesInOneCall" + arg);
            if (cat > 0 && check > 0)
                std::printf("%-16s %14.2f %14.2f %8.2f\n", kSets[k].c_str(), cat, check,
                            check / cat);
        }
    }

  private:
    double Time(const std::string& name) const {
        if (const auto median = medians_.find(name); median != medians_.end())
            return median->second;
        const auto samples = times_.find(name);
        if (samples == times_.end() || samples->second.empty())
            return 0;
        double sum = 0;
        for (const double sample : samples->second)
            sum += sample;
        return sum / static_cast<double>(samples->second.size());
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
