// pimo-level's -o over an existing file keeps what the file was, for root and
// for a plain user: owner, group, mode and hard links; a file the user may
// not write by its mode is refused, although its folder is writable.

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pimo::test;

constexpr unsigned kNobody = 65534;

class ReplacedOutputTest : public ToolRunTest {
  protected:
    static struct stat Status(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
};

TEST_F(ReplacedOutputTest, OutputKeepsOwnerGroupModeAndLinks) {
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to act as two users";
    // The folders open to nobody, the work folder writable by all: a write
    // that renamed over the file would succeed for anyone.
    fs::permissions(root_, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    fs::permissions(work_, fs::perms::all);
    const std::string level = ReadFile(Fixture("two-screens.lvl"));
    const std::string input = (root_ / "in.lvl").string(); // where nobody may read it
    WriteFile(input, level);
    const struct {
        const char* name;
        bool asNobody;
        unsigned owner;
        mode_t mode;
        bool secondLink;
        const char* error; // empty: written
        bool sameInode;
    } cases[] = {
        {"root replaces nobody's file", false, kNobody, 0640, false, "", false},
        {"root writes a file with two names", false, 0, 0644, true, "", true},
        {"nobody writes root's file open to all: in place, still root's", true, 0, 0666, false, "",
         true},
        {"nobody writes its own file", true, kNobody, 0600, false, "", false},
        {"nobody may not write root's file", true, 0, 0644, false, "out is read-only.", true},
        {"root may not write a file without write bits", false, kNobody, 0444, false,
         "out is read-only.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(work_);
        fs::create_directory(work_);
        fs::permissions(work_, fs::perms::all);
        WriteFile(work_ / "out", "old\r\n");
        ASSERT_EQ(::chown((work_ / "out").c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod((work_ / "out").c_str(), c.mode), 0);
        if (c.secondLink)
            fs::create_hard_link(work_ / "out", work_ / "second");
        const ino_t inode = Status(work_ / "out").st_ino;

        const std::vector<std::string> args{"normalize", input, "-o", "out"};
        const ToolResult r = c.asNobody ? RunAsNobody(args) : Run(args);
        const struct stat after = Status(work_ / "out");
        if (*c.error == '\0') {
            EXPECT_EQ(r.Code, 0) << r.Err;
            EXPECT_EQ(ReadFile(work_ / "out"), level);
        } else {
            EXPECT_EQ(r.Code, 1);
            EXPECT_NE(r.Err.find(c.error), std::string::npos) << r.Err;
            EXPECT_EQ(ReadFile(work_ / "out"), "old\r\n");
        }
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.owner);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_ino == inode, c.sameInode);
        if (c.secondLink) {
            EXPECT_EQ(ReadFile(work_ / "second"), level);
        }
        EXPECT_EQ(WorkFiles().size(), c.secondLink ? 2u : 1u) << "no temporary file is left";
    }
}

} // namespace
