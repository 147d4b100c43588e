#pragma once

// Cases about permissions, which root passes through, run as an unprivileged
// user when the tests run as root: the current test runs once more in a new
// process of this test program, through util-linux's setpriv.

#include "ReachableByOthers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace pimo::test {

constexpr int kUnprivilegedId = 65534;

// Runs the current test as the unprivileged user, with a scratch folder that
// this user owns as its temporary folder; empty when it passed there, else
// what it printed.
inline std::string FailureAsUnprivilegedUser() {
    namespace fs = std::filesystem;
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    std::string scratch = (fs::temp_directory_path() / "pimo-unprivileged-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr)
        return "no scratch folder for the unprivileged user";
    const std::string output = scratch + "/output";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string id = std::to_string(kUnprivilegedId);
    const std::string user = "--reuid=" + id, group = "--regid=" + id;
    const std::string filter = "--gtest_filter=" + name;
    std::string failure;
    if (::chown(scratch.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
        failure = "the scratch folder cannot be given to the unprivileged user";
    } else if (const pid_t pid = ::fork(); pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0)
            ::_exit(127);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("TMPDIR", scratch.c_str(), 1);
        ::setenv("HOME", scratch.c_str(), 1);
        ::execlp("setpriv", "setpriv", user.c_str(), group.c_str(), "--clear-groups", self.c_str(),
                 filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream in(output, std::ios::binary);
        const std::string printed{std::istreambuf_iterator<char>(in), {}};
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                            printed.find("[       OK ] " + name) != std::string::npos;
        if (!passed)
            failure = "as user " + id + ":\n" + printed;
    }
    fs::remove_all(scratch);
    return failure;
}

} // namespace pimo::test

// At the start of a test about permissions: under root the test runs as the
// unprivileged user instead, and its result is this test's.
#define PIMO_RUN_UNPRIVILEGED_UNDER_ROOT()                                                         \
    do {                                                                                           \
        if (::geteuid() == 0) {                                                                    \
            const std::string closed =                                                             \
                pimo::test::WhyOthersCannotRun(std::filesystem::read_symlink("/proc/self/exe"));   \
            if (!closed.empty())                                                                   \
                GTEST_SKIP() << "not run as an unprivileged user: " << closed;                     \
            const std::string failure = pimo::test::FailureAsUnprivilegedUser();                   \
            EXPECT_EQ(failure, "");                                                                \
            return;                                                                                \
        }                                                                                          \
    } while (false)
