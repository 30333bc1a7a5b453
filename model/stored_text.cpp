/*
 * Converts between bytes on disk and text in memory. Reading tries pure ASCII first, then UTF-8,
 * then Windows-1252, which has a character for each byte value, so decoding reports no failure.
 * Writing produces UTF-8 alone, so non-ASCII text read through the fallback gets different bytes
 * when encoded again.
 */
#include "model/stored_text.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace qv {

QString DecodeWindows1252(QByteArrayView bytes) {
    static constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Outside 0x80 to 0x9F the byte value is already the code point: 0xE9 becomes U+00E9,
        // while 0x80 takes kHigh[0], U+20AC.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b)));
    }
    return out;
}

QString DecodeStoredText(QByteArrayView bytes) {
    // Nearly every stored text is plain ASCII, which reads the same in both
    // encodings and needs no decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), bytes.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // One invalid sequence sends the whole text through Windows-1252, not just the bad bytes.
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

QByteArray EncodeStoredText(QStringView text, qsizetype maxBytes) {
    QByteArray bytes = text.toUtf8();
    if (maxBytes < 0 || bytes.size() <= maxBytes)
        return bytes;
    // bytes[cut] is the first byte dropped, in range because the size exceeds maxBytes here. A
    // lone "é" (C3 A9) limited to 1 byte steps back to 0 and comes out empty.
    qsizetype cut = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

}  // namespace qv
