#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>

namespace qv {

// Writes bytes as the whole file at path through a temporary file that then
// takes the file's name, so the file is either the old one or the new one,
// never a short one. A symbolic link stays one: its target is replaced.
// A character device or a named pipe is written as a stream, never replaced
// (a short write is an error); other special files are refused. The error
// names the file and gives the system's reason.
Status SaveWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace qv
