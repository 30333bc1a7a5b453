#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// The version text of a program file: the stamp our build puts into each
// program ("QUORVANT_FILE_VERSION=1.0.0", closed by a zero byte), else the
// FileVersion string of a Windows version resource; "" when it has neither.
// Of a resource, the "040904E4" string table counts when it has a
// CompanyName entry, else the table its translation names.
QString VersionTextOf(const QByteArray& bytes);

// True when version a is older than b: by number where both are dotted
// numbers (so 1.9 is older than 1.10), else by plain text.
bool VersionOlder(const QString& a, const QString& b);

}  // namespace qv
