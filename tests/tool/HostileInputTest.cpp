// pimo-level against hostile input: special files as input and output, files
// far too large, deep or ambiguous JSON, line breaks where a line cannot hold
// them, data hidden after a Ctrl-Z, a stop by a signal in the middle of a write.

#include "SignalCleanup.h"
#include "SpecialFiles.h"
#include "SyncTrace.h"
#include "ToolTestSupport.h"
#include "UnprivilegedRun.h"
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

// A name that is no plain file gets the level where it leads and stays what
// it was: the cases the engine's writer and the window's Save run too.
TEST_F(HostileInputTest, OutputToASpecialTargetGoesWhereItLeads) {
    for (const SpecialTargetCase& c : SpecialTargetCases()) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(work_);
        fs::create_directory(work_);
        SpecialTargetIn target(work_, c.Target);
        if (target.NeedsUnprivilegedUser())
            PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
        ASSERT_EQ(target.SetUpFault(), "");
        const ToolResult r = Run({"normalize", Fixture("two-screens.lvl"), "-o", target.kName});
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        EXPECT_EQ(target.Fault(ReadFile(Fixture("two-screens.lvl"))), "");
    }
}

// Stopped by SIGINT or SIGTERM at the last moment of a write, the tool's
// handler removes the complete temporary file; the old file stays. The death
// test's child runs the tool's handlers with a hook that sends the signal.
TEST_F(HostileInputTest, SignalDuringAWriteLeavesNoTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this test again in a new process, whose
    // fixture makes a scratch folder of its own: the write must go to this
    // process's folder, which the environment passes on.
    const char* const kFolder = "PIMO_SIGNAL_TEST_FOLDER";
    if (std::getenv(kFolder) == nullptr)
        ::setenv(kFolder, work_.c_str(), 1);
    const std::string level = std::string(std::getenv(kFolder)) + "/level";
    WriteFile(work_ / "level", "old\r\n");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        static int sent = 0;
        sent = signal;
        EXPECT_EXIT(
            {
                fs::remove_all(root_); // the new process's own folder, unused
                pimo::tool::RemoveTemporaryFileOnSignals();
                pimo::SetBeforeReplaceHook([] { std::raise(sent); });
                pimo::WriteFileAtomically(level, std::string(1 << 20, 'x'));
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"level"});
        EXPECT_EQ(ReadFile(work_ / "level"), "old\r\n");
    }
    ::unsetenv(kFolder);
}

// The replace is durable: the new file is synced before the rename gives it
// its name, so a crash never leaves a name on a half-written file, and the
// folder that holds it after the rename, so the new entry survives a crash.
// Seen through strace where it is installed and may trace; the tool itself
// must succeed.
TEST_F(HostileInputTest, ReplaceSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
    if (const std::string why = WhySyncsCannotBeTraced(); !why.empty())
        GTEST_SKIP() << why;
    const std::string trace = (root_ / "capture" / "trace").string();
    for (const char* output : {"a new file", "a file replaced"}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(TraceSyncsAndRenames(
            work_.string(), trace,
            {PIMO_LEVEL_EXE, "normalize", Fixture("two-screens.lvl"), "-o", "out"}))
            << ReadFile(trace);
        EXPECT_EQ(ReadFile(work_ / "out"), ReadFile(Fixture("two-screens.lvl")));
        EXPECT_EQ(ReplaceSyncFault(trace, fs::canonical(work_).string()), "");
    }
}

// ---- Input that is no regular file or too large -----------------------------------

// The names that the window's Load meets too: check says what each is in one
// line, at once (the FIFO has no writer: a reader that opened it would wait).
// Root enters any folder, so under root the table runs as an unprivileged user.
TEST_F(HostileInputTest, CheckSaysWhatTheNameIs) {
    PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
    for (const SpecialSourceCase& c : SpecialSourceCases()) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(work_);
        fs::create_directory(work_);
        const SpecialSourceIn made(work_, c.Source);
        ASSERT_EQ(made.SetUpFault(), "");
        const ToolResult r = Run({"check", c.Typed});
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(r.Err, c.Tool);
        EXPECT_EQ(r.Out, "");
    }
}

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
    EXPECT_EQ(lines[20], "level:1:74: error: and 11 more on this screen [load-changes]");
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
    EXPECT_EQ(r.Out, warning.substr(0, warning.size() - 1) + " [load-changes]\n");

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

// JSON that describes no level, or goes beyond what a level needs: one line
// on stderr after the file's name, no output file. Where the whole message is
// known it follows the name directly; else a fragment names the place.
TEST_F(HostileInputTest, EncodeRefusesJsonThatDescribesNoLevelInOneLine) {
    const int deep = 100000;
    struct Case {
        std::string Json;
        std::string Error;
        bool Whole = true;
    };
    const std::vector<Case> cases{
        {"{\"x\":" + std::string(deep, '[') + std::string(deep, ']') + ",\"screens\":[]}",
         "bad JSON: /x/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"
         "0: nested deeper than 64 levels; a level needs 5"},
        {R"({"screens":[{"screen":1,"screen":2}]})",
         "bad JSON: /screens/0/screen: the key \"screen\" is given "
         "twice"},
        {R"({"screens":[{"screen":1e400}]})", "bad JSON: number overflow parsing '1e400'"},
        {R"({"screens":[{"screen":1,"a/b~c":0}]})",
         "/screens/0/a~1b~0c: unknown field \"a~1b~0c\""},
        {R"({"screens":[{"screen":1,"a\nb\u0000":0}]})",
         R"(/screens/0/a\x0Ab\x00: unknown field "a\x0Ab\x00")"},
        {R"({"screens":[{"screen":1,"string":"0000\r\n0200"}]})",
         "/screens/0/string: a screen string cannot hold CR, LF or "
         "Ctrl-Z"},
        {R"({"screens":[{"screen":2,"string":"0000\u001a"}]})",
         "/screens/0/string: a screen string cannot hold CR, LF or "
         "Ctrl-Z"},
        {R"({"screens":[{"screen":1,"slots":[{"kind":5,"col":-38,"row":3}]}]})",
         "/screens/0: the screen's string would hold CR, LF or "
         "Ctrl-Z"},
        // Fragments of the message, where the place says enough.
        {R"({"screens":[{"screen":1,"neighbours":{"up":21}}]})",
         "/screens/0/neighbours/up: neighbour 21 is outside -1..20", false},
        {R"({"screens":[{"screen":1,"colours":[2,15,3]}]})",
         "/screens/0/colours/1: colour 15 is outside -1..14", false},
        {R"({"screens":[{"screen":1,"colours":[2,-2,3]}]})", "/screens/0/colours/1", false},
        {R"({"screens":[{"screen":1,"colours":[2,10]}]})", "/screens/0/colours: expected 3 colours",
         false},
        {R"({"screens":[{"screen":1,"slots":[{"kind":5,"col":1,"row":201}]}]})",
         "/screens/0/slots/0/row: row 201 is outside -48..200", false},
        {R"({"screens":[{"screen":1,"slots":[{"kind":5,"col":-49,"row":1}]}]})",
         "/screens/0/slots/0/col", false},
        {R"({"screens":[{"screen":1,"slots":[{"kind":5,"row":1}]}]})", "needs \"col\"", false},
        {R"({"screens":[{"screen":1,"slots":[{"kind":19,"col":0,"row":0}]}]})", "water", false},
        {R"({"screens":[{"screen":1,"slots":[{"kind":0,"col":1,"row":1}]}]})",
         "/screens/0/slots/0/kind", false},
        {R"({"screens":[{"screen":1,"slots":[{"name":"ikDragon","col":1,"row":1}]}]})",
         "no item kind is named \"ikDragon\"", false},
        {R"({"screens":[{"screen":1,"slots":[{"kind":4,"name":"ikSpider","col":1,"row":1}]}]})",
         "disagree", false},
        {R"({"screens":[{"screen":0}]})", "/screens/0/screen: screen 0 is outside 1..20", false},
        {R"({"screens":[{"screen":21}]})", "/screens/0/screen: screen 21 is outside 1..20", false},
        {R"({"screens":[{"screen":1.5}]})", "/screens/0/screen: screen must be a whole number",
         false},
        {R"({"screens":[{"string":"0000"}]})", "/screens/0: a screen needs its number", false},
        {R"({"screens":[{"screen":2},{"screen":2}]})", "/screens/1/screen: screen 2 is given twice",
         false},
        {R"({"screens":[{"screen":1,"string":"\u0100"}]})", "/screens/0/string", false},
        {R"({"screens":[{"screen":1,"water":1}]})", "/screens/0/water", false},
        {R"({"screens":[{"screen":1,"colour":[1,2,3]}]})",
         "/screens/0/colour: unknown field \"colour\"", false},
        {R"({"screens":{}})", "/screens: expected an array", false},
        {R"([])", "expected an object", false},
        {R"({"screens":[)", "bad JSON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json.substr(0, 60));
        WriteFile(work_ / "in.json", c.Json);
        const ToolResult r = Run({"encode", "in.json", "-o", "out.lvl"});
        const std::string prefix = "pimo-level: in.json: ";
        ExpectOneLineError(r, c.Error);
        EXPECT_EQ(r.Err.rfind(c.Whole ? prefix + c.Error : prefix, 0), 0u) << r.Err;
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
