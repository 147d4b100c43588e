#pragma once

// Shared pieces of the tests that run the built pimo-level binary: its result,
// file helpers, the fixture levels, and a test fixture with a scratch work
// folder that each run uses as its current directory.

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pimo::test {

namespace fs = std::filesystem;

struct ToolResult {
    int Code = -1; // the exit status; 128 + N for a stop by signal N
    std::string Out;
    std::string Err;
};

inline std::string ReadFile(const fs::path& path) {
    return ScratchFolder::Read(path);
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    ScratchFolder::Write(path, bytes);
}

// A level of tests/data/tool.
inline std::string Fixture(const std::string& name) {
    return std::string(PIMO_TOOL_DATA_DIR) + "/" + name;
}

// How a run differs from the plain one.
struct RunOptions {
    std::string Exe = PIMO_LEVEL_EXE; // the program run
    rlim_t AddressSpace = 0;          // a limit of the run's memory in bytes; 0 none
    rlim_t FileSize = RLIM_INFINITY;  // the largest file the run may write (ulimit -f)
    // Bytes the run reads from its standard input, a pipe; without them the
    // run has the test's own standard input.
    std::optional<std::string> Stdin = std::nullopt;
};

class ToolRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(work_);
        fs::create_directory(root_ / "capture");
    }

    // Runs the tool as the user nobody (uid and gid 65534, no other groups),
    // through setpriv; only root may do so.
    ToolResult RunAsNobody(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                   std::string(PIMO_LEVEL_EXE)});
        RunOptions options;
        options.Exe = "/usr/bin/setpriv";
        return Run(args, options);
    }

    // Runs the tool in the work folder. A run that does not end within 20
    // seconds is killed and fails: a tool that waits forever is a fault.
    ToolResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        const std::string out = (root_ / "capture" / "out").string();
        const std::string err = (root_ / "capture" / "err").string();
        const std::string dir = work_.string();
        std::vector<char*> argv{const_cast<char*>(options.Exe.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);

        int input[2] = {-1, -1};
        if (options.Stdin) {
            // A run that stops reading early must not end the test by SIGPIPE.
            ::signal(SIGPIPE, SIG_IGN);
            if (::pipe(input) != 0)
                return {};
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (options.Stdin) {
                ::dup2(input[0], 0);
                ::close(input[0]);
                ::close(input[1]);
            }
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || ::chdir(dir.c_str()) != 0)
                ::_exit(127);
            ::dup2(o, 1);
            ::dup2(e, 2);
            if (options.AddressSpace > 0) {
                const rlimit limit{options.AddressSpace, options.AddressSpace};
                if (::setrlimit(RLIMIT_AS, &limit) != 0)
                    ::_exit(127);
            }
            if (options.FileSize != RLIM_INFINITY) {
                const rlimit limit{options.FileSize, options.FileSize};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    ::_exit(127);
            }
            ::execv(options.Exe.c_str(), argv.data());
            ::_exit(127);
        }
        std::thread feeder;
        if (options.Stdin) {
            ::close(input[0]);
            feeder = std::thread([fd = input[1], bytes = *options.Stdin] {
                for (std::size_t done = 0; done < bytes.size();) {
                    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
                    if (written <= 0)
                        break; // the run closed its end
                    done += static_cast<std::size_t>(written);
                }
                ::close(fd);
            });
        }
        const auto joinFeeder = [&] {
            if (feeder.joinable())
                feeder.join();
        };
        ToolResult result;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                joinFeeder();
                result.Err = "<killed after 20 s>";
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        joinFeeder();
        result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.Out = ReadFile(out);
        result.Err = ReadFile(err);
        return result;
    }

    // Every file and folder below the work folder, relative, sorted.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(work_))
            files.push_back(fs::relative(entry.path(), work_).generic_string());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string Work(const std::string& name) const { return (work_ / name).string(); }

    ScratchFolder scratch_{"pimo-level-test"};
    const fs::path& root_ = scratch_.Root();
    const fs::path work_ = root_ / "work";
};

} // namespace pimo::test
