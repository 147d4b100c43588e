#pragma once

#include "levelfile/RecoveryFile.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace pimo::ui {

// The editor's recovery file: after a change of the level it keeps the level,
// the screen on view and the file-name field in a file of this editor's own
// under the recovery folder, so a crash or a kill loses nothing. Writes are
// debounced (at most one a second), and made at once by Flush (before a
// dialog opens, on an ending signal). Each running editor locks its own file,
// so no other editor takes it; Remove deletes it at a normal end.
class RecoveryJournal : public QObject {
    Q_OBJECT
  public:
    using Snapshot = std::function<RecoveryRecord()>;

    // `folder` empty: the user's recovery folder (RecoveryFolder of the
    // environment). Nothing is created before the first write.
    RecoveryJournal(QString folder, Snapshot snapshot, QObject* parent = nullptr);
    ~RecoveryJournal() override;

    // The level changed: `unsaved` whether it now differs from its file. With
    // unsaved changes a write is due within a second; without, the file goes.
    void Changed(bool unsaved);
    // Writes at once when a write is due. Never throws: a failure is kept in
    // LastError, told once by CannotWrite, and tried again at the next change.
    void Flush();
    // A normal end: the recovery file and its lock go.
    void Remove();

    QString Folder() const { return folder_; }
    QString Path() const { return path_; } // empty until the first write
    // Empty after a write that worked; else one line, "Recovery file cannot be
    // written: FOLDER: REASON."
    QString LastError() const { return lastError_; }
    int Writes() const { return writes_; } // how many writes were made

    // Runs with each record just before it is written (a test watches with it).
    std::function<void(const RecoveryRecord&)> BeforeWrite;

    // The recovery files of the folder whose editor no longer runs (their
    // lock is free), newest first; damaged ones last. Takes each one's lock
    // for the caller, who releases it by dropping the list.
    struct Orphan {
        FoundRecovery Found;
        std::shared_ptr<QLockFile> Lock;
    };
    // Before they are found, the writes that a killed editor did not finish
    // are settled (a complete one becomes its recovery file) and the locks of
    // editors that ended without a recovery file are removed.
    static std::vector<Orphan> FindOrphans(const QString& folder);
    static QString DefaultFolder();

  signals:
    // The journal cannot be written (LastError): sent at the first failure
    // after a write that worked, not again while the failures go on.
    void CannotWrite(const QString& message);

  private:
    bool Claim();
    void Write();
    void Failed(const QString& reason);

    QString folder_;
    Snapshot snapshot_;
    QTimer timer_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool due_ = false;
    QString lastError_;
    bool told_ = false; // the current failure was told
    int writes_ = 0;
};

} // namespace pimo::ui
