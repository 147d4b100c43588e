// pimo-level writing its outputs safely: an output that is another input or
// another output is refused before anything is written, whatever name leads
// to it; a write past the file size limit is an error like any other; and
// the output folder's problems are named as they are.

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pimo::test;

class OutputSafetyTest : public ToolRunTest {
  protected:
    // Every file below the work folder with its bytes (a link: "-> target").
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(work_)) {
            const std::string name = fs::relative(entry.path(), work_).generic_string();
            if (entry.is_symlink())
                files[name] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                files[name] = ReadFile(entry.path());
            else
                files[name] = "<folder>";
        }
        return files;
    }
};

// A failure is one line on stderr, holding each fragment.
void ExpectOneLineError(const ToolResult& r, int code, const std::vector<std::string>& fragments) {
    EXPECT_EQ(r.Code, code) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    for (const std::string& fragment : fragments)
        EXPECT_NE(r.Err.find(fragment), std::string::npos)
            << "\"" << fragment << "\" not in: " << r.Err;
}

// ---- An output over another input or another output ----------------------------

// Each case sets up the work folder, then runs a command whose outputs would
// replace one of its other inputs, or write two inputs to one file: refused
// with exit 2 before anything is written, naming both.
TEST_F(OutputSafetyTest, AnOutputThatIsAnotherInputOrOutputIsRefusedWritingNothing) {
    const std::string river = ReadFile(Fixture("two-screens.lvl"));
    const std::string steps = ReadFile(Fixture("links.lvl"));
    struct Case {
        std::string Name;
        std::function<void()> SetUp;
        std::vector<std::string> Args;
        std::vector<std::string> Named; // both names the message holds
    };
    const std::vector<Case> cases{
        {"by name: x's export is the level x.asm",
         [&] {
             WriteFile(work_ / "x", river);
             WriteFile(work_ / "x.asm", steps);
         },
         {"asm", "x", "x.asm", "--out-dir", "."},
         {"\"./x.asm\", the output of \"x\", is also the input \"x.asm\""}},
        {"by a symbolic link in the output folder",
         [&] {
             fs::create_directories(work_ / "src");
             fs::create_directories(work_ / "out");
             WriteFile(work_ / "src" / "a.lvl", river);
             WriteFile(work_ / "b.lvl", steps);
             fs::create_symlink("../b.lvl", work_ / "out" / "a.lvl");
         },
         {"normalize", "src/a.lvl", "b.lvl", "--out-dir", "out"},
         {"\"out/a.lvl\", the output of \"src/a.lvl\", is also the input \"b.lvl\""}},
        {"by a hard link in the output folder",
         [&] {
             fs::create_directories(work_ / "src");
             fs::create_directories(work_ / "out");
             WriteFile(work_ / "src" / "a.lvl", river);
             WriteFile(work_ / "b.lvl", steps);
             fs::create_hard_link(work_ / "b.lvl", work_ / "out" / "a.lvl");
         },
         {"normalize", "src/a.lvl", "b.lvl", "--out-dir", "out"},
         {"\"out/a.lvl\", the output of \"src/a.lvl\", is also the input \"b.lvl\""}},
        {"a second run over the first run's export",
         [&] {
             WriteFile(work_ / "a.lvl", river);
             fs::create_directories(work_ / "out");
             ASSERT_EQ(Run({"asm", "a.lvl", "--out-dir", "out"}).Code, 0);
         },
         {"asm", "a.lvl", "out/a.lvl.asm", "--out-dir", "out"},
         {"\"out/a.lvl.asm\", the output of \"a.lvl\", is also the input \"out/a.lvl.asm\""}},
        {"a second run over the first run's levels, by another name",
         [&] {
             fs::create_directories(work_ / "out");
             WriteFile(work_ / "a.lvl", river);
             WriteFile(work_ / "b.lvl", steps);
             ASSERT_EQ(Run({"normalize", "a.lvl", "b.lvl", "--out-dir", "out"}).Code, 0);
             fs::create_symlink("out", work_ / "again");
         },
         {"normalize", "again/b.lvl", "b.lvl", "--out-dir", "out"},
         {"\"out/b.lvl\", the output of \"b.lvl\", is also the input \"again/b.lvl\""}},
        {"two outputs one file through a link",
         [&] {
             fs::create_directories(work_ / "x");
             fs::create_directories(work_ / "y");
             fs::create_directories(work_ / "out");
             WriteFile(work_ / "x" / "a.lvl", river);
             WriteFile(work_ / "y" / "b.lvl", steps);
             WriteFile(work_ / "out" / "a.lvl", "old\r\n");
             fs::create_symlink("a.lvl", work_ / "out" / "b.lvl");
         },
         {"normalize", "x/a.lvl", "y/b.lvl", "--out-dir", "out"},
         {"\"x/a.lvl\" and \"y/b.lvl\" would both be written to one file (\"out/a.lvl\" and "
          "\"out/b.lvl\")"}},
        {"two outputs one new file through dangling links",
         [&] {
             fs::create_directories(work_ / "x");
             fs::create_directories(work_ / "y");
             fs::create_directories(work_ / "out");
             WriteFile(work_ / "x" / "a.lvl", river);
             WriteFile(work_ / "y" / "b.lvl", steps);
             fs::create_symlink("c.lvl", work_ / "out" / "a.lvl");
             fs::create_symlink("c.lvl", work_ / "out" / "b.lvl");
         },
         {"normalize", "x/a.lvl", "y/b.lvl", "--out-dir", "out"},
         {"\"x/a.lvl\" and \"y/b.lvl\" would both be written to one file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(work_);
        fs::create_directory(work_);
        c.SetUp();
        const auto before = Snapshot();
        const ToolResult r = Run(c.Args);
        ExpectOneLineError(r, 2, c.Named);
        EXPECT_EQ(Snapshot(), before);
    }
}

// Outputs that meet no other input are written as before: in place over
// their own level (normalize), and beside inputs of the same base name.
TEST_F(OutputSafetyTest, OutputsThatMeetNoOtherInputAreWritten) {
    fs::create_directories(work_ / "levels");
    WriteFile(work_ / "levels" / "a.lvl", ReadFile(Fixture("messy.normalized.lvl")));
    WriteFile(work_ / "levels" / "b.lvl", ReadFile(Fixture("links.lvl")));
    EXPECT_EQ(Run({"normalize", "levels/a.lvl", "levels/b.lvl", "--out-dir", "levels"}).Code, 0);
    const ToolResult r = Run({"asm", "levels/a.lvl", "levels/b.lvl", "--out-dir", "levels"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(fs::exists(work_ / "levels" / "a.lvl.asm"));
    EXPECT_TRUE(fs::exists(work_ / "levels" / "b.lvl.asm"));
}

// A complete copy that an interrupted write in place left beside the output
// is named at the next write of that output, and kept.
TEST_F(OutputSafetyTest, ACompleteCopyOfAnInterruptedWriteIsNamed) {
    WriteFile(work_ / "a.lvl", ReadFile(Fixture("links.lvl")));
    WriteFile(work_ / "a.lvl.complete-Ab12Cd", "the bytes an interrupted write meant\r\n");
    const ToolResult r = Run({"normalize", Fixture("two-screens.lvl"), "-o", "a.lvl"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "pimo-level: a.lvl: warning: a complete copy from an interrupted write was "
                     "kept as " +
                         fs::canonical(work_).string() + "/a.lvl.complete-Ab12Cd\n");
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"a.lvl", "a.lvl.complete-Ab12Cd"}));
}

// ---- The file size limit ----------------------------------------------------------

// Under `ulimit -f` a write that passes the limit fails as any write does: one
// line naming the file and "File too large", exit 1, no output and no
// temporary file left; before, the signal SIGXFSZ ended the tool mid-write.
TEST_F(OutputSafetyTest, AWritePastTheFileSizeLimitIsAnError) {
    std::string level;
    for (int screen = 1; screen <= 20; ++screen)
        level += "0102c0Wk0Wd0W\r\n";
    WriteFile(work_ / "big.lvl", level);
    RunOptions limited;
    limited.FileSize = 200; // room for the messages, not for the level
    ASSERT_GT(level.size(), limited.FileSize);
    const std::vector<std::vector<std::string>> commands{
        {"normalize", "big.lvl", "-o", "out.lvl"},
        {"decode", "big.lvl", "-o", "out.lvl"},
        {"asm", "big.lvl", "-o", "out.lvl"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolResult r = Run(args, limited);
        ExpectOneLineError(r, 1, {"Cannot write file \"out.lvl\": File too large"});
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"big.lvl"});
    }
}

// ---- Messages about the output's folder --------------------------------------------

TEST_F(OutputSafetyTest, TheOutputFolderIsNamedForWhatItIs) {
    const std::string a = Fixture("two-screens.lvl");
    const std::string b = Fixture("links.lvl");
    WriteFile(work_ / "file", "not a folder\n");
    fs::create_symlink("missing/x.lvl", work_ / "dangling.lvl");
    struct Case {
        std::vector<std::string> Args;
        std::string Fragment;
    };
    std::vector<Case> cases{
        {{"asm", a, b, "--out-dir", "file"}, "--out-dir \"file\": Not a folder"},
        {{"normalize", a, b, "--out-dir", "file/"}, "--out-dir \"file/\": Not a folder"},
        {{"asm", a, b, "--out-dir", "nope"}, "--out-dir \"nope\": No such folder"},
        {{"asm", a, b, "--out-dir", "file/sub"}, "--out-dir \"file/sub\": No such folder"},
        {{"normalize", a, "-o", "dangling.lvl"},
         "Cannot write file \"dangling.lvl\": Folder missing does not exist: create it or pick "
         "another file name."},
        {{"asm", a, "-o", "dangling.lvl"}, "Folder missing does not exist"},
    };
    if (PIMO_TOOL_RENDERS)
        cases.push_back({{"render", a, "-o", "dangling.lvl"}, "Folder missing does not exist"});
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        ExpectOneLineError(Run(c.Args), 1, {c.Fragment});
        EXPECT_EQ(Snapshot(), before);
    }
}

} // namespace
