#pragma once

#include "levelfile/FileRecord.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace pimo::ui {

// Watches the level file the editor last loaded or saved, and says once when
// another program has written other bytes to it. The folder is watched too,
// so a file replaced by a rename (a save of another editor, a checkout) or
// deleted and made again is still seen.
class DiskWatch : public QObject {
    Q_OBJECT
  public:
    explicit DiskWatch(QObject* parent = nullptr);

    // What the file named as typed was when the editor read or wrote it.
    void Record(const QString& typedName, const FileRecord& record);
    void Forget();

    QString Name() const { return name_; } // empty when nothing is recorded
    FileRecord Recorded() const { return record_; }
    // The file on disk now against the record (Same when nothing is recorded).
    DiskState Check() const;

  signals:
    // Another program wrote other bytes to the file: once per change.
    void ChangedOnDisk(const QString& typedName);
    // The file system reported a change of the file or its folder, and the
    // watch has compared the file with its record (whether it told or not).
    void Looked();

  private:
    void Look();
    void Compare();
    void WatchPaths();

    QFileSystemWatcher watcher_;
    QString name_;
    FileRecord record_;
    FileRecord reported_; // the bytes last reported as changed
};

} // namespace pimo::ui
