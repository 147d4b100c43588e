// The recovery file of a running editor: written after changes (at most one
// write a second, at once when flushed), for the user only, removed when the
// level is saved and at a normal end, and never taken by another editor.

#include "RecoveryJournal.h"

#include "levelfile/RecoveryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pimo::RecoveryRecord;
using pimo::ui::RecoveryJournal;

namespace {

RecoveryRecord Level(const char* name) {
    RecoveryRecord record;
    record.FileName = name;
    record.CurrentScreen = 3;
    record.Screens[3] = "0102c0Wk0Wd0W";
    return record;
}

RecoveryRecord ReadBack(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return pimo::ParseRecoveryFile(file.readAll().toStdString());
}

unsigned Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class RecoveryJournalTest : public QObject {
    Q_OBJECT
  private slots:
    void changesAreWrittenOnceASecondAndAtOnceWhenFlushed() {
        QTemporaryDir state;
        const QString folder = state.filePath(QStringLiteral("pimo-editor"));
        RecoveryRecord level = Level("FIRST");
        RecoveryJournal journal(folder, [&] { return level; });
        journal.Changed(true);
        level.FileName = "SECOND";
        journal.Changed(true);
        QCOMPARE(journal.Writes(), 0); // not at once: the changes ride along
        QTRY_COMPARE(journal.Writes(), 1);
        journal.Flush(); // both changes rode along: no second write is due
        QCOMPARE(journal.Writes(), 1);
        QCOMPARE(ReadBack(journal.Path()).FileName, std::string("SECOND"));
        QCOMPARE(Mode(journal.Path()), 0600u);
        QCOMPARE(Mode(folder), 0700u);

        level.FileName = "THIRD";
        journal.Changed(true);
        journal.Flush(); // as before a dialog opens
        QCOMPARE(journal.Writes(), 2);
        QCOMPARE(ReadBack(journal.Path()).FileName, std::string("THIRD"));
        journal.Flush(); // nothing due
        QCOMPARE(journal.Writes(), 2);
        QVERIFY(journal.LastError().isEmpty());
    }

    void savedOrEndedNormallyTheFileGoes() {
        QTemporaryDir state;
        RecoveryRecord level = Level("LEVEL");
        RecoveryJournal journal(state.path(), [&] { return level; });
        journal.Changed(true);
        journal.Flush();
        const QString path = journal.Path();
        QVERIFY(QFile::exists(path));
        journal.Changed(false); // saved
        QVERIFY(!QFile::exists(path));
        journal.Changed(true);
        journal.Flush();
        QVERIFY(QFile::exists(path));
        journal.Remove();
        QCOMPARE(QDir(state.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Two editors write two files; a running editor's file is no orphan, one
    // whose editor died (its lock left behind) is, newest first.
    void eachEditorHasItsOwnLockedFile() {
        QTemporaryDir state;
        RecoveryRecord first = Level("FIRST");
        RecoveryRecord second = Level("SECOND");
        RecoveryJournal one(state.path(), [&] { return first; });
        RecoveryJournal two(state.path(), [&] { return second; });
        one.Changed(true);
        two.Changed(true);
        one.Flush();
        two.Flush();
        QVERIFY(one.Path() != two.Path());
        QCOMPARE(ReadBack(one.Path()).FileName, std::string("FIRST"));
        QCOMPARE(ReadBack(two.Path()).FileName, std::string("SECOND"));
        QVERIFY(RecoveryJournal::FindOrphans(state.path()).empty());

        // An editor killed after its write: its lock names a process gone.
        const pid_t child = ::fork();
        if (child == 0) {
            RecoveryRecord dead = Level("DEAD");
            RecoveryJournal journal(state.path(), [&] { return dead; });
            journal.Changed(true);
            journal.Flush();
            ::_exit(0); // no destructor runs, as after SIGKILL
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        auto orphans = RecoveryJournal::FindOrphans(state.path());
        QCOMPARE(orphans.size(), std::size_t{1});
        QCOMPARE(orphans[0].Found.Record.FileName, std::string("DEAD"));
        // Taken by this finder: a second finder does not see it again.
        QVERIFY(RecoveryJournal::FindOrphans(state.path()).empty());
        orphans.clear();
        QCOMPARE(RecoveryJournal::FindOrphans(state.path()).size(), std::size_t{1});
    }

    void withoutAFolderNothingIsWrittenAndItSaysWhy() {
        QTemporaryDir state;
        QFile blocker(state.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecoveryJournal journal(state.filePath(QStringLiteral("file/pimo-editor")),
                                [] { return Level("LEVEL"); });
        journal.Changed(true);
        journal.Flush();
        QCOMPARE(journal.Writes(), 0);
        QVERIFY(!journal.LastError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(RecoveryJournalTest)
#include "RecoveryJournalTest.moc"
