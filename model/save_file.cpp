#include "model/save_file.h"

#include "model/record_file.h"

#include <QSaveFile>

#include <cerrno>

namespace qv {

Status SaveWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    auto failed = [&] {
        QString reason = file.errorString();
        // A failed final rename leaves Qt without a reason of its own; the
        // system still has one.
        if (reason == QSaveFile().errorString() && errno != 0)
            reason = qt_error_string(errno);
        return FileError(QStringLiteral("Cannot write"), path, reason);
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    errno = 0;
    // commit() alone misses a write that fails while the buffer is flushed
    // (a full disk) and would put the short file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const Error error = failed();
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return failed();
    return {};
}

}  // namespace qv
