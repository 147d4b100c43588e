// The level file the editor read or wrote, changed behind its back: told
// once per change whether written in place or replaced by a rename; the same
// bytes written again and a deleted file are no change to tell.

#include "DiskWatch.h"

#include "levelfile/FileAccess.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using pimo::DiskState;
using pimo::ui::DiskWatch;

namespace {

void WriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void ReplaceByRename(const QString& path, const QByteArray& bytes) {
    WriteInPlace(path + QStringLiteral(".new"), bytes);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(path + QStringLiteral(".new"), path));
}

// Waits until the watch has looked at the file after the file system's report
// of a change made since it had looked `before` times: what it told by then
// is all it tells of that change.
bool LookedAgain(const QSignalSpy& looked, qsizetype before) {
    return QTest::qWaitFor([&] { return looked.size() > before; });
}

} // namespace

class DiskWatchTest : public QObject {
    Q_OBJECT
  private slots:
    void eachChangeByAnotherProgramIsToldOnce() {
        QTemporaryDir folder;
        const QString level = folder.filePath(QStringLiteral("LEVEL"));
        DiskWatch watch;
        QSignalSpy told(&watch, &DiskWatch::ChangedOnDisk);
        QSignalSpy looked(&watch, &DiskWatch::Looked);
        watch.Record(level, pimo::WriteFileAtomically(level.toStdString(), "0000\r\n"));
        QCOMPARE(watch.Check(), DiskState::Same);

        ReplaceByRename(level, "0001\r\n"); // a second editor's save
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told[0][0].toString(), level);
        QCOMPARE(watch.Check(), DiskState::Changed);

        qsizetype before = looked.size();
        WriteInPlace(level, "0001\r\n"); // the same bytes once more
        QVERIFY(LookedAgain(looked, before));
        QCOMPARE(told.size(), 1);

        WriteInPlace(level, "0002\r\n"); // written in place, after a rename
        QTRY_COMPARE(told.size(), 2);

        before = looked.size();
        ReplaceByRename(level, "0000\r\n"); // back to what the editor wrote
        QVERIFY(LookedAgain(looked, before));
        QCOMPARE(told.size(), 2);
        QCOMPARE(watch.Check(), DiskState::Same);

        before = looked.size();
        QVERIFY(QFile::remove(level));
        QVERIFY(LookedAgain(looked, before));
        QCOMPARE(told.size(), 2);
        QCOMPARE(watch.Check(), DiskState::Deleted);
    }

    void aNewRecordWatchesTheNewFileOnly() {
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("FIRST"));
        const QString second = folder.filePath(QStringLiteral("SECOND"));
        DiskWatch watch;
        QSignalSpy told(&watch, &DiskWatch::ChangedOnDisk);
        QSignalSpy looked(&watch, &DiskWatch::Looked);
        watch.Record(first, pimo::WriteFileAtomically(first.toStdString(), "0000\r\n"));
        watch.Record(second, pimo::WriteFileAtomically(second.toStdString(), "0000\r\n"));
        // The file system reports the two writes in their order: once the
        // second is told, the first would have been told before it.
        WriteInPlace(first, "0001\r\n");
        WriteInPlace(second, "0001\r\n");
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told[0][0].toString(), second);

        watch.Forget();
        QCOMPARE(watch.Check(), DiskState::Same);
        // Nothing is watched now, so nothing of the watch's own can end the
        // wait: a watcher of the test's own sees the write, and the watch had
        // the same report to read in the same turn of the event loop.
        QFileSystemWatcher witness({second});
        QSignalSpy witnessed(&witness, &QFileSystemWatcher::fileChanged);
        const qsizetype before = looked.size();
        WriteInPlace(second, "0002\r\n");
        QTRY_COMPARE(witnessed.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(looked.size(), before);
        QCOMPARE(told.size(), 1);
    }
};

QTEST_GUILESS_MAIN(DiskWatchTest)
#include "DiskWatchTest.moc"
