// pimo-level against hostile input, continued: images too large to draw,
// outputs that are the input itself, helpers and pictures where an installed
// tool keeps them, wall cells the format cannot hold, option values at
// their edges.

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pimo::test;

class HostileRenderAndOutputTest : public ToolRunTest {
  protected:
    // A copy of the tool in <root>/<prefix>/bin, as an installation has it;
    // with the render helper beside it when `withHelper`.
    std::string InstallCopy(const std::string& prefix, bool withHelper) const {
        const fs::path bin = root_ / prefix / "bin";
        fs::create_directories(bin);
        fs::copy_file(PIMO_LEVEL_EXE, bin / "pimo-level");
        if (withHelper)
            fs::copy_file(fs::path(PIMO_LEVEL_EXE).parent_path() / "pimo-level-render",
                          bin / "pimo-level-render");
        return (bin / "pimo-level").string();
    }
};

// A failure is one line on stderr, holding the fragment.
void ExpectOneLineError(const ToolResult& r, int code, const std::string& fragment) {
    EXPECT_EQ(r.Code, code) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find(fragment), std::string::npos)
        << "\"" << fragment << "\" not in: " << r.Err;
}

// ---- One file in place of another ---------------------------------------------

// An output that is the input itself, by any of its names, is refused when
// what would be written there is no level; the level stays as it was.
TEST_F(HostileRenderAndOutputTest, AnOutputThatIsTheLevelItselfIsRefused) {
    const std::string level = ReadFile(Fixture("two-screens.lvl"));
    WriteFile(work_ / "a.lvl", level);
    fs::create_symlink("a.lvl", work_ / "alias.lvl");
    fs::create_hard_link(work_ / "a.lvl", work_ / "hard.lvl");
    std::vector<std::vector<std::string>> cases{
        {"decode", "a.lvl", "-o", "a.lvl"},
        {"decode", "a.lvl", "-o", "alias.lvl"},
        {"decode", "alias.lvl", "-o", "hard.lvl"},
        {"asm", "a.lvl", "--name", "x", "-o", "a.lvl"},
    };
    if (PIMO_TOOL_RENDERS) {
        cases.push_back({"render", "a.lvl", "-o", "a.lvl"});
        cases.push_back({"render", "a.lvl", "-o", "./alias.lvl"});
    }
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolResult r = Run(args);
        ExpectOneLineError(r, 1, "itself");
        EXPECT_EQ(ReadFile(work_ / "a.lvl"), level);
    }
    // A level written over its own file is what normalize -o is for.
    EXPECT_EQ(Run({"normalize", "a.lvl", "-o", "hard.lvl"}).Code, 0);
}

// ---- Option values ------------------------------------------------------------------

// An empty name would make the export the hidden file ".asm".
TEST_F(HostileRenderAndOutputTest, AnEmptyAsmNameIsRefused) {
    const ToolResult r = Run({"asm", Fixture("two-screens.lvl"), "--name", ""});
    ExpectOneLineError(r, 2, "--name needs a non-empty TEXT");
    EXPECT_TRUE(WorkFiles().empty());
}

// ---- Wall cells the format cannot hold --------------------------------------------

// A wall at column 32 with a gap at column 31 cannot be written: normalize
// says so for each such cell, and its output loses the cell, so a second
// run writes the row as empty and warns no more.
TEST_F(HostileRenderAndOutputTest, NormalizeWarnsOfEachLoneCellItDrops) {
    // Screen 2: a wall item at column 32 of wall rows 1 and 3; row 2 ends
    // in a two-cell wall, which is kept.
    WriteFile(work_ / "lone.lvl", "0000c0Wk0Wd0W\r\n0000c0Wk0U2d0Wl0WlAW\r\n");
    const ToolResult first = Run({"normalize", "lone.lvl", "-o", "once.lvl"});
    EXPECT_EQ(first.Code, 0);
    EXPECT_EQ(first.Err, "lone.lvl:2: warning: a lone wall cell at column 32 of wall row 1 cannot "
                         "be stored and is dropped\n"
                         "lone.lvl:2: warning: a lone wall cell at column 32 of wall row 3 cannot "
                         "be stored and is dropped\n");
    EXPECT_EQ(ReadFile(work_ / "once.lvl"), "0000c0Wk0Wd0W\r\n0000c0Vk0U2d0V\r\n");
    const ToolResult second = Run({"normalize", "once.lvl"});
    EXPECT_EQ(second.Code, 0);
    EXPECT_EQ(second.Err, "");
    EXPECT_EQ(second.Out, "0000c0Wk0Wd0W\r\n0000c0Wk0U2d0W\r\n");
}

#if PIMO_TOOL_RENDERS

// The level whose screens link in a staircase, right, down, right, ...: its
// map is ten screens wide and ten high.
std::string StaircaseLevel() {
    const std::string digits = "0123456789ABCDEFGHIJK";
    std::string level;
    for (int screen = 1; screen <= 20; ++screen) {
        const char next = screen < 20 ? digits[static_cast<std::size_t>(screen + 1)] : '0';
        level += screen % 2 == 1 ? std::string("0") + next + "00" : std::string("00") + next + "0";
        level += "c0Wk0Wd0W\r\n";
    }
    return level;
}

// ---- Images too large -----------------------------------------------------------------

// A tool that tried to draw these images would fill the machine; their runs
// have their memory held to 1.5 GiB, so that such a tool fails instead. Under
// AddressSanitizer, which reserves far more address space than that, they
// run without a limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
constexpr rlim_t kRenderMemory = kSanitized ? 0 : rlim_t{1536} << 20;

// An image above the limits is refused before drawing, with its size and
// the largest scale that fits; a folder or a missing folder as the output is
// found before that.
TEST_F(HostileRenderAndOutputTest, RenderRefusesWhatItCannotMakeBeforeDrawing) {
    WriteFile(work_ / "stairs.lvl", StaircaseLevel());
    fs::create_directory(work_ / "folder");
    struct Case {
        std::vector<std::string> Args;
        std::string Fragment;
    };
    const std::vector<Case> cases{
        {{"render", "stairs.lvl", "-o", "map.png", "--scale", "4"},
         "map.png: the map at scale 4 would be "},
        {{"render", "stairs.lvl", "-o", "map.png", "--scale", "4"},
         "pixels, more than 16384 on a side or 100 megapixels; --scale 0."},
        {{"render", "stairs.lvl", "-o", "folder", "--scale", "4"},
         "Cannot write file \"folder\": Is a directory"},
        {{"render", "stairs.lvl", "-o", "missing/map.png", "--scale", "4"},
         "Folder missing does not exist"},
        {{"render", "stairs.lvl", "-o", "stairs.lvl/map.png", "--scale", "4"}, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        ExpectOneLineError(Run(c.Args, {.AddressSpace = kRenderMemory}), 1, c.Fragment);
        EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"folder", "stairs.lvl"}));
    }
    // The scale it names does fit.
    const ToolResult scaled = Run({"render", "stairs.lvl", "-o", "map.png", "--scale", "4"});
    const std::size_t at = scaled.Err.find("--scale ");
    ASSERT_NE(at, std::string::npos) << scaled.Err;
    const std::string fits = scaled.Err.substr(at + 8, scaled.Err.find(' ', at + 8) - at - 8);
    const ToolResult small = Run({"render", "stairs.lvl", "-o", "map.png", "--scale", "0.05"});
    EXPECT_EQ(small.Code, 0) << small.Err;
    EXPECT_GT(std::stod(fits), 0.05);
}

// An image within the limits that the memory cannot hold is named with the
// real reason, not "Image is empty": the staircase's map at scale 0.9 is
// 12,976 x 6,786 pixels (350 MB), more than a run held to 320 MiB can take,
// while the tool itself needs a third of that.
TEST_F(HostileRenderAndOutputTest, RenderNamesTheFileWhenMemoryRunsOut) {
    if (kSanitized)
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
    WriteFile(work_ / "stairs.lvl", StaircaseLevel());
    const ToolResult r = Run({"render", "stairs.lvl", "-o", "big.png", "--scale", "0.9"},
                             {.AddressSpace = rlim_t{320} << 20});
    ExpectOneLineError(r, 1,
                       "render: big.png: cannot make the image: not enough memory for 12976 x "
                       "6786 pixels");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"stairs.lvl"});
}

// ---- Pictures and the helper where an installation keeps them ---------------------

TEST_F(HostileRenderAndOutputTest, AnInstalledRenderFindsTheInstalledPictures) {
    const std::string tool = InstallCopy("prefix", true);
    fs::create_directories(root_ / "prefix" / "share" / "pimo-editor");
    fs::create_directory_symlink(PIMO_PICTURES_DIR, root_ / "prefix/share/pimo-editor/Pic");
    const ToolResult r =
        Run({"render", Fixture("two-screens.lvl"), "-o", "map.png"}, {.Exe = tool});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // "Pic" in the current folder still comes first.
    fs::create_directory(work_ / "Pic");
    const ToolResult local =
        Run({"render", Fixture("two-screens.lvl"), "-o", "map.png"}, {.Exe = tool});
    EXPECT_NE(local.Err.find("pimo-level: Pic: picture files missing"), std::string::npos)
        << local.Err;
}

TEST_F(HostileRenderAndOutputTest, AMissingRenderHelperIsNamed) {
    const std::string lone = InstallCopy("lone", false);
    const ToolResult missing =
        Run({"render", Fixture("two-screens.lvl"), "-o", "x.png"}, {.Exe = lone});
    ExpectOneLineError(missing, 1,
                       "render is not available: the helper " +
                           (root_ / "lone/bin/pimo-level-render").string() + " is missing");
    const std::string tool = InstallCopy("broken", true);
    fs::permissions(root_ / "broken/bin/pimo-level-render",
                    fs::perms::owner_read | fs::perms::owner_write);
    const ToolResult broken =
        Run({"render", Fixture("two-screens.lvl"), "-o", "x.png"}, {.Exe = tool});
    ExpectOneLineError(broken, 1, "pimo-level-render is not executable");
    EXPECT_TRUE(WorkFiles().empty());
}

// "\" separates folders in --pictures as in every other file name; a file is no folder.
TEST_F(HostileRenderAndOutputTest, PictureFolderNamesAsEverywhere) {
    fs::create_directory(work_ / "r");
    fs::create_directory_symlink(PIMO_PICTURES_DIR, work_ / "r" / "Pic");
    const ToolResult r =
        Run({"render", Fixture("two-screens.lvl"), "-o", "map.png", "--pictures", "r\\Pic"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    WriteFile(work_ / "file", "x");
    ExpectOneLineError(
        Run({"render", Fixture("two-screens.lvl"), "-o", "x.png", "--pictures", "file"}), 1,
        "Picture folder \"file\": Not a folder");
}

#endif

} // namespace
