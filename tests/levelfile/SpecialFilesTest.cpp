// Reading and writing names that are no plain level file: devices, FIFOs,
// links, descriptors, files far too large. Nothing may be destroyed, nothing
// may wait forever and nothing may be read without bound.
#include "levelfile/AsmExport.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"
#include "levelfile/LevelFile.h"

#include "ScratchFolder.h"
#include "SpecialFiles.h"
#include "UnprivilegedRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace pimo {
namespace {

namespace fs = std::filesystem;

const std::string kLevel = "0000c0Wk0Wd0We7F\r\n";

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& e) {
        return e.what();
    }
    return "<no error>";
}

class SpecialFilesTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    static std::string Read(const fs::path& path) { return test::ScratchFolder::Read(path); }
    std::vector<std::string> Names() const { return scratch_.Names(); }

    test::ScratchFolder scratch_{"pimo-special"};
    const fs::path& dir_ = scratch_.Root();
};

// ---- Writing -----------------------------------------------------------------

// Names that are no plain file are written where they lead and stay what
// they were: the cases that the window's Save and pimo-level's -o run too.
// Root also writes its scratch device node by its own name.
TEST_F(SpecialFilesTest, SpecialTargetsAreWrittenInPlace) {
    for (const test::SpecialTargetCase& c : test::SpecialTargetCases()) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = dir_ / c.Name;
        fs::create_directory(folder);
        test::SpecialTargetIn target(folder, c.Target);
        if (target.NeedsUnprivilegedUser())
            PIMO_RUN_UNPRIVILEGED_UNDER_ROOT();
        ASSERT_EQ(target.SetUpFault(), "");
        EXPECT_NO_THROW(WriteFileAtomically((folder / target.kName).string(), kLevel));
        EXPECT_EQ(target.Fault(kLevel), "");
        if (c.Target == test::SpecialTarget::Device && fs::exists(folder / "null")) {
            EXPECT_NO_THROW(WriteFileAtomically((folder / "null").string(), kLevel));
            EXPECT_EQ(target.Fault(""), "");
        }
    }
}

// A FIFO that no process reads is refused at once, and stays a FIFO.
TEST_F(SpecialFilesTest, FifoWithoutAReaderIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(Path("fifo"), kLevel); }),
              "Cannot write file \"" + Path("fifo") + "\": no process is reading from it");
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// "/dev/stdout", "/dev/fd/N": the descriptor this process has open is
// written, here the writing end of a pipe.
TEST_F(SpecialFilesTest, OpenDescriptorNamesWriteToThatDescriptor) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string name = "/dev/fd/" + std::to_string(pipeEnds[1]);
    EXPECT_NO_THROW(WriteFileAtomically(name, kLevel));
    ::close(pipeEnds[1]);
    char buffer[256] = {};
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    ::close(pipeEnds[0]);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), kLevel);
}

// A link whose target does not exist yet: the target is created, the link stays.
TEST_F(SpecialFilesTest, DanglingLinkCreatesItsTarget) {
    struct Case {
        std::string Link, Target, Created;
    };
    fs::create_directory(dir_ / "DSK");
    for (const Case& c : {Case{"out", "new-level", "new-level"},
                          Case{"DSK/LINK", "../made-through-dsk", "made-through-dsk"},
                          Case{"chain", "out2", "end-of-chain"}}) {
        SCOPED_TRACE(c.Link);
        if (c.Link == "chain")
            fs::create_symlink("end-of-chain", dir_ / "out2");
        fs::create_symlink(c.Target, dir_ / c.Link);
        WriteFileAtomically(Path(c.Link), kLevel);
        EXPECT_TRUE(fs::is_symlink(dir_ / c.Link));
        EXPECT_TRUE(fs::is_regular_file(dir_ / c.Created));
        EXPECT_EQ(Read(dir_ / c.Created), kLevel);
    }
}

// The default name in a folder without DSK names the missing folder, and a
// name with a line break stays on one line.
TEST_F(SpecialFilesTest, WriteErrorsNameTheMissingFolderOnOneLine) {
    ScreenStrings screens;
    EXPECT_EQ(ErrorOf([&] { WriteLevelFile(Path("DSK\\RIRIZE-L01"), screens); }),
              "Cannot write file \"" + Path("DSK\\RIRIZE-L01") + "\": Folder " + Path("DSK") +
                  " does not exist: create it or pick another file name.");
    const std::string error = ErrorOf([&] { WriteLevelFile(Path("a\nb\\LEVEL"), screens); });
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find("a\\x0Ab\\LEVEL"), std::string::npos) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

// ---- Reading -----------------------------------------------------------------

// A device or a FIFO is refused before anything is read: no waiting for a
// writer, no endless reading. The FIFO has a writer thread, so that a reader
// that does read gets a level (and the test fails) instead of waiting.
TEST_F(SpecialFilesTest, ReadingRefusesWhatIsNoRegularFile) {
    EXPECT_EQ(ErrorOf([] { ReadLevelFile("/dev/null"); }),
              "Cannot read file \"/dev/null\": not a regular file");

    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([fifo = Path("fifo")] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, kLevel.data(), kLevel.size());
            ::close(fd);
        }
    });
    const std::string error = ErrorOf([&] { ReadLevelFile(Path("fifo")); });
    // Lets a writer still waiting to open go on.
    const int release = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close(release);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(error, "Cannot read file \"" + Path("fifo") + "\": not a regular file");
}

// Files above 1 MiB are refused by their size, naming the file and the
// limit; a file of exactly 1 MiB is read. The large ones are sparse.
TEST_F(SpecialFilesTest, ReadingRefusesFilesAboveTheLimit) {
    for (const std::uintmax_t size :
         {std::uintmax_t{1} << 20, (std::uintmax_t{1} << 20) + 1, std::uintmax_t{1} << 31}) {
        SCOPED_TRACE(size);
        std::ofstream(dir_ / "big").close();
        fs::resize_file(dir_ / "big", size);
        if (size == kMaxLevelFileBytes) {
            EXPECT_EQ(ReadWholeFile(Path("big")).size(), size);
            continue;
        }
        EXPECT_EQ(ErrorOf([&] { ReadLevelFile(Path("big")); }),
                  "Cannot read file \"" + Path("big") +
                      "\": the file is larger than the limit of 1 MiB");
    }
}

TEST_F(SpecialFilesTest, ProbeTellsWhatANameIs) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::ofstream(dir_ / "level") << kLevel;
    EXPECT_EQ(ProbeFile(Path("level")).Kind, FileKind::Regular);
    EXPECT_EQ(ProbeFile(Path("none")).Kind, FileKind::Missing);
    EXPECT_EQ(ProbeFile("").Kind, FileKind::Missing);
    EXPECT_EQ(ProbeFile(dir_.string()).Kind, FileKind::Folder);
    EXPECT_EQ(ProbeFile(Path("fifo")).Kind, FileKind::Special);
    EXPECT_EQ(ProbeFile("/dev/null").Kind, FileKind::Special);
    EXPECT_EQ(ProbeFile(Path("level/x")).Kind, FileKind::Unreachable);
    EXPECT_EQ(ProbeFile(Path("level/x")).Error, ENOTDIR);
    EXPECT_EQ(ProbeFile(Path(std::string(5000, 'x'))).Error, ENAMETOOLONG);
}

// ---- Ctrl-Z --------------------------------------------------------------------

// The data ends at a Ctrl-Z, as always; the place is kept when more data
// follows it, so that check, normalize and the editor can say so.
TEST(CtrlZTest, PlaceOfACtrlZThatHidesData) {
    struct Case {
        std::string Bytes;
        int Line, Column, Stored;
    };
    for (const Case& c : {
             Case{"A\r\nB\x1A"
                  "C\r\nD\r\n",
                  2, 2, 2},
             Case{"A\r\n\x1A"
                  "B\r\n",
                  2, 1, 1},
             Case{"A\rB\nC\r\n\x1A"
                  "Z",
                  4, 1, 3},
             Case{"\x1A"
                  "0000",
                  1, 1, 0},
             Case{"A\r\nB\r\n\x1A", 0, 0, 2},      // a DOS end of file hides nothing
             Case{"A\r\n\x1A\r\n\x1A\n", 0, 0, 1}, // nor do line ends after it
             Case{"A\r\nB\r\n", 0, 0, 2},
         }) {
        SCOPED_TRACE(c.Bytes);
        const LevelFileContent content = ParseLevelFile(c.Bytes);
        EXPECT_EQ(content.CtrlZLine, c.Line);
        EXPECT_EQ(content.CtrlZColumn, c.Column);
        EXPECT_EQ(content.LinesStored, c.Stored);
    }
}

// ---- The ROOM line -------------------------------------------------------------

TEST(AsmRoomLineTest, ALineBreakInTheBaseNameIsRefused) {
    ScreenStrings screens;
    for (const std::string field : {"DSK\\a\nb", "a\rb"}) {
        const std::string error = ErrorOf([&] { BuildAsmExport(screens, field); });
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
        EXPECT_NE(error.find("the ROOM line cannot hold"), std::string::npos) << error;
    }
    // A line break in the folder part leaves the ROOM line whole.
    EXPECT_EQ(BuildAsmExport(screens, "a\nb\\LEVEL").Bytes.substr(0, 19), "*      ROOM LEVEL\r\n");
}

} // namespace
} // namespace pimo
