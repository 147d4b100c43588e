// The recovery file gives back exactly what was written, whatever bytes the
// strings and the file name hold, and finds out a file that is cut short,
// changed or of another program instead of restoring something else.

#include "levelfile/RecoveryFile.h"
#include "levelfile/FileAccess.h"
#include "levelfile/FileRecord.h"

#include "ScratchFolder.h"
#include "SyncTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pimo {
namespace {

namespace fs = std::filesystem;

// The bytes with their "record" line replaced and the hash made anew, so
// only that line is wrong.
std::string WithHash(const std::string& bytes, const std::string& recordLine) {
    std::string body = bytes.substr(0, bytes.rfind("hash "));
    const std::size_t at = body.find("\nrecord ") + 1;
    body.replace(at, body.find('\n', at) + 1 - at, recordLine);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashBytes(body)));
    return body + "hash " + hash + "\n";
}

RecoveryRecord AwkwardRecord() {
    RecoveryRecord record;
    record.Time = 1797000000;
    record.CurrentScreen = 20;
    record.FileName = std::string("DSK\\LEVEL %41 with\r\na break\0and a NUL", 37);
    record.Screens[1] = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
    record.Screens[2] = "";
    record.Screens[3] = std::string("\x1A\x7F\xFF%%\t hash 0123", 17);
    record.Screens[20] = std::string(300, 'W');
    record.LevelFile = std::string("caf\xe9 %25\n.lvl");
    record.LevelFileRecord = {true, 123, -5, 77, 2049, 0xFFFFFFFFFFFFFFFFull};
    return record;
}

TEST(RecoveryFile, GivesBackEveryByteOfWhatWasWritten) {
    for (const RecoveryRecord& record : {RecoveryRecord{}, AwkwardRecord()}) {
        const std::string bytes = RecoveryFileBytes(record);
        EXPECT_EQ(ParseRecoveryFile(bytes), record);
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << "one line per key";
    }
}

// A recovery file of the earlier format (no file record) is still read; the
// record then says the file it was about is not known.
TEST(RecoveryFile, AFileOfTheEarlierFormatIsStillRead) {
    std::string body = "PIMO Editor recovery file 1\ntime 1797000000\nscreen 2\nname DSK\\A%0A\n";
    for (int screen = 1; screen <= 20; ++screen)
        body += screen == 2 ? "string 0100c0Wk0Wd0W\n" : "string 0000\n";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashBytes(body)));
    const RecoveryRecord record = ParseRecoveryFile(body + "hash " + hash + "\n");
    EXPECT_EQ(record.Time, 1797000000);
    EXPECT_EQ(record.CurrentScreen, 2);
    EXPECT_EQ(record.FileName, "DSK\\A\n");
    EXPECT_EQ(record.Screens[2], "0100c0Wk0Wd0W");
    EXPECT_FALSE(record.LevelFileKnown);
    EXPECT_TRUE(ParseRecoveryFile(RecoveryFileBytes(AwkwardRecord())).LevelFileKnown);
}

TEST(RecoveryFile, ADamagedFileIsFoundOutWithOneLine) {
    const std::string good = RecoveryFileBytes(AwkwardRecord());
    std::string changed = good;
    changed[good.find("0200c") + 1] = '3';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a level file", "0000c0Wk0Wd0W\r\n"},
        {"one byte changed", changed},
        {"the hash line lost", good.substr(0, good.rfind("hash "))},
        {"no last line end", good.substr(0, good.size() - 1)},
        {"a file record cut", WithHash(RecoveryFileBytes(AwkwardRecord()), "record 1 123 -5\n")},
        {"a file record that is no number",
         WithHash(RecoveryFileBytes(AwkwardRecord()), "record 1 123 -5 77 2049 x\n")},
    };
    for (const auto& c : cases) {
        try {
            ParseRecoveryFile(c.bytes);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const RecoveryDamage& e) {
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.name;
        }
    }
    // Cut short anywhere, never taken for a level.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(ParseRecoveryFile(good.substr(0, length)), RecoveryDamage) << length;
}

TEST(RecoveryFile, IsWrittenForItsOwnerOnly) {
    const test::ScratchFolder scratch("pimo-recovery");
    const std::string pattern = scratch.Root().string();
    const std::string path = pattern + "/editor-1.recovery";
    const mode_t mask = ::umask(0);
    WritePrivateFile(path, "first");
    ::umask(mask);
    WritePrivateFile(path, RecoveryFileBytes(AwkwardRecord()));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ParseRecoveryFile(test::ScratchFolder::Read(path)), AwkwardRecord());
    EXPECT_EQ(std::distance(fs::directory_iterator(pattern), {}), 1);
}

// A kill or a crash leaves the journal whole or the one before it: the new
// journal is synced before it takes its name, and its folder after. Seen
// through strace, where it is installed and may trace.
TEST(RecoveryFile, TheJournalIsSyncedBeforeItTakesItsName) {
    if (const std::string why = test::WhySyncsCannotBeTraced(); !why.empty())
        GTEST_SKIP() << why;
    const test::ScratchFolder scratch("pimo-recovery");
    const std::string trace = scratch.Path("trace");
    fs::create_directory(scratch.Root() / "state");
    const std::string folder = fs::canonical(scratch.Root() / "state").string();
    for (const char* journal : {"the first journal", "a journal replaced"}) {
        SCOPED_TRACE(journal);
        ASSERT_TRUE(test::TraceSyncsAndRenames(folder, trace,
                                               {PIMO_WRITE_RECOVERY_FILE_EXE, "editor-1.recovery"}))
            << test::ScratchFolder::Read(trace);
        EXPECT_EQ(
            ParseRecoveryFile(test::ScratchFolder::Read(folder + "/editor-1.recovery")).FileName,
            "DSK\\RIRIZE-L01");
        EXPECT_EQ(test::ReplaceSyncFault(trace, folder), "");
    }
}

TEST(RecoveryFile, FolderFollowsTheStateHomeOfTheUser) {
    const struct {
        const char* state;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/x/state", "/home/u", "/x/state/pimo-editor"},
        {nullptr, "/home/u", "/home/u/.local/state/pimo-editor"},
        {"", "/home/u", "/home/u/.local/state/pimo-editor"},
        {"relative/state", "/home/u", "/home/u/.local/state/pimo-editor"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoveryFolder(c.state, c.home), c.folder)
            << (c.state ? c.state : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Newest first by the time each holds, damaged ones last and set aside under
// a name of their own, never deleted.
TEST(RecoveryFile, FilesAreFoundNewestFirstAndDamagedOnesSetAside) {
    const test::ScratchFolder scratch("pimo-recovery");
    const std::string folder = scratch.Root().string();
    RecoveryRecord older;
    older.Time = 100;
    older.FileName = "OLDER";
    RecoveryRecord newer = older;
    newer.Time = 200;
    newer.FileName = "NEWER";
    WritePrivateFile(folder + "/a.recovery", RecoveryFileBytes(older));
    WritePrivateFile(folder + "/b.recovery", RecoveryFileBytes(newer));
    const std::string cut = RecoveryFileBytes(newer);
    WritePrivateFile(folder + "/c.recovery", cut.substr(0, cut.size() / 2));
    WritePrivateFile(folder + "/d.recovery.lock", "12345");
    WritePrivateFile(folder + "/e.recovery.damaged", "set aside before");

    const std::vector<FoundRecovery> found = FindRecoveryFiles(folder);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Record, newer);
    EXPECT_EQ(found[1].Record, older);
    EXPECT_EQ(found[2].Path, folder + "/c.recovery");
    EXPECT_FALSE(found[2].Damage.empty());
    EXPECT_TRUE(found[0].Damage.empty());

    EXPECT_EQ(SetAsideRecoveryFile(found[2].Path), folder + "/c.recovery.damaged");
    WritePrivateFile(folder + "/c.recovery", "again");
    EXPECT_EQ(SetAsideRecoveryFile(folder + "/c.recovery"), folder + "/c.recovery.damaged-2");
    EXPECT_EQ(FindRecoveryFiles(folder).size(), 2u);
    EXPECT_EQ(test::ScratchFolder::Read(folder + "/c.recovery.damaged"),
              cut.substr(0, cut.size() / 2));
    EXPECT_TRUE(FindRecoveryFiles(folder + "/none").empty());
}

} // namespace
} // namespace pimo
