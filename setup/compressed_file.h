#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>

namespace qv {

// The distribution's compressed files: the classic "SZDD" form, whose names
// end in "_" in place of the extension's last character, which the header
// keeps. Compressed with our own LZSS writer, expanded with libmspack.
namespace Szdd {
inline constexpr int kHeaderLength = 14;

// True when bytes start with the compressed form's signature.
bool IsCompressed(const QByteArray& bytes);

// The whole compressed file for data; missing is the name's replaced character.
QByteArray Compress(const QByteArray& data, char missing);

// The original bytes. Refused with the reason: a header that promises more
// than the data can hold, data that ends early or runs past the promised
// length. name only goes into the error.
Result<QByteArray> Expand(const QByteArray& file, const QString& name);

// The installed name of a compressed name: "quorvant.ex_" with the
// character kept in the header ("e") gives "quorvant.exe".
QString ExpandedName(const QString& compressedName, char missing);
// "quorvant.exe" -> "quorvant.ex_".
QString CompressedName(const QString& name);
}  // namespace Szdd

}  // namespace qv
