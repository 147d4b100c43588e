// The level file the editor read or wrote, changed behind its back: told
// once per change whether written in place or replaced by a rename; the same
// bytes written again and a deleted file are no change to tell.

#include "DiskWatch.h"

#include "levelfile/FileAccess.h"

#include <QFile>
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

} // namespace

class DiskWatchTest : public QObject {
    Q_OBJECT
  private slots:
    void eachChangeByAnotherProgramIsToldOnce() {
        QTemporaryDir folder;
        const QString level = folder.filePath(QStringLiteral("LEVEL"));
        DiskWatch watch;
        QSignalSpy told(&watch, &DiskWatch::ChangedOnDisk);
        watch.Record(level, pimo::WriteFileAtomically(level.toStdString(), "0000\r\n"));
        QCOMPARE(watch.Check(), DiskState::Same);

        ReplaceByRename(level, "0001\r\n"); // a second editor's save
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told[0][0].toString(), level);
        QCOMPARE(watch.Check(), DiskState::Changed);

        WriteInPlace(level, "0001\r\n"); // the same bytes once more
        QTest::qWait(200);
        QCOMPARE(told.size(), 1);

        WriteInPlace(level, "0002\r\n"); // written in place, after a rename
        QTRY_COMPARE(told.size(), 2);

        ReplaceByRename(level, "0000\r\n"); // back to what the editor wrote
        QTest::qWait(200);
        QCOMPARE(told.size(), 2);
        QCOMPARE(watch.Check(), DiskState::Same);

        QVERIFY(QFile::remove(level));
        QTest::qWait(200);
        QCOMPARE(told.size(), 2);
        QCOMPARE(watch.Check(), DiskState::Deleted);
    }

    void aNewRecordWatchesTheNewFileOnly() {
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("FIRST"));
        const QString second = folder.filePath(QStringLiteral("SECOND"));
        DiskWatch watch;
        QSignalSpy told(&watch, &DiskWatch::ChangedOnDisk);
        watch.Record(first, pimo::WriteFileAtomically(first.toStdString(), "0000\r\n"));
        watch.Record(second, pimo::WriteFileAtomically(second.toStdString(), "0000\r\n"));
        WriteInPlace(first, "0001\r\n");
        QTest::qWait(200);
        QCOMPARE(told.size(), 0);
        WriteInPlace(second, "0001\r\n");
        QTRY_COMPARE(told.size(), 1);
        watch.Forget();
        QCOMPARE(watch.Check(), DiskState::Same);
        WriteInPlace(second, "0002\r\n");
        QTest::qWait(200);
        QCOMPARE(told.size(), 1);
    }
};

QTEST_GUILESS_MAIN(DiskWatchTest)
#include "DiskWatchTest.moc"
