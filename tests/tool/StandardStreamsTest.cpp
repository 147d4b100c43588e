// "-" as standard input and standard output for every command that reads or
// writes one file, held to the limits of files, with the built pimo-level
// reading from a pipe.

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pimo::test;

class StandardStreamsTest : public ToolRunTest {
  protected:
    ToolResult RunWithInput(const std::vector<std::string>& args, const std::string& input) const {
        RunOptions options;
        options.Stdin = input;
        return Run(args, options);
    }
};

// Each command gives from a pipe what it gives from the file, and "-o -"
// writes to standard output what -o writes to a file.
TEST_F(StandardStreamsTest, EveryCommandReadsAndWritesTheStandardStreams) {
    const std::string level = ReadFile(Fixture("links.lvl"));
    ASSERT_EQ(Run({"decode", Fixture("links.lvl"), "-o", "level.json"}).Code, 0);
    const std::string json = ReadFile(work_ / "level.json");
    struct Case {
        std::vector<std::string> FromFile; // writes out.file
        std::vector<std::string> FromPipe; // writes to standard output
        std::string Input;
        int Code = 0;
    };
    const std::string file = Fixture("links.lvl");
    std::vector<Case> cases{
        {{"check", file}, {"check", "-"}, level, 0},
        {{"decode", file, "-o", "out.file"}, {"decode", "-"}, level},
        {{"decode", file, "-o", "out.file"}, {"decode", "-", "-o", "-"}, level},
        {{"encode", "level.json", "-o", "out.file"}, {"encode", "-", "-o", "-"}, json},
        {{"normalize", file, "-o", "out.file"}, {"normalize", "-", "-o", "-"}, level},
        {{"swap", file, "1", "3", "-o", "out.file"}, {"swap", "-", "1", "3"}, level},
        {{"move", file, "3", "1", "-o", "out.file"}, {"move", "/dev/stdin", "3", "1"}, level},
        {{"asm", file, "--name", "L01", "-o", "out.file"},
         {"asm", "-", "--name", "L01", "-o", "-"},
         level},
    };
#if PIMO_TOOL_RENDERS
    cases.push_back(
        {{"render", file, "--screen", "1", "-o", "out.file", "--pictures", PIMO_PICTURES_DIR},
         {"render", "-", "--screen", "1", "-o", "-", "--pictures", PIMO_PICTURES_DIR},
         level});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.FromPipe));
        const ToolResult fromFile = Run(c.FromFile);
        ASSERT_EQ(fromFile.Code, c.Code) << fromFile.Err;
        const std::string expected =
            c.FromFile[0] == "check" ? fromFile.Out : ReadFile(work_ / "out.file");
        const ToolResult fromPipe = RunWithInput(c.FromPipe, c.Input);
        EXPECT_EQ(fromPipe.Code, c.Code) << fromPipe.Err;
        EXPECT_EQ(fromPipe.Err, fromFile.Err);
        if (c.FromFile[0] == "check")
            EXPECT_NE(fromPipe.Out, "");
        else
            EXPECT_EQ(fromPipe.Out, expected);
    }
}

// Findings and warnings about standard input name it "<stdin>", as compilers do.
TEST_F(StandardStreamsTest, FindingsNameStandardInput) {
    const ToolResult check = RunWithInput({"check", "-"}, "0300c0Wk0Wd0W\r\n");
    EXPECT_EQ(check.Code, 0);
    EXPECT_EQ(check.Out,
              "<stdin>:1:2: warning: screen 1 links Right to screen 3, but screen 3 has no Left "
              "link [one-way-link]\n"
              "<stdin>:1:2: warning: screen 1 links Right to screen 3, which is empty "
              "[link-to-empty]\n");
    const ToolResult hidden = RunWithInput({"check", "-"}, "0000\r\n\x1a"
                                                           "0100\r\n");
    EXPECT_EQ(hidden.Code, 0) << hidden.Err;
    EXPECT_EQ(hidden.Out, "<stdin>:2:1: warning: the lines after the Ctrl-Z at line 2 are not read "
                          "[load-changes]\n");
    const ToolResult diff =
        RunWithInput({"diff", Fixture("two-screens.lvl"), "-"}, std::string(22, '0') + "\r\n");
    EXPECT_EQ(diff.Code, 1);
    EXPECT_NE(diff.Out.find("screen 1: "), std::string::npos) << diff.Out;
}

// The limits of files hold for a pipe, which has no size to look at first:
// the read stops as soon as the input passes the limit.
TEST_F(StandardStreamsTest, APipeIsHeldToTheLimitsOfFiles) {
    struct Case {
        std::vector<std::string> Args;
        std::size_t Bytes;
        std::string Error; // empty: no refusal by size
    };
    const std::size_t mib = std::size_t{1} << 20;
    for (const Case& c : {
             Case{{"check", "-"},
                  mib + 1,
                  "pimo-level: Cannot read standard input: the input is larger than the limit of "
                  "1 MiB\n"},
             Case{{"decode", "/dev/stdin"},
                  2 * mib,
                  "pimo-level: Cannot read file \"/dev/stdin\": the input is larger than the "
                  "limit of 1 MiB\n"},
             Case{{"encode", "-"},
                  16 * mib + 1,
                  "pimo-level: Cannot read standard input: the input is larger than the limit of "
                  "16 MiB\n"},
             Case{{"diff", "-", Fixture("links.lvl")},
                  mib + 1,
                  "pimo-level: <stdin>: the input is larger than the limit of 1 MiB\n"},
             Case{{"check", "-"}, mib, ""},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        // One long line of zeros: a screen string, never a line too many.
        const ToolResult r = RunWithInput(c.Args, std::string(c.Bytes, '0'));
        if (c.Error.empty()) {
            EXPECT_EQ(r.Err.find("larger than"), std::string::npos) << r.Err;
            EXPECT_NE(r.Out, "");
        } else {
            EXPECT_EQ(r.Code, c.Args[0] == "diff" ? 2 : 1);
            EXPECT_EQ(r.Err, c.Error);
            EXPECT_EQ(r.Out, "");
        }
    }
}

// Standard input is read once and has no name to give an output.
TEST_F(StandardStreamsTest, WhatStandardInputCannotDoIsABadArgument) {
    fs::create_directory(work_ / "out");
    const std::string level = Fixture("links.lvl");
    struct Case {
        std::vector<std::string> Args;
        std::string Error;
    };
    std::vector<Case> cases{
        {{"check", "-", level, "-"}, "check: standard input (\"-\") can be read only once"},
        {{"diff", "-", "-"}, "diff: standard input (\"-\") can be read only once"},
        {{"asm", "-", "-o", "out.asm"},
         "asm: standard input has no name for the \"ROOM\" line; give --name TEXT"},
        {{"normalize", "-", level, "--out-dir", "out"},
         "normalize: --out-dir names each output after its LEVEL file, and standard input has "
         "no name; give -o OUT for it"},
    };
#if PIMO_TOOL_RENDERS
    cases.push_back({{"render", "-", "--out-dir", "out"}, "render: --out-dir names each output"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ToolResult r = RunWithInput(c.Args, ReadFile(level));
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Err.rfind("pimo-level: " + c.Error, 0), 0u) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"out"});
    }
}

} // namespace
