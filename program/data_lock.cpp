/*
 * Guards a data folder with a QLockFile and counts nested holds, so that one program locks the
 * file once however deep its routines nest. A DataLockHold acquires when it is made and releases
 * when it is destroyed, and the outermost release frees the file.
 */
#include "program/data_lock.h"

#include "model/record_file.h"
#include "model/tables.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace qv {

namespace {

Error Busy(const QString& folder, const QLockFile& file) {
    qint64 pid = 0;
    QString host;
    QString program;
    const QString what = QStringLiteral("The data folder %1 is in use").arg(QDir::toNativeSeparators(folder));
    const QString after = QStringLiteral("Nothing was changed; try again when it has finished.");
    // The holder may have let go since the failed try, so its details can be gone; the message
    // then names nobody.
    if (!file.getLockInfo(&pid, &host, &program))
        return Error{what + u'.', after};
    if (program.isEmpty())
        program = QStringLiteral("another program");
    if (host.isEmpty())
        host = QStringLiteral("an unknown computer");
    return Error{QStringLiteral("%1 by %2 (process %3) on %4.").arg(what, program).arg(pid).arg(host), after};
}

}  // namespace

DataLockTiming DataLockTiming::FromEnvironment(const QProcessEnvironment& env) {
    DataLockTiming timing;
    bool ok = false;
    const qint64 wait = env.value(QStringLiteral("QUORVANT_LOCK_WAIT")).toLongLong(&ok);
    // An unset or non-numeric variable leaves ok false and keeps the default wait. 0 means a
    // single try; a negative number is ignored because QLockFile would wait forever on it.
    if (ok && wait >= 0)
        timing.wait = std::chrono::milliseconds(wait);
    return timing;
}

DataLock::DataLock(DataLockTiming timing) : timing_(timing) {}

DataLock::~DataLock() = default;

Status DataLock::acquire(const QString& folder) {
    // Makes the path absolute without resolving symbolic links, so nested holds must name the
    // folder by the same path.
    const QString canonical = QDir(folder).absolutePath();
    if (depth_ > 0) {
        // One program works on one data folder; a nested hold of another
        // folder would guard nothing.
        if (canonical != folder_)
            return Error{QStringLiteral("The data folder %1 cannot be locked while %2 is.")
                             .arg(QDir::toNativeSeparators(canonical), QDir::toNativeSeparators(folder_)),
                         {}};
        ++depth_;
        return {};
    }
    auto file = std::make_unique<QLockFile>(QDir(canonical).filePath(kDataLockName));
    // Replaces QLockFile's default of 30 seconds, after which a waiting program could take over a
    // lock still in use.
    file->setStaleLockTime(timing_.stale);
    if (!file->tryLock(timing_.wait)) {
        switch (file->error()) {
            case QLockFile::LockFailedError:
                return Busy(canonical, *file);
            case QLockFile::PermissionError:
                // A folder this user may only read: none of its files can be
                // changed from here, and a week written elsewhere is still
                // checked against its file before it is written over.
                if (!QFileInfo(canonical).isWritable()) {
                    // Counts as held although file_ stays null; the last release then resets an
                    // empty pointer, which does nothing.
                    folder_ = canonical;
                    depth_ = 1;
                    return {};
                }
                return FileError(QStringLiteral("Cannot lock"), file->fileName(),
                                 QStringLiteral("Permission denied"));
            default:
                return FileError(QStringLiteral("Cannot lock"), file->fileName(),
                                 QStringLiteral("The lock file could not be written."));
        }
    }
    // State is set only once the lock is had, so a failed try leaves depth_ at 0 and can be
    // repeated.
    file_ = std::move(file);
    folder_ = canonical;
    depth_ = 1;
    return {};
}

void DataLock::release() {
    // With two nested holds depth_ goes 1, 2, then 1 at the inner release, which keeps the file;
    // at 0 the QLockFile is destroyed, and that unlocks it.
    if (depth_ > 0 && --depth_ == 0)
        file_.reset();
}

DataLockHold::DataLockHold(DataLock& lock, const QString& folder) {
    // An empty folder is refused here because QDir would take it for the current directory.
    status_ = folder.isEmpty() ? Status(Error{QStringLiteral("No data folder is known to lock."), {}})
                               : lock.acquire(folder);
    // Stays null after a failure, so the destructor never gives back a hold that was not taken.
    if (status_)
        lock_ = &lock;
}

DataLockHold::DataLockHold(DataLock& lock, const Tables& t)
    : DataLockHold(lock, t.CfgFile.isEmpty() ? QString() : QFileInfo(t.CfgFile).absolutePath()) {}

DataLockHold::~DataLockHold() {
    if (lock_)
        lock_->release();
}

}  // namespace qv
