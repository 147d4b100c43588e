#pragma once

// Names that are no plain level file, as tables that each front end runs.
//
// Writing: names to write a level to that are no plain file, and what a write
// must leave of them; run by the engine's writer (SpecialFilesTest), the
// window's Save (HostileFilesTest) and pimo-level's -o (HostileInputTest).
// Each case makes the name "out" in a scratch folder; after the write the
// bytes must have gone where the name leads, the name must be what it was,
// and the folder must hold nothing new.
//
// Reading: names to read a level from that name no level file, and what the
// window's Load (HostileFilesTest) and pimo-level check (HostileInputTest)
// say of each.
//
// Plain C++ and POSIX: no Qt, no test framework.

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pimo::test {

enum class SpecialTarget {
    FifoWithAReader, // the test holds the reading end open, so no write waits
    Device,          // a character device, reached through a link
    DanglingLink,    // a link to a file that is not there yet
};

struct SpecialTargetCase {
    const char* Name;
    SpecialTarget Target;
};

inline const std::vector<SpecialTargetCase>& SpecialTargetCases() {
    static const std::vector<SpecialTargetCase> cases{
        {"a FIFO with a reader", SpecialTarget::FifoWithAReader},
        {"a character device through a link", SpecialTarget::Device},
        {"a link to a file not there yet", SpecialTarget::DanglingLink},
    };
    return cases;
}

// One case made in a folder. Root makes a scratch device node of its own
// (the null device's numbers), so a faulty write could only replace that
// node; others write through a link to /dev/null, which they cannot replace.
// Where root can make no working node (no right to, or a folder mounted
// nodev), NeedsUnprivilegedUser() says so and the case is to run as a user
// that is not root.
class SpecialTargetIn {
  public:
    static constexpr const char* kName = "out";

    // alsoThere: names the folder holds before the case is made.
    SpecialTargetIn(const std::filesystem::path& folder, SpecialTarget target,
                    std::vector<std::string> alsoThere = {})
        : folder_(folder), target_(target), alsoThere_(std::move(alsoThere)) {
        namespace fs = std::filesystem;
        const std::string out = (folder / kName).string();
        switch (target) {
        case SpecialTarget::FifoWithAReader:
            if (::mkfifo(out.c_str(), 0600) == 0)
                reader_ = ::open(out.c_str(), O_RDONLY | O_NONBLOCK);
            made_ = reader_ >= 0;
            break;
        case SpecialTarget::Device:
            device_ = "/dev/null";
            if (::geteuid() == 0) {
                device_ = (folder / "null").string();
                const int probe = ::mknod(device_.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                                      ? ::open(device_.c_str(), O_WRONLY)
                                      : -1;
                if (probe < 0) {
                    needsUnprivilegedUser_ = true;
                    return;
                }
                ::close(probe);
            }
            fs::create_symlink(device_, folder / kName);
            made_ = true;
            break;
        case SpecialTarget::DanglingLink:
            fs::create_symlink("made", folder / kName);
            made_ = true;
            break;
        }
    }
    ~SpecialTargetIn() {
        if (reader_ >= 0)
            ::close(reader_);
    }
    SpecialTargetIn(const SpecialTargetIn&) = delete;
    SpecialTargetIn& operator=(const SpecialTargetIn&) = delete;

    bool NeedsUnprivilegedUser() const { return needsUnprivilegedUser_; }
    // Empty when the case is ready, else why not.
    std::string SetUpFault() const {
        if (needsUnprivilegedUser_)
            return "root can make no working device node here";
        return made_ ? std::string() : "the case could not be made in " + folder_.string();
    }

    // Empty when the write left what it must, having written `bytes`; else
    // what is wrong.
    std::string Fault(const std::string& bytes) {
        namespace fs = std::filesystem;
        const fs::path out = folder_ / kName;
        std::vector<std::string> expectedNames = alsoThere_;
        expectedNames.push_back(kName);
        std::string fault;
        const auto expect = [&fault](bool holds, const std::string& what) {
            if (!holds)
                fault += what + "; ";
        };
        switch (target_) {
        case SpecialTarget::FifoWithAReader: {
            std::string got(bytes.size() + 64, '\0');
            const ssize_t n = ::read(reader_, got.data(), got.size());
            got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            expect(got == bytes, "the pipe got \"" + got + "\"");
            expect(fs::is_fifo(out), "out is no FIFO any more");
            break;
        }
        case SpecialTarget::Device: {
            struct stat info {};
            expect(fs::is_symlink(out), "out is no link any more");
            expect(::stat(out.c_str(), &info) == 0 && S_ISCHR(info.st_mode),
                   "out leads to no device any more");
            expect(::stat(device_.c_str(), &info) == 0 && S_ISCHR(info.st_mode),
                   device_ + " is no device any more");
            expect(::stat("/dev/null", &info) == 0 && S_ISCHR(info.st_mode),
                   "/dev/null is no device any more");
            if (device_ != "/dev/null")
                expectedNames.push_back("null");
            break;
        }
        case SpecialTarget::DanglingLink: {
            std::ifstream in(folder_ / "made", std::ios::binary);
            const std::string got{std::istreambuf_iterator<char>(in), {}};
            expect(fs::is_symlink(out), "out is no link any more");
            expect(got == bytes, "the target holds \"" + got + "\"");
            expectedNames.push_back("made");
            break;
        }
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::sort(expectedNames.begin(), expectedNames.end());
        std::string listed;
        for (const std::string& name : names)
            listed += " " + name;
        expect(names == expectedNames, "the folder holds" + listed);
        return fault;
    }

  private:
    std::filesystem::path folder_;
    SpecialTarget target_;
    std::vector<std::string> alsoThere_;
    std::string device_;
    int reader_ = -1;
    bool made_ = false;
    bool needsUnprivilegedUser_ = false;
};

// ---- Reading -------------------------------------------------------------------

enum class SpecialSource {
    Folder,
    FifoWithoutAWriter, // a reader that opened it would wait
    Device,
    InsideAFile,
    NameTooLong,
    UnreachableFolder, // a folder its owner may not enter: no case for root
    MissingWithALineBreak,
};

struct SpecialSourceCase {
    const char* Name;
    SpecialSource Source;
    std::string Typed;  // the name as typed, relative to the folder
    std::string Window; // the window's status line after Load
    std::string Tool;   // what pimo-level check writes on stderr, one line
};

inline const std::vector<SpecialSourceCase>& SpecialSourceCases() {
    static const std::string tooLong(300, 'x');
    static const std::vector<SpecialSourceCase> cases{
        {"a folder", SpecialSource::Folder, "DSK", "File DSK is a folder.",
         "pimo-level: Cannot read file \"DSK\": Is a directory\n"},
        {"a FIFO", SpecialSource::FifoWithoutAWriter, "FIFO", "File FIFO is not a regular file.",
         "pimo-level: Cannot read file \"FIFO\": not a regular file\n"},
        {"a device", SpecialSource::Device, "/dev/null", "File /dev/null is not a regular file.",
         "pimo-level: Cannot read file \"/dev/null\": not a regular file\n"},
        {"inside a file", SpecialSource::InsideAFile, "PLAIN\\LEVEL",
         "File PLAIN\\LEVEL cannot be read: Not a directory.",
         "pimo-level: Cannot read file \"PLAIN\\LEVEL\": Not a directory\n"},
        {"a name too long", SpecialSource::NameTooLong, tooLong,
         "File " + tooLong + " cannot be read: File name too long.",
         "pimo-level: Cannot read file \"" + tooLong + "\": File name too long\n"},
        {"an unreachable folder", SpecialSource::UnreachableFolder, "LOCKED\\LEVEL",
         "File LOCKED\\LEVEL cannot be read: Permission denied.",
         "pimo-level: Cannot read file \"LOCKED\\LEVEL\": Permission denied\n"},
        {"missing, with a line break", SpecialSource::MissingWithALineBreak, "NO\nFILE",
         "File not found: NO\\x0AFILE",
         "pimo-level: Cannot read file \"NO\\x0AFILE\": No such file or directory\n"},
    };
    return cases;
}

// One case made in a folder; the unreachable folder is made reachable again
// when the case goes, so that the folder can be removed.
class SpecialSourceIn {
  public:
    SpecialSourceIn(const std::filesystem::path& folder, SpecialSource source) : folder_(folder) {
        namespace fs = std::filesystem;
        switch (source) {
        case SpecialSource::Folder:
            made_ = fs::create_directory(folder / "DSK");
            break;
        case SpecialSource::FifoWithoutAWriter:
            made_ = ::mkfifo((folder / "FIFO").c_str(), 0600) == 0;
            break;
        case SpecialSource::InsideAFile:
            made_ = static_cast<bool>(std::ofstream(folder / "PLAIN") << "0000c0Wk0Wd0W\r\n");
            break;
        case SpecialSource::UnreachableFolder:
            locked_ = folder / "LOCKED";
            made_ = fs::create_directory(locked_) &&
                    static_cast<bool>(std::ofstream(locked_ / "LEVEL") << "0000\r\n") &&
                    ::chmod(locked_.c_str(), 0) == 0;
            break;
        case SpecialSource::Device:
        case SpecialSource::NameTooLong:
        case SpecialSource::MissingWithALineBreak:
            made_ = true;
            break;
        }
    }
    ~SpecialSourceIn() {
        if (!locked_.empty())
            ::chmod(locked_.c_str(), 0700);
    }
    SpecialSourceIn(const SpecialSourceIn&) = delete;
    SpecialSourceIn& operator=(const SpecialSourceIn&) = delete;

    // Empty when the case is ready, else why not.
    std::string SetUpFault() const {
        return made_ ? std::string() : "the case could not be made in " + folder_.string();
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path locked_;
    bool made_ = false;
};

} // namespace pimo::test
