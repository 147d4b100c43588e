#include "RecoveryJournal.h"

#include "levelfile/FileAccess.h"
#include "levelfile/FileError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdlib>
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
    due_ = false;
    Write();
}

bool RecoveryJournal::Claim() {
    if (lock_ != nullptr)
        return true;
    if (folder_.isEmpty()) {
        lastError_ = tr("No folder for recovery files: neither XDG_STATE_HOME nor HOME is set.");
        return false;
    }
    // The folder and the state folder above it, for the user only.
    if (!QDir().mkpath(folder_)) {
        lastError_ = tr("Cannot create the folder %1 for recovery files.").arg(folder_);
        return false;
    }
    ::chmod(QFile::encodeName(folder_).constData(), 0700);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString base = QStringLiteral("%1/editor-%2-%3")
                                 .arg(folder_)
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch() + attempt);
        auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".recovery.lock"));
        lock->setStaleLockTime(0);
        if (QFile::exists(base + QStringLiteral(".recovery")) || !lock->tryLock(0))
            continue;
        lock_ = std::move(lock);
        path_ = base + QStringLiteral(".recovery");
        return true;
    }
    lastError_ = tr("Cannot lock a recovery file in %1.").arg(folder_);
    return false;
}

void RecoveryJournal::Write() {
    if (!Claim()) {
        due_ = true;
        return;
    }
    RecoveryRecord record = snapshot_();
    record.Time = QDateTime::currentSecsSinceEpoch();
    if (BeforeWrite)
        BeforeWrite(record);
    try {
        WritePrivateFile(QFile::encodeName(path_).toStdString(), RecoveryFileBytes(record));
        lastError_.clear();
        ++writes_;
    } catch (const FileError& e) {
        lastError_ = QString::fromStdString(e.what());
        due_ = true; // tried again at the next change
    }
}

void RecoveryJournal::Remove() {
    timer_.stop();
    due_ = false;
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
    for (FoundRecovery& found : FindRecoveryFiles(QFile::encodeName(folder).toStdString())) {
        auto lock = std::make_shared<QLockFile>(QFile::decodeName(found.Path.c_str()) +
                                                QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue; // its editor still runs
        orphans.push_back({std::move(found), std::move(lock)});
    }
    return orphans;
}

} // namespace pimo::ui
