/*
 * Compares the recorded file with the one on disk each time QFileSystemWatcher reports the file or
 * its folder. Record and Forget replace the name, the record and the last reported state together,
 * then rebuild the watched paths. Look runs on each report, while Check makes the same comparison
 * on demand and emits nothing.
 */
#include "DiskWatch.h"
#include "FileNameText.h"

#include "levelfile/FileAccess.h"

#include <QFileInfo>

namespace pimo::ui {

namespace {
QString NativeName(const QString& typedName) {
    return FileNameText(NativePath(FileNameBytes(typedName)));
}
} // namespace

DiskWatch::DiskWatch(QObject* parent) : QObject(parent) {
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Look(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Look(); });
}

void DiskWatch::Record(const QString& typedName, const FileRecord& record) {
    name_ = typedName;
    record_ = record;
    reported_ = {};
    WatchPaths();
}

void DiskWatch::Forget() {
    name_.clear();
    record_ = {};
    reported_ = {};
    WatchPaths();
}

DiskState DiskWatch::Check() const {
    if (name_.isEmpty())
        return DiskState::Same;
    return CompareWithDisk(record_, FileNameBytes(name_)).State;
}

void DiskWatch::WatchPaths() {
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    // With no name, or with a record of a file that did not exist, nothing is watched, so no
    // report arrives until the next Record.
    if (name_.isEmpty() || !record_.Exists)
        return;
    const QFileInfo file(NativeName(name_));
    watcher_.addPath(file.absolutePath());
    if (file.exists())
        watcher_.addPath(file.absoluteFilePath());
}

void DiskWatch::Look() {
    Compare();
    emit Looked();
}

void DiskWatch::Compare() {
    if (name_.isEmpty())
        return;
    // A replace by rename drops the file from the watch: watch the name again.
    const QFileInfo file(NativeName(name_));
    if (file.exists() && !watcher_.files().contains(file.absoluteFilePath()))
        watcher_.addPath(file.absoluteFilePath());
    const DiskCheck check = CompareWithDisk(record_, FileNameBytes(name_));
    if (check.State != DiskState::Changed)
        return;
    if (reported_.Exists && reported_.Size == check.Now.Size && reported_.Hash == check.Now.Hash)
        return; // this change was told already
    // Stored before the emit, so that a slot which calls Record leaves reported_ cleared instead
    // of having it overwritten afterwards.
    reported_ = check.Now;
    emit ChangedOnDisk(name_);
}

} // namespace pimo::ui
