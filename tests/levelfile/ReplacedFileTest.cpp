// A write over an existing file keeps what the file was: its mode, owner,
// group, extended attributes and hard links; a read-only file is refused;
// what a killed write left beside the file goes at the next write. And the
// record of a file as read or written tells later whether it changed on disk.

#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/FileRecord.h"
#include "levelfile/LevelFile.h"
#include "levelfile/PendingTemporaryFile.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace pimo {
namespace {

namespace fs = std::filesystem;

class ReplacedFileTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    static std::string Read(const std::string& path) { return test::ScratchFolder::Read(path); }
    static void Write(const std::string& path, const std::string& bytes) {
        test::ScratchFolder::Write(path, bytes);
    }
    static struct stat Status(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
    std::vector<std::string> Names() const { return scratch_.Names(); }

    test::ScratchFolder scratch_{"pimo-replace"};
    const fs::path& dir_ = scratch_.Root();
};

TEST_F(ReplacedFileTest, AFileWithTwoNamesIsWrittenInPlaceSoBothSeeTheNewBytes) {
    Write(Path("LEVEL"), "old\r\n");
    ASSERT_EQ(::link(Path("LEVEL").c_str(), Path("SECOND").c_str()), 0);
    const ino_t inode = Status(Path("LEVEL")).st_ino;

    const FileRecord record = WriteFileAtomically(Path("SECOND"), "a longer new level\r\n");
    EXPECT_EQ(Read(Path("LEVEL")), "a longer new level\r\n");
    EXPECT_EQ(Status(Path("LEVEL")).st_ino, inode);
    EXPECT_EQ(Status(Path("LEVEL")).st_nlink, 2u);
    EXPECT_EQ(record.Inode, static_cast<std::uint64_t>(inode));

    WriteFileAtomically(Path("LEVEL"), "short\r\n"); // a shorter file is cut to its length
    EXPECT_EQ(Read(Path("SECOND")), "short\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"LEVEL", "SECOND"}));
}

TEST_F(ReplacedFileTest, ModeOwnerGroupAndExtendedAttributesAreKept) {
    Write(Path("LEVEL"), "old\r\n");
    ASSERT_EQ(::chmod(Path("LEVEL").c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) { // another user's file, replaced by root
        ASSERT_EQ(::chown(Path("LEVEL").c_str(), 65534, 65534), 0);
    }
    const bool attributes =
        ::setxattr(Path("LEVEL").c_str(), "user.pimo.origin", "drawn", 5, 0) == 0;
    const ino_t inode = Status(Path("LEVEL")).st_ino;

    WriteFileAtomically(Path("LEVEL"), "new\r\n");
    const struct stat after = Status(Path("LEVEL"));
    EXPECT_EQ(Read(Path("LEVEL")), "new\r\n");
    EXPECT_NE(after.st_ino, inode) << "a file with one name is replaced atomically";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 65534u);
    }
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(Path("LEVEL").c_str(), "user.pimo.origin", value, sizeof value), 5);
        EXPECT_EQ(std::string(value), "drawn");
    }
}

// Read-only by the mode bits, as a text editor reads them: root may write
// anything, yet a file without any write bit is refused for root too.
TEST_F(ReplacedFileTest, AReadOnlyFileIsRefusedAndKept) {
    for (const mode_t mode : {0444, 0400, 0555}) {
        SCOPED_TRACE(mode);
        Write(Path("LEVEL"), "old\r\n");
        ASSERT_EQ(::chmod(Path("LEVEL").c_str(), mode), 0);
        try {
            WriteFileAtomically(Path("LEVEL"), "new\r\n");
            ADD_FAILURE() << "a read-only file must be refused";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), Path("LEVEL") + " is read-only.");
        }
        EXPECT_EQ(Read(Path("LEVEL")), "old\r\n");
        EXPECT_EQ(Status(Path("LEVEL")).st_mode & 07777, mode);
        EXPECT_EQ(Names(), std::vector<std::string>{"LEVEL"});
        ::chmod(Path("LEVEL").c_str(), 0600);
    }
}

TEST(ReadOnlyByMode, TheClassOfTheProcessDecides) {
    const unsigned me = ::geteuid();
    const unsigned myGroup = ::getegid();
    const unsigned other = me == 65534 ? 65533 : 65534;
    const struct {
        const char* name;
        unsigned mode, owner, group;
        bool readOnly;
    } cases[] = {
        {"own file with the owner's write bit", 0644, me, myGroup, false},
        {"own file without any write bit", 0444, me, myGroup, true},
        {"another's file writable by all", 0666, other, other, false},
        {"another's file writable by its owner only", 0644, other, other, me != 0},
        {"another's file writable by its group, mine", 0464, other, myGroup, false},
        {"no write bit for anyone", 0555, other, other, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReadOnlyByMode(c.mode, c.owner, c.group), c.readOnly) << c.name;
}

// A write killed with SIGKILL cannot clean up after itself; the next write of
// the same file removes what it left. A temporary file whose writer still runs
// (it holds its lock) and files of other names stay.
TEST_F(ReplacedFileTest, TheNextWriteRemovesWhatAKilledWriteLeft) {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    Write(Path("LEVEL"), "old\r\n");
    const std::string level = Path("LEVEL");
    EXPECT_EXIT(
        {
            SetBeforeReplaceHook([] { std::raise(SIGKILL); });
            WriteFileAtomically(level, "half\r\n");
        },
        ::testing::KilledBySignal(SIGKILL), "");
    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "LEVEL");
    EXPECT_EQ(names[1].rfind("LEVEL.tmp-", 0), 0u) << names[1];

    Write(Path("LEVEL.tmp-Alive1"), "a write in progress");
    const int alive = ::open(Path("LEVEL.tmp-Alive1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(alive, LOCK_EX), 0);
    for (const char* name : {"LEVEL.tmp-short", "OTHER.tmp-abcdef", "LEVEL.tmp-abcdefg"})
        Write(Path(name), "not a temporary file of LEVEL");

    WriteFileAtomically(Path("LEVEL"), "new\r\n");
    ::close(alive);
    EXPECT_EQ(Read(Path("LEVEL")), "new\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"LEVEL", "LEVEL.tmp-Alive1", "LEVEL.tmp-abcdefg",
                                                 "LEVEL.tmp-short", "OTHER.tmp-abcdef"}));
}

// A file with two names is written in place. Killed halfway, it holds a
// prefix of the new bytes (a short file, which a reader can tell), never the
// new bytes followed by the old tail; the complete new bytes stay beside it,
// and the next write of the file names them instead of removing them.
TEST_F(ReplacedFileTest, AWriteInPlaceKilledHalfwayLeavesAShortFileAndACompleteCopy) {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child writes into this test's folder
    const std::string old = "0000c0Wk0Wd0W\r\n0102c0Wk0Wd0W\r\n0300c0Wk0Wd0W\r\n";
    const std::string next = "0000c0Wk0Wd0Wa11\r\n";
    const std::string level = Path("LEVEL");
    Write(level, old);
    ASSERT_EQ(::link(level.c_str(), Path("SECOND").c_str()), 0);
    EXPECT_EXIT(
        {
            SetInPlaceWriteHook([] { std::raise(SIGKILL); });
            WriteFileAtomically(level, next);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const std::string left = Read(level);
    EXPECT_LT(left.size(), next.size());
    EXPECT_EQ(left, next.substr(0, left.size())) << "not a prefix of the new bytes";
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "LEVEL");
    EXPECT_EQ(names[1].rfind("LEVEL.complete-", 0), 0u) << names[1];
    EXPECT_EQ(names[2], "SECOND");
    const std::string copy = (fs::canonical(dir_) / names[1]).string();
    EXPECT_EQ(Read(copy), next);
    EXPECT_EQ(KeptCompleteCopies(level), std::vector<std::string>{copy});

    // The next write finishes, and keeps the copy for the user to look at.
    WriteFileAtomically(level, next);
    EXPECT_EQ(Read(Path("SECOND")), next);
    EXPECT_EQ(Read(copy), next);
    EXPECT_EQ(KeptCompleteCopies(level), std::vector<std::string>{copy});
    // A copy whose writer still runs is no leftover.
    const int alive = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(alive, LOCK_EX), 0);
    EXPECT_EQ(KeptCompleteCopies(level), std::vector<std::string>{});
    ::close(alive);
}

// ---- The record of a file and what became of it ------------------------------------

TEST_F(ReplacedFileTest, TheRecordOfAReadOrWriteTellsWhatBecameOfTheFile) {
    ScreenStrings screens;
    screens[1] = "0000c0Wk0Wd0W";
    const std::string level = Path("LEVEL");
    const struct {
        const char* name;
        void (*change)(const std::string& path);
        DiskState state;
    } cases[] = {
        {"untouched", [](const std::string&) {}, DiskState::Same},
        {"rewritten with the same bytes under a new inode",
         [](const std::string& path) {
             const std::string bytes = Read(path);
             fs::remove(path);
             Write(path, bytes);
         },
         DiskState::Same},
        {"one byte changed, same size",
         [](const std::string& path) {
             std::string bytes = Read(path);
             bytes[0] = '1';
             Write(path, bytes);
         },
         DiskState::Changed},
        {"grown", [](const std::string& path) { Write(path, Read(path) + "0000\r\n"); },
         DiskState::Changed},
        {"deleted", [](const std::string& path) { fs::remove(path); }, DiskState::Deleted},
        {"a folder in its place",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         DiskState::Deleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(level);
        const FileRecord written = WriteLevelFile(level, screens);
        const FileRecord read = ReadLevelFile(level).Record;
        EXPECT_TRUE(written.Exists);
        EXPECT_EQ(written, read) << "a write records what a read of it records";
        c.change(level);
        for (const FileRecord& record : {written, read})
            EXPECT_EQ(CompareWithDisk(record, level).State, c.state);
    }
}

TEST_F(ReplacedFileTest, AFileCreatedWhereNoneWasRecordedCountsAsChanged) {
    EXPECT_EQ(CompareWithDisk(FileRecord{}, Path("LEVEL")).State, DiskState::Same);
    Write(Path("LEVEL"), "0000\r\n");
    const DiskCheck check = CompareWithDisk(FileRecord{}, Path("LEVEL"));
    EXPECT_EQ(check.State, DiskState::Changed);
    EXPECT_EQ(check.Now.Hash, HashBytes("0000\r\n"));
}

TEST_F(ReplacedFileTest, TheLinesAfterACtrlZAreCountedInTheFileAboutToBeReplaced) {
    Write(Path("LEVEL"), std::string("s1\r\ns2\r\n\x1A") + "s3\r\ns4\r\ns5\r\ns6\r\n");
    EXPECT_EQ(LinesAfterCtrlZInFile(Path("LEVEL")), 4);
    EXPECT_EQ(ReadLevelFile(Path("LEVEL")).LinesAfterCtrlZ, 4);
    EXPECT_EQ(LinesAfterCtrlZInFile(Path("NONE")), 0);
    EXPECT_EQ(LinesAfterCtrlZInFile(dir_.string()), 0) << "a folder";
}

} // namespace
} // namespace pimo
