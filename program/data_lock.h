#pragma once

#include "model/result.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <memory>

class QLockFile;

namespace qv {

struct Tables;

// The lock file, beside the configuration file in the data folder.
inline const QString kDataLockName = QStringLiteral("quorvant.lck");

// How long a program waits for the lock another one holds, and how old a
// lock must be before it counts as left behind although its program may
// still run (on another computer, where its process cannot be looked up).
struct DataLockTiming {
    std::chrono::milliseconds wait{2000};
    // Longer than the longest hold: a command's Optimize Schedule of at most
    // ten minutes, with the reading and writing around it.
    std::chrono::milliseconds stale{std::chrono::minutes(15)};

    // QUORVANT_LOCK_WAIT, in milliseconds, takes the place of the wait.
    static DataLockTiming FromEnvironment(const QProcessEnvironment& env);
};

// The data folder's lock. Every read-modify-write of the folder's files (the
// configuration, employee and week files) holds it, so that programs sharing
// a folder on a network drive take turns and none writes from tables another
// has changed under it. A program has one; holds of one program nest, so a
// command may take it around routines that take it themselves.
class DataLock {
public:
    explicit DataLock(DataLockTiming timing = {});
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    const DataLockTiming& timing() const { return timing_; }
    bool held() const { return depth_ > 0; }

private:
    friend class DataLockHold;
    Status acquire(const QString& folder);
    void release();

    DataLockTiming timing_;
    std::unique_ptr<QLockFile> file_;
    QString folder_;
    int depth_ = 0;
};

// Holds the lock of a data folder for the life of the object: false, with
// the reason (which program on which computer holds it), when it could not
// be had within the wait; then nothing may be changed.
class [[nodiscard]] DataLockHold {
public:
    DataLockHold(DataLock& lock, const QString& folder);
    // The folder of the tables' configuration file.
    DataLockHold(DataLock& lock, const Tables& t);
    ~DataLockHold();
    DataLockHold(const DataLockHold&) = delete;
    DataLockHold& operator=(const DataLockHold&) = delete;

    explicit operator bool() const { return status_.ok(); }
    const Status& status() const { return status_; }

private:
    DataLock* lock_ = nullptr;
    Status status_;
};

}  // namespace qv
