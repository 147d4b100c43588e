#include "levelfile/FileAccess.h"
#include "levelfile/AsmExport.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"

#include "ScratchFolder.h"
#include "UnprivilegedRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace pimo {
namespace {

namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_ / "DSK"); }
    // A test may have closed the folder; it is opened again to be removed.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_ / "DSK", fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    std::string Typed(const std::string& windowsStyle) const {
        return dir_.string() + "\\" + windowsStyle;
    }
    static std::string Read(const fs::path& path) { return test::ScratchFolder::Read(path); }
    std::size_t FileCount(const fs::path& folder) const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
    }

    test::ScratchFolder scratch_{"pimo-files"};
    const fs::path& dir_ = scratch_.Root();
};

TEST_F(FileAccessTest, BackslashSeparatesFolders) {
    ScreenStrings screens;
    screens[1] = "0000c0Wk0Wd0W";
    WriteLevelFile(Typed("DSK\\RIRIZE-L01"), screens);
    EXPECT_EQ(Read(dir_ / "DSK" / "RIRIZE-L01"), "0000c0Wk0Wd0W\r\n");
    EXPECT_TRUE(IsExistingFile(Typed("DSK\\RIRIZE-L01")));
    EXPECT_EQ(ReadLevelFile(Typed("DSK/RIRIZE-L01")).Screens, screens);
}

TEST_F(FileAccessTest, ExistingFileTestRejectsFoldersAndEmptyNames) {
    EXPECT_FALSE(IsExistingFile(Typed("DSK")));
    EXPECT_FALSE(IsExistingFile(""));
    EXPECT_FALSE(IsExistingFile(Typed("nothing")));
}

// A folder its user may not write to: the write fails and the old file stays.
// Root may write anywhere, so under root this runs as an unprivileged user.
TEST_F(FileAccessTest, FailedWriteIntoAReadOnlyFolderLeavesTheOldFile) {
    PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
    const fs::path target = dir_ / "DSK" / "LEVEL";
    std::ofstream(target, std::ios::binary) << "old\r\n";
    ScreenStrings screens;
    screens[1] = "new";
    // A folder that takes no new file, and a file that cannot be written in place.
    fs::permissions(target, fs::perms::owner_read);
    fs::permissions(dir_ / "DSK", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(WriteLevelFile(Typed("DSK\\LEVEL"), screens), FileError);
    fs::permissions(dir_ / "DSK", fs::perms::owner_all);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(target), "old\r\n");
    EXPECT_EQ(FileCount(dir_ / "DSK"), 1u);
}

TEST_F(FileAccessTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path target = dir_ / "DSK" / "LEVEL";
    std::ofstream(target, std::ios::binary) << "old\r\n";
    ScreenStrings screens;
    screens[1] = "new";
    try {
        WriteLevelFile(Typed("MISSING\\LEVEL"), screens);
        FAIL() << "a missing folder must fail";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("MISSING\\LEVEL"), std::string::npos) << e.what();
        // The missing folder is named, not only the system's "No such file or directory".
        EXPECT_NE(std::string(e.what()).find(
                      "Folder " + dir_.string() +
                      "\\MISSING does not exist: create it or pick another file name."),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Read(target), "old\r\n");
    EXPECT_EQ(FileCount(dir_ / "DSK"), 1u);
}

// The temporary file's name adds a suffix; a name near the file system's
// limit of 255 bytes still gets written, new or replaced.
TEST_F(FileAccessTest, ANameNearTheLengthLimitIsWritten) {
    const std::string name(250, 'L');
    WriteFileAtomically(Typed("DSK\\" + name), "new\r\n");
    EXPECT_EQ(Read(dir_ / "DSK" / name), "new\r\n");
    WriteFileAtomically(Typed("DSK\\" + name), "again\r\n");
    EXPECT_EQ(Read(dir_ / "DSK" / name), "again\r\n");
    EXPECT_EQ(FileCount(dir_ / "DSK"), 1u);
}

// A folder that refuses new files (no temporary file can be made there)
// still lets a writable file in it be written, in place. Root ignores the
// folder's permissions, so the write runs as an unprivileged user then.
TEST_F(FileAccessTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    const fs::path folder = dir_ / "DSK";
    const fs::path target = folder / "LEVEL";
    std::ofstream(target, std::ios::binary) << "old\r\n";
    fs::permissions(target, fs::perms::all);
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        try {
            WriteFileAtomically(target.string(), "new\r\n");
        } catch (const FileError&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(target), "new\r\n");
    EXPECT_EQ(FileCount(folder), 1u);
}

TEST_F(FileAccessTest, WritingOverAFolderFailsCleanly) {
    fs::create_directories(dir_ / "DSK" / "LEVEL.asm");
    ScreenStrings screens;
    EXPECT_THROW(WriteAsmExport(screens, Typed("DSK\\LEVEL")), FileError);
    EXPECT_EQ(FileCount(dir_ / "DSK"), 1u);
}

TEST_F(FileAccessTest, ReadErrorsNameTheFile) {
    try {
        ReadLevelFile(Typed("DSK\\none"));
        FAIL();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("DSK\\none"), std::string::npos);
    }
    EXPECT_THROW(ReadLevelFile(Typed("DSK")), FileError);
}

TEST_F(FileAccessTest, WritingThroughALinkKeepsTheLink) {
    const fs::path target = dir_ / "DSK" / "REAL";
    std::ofstream(target) << "old";
    fs::create_symlink(target, dir_ / "DSK" / "LINK");
    ScreenStrings screens;
    screens[1] = "0000c0Wk0Wd0W";
    WriteLevelFile(Typed("DSK\\LINK"), screens);
    EXPECT_TRUE(fs::is_symlink(dir_ / "DSK" / "LINK"));
    EXPECT_EQ(Read(target), "0000c0Wk0Wd0W\r\n");
}

TEST_F(FileAccessTest, ReplacingKeepsThePermissions) {
    const fs::path target = dir_ / "DSK" / "LEVEL";
    std::ofstream(target) << "x";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ScreenStrings screens;
    WriteLevelFile(Typed("DSK\\LEVEL"), screens);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Read(target), "");
}

} // namespace
} // namespace pimo
