// pimo-level against hostile input: special files as input and output, files
// far too large, deep or ambiguous JSON, line breaks where a line cannot hold
// them, data hidden after a Ctrl-Z, a stop by a signal in the middle of a write.

#include "SignalCleanup.h"
#include "ToolTestSupport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/PendingTemporaryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pimo::test;

class HostileInputTest : public pimo::test::ToolRunTest {};

// A failure is one line on stderr, holding the fragment.
void ExpectOneLineError(const ToolResult& r, const std::string& fragment) {
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find(fragment), std::string::npos)
        << "\"" << fragment << "\" not in: " << r.Err;
}

// ---- Output to special files ------------------------------------------------------

// The tool's own standard output, named as a file: the bytes go down the pipe
// or into the file that the descriptor has open, nothing is replaced.
TEST_F(HostileInputTest, OutputToAnOpenDescriptorGoesThere) {
    const ToolResult r = Run({"normalize", Fixture("two-screens.lvl"), "-o", "/dev/fd/1"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, ReadFile(Fixture("two-screens.lvl")));
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{});
}

// A FIFO gets the level down the pipe and stays a FIFO; the test holds the
// reading end open, so the tool does not wait for a reader.
TEST_F(HostileInputTest, OutputToAFifoGoesDownThePipe) {
    ASSERT_EQ(::mkfifo(Work("fifo").c_str(), 0600), 0);
    const int reader = ::open(Work("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ToolResult r = Run({"normalize", Fixture("two-screens.lvl"), "-o", "fifo"});
    char buffer[4096] = {};
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
              ReadFile(Fixture("two-screens.lvl")));
    EXPECT_TRUE(fs::is_fifo(work_ / "fifo"));
}

TEST_F(HostileInputTest, OutputThroughADanglingLinkCreatesItsTarget) {
    fs::create_symlink("made", work_ / "out");
    const ToolResult r = Run({"normalize", Fixture("two-screens.lvl"), "-o", "out"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(fs::is_symlink(work_ / "out"));
    EXPECT_EQ(ReadFile(work_ / "made"), ReadFile(Fixture("two-screens.lvl")));
}

// Stopped by SIGINT or SIGTERM at the last moment of a write, the tool's
// handler removes the complete temporary file; the old file stays. The death
// test's child runs the tool's handlers with a hook that sends the signal.
TEST_F(HostileInputTest, SignalDuringAWriteLeavesNoTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteFile(work_ / "level", "old\r\n");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        static int sent = 0;
        sent = signal;
        EXPECT_EXIT(
            {
                pimo::tool::RemoveTemporaryFileOnSignals();
                pimo::SetBeforeReplaceHook([] { std::raise(sent); });
                pimo::WriteFileAtomically(Work("level"), std::string(1 << 20, 'x'));
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"level"});
        EXPECT_EQ(ReadFile(work_ / "level"), "old\r\n");
    }
}

// The replace is durable: after the rename the folder is synced, so the new
// entry survives a crash. Seen through strace where it is installed and may trace.
TEST_F(HostileInputTest, RenameIsFollowedByASyncOfTheFolder) {
    if (::access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "strace is not installed";
    const std::string trace = (root_ / "capture" / "trace").string();
    const std::string command = "cd '" + work_.string() + "' && /usr/bin/strace -o '" + trace +
                                "' -e trace=fsync,rename,renameat,renameat2 '" PIMO_LEVEL_EXE
                                "' normalize '" +
                                Fixture("two-screens.lvl") + "' -o out >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "strace cannot trace here";
    const std::string calls = ReadFile(trace);
    const std::size_t rename = calls.find("rename");
    ASSERT_NE(rename, std::string::npos) << calls;
    EXPECT_NE(calls.find("fsync(", rename), std::string::npos) << calls;
}

// ---- Input that is no regular file or too large -----------------------------------

TEST_F(HostileInputTest, InputThatIsNoRegularFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(Work("fifo").c_str(), 0600), 0); // no writer: reading would wait
    std::ofstream(work_ / "big").close();
    fs::resize_file(work_ / "big", (1 << 20) + 1);
    std::ofstream(work_ / "big.json").close();
    fs::resize_file(work_ / "big.json", (16 << 20) + 1);
    struct Case {
        std::vector<std::string> Args;
        std::string Error;
    };
    for (const Case& c : {
             Case{{"check", "fifo"}, "\"fifo\": not a regular file"},
             Case{{"encode", "fifo"}, "\"fifo\": not a regular file"},
             Case{{"decode", "/dev/null"}, "\"/dev/null\": not a regular file"},
             Case{{"check", "big"}, "\"big\": the file is larger than the limit of 1 MiB"},
             Case{{"encode", "big.json"},
                  "\"big.json\": the file is larger than the limit of 16 MiB"},
         }) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        ExpectOneLineError(Run(c.Args), c.Error);
    }
}

// ---- check -------------------------------------------------------------------------

TEST_F(HostileInputTest, CheckShowsTwentyFindingsPerScreenThenCountsTheRest) {
    // 30 entries with a letter below "a" on screen 1, one on screen 2.
    std::string rubbish = "0000c0Wk0Wd0W";
    for (int k = 0; k < 30; ++k)
        rubbish += "#11";
    WriteFile(work_ / "level", rubbish + "\r\n0000c0Wk0Wd0W#11\r\n");
    const ToolResult r = Run({"check", "level"});
    EXPECT_EQ(r.Code, 1);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < r.Out.size();) {
        const std::size_t end = r.Out.find('\n', start);
        lines.push_back(r.Out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 22u) << r.Out;
    EXPECT_EQ(lines[19].rfind("level:1:71: error: item letter", 0), 0u) << lines[19];
    // 10 more entries and the warning of a string longer than 80 characters
    EXPECT_EQ(lines[20], "level:1:74: error: and 11 more on this screen");
    EXPECT_EQ(lines[21].rfind("level:2:14: error: item letter", 0), 0u) << lines[21];
}

// ---- Ctrl-Z ------------------------------------------------------------------------

TEST_F(HostileInputTest, DataAfterACtrlZIsNamedAndNotDroppedUnasked) {
    const std::string level = "0000c0Wk0Wd0W\r\n\x1A"
                              "0000c0Wk0Wd0We7F\r\n";
    const std::string warning = "level:2:1: warning: the lines after the Ctrl-Z at line 2 are "
                                "not read\n";
    WriteFile(work_ / "level", level);

    ToolResult r = Run({"check", "level"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, warning);

    r = Run({"normalize", "level", "-o", "other"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, warning);
    EXPECT_EQ(ReadFile(work_ / "other"), "0000c0Wk0Wd0W\r\n");

    r = Run({"normalize", "level", "-o", "level"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, warning + "pimo-level: normalize: writing level would drop the lines after "
                               "its Ctrl-Z; --force writes it anyway\n");
    EXPECT_EQ(ReadFile(work_ / "level"), level);

    r = Run({"normalize", "level", "-o", "level", "--force"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, warning);
    EXPECT_EQ(ReadFile(work_ / "level"), "0000c0Wk0Wd0W\r\n");
}

// ---- encode ------------------------------------------------------------------------

TEST_F(HostileInputTest, EncodeRefusesJsonBeyondItsLimitsInOneLine) {
    const int deep = 100000;
    struct Case {
        std::string Json;
        std::string Error;
    };
    for (const Case& c : {
             Case{"{\"x\":" + std::string(deep, '[') + std::string(deep, ']') + ",\"screens\":[]}",
                  "pimo-level: in.json: bad JSON: /x/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
                  "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
                  "0: nested deeper than 64 levels; a level needs 5"},
             Case{R"({"screens":[{"screen":1,"screen":2}]})",
                  "pimo-level: in.json: bad JSON: /screens/0/screen: the key \"screen\" is given "
                  "twice"},
             Case{R"({"screens":[{"screen":1e400}]})",
                  "pimo-level: in.json: bad JSON: number overflow parsing '1e400'"},
             Case{R"({"screens":[{"screen":1,"a/b~c":0}]})",
                  "pimo-level: in.json: /screens/0/a~1b~0c: unknown field \"a~1b~0c\""},
             Case{R"({"screens":[{"screen":1,"a\nb\u0000":0}]})",
                  R"(pimo-level: in.json: /screens/0/a\x0Ab\x00: unknown field "a\x0Ab\x00")"},
             Case{R"({"screens":[{"screen":1,"string":"0000\r\n0200"}]})",
                  "pimo-level: in.json: /screens/0/string: a screen string cannot hold CR, LF or "
                  "Ctrl-Z"},
             Case{R"({"screens":[{"screen":2,"string":"0000\u001a"}]})",
                  "pimo-level: in.json: /screens/0/string: a screen string cannot hold CR, LF or "
                  "Ctrl-Z"},
             Case{R"({"screens":[{"screen":1,"slots":[{"kind":5,"col":-38,"row":3}]}]})",
                  "pimo-level: in.json: /screens/0: the screen's string would hold CR, LF or "
                  "Ctrl-Z"},
         }) {
        SCOPED_TRACE(c.Json.substr(0, 60));
        WriteFile(work_ / "in.json", c.Json);
        const ToolResult r = Run({"encode", "in.json", "-o", "out.lvl"});
        ExpectOneLineError(r, c.Error);
        EXPECT_EQ(r.Err.rfind(c.Error, 0), 0u) << r.Err;
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"in.json"});
    }
}

// ---- Names with a line break -------------------------------------------------------

TEST_F(HostileInputTest, NamesWithALineBreakStayOnOneLine) {
    ExpectOneLineError(Run({"check", "a\nb.lvl"}), "\"a\\x0Ab.lvl\": No such file or directory");

    fs::copy_file(Fixture("two-screens.lvl"), work_ / "level");
    const ToolResult r = Run({"asm", "level", "--name", "DSK\\a\nb"});
    ExpectOneLineError(r, "the ROOM line cannot hold");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"level"});
}

} // namespace
