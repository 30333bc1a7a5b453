#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// Who may read a file once it is written.
enum class FileAccess {
    // Outputs meant to be passed on: a new file takes the user's usual mode
    // (the umask's), a replaced file keeps its own.
    Usual,
    // The user's data (Social Security numbers, wages, the password hash): a
    // new file is the owner's alone (0600), and a replaced file loses
    // whatever its group and others could do with it. In a folder shared
    // with its group the group keeps its part (0660).
    OwnerOnly,
};

// Writes bytes as the whole file at path through a temporary file that then
// takes the file's name, so the file is either the old one or the new one,
// never a short one. A symbolic link stays one: its target is replaced.
// A character device or a named pipe is written as a stream, never replaced
// (a short write is an error); other special files are refused. The error
// names the file and gives the system's reason.
Status SaveWholeFile(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Usual);
// The same for a file whose end is still being worked out: head is written
// first, then whatever tail gives once head is out. When tail gives nothing
// the write is dropped, the file stays as it was, and the result is an error.
Status SaveWholeFile(const QString& path, QByteArrayView head,
                     const std::function<std::optional<QByteArrayView>()>& tail,
                     FileAccess access = FileAccess::Usual);

// A folder whose group may write to it was shared with the group on purpose:
// no earlier version made one so under the usual umask.
bool SharedWithGroup(const QString& folder);

// Makes folder and any missing folders above it; the folder itself, when it
// is made here, is the owner's alone (0700). An existing folder is left as
// it is.
Status MakeOwnerFolder(const QString& folder);

}  // namespace qv
