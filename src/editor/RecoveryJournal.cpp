/*
 * Keeps unsaved work in a private recovery file and finds the files of editors that have ended.
 * Changed starts a timer, Flush writes if a write is due, and Write first has Claim pick a name
 * and lock it. The lock is held until Remove or the end of the journal, and FindOrphans tries the
 * same lock to tell an ended editor's file from a running one's.
 */
#include "RecoveryJournal.h"

#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace pimo::ui {

namespace {
constexpr int kDebounceMs = 1000;
} // namespace

QString RecoveryJournal::DefaultFolder() {
    return QString::fromStdString(
        RecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
}

RecoveryJournal::RecoveryJournal(QString folder, Snapshot snapshot, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)),
      snapshot_(std::move(snapshot)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kDebounceMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Flush(); });
}

RecoveryJournal::~RecoveryJournal() = default;

void RecoveryJournal::Changed(bool unsaved) {
    if (!unsaved) {
        // The recovery file goes, but the name and its lock stay claimed, so the next unsaved
        // change writes to the same path.
        due_ = false;
        timer_.stop();
        if (!path_.isEmpty())
            QFile::remove(path_);
        return;
    }
    due_ = true;
    // At most one write a second: the first change starts the wait, later
    // ones within it ride along.
    if (!timer_.isActive())
        timer_.start();
}

void RecoveryJournal::Flush() {
    timer_.stop();
    if (!due_)
        return;
    // Cleared before Write, because Failed sets it again when the write cannot be done.
    due_ = false;
    Write();
}

// Keeps the latest reason in lastError_ but emits CannotWrite only for the first of a run of
// failures; a write that succeeds resets told_. No timer is started here.
void RecoveryJournal::Failed(const QString& reason) {
    lastError_ = folder_.isEmpty()
                     ? tr("Recovery file cannot be written: %1.").arg(reason)
                     : tr("Recovery file cannot be written: %1: %2.").arg(folder_, reason);
    due_ = true; // tried again at the next change
    if (told_)
        return;
    told_ = true;
    emit CannotWrite(lastError_);
}

bool RecoveryJournal::Claim() {
    if (lock_ != nullptr)
        return true;
    if (folder_.isEmpty()) {
        Failed(tr("no folder for it, since neither XDG_STATE_HOME nor HOME is set"));
        return false;
    }
    const QByteArray native = QFile::encodeName(folder_);
    std::error_code error;
    // The error is kept, not thrown: the stat below decides whether there is a folder to use.
    std::filesystem::create_directories(native.toStdString(), error);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // Something there that is no folder gives ENOTDIR; otherwise the reason is the failed
        // creation, or errno if that reported none.
        const int why = ::stat(native.constData(), &info) == 0 ? ENOTDIR : error.value();
        Failed(QString::fromLocal8Bit(std::strerror(why != 0 ? why : errno)));
        return false;
    }
    // The folder, for the user only; one that others may write to could
    // have the journal replaced under the editor.
    ::chmod(native.constData(), 0700);
    // Asked after the chmod, so that it sees the tightened permissions; a text that is not empty
    // is the reason for refusing.
    if (const std::string untrusted = UntrustedFolder(native.toStdString()); !untrusted.empty()) {
        Failed(QString::fromStdString(untrusted));
        return false;
    }
    // Adding the attempt to the time gives another name even within the same millisecond: at 5000,
    // the first try uses 5000 and the second 5001.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString base = QStringLiteral("%1/editor-%2-%3")
                                 .arg(folder_)
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch() + attempt);
        if (QFile::exists(base + QStringLiteral(".recovery")))
            continue;
        auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".recovery.lock"));
        // With 0 a lock does not go stale by age, so a long session is not taken for ended;
        // QLockFile can still replace the lock of a process that is gone.
        lock->setStaleLockTime(0);
        // Cleared so that an errno left by an earlier call is not reported as the reason.
        errno = 0;
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            path_ = base + QStringLiteral(".recovery");
            return true;
        }
        const int why = errno;
        if (lock->error() == QLockFile::LockFailedError)
            continue; // that name is taken: the next one
        Failed(lock->error() == QLockFile::PermissionError
                   ? QString::fromLocal8Bit(std::strerror(EACCES))
               : why != 0 ? QString::fromLocal8Bit(std::strerror(why))
                          : tr("its lock file cannot be made"));
        return false;
    }
    Failed(tr("no free name for it"));
    return false;
}

void RecoveryJournal::Write() {
    if (!Claim())
        return;
    // Taken at the time of writing, so it also holds the changes made during the wait.
    RecoveryRecord record = snapshot_();
    record.Time = QDateTime::currentSecsSinceEpoch();
    if (BeforeWrite)
        BeforeWrite(record);
    try {
        WritePrivateFile(QFile::encodeName(path_).toStdString(), RecoveryFileBytes(record));
        lastError_.clear();
        told_ = false;
        ++writes_;
    } catch (const FileError& e) {
        Failed(QString::fromStdString(e.Reason().empty() ? e.what() : e.Reason()));
    }
}

void RecoveryJournal::Remove() {
    timer_.stop();
    due_ = false;
    // Deleted while the lock is still held: once it is free, another editor could list the file as
    // an orphan.
    if (!path_.isEmpty())
        QFile::remove(path_);
    if (lock_ != nullptr)
        lock_->unlock();
    lock_.reset();
    path_.clear();
}

std::vector<RecoveryJournal::Orphan> RecoveryJournal::FindOrphans(const QString& folder) {
    std::vector<Orphan> orphans;
    if (folder.isEmpty())
        return orphans;
    const std::string native = QFile::encodeName(folder).toStdString();
    // Each file whose editor no longer runs: its lock is free (or gone).
    // A lock taken for no recovery file goes when this map does.
    std::map<std::string, std::shared_ptr<QLockFile>> locks;
    for (const std::string& path : RecoveryPathsInFolder(native)) {
        auto lock =
            std::make_shared<QLockFile>(QFile::decodeName(path.c_str()) + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue; // its editor still runs
        // Done only under the lock, since a running editor could be in the middle of that write.
        SettleInterruptedRecoveryWrite(path);
        locks.emplace(path, std::move(lock));
    }
    // Searched after the interrupted writes are settled. Each orphan shares its lock, which stays
    // held while the caller keeps the orphan, so another editor's search passes it over.
    for (FoundRecovery& found : FindRecoveryFiles(native))
        if (const auto lock = locks.find(found.Path); lock != locks.end())
            orphans.push_back({std::move(found), lock->second});
    return orphans;
}

} // namespace pimo::ui
