// The editor's start-up decisions, without a display: where the pictures are,
// what the command line asks for and whether a window can be opened.

#include "levelfile/PictureFolder.h"
#include "startup/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>

namespace pimo {
namespace {

// ---- Picture folder -------------------------------------------------------

struct FolderCase {
    const char* Name;
    // The paths the test's own file check reports as present; everything else counts as missing,
    // so no real folder is needed.
    std::set<std::string> Existing;
    std::string ExecutableDir;
    // Relative for the current folder, "Pic" and not the full path; empty when no place has the
    // pictures.
    std::string Expected;
    // Full paths in the order tried. The search stops at its first hit, so a folder that was found
    // is the last entry, and the places after it must not appear.
    std::vector<std::string> LookedIn;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.Name;
}

class PictureFolderTest : public testing::TestWithParam<FolderCase> {};

// The cases share the current folder and the build tree; the program's own folder and the folders
// present vary. Comparing LookedIn as well pins the order and the early stop, which the chosen
// folder alone would not show.
TEST_P(PictureFolderTest, LooksInOrder) {
    const FolderCase& c = GetParam();
    PictureFolderPlaces places;
    places.CurrentFolder = "/home/ann/levels";
    places.ExecutableDir = c.ExecutableDir;
    places.BuildOutputDir = "/src/pimo/build/src/editor";
    places.SourcePictures = "/src/pimo/Pic";
    const PictureFolderChoice choice = ChoosePictureFolder(
        places, [&](const std::string& path) { return c.Existing.count(path) > 0; });
    EXPECT_EQ(choice.Folder, c.Expected);
    EXPECT_EQ(choice.LookedIn, c.LookedIn);
}

const std::string kInstalled = "/usr/share/pimo-editor/Pic";
// The program's folder with its last component replaced by share/pimo-editor/Pic:
// /src/pimo/build/src/editor leads here, just as /usr/bin leads to kInstalled. The expected paths
// hold no "..", so the lookup has to resolve it.
const std::string kBuilt = "/src/pimo/build/src/share/pimo-editor/Pic";

// The source tree's pictures are the last resort, tried when the program runs from the build
// output folder: /src/pimo/build/src/editor gets three places, /usr/bin and /opt/pimo/bin two.
// That comparison must ignore a final slash, or a build started as ".../editor/" would lose its
// third place.
INSTANTIATE_TEST_SUITE_P(
    Places, PictureFolderTest,
    testing::Values(FolderCase{"CurrentFolderFirst",
                               {"/home/ann/levels/Pic", kInstalled},
                               "/usr/bin",
                               "Pic",
                               {"/home/ann/levels/Pic"}},
                    FolderCase{"InstalledBesideBin",
                               {kInstalled, "/src/pimo/Pic"},
                               "/usr/bin",
                               kInstalled,
                               {"/home/ann/levels/Pic", kInstalled}},
                    FolderCase{"SourceTreeForABuildNotInstalled",
                               {"/src/pimo/Pic"},
                               "/src/pimo/build/src/editor",
                               "/src/pimo/Pic",
                               {"/home/ann/levels/Pic", kBuilt, "/src/pimo/Pic"}},
                    FolderCase{"TrailingSlashStillTheBuildFolder",
                               {"/src/pimo/Pic"},
                               "/src/pimo/build/src/editor/",
                               "/src/pimo/Pic",
                               {"/home/ann/levels/Pic", kBuilt, "/src/pimo/Pic"}},
                    // An installed copy never reaches into the tree it was built from.
                    FolderCase{"NoSourceTreeOnceInstalled",
                               {"/src/pimo/Pic"},
                               "/opt/pimo/bin",
                               "",
                               {"/home/ann/levels/Pic", "/opt/pimo/share/pimo-editor/Pic"}},
                    FolderCase{
                        "NoneAnywhere", {}, "/usr/bin", "", {"/home/ann/levels/Pic", kInstalled}}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.Name; });

// The result is made by hand as a failed search leaves it: no folder, and the places tried. The
// message joins them with a comma and a space, prints a path with ".." as given, and stays on one
// line.
TEST(PictureFolderMessage, NamesEveryPlaceLookedIn) {
    const PictureFolderChoice none{"", {"/a/Pic", "/usr/bin/../share/pimo-editor/Pic"}};
    const std::string message = NoPictureFolderMessage(none);
    EXPECT_NE(message.find("/a/Pic, /usr/bin/../share/pimo-editor/Pic"), std::string::npos);
    EXPECT_EQ(message.find('\n'), std::string::npos);
}

// ---- Command line ---------------------------------------------------------

struct LineCase {
    const char* Name;
    std::vector<std::string> Args;
    EditorCommandLine::Action What;
    // Empty unless the action is Run: "x --help" asks for help and drops the "x", and two levels
    // give an error and neither name.
    std::string Level;
    std::string Platform;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.Name;
}

class CommandLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, Reads) {
    const LineCase& c = GetParam();
    const EditorCommandLine line = ParseEditorCommandLine(c.Args);
    EXPECT_EQ(line.What, c.What) << line.Error;
    EXPECT_EQ(line.Level, c.Level);
    EXPECT_EQ(line.Platform, c.Platform);
    if (c.What == EditorCommandLine::Action::Error) {
        // With position 0, rfind can match at the very start and nowhere else, which makes this a
        // prefix test.
        EXPECT_EQ(line.Error.rfind("pimo-editor: ", 0), 0u);
        EXPECT_EQ(line.Error.find('\n'), std::string::npos);
    }
}

using A = EditorCommandLine::Action;
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    testing::Values(LineCase{"Nothing", {}, A::Run, "", ""},
                    LineCase{"ALevel", {"levels/L01.lvl"}, A::Run, "levels/L01.lvl", ""},
                    LineCase{"BackslashName", {"DSK\\RIRIZE-L01"}, A::Run, "DSK\\RIRIZE-L01", ""},
                    LineCase{"DashNameAfterDoubleDash", {"--", "-odd"}, A::Run, "-odd", ""},
                    LineCase{"Help", {"x", "--help"}, A::Help, "", ""},
                    LineCase{"ShortHelp", {"-h"}, A::Help, "", ""},
                    LineCase{"Version", {"--version"}, A::Version, "", ""},
                    LineCase{"QtOptionsPassThrough",
                             {"-platform", "offscreen", "-style", "Fusion", "a.lvl", "-reverse"},
                             A::Run,
                             "a.lvl",
                             "offscreen"},
                    LineCase{"TwoLevels", {"a", "b"}, A::Error, "", ""},
                    LineCase{"UnknownOption", {"--frobnicate"}, A::Error, "", ""},
                    LineCase{"PlatformWithoutValue", {"-platform"}, A::Error, "", ""}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.Name; });

TEST(EditorUsage, NamesTheLevelArgumentAndOffscreen) {
    const std::string usage = EditorUsage();
    EXPECT_EQ(usage.rfind("Usage: pimo-editor [LEVEL]", 0), 0u);
    EXPECT_NE(usage.find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
}

// ---- Display --------------------------------------------------------------

// Qt's words when a platform plugin is not there, and when one is there but
// cannot reach its display.
TEST(PlatformFailure, NamesAMissingPluginAndOtherwiseTheDisplay) {
    // This closing text fits both failures: it lists the plugins there are, but not the one asked
    // for. The earlier warnings decide: the first call takes "bogus" from its warning and the list
    // from here, the second finds a failed connection and gives the display message.
    const std::string fatal =
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
        "minimal, offscreen, xcb.\n";
    EXPECT_EQ(PlatformFailureMessage({"qt.qpa.plugin: Could not find the Qt platform plugin "
                                      "\"bogus\" in \"\""},
                                     fatal),
              "pimo-editor: there is no Qt platform plugin \"bogus\" (there are: minimal, "
              "offscreen, xcb)");
    EXPECT_EQ(PlatformFailureMessage({"qt.qpa.xcb: could not connect to display :1999"}, fatal),
              NoDisplayMessage());
}

struct DisplayCase {
    const char* Name;
    // Variables not listed read as an empty string, so an unset DISPLAY and an empty one look the
    // same to MissingDisplay.
    std::map<std::string, std::string> Environment;
    std::string PlatformOption;
    bool Usable;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.Name;
}

class DisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, Decides) {
    const DisplayCase& c = GetParam();
    // An empty answer means a window can be opened; otherwise it is the one-line message, which
    // must name the offscreen way out.
    const std::string problem = MissingDisplay(c.PlatformOption, [&](const char* name) {
        const auto it = c.Environment.find(name);
        return it == c.Environment.end() ? std::string() : it->second;
    });
    EXPECT_EQ(problem.empty(), c.Usable) << problem;
    if (!c.Usable) {
        EXPECT_NE(problem.find("QT_QPA_PLATFORM=offscreen"), std::string::npos);
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
}

// The option outranks QT_QPA_PLATFORM, so offscreen there needs no display even with xcb in the
// environment. What follows a colon does not change the platform: "xcb:nograb" is still xcb and
// needs DISPLAY, which WAYLAND_DISPLAY cannot replace. In "wayland;xcb" one platform with its
// display is enough, here xcb with ":1".
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayTest,
    testing::Values(
        DisplayCase{"NothingSet", {}, "", false}, DisplayCase{"X11", {{"DISPLAY", ":0"}}, "", true},
        DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, "", true},
        DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, "", true},
        DisplayCase{"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}}, "", false},
        DisplayCase{"XcbOnlyWaylandRunning",
                    {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}},
                    "",
                    false},
        DisplayCase{
            "FallbackList", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, "", true},
        DisplayCase{"EmptyDisplayIsNone", {{"DISPLAY", ""}}, "", false},
        DisplayCase{"OptionBeatsEnvironment", {{"QT_QPA_PLATFORM", "xcb"}}, "offscreen", true},
        DisplayCase{
            "XcbOptionsStillNeedDisplay", {{"QT_QPA_PLATFORM", "offscreen"}}, "xcb:nograb", false}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.Name; });

} // namespace
} // namespace pimo
