#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qv {

// Texts on disk are UTF-8. Files made on the older Windows system hold
// Windows-1252 instead; a stored text that is not valid UTF-8 is read as that.
QString DecodeStoredText(QByteArrayView bytes);

// UTF-8 bytes of text, cut to at most maxBytes at a character boundary
// (maxBytes < 0: no limit).
QByteArray EncodeStoredText(QStringView text, qsizetype maxBytes = -1);

// Windows-1252 to Unicode, byte by byte; the five undefined bytes map to
// the C1 control of the same number, as Windows does.
QString DecodeWindows1252(QByteArrayView bytes);

}  // namespace qv
