#include "model/save_file.h"

#include "model/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace qv {

namespace {

const QString kCannotWrite = QStringLiteral("Cannot write");

// A pipe opened before its reader waits as long as a program started beside
// this one needs to open it; a pipe nobody reads then fails instead of
// hanging the windows for good.
constexpr std::chrono::seconds kReaderWait{5};

// A pipe whose reader has gone raises SIGPIPE, which would end the program
// with the user's week unsaved; held back, the write fails with EPIPE.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool wasPending_ = false;
};

int OpenStream(const QByteArray& name, bool pipe) {
    const auto until = std::chrono::steady_clock::now() + kReaderWait;
    for (;;) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            // Once open, a slow reader is waited for like any other.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno == EINTR)
            continue;
        if (!pipe || errno != ENXIO || std::chrono::steady_clock::now() >= until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A device or a pipe cannot be replaced by a file of the same name (that
// would take the device's place); it takes the bytes as they come.
Status WriteStream(const QString& path, const QByteArray& bytes, bool pipe) {
    PipeSignalHeld held;
    const int fd = OpenStream(QFile::encodeName(path), pipe);
    if (fd < 0) {
        if (pipe && errno == ENXIO)
            return FileError(kCannotWrite, path, QStringLiteral("No program reads from the pipe."));
        return FileError(kCannotWrite, path, qt_error_string(errno));
    }
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    QString reason;
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(std::min<qint64>(left, qint64{1} << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = qt_error_string(errno);
            break;
        }
        if (n == 0) {
            reason = QStringLiteral("It took %1 of %2 bytes.").arg(bytes.size() - left).arg(bytes.size());
            break;
        }
        at += n;
        left -= n;
    }
    if (::close(fd) != 0 && reason.isEmpty() && errno != EINTR)
        reason = qt_error_string(errno);
    if (!reason.isEmpty())
        return FileError(kCannotWrite, path, reason);
    return {};
}

Status MakeFolder(const QString& folder, mode_t mode) {
    if (QFileInfo(folder).isDir())
        return {};
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) {
        if (Status made = MakeFolder(parent, 0777); !made)
            return made;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), mode) != 0) {
        const int error = errno;
        if (error != EEXIST || !QFileInfo(folder).isDir())
            return FileError(QStringLiteral("Cannot create the folder"), folder, qt_error_string(error));
    }
    return {};
}

}  // namespace

Status SaveWholeFile(const QString& path, QByteArrayView head,
                     const std::function<std::optional<QByteArrayView>()>& tail, FileAccess access) {
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
            const std::optional<QByteArrayView> end = tail();
            if (!end)
                return FileError(kCannotWrite, path, QStringLiteral("The write was called off."));
            return WriteStream(path, head.toByteArray() + end->toByteArray(), S_ISFIFO(existing.st_mode));
        }
        return FileError(kCannotWrite, path,
                         QStringLiteral("It is neither a file nor a character device nor a named pipe."));
    }

    QSaveFile file(path);
    auto failed = [&] {
        QString reason = file.errorString();
        // A failed final rename leaves Qt without a reason of its own; the
        // system still has one.
        if (reason == QSaveFile().errorString() && errno != 0)
            reason = qt_error_string(errno);
        return FileError(kCannotWrite, path, reason);
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (access == FileAccess::OwnerOnly) {
        // Qt has given the temporary file the old file's mode or the umask's.
        // A file system without modes (a memory stick) refuses the change and
        // protects nothing either way; the write goes on.
        const mode_t kept = SharedWithGroup(QFileInfo(path).absolutePath()) ? S_IRWXU | S_IRWXG : S_IRWXU;
        fchmod(file.handle(),
               exists ? existing.st_mode & kept : (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP) & kept);
    }
    errno = 0;
    // commit() alone misses a write that fails while the buffer is flushed
    // (a full disk) and would put the short file in place of the old one.
    const auto written = [&file](QByteArrayView part) {
        return file.write(part.constData(), part.size()) == part.size();
    };
    if (!written(head)) {
        const Error error = failed();
        file.cancelWriting();
        return error;
    }
    // A large head goes on its way to the disk while the tail is worked
    // out, so that the commit's wait for the disk finds most of it there.
    constexpr qsizetype kEarlyFrom = qsizetype{1} << 20;
    if (head.size() >= kEarlyFrom && file.flush())
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    const std::optional<QByteArrayView> end = tail();
    if (!end) {
        file.cancelWriting();
        return FileError(kCannotWrite, path, QStringLiteral("The write was called off."));
    }
    if (!written(*end) || !file.flush()) {
        const Error error = failed();
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return failed();
    return {};
}

Status SaveWholeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    return SaveWholeFile(
        path, QByteArrayView(bytes), [] { return std::optional<QByteArrayView>(QByteArrayView()); }, access);
}

bool SharedWithGroup(const QString& folder) {
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           (st.st_mode & S_IWGRP) != 0;
}

Status MakeOwnerFolder(const QString& folder) {
    return MakeFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), S_IRWXU);
}

}  // namespace qv
