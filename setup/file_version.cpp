/*
 * Finds a version text in the raw bytes of a program file and compares two such texts.
 * VersionTextOf looks for the stamp first and turns to the Windows version resource only when
 * there is none. The resource is located by searching for its root key, not by reading the
 * program's section tables, and is then walked block by block with ReadBlock and EachChild.
 * Offsets count from the start of the whole byte array, while alignment counts from the resource's
 * base.
 */
#include "setup/file_version.h"

#include <QMap>
#include <QVersionNumber>

#include <functional>

namespace qv {

namespace {

// Built from two pieces so that the reader itself carries no stamp.
QByteArray StampMarker() {
    return QByteArray("QUORVANT_FILE") + QByteArray("_VERSION=");
}

// Tries each occurrence of the marker until one is followed by 1 to 32 digits or dots and then a
// zero byte. "1.0.0" closed by a zero counts; "1.0.0b" is passed over and the search goes on.
QString StampedVersion(const QByteArray& bytes) {
    const QByteArray marker = StampMarker();
    qsizetype at = bytes.indexOf(marker);
    while (at >= 0) {
        const qsizetype start = at + marker.size();
        qsizetype end = start;
        while (end < bytes.size() && end - start < 32 &&
               ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == '.'))
            ++end;
        if (end > start && end < bytes.size() && bytes[end] == '\0')
            return QString::fromLatin1(bytes.mid(start, end - start));
        at = bytes.indexOf(marker, at + 1);
    }
    return {};
}

// Low byte first. The caller must know that at + 1 is inside b.
quint16 U16(const QByteArray& b, qsizetype at) {
    return static_cast<quint16>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}

// Rounds up relative to base: with base 1002, offset 1040 is 38 bytes in, goes to 40 and gives
// 1042.
qsizetype Align4(qsizetype at, qsizetype base) {
    return base + ((at - base + 3) & ~qsizetype{3});
}

// One block of a 32-bit version resource: length, value length, type, a
// zero-ended UTF-16 key, the value and the child blocks, each on a 4-byte
// boundary from the resource's start.
struct Block {
    QString key;
    qsizetype value = 0;       // offset of the value
    qsizetype valueBytes = 0;  // its length in bytes
    bool text = false;
    qsizetype children = 0;  // first child
    qsizetype end = 0;
};

// A block is returned only when its stated length fits below limit, so its end can serve as the
// limit for its children.
std::optional<Block> ReadBlock(const QByteArray& b, qsizetype at, qsizetype limit, qsizetype base) {
    if (at < 0 || at + 6 > limit)
        return std::nullopt;
    Block blk;
    const quint16 length = U16(b, at);
    const quint16 valueLength = U16(b, at + 2);
    blk.text = U16(b, at + 4) == 1;
    // A length under the six header bytes is refused; with a length of 0 EachChild would never
    // move on.
    if (length < 6 || at + length > limit)
        return std::nullopt;
    blk.end = at + length;
    qsizetype p = at + 6;
    while (p + 1 < blk.end && U16(b, p) != 0) {
        blk.key += QChar(U16(b, p));
        p += 2;
    }
    // The key ran to the block's end without its closing zero.
    if (p + 1 >= blk.end)
        return std::nullopt;
    p = Align4(p + 2, base);
    blk.value = p;
    // The length of a text value counts two-byte characters, that of a binary value counts bytes.
    blk.valueBytes = blk.text ? qsizetype{valueLength} * 2 : valueLength;
    // Clipped to the block, so that readers of the value stay inside it; a value starting past the
    // end gets length 0.
    if (blk.value + blk.valueBytes > blk.end)
        blk.valueBytes = std::max<qsizetype>(0, blk.end - blk.value);
    blk.children = Align4(blk.value + blk.valueBytes, base);
    return blk;
}

// Stops at the first child that cannot be read; those visited before it still count.
void EachChild(const QByteArray& b, const Block& parent, qsizetype base,
               const std::function<void(const Block&)>& visit) {
    qsizetype at = parent.children;
    while (at + 6 <= parent.end) {
        const auto child = ReadBlock(b, at, parent.end, base);
        if (!child)
            return;
        visit(*child);
        at = Align4(child->end, base);
    }
}

QString TextValue(const QByteArray& b, const Block& blk) {
    QString s;
    for (qsizetype p = blk.value; p + 1 < blk.value + blk.valueBytes; p += 2) {
        const quint16 c = U16(b, p);
        if (c == 0)
            break;
        s += QChar(c);
    }
    return s;
}

QString ResourceVersion(const QByteArray& bytes) {
    static const QString kKey = QStringLiteral("VS_VERSION_INFO");
    QByteArray key;
    // The key is stored as UTF-16 with the low byte first, so each letter is followed by a zero
    // byte in the search pattern.
    for (QChar c : kKey) {
        key.append(static_cast<char>(c.unicode()));
        key.append('\0');
    }
    const qsizetype found = bytes.indexOf(key);
    // Six bytes of lengths and type stand before the key. The test also covers -1, not found.
    if (found < 6)
        return {};
    const qsizetype base = found - 6;
    const auto root = ReadBlock(bytes, base, bytes.size(), base);
    if (!root || root->key != kKey)
        return {};

    QMap<QString, QMap<QString, QString>> tables;  // "040904E4" -> name -> value
    QString translation;
    EachChild(bytes, *root, base, [&](const Block& info) {
        if (info.key == QStringLiteral("StringFileInfo")) {
            EachChild(bytes, info, base, [&](const Block& table) {
                EachChild(bytes, table, base, [&](const Block& entry) {
                    // Table names are put in upper case so that "040904e4" is found too. Where a
                    // name occurs twice in a table, the later value stays.
                    tables[table.key.toUpper()][entry.key] = TextValue(bytes, entry);
                });
            });
        } else if (info.key == QStringLiteral("VarFileInfo")) {
            EachChild(bytes, info, base, [&](const Block& var) {
                // The first entry of at least four bytes counts: 09 04 E4 04 reads as 0x0409 and
                // 0x04E4 and gives "040904E4", the form of the table keys.
                if (var.key == QStringLiteral("Translation") && var.valueBytes >= 4 && translation.isEmpty())
                    translation = QStringLiteral("%1%2")
                                      .arg(U16(bytes, var.value), 4, 16, QLatin1Char('0'))
                                      .arg(U16(bytes, var.value + 2), 4, 16, QLatin1Char('0'))
                                      .toUpper();
            });
        }
    });
    const auto us = tables.constFind(QStringLiteral("040904E4"));
    // Once this table has a CompanyName its answer is final, even an empty one; the translation is
    // not tried after it.
    if (us != tables.constEnd() && us->contains(QStringLiteral("CompanyName")))
        return us->value(QStringLiteral("FileVersion"));
    if (!translation.isEmpty())
        return tables.value(translation).value(QStringLiteral("FileVersion"));
    return {};
}

}  // namespace

QString VersionTextOf(const QByteArray& bytes) {
    const QString stamped = StampedVersion(bytes);
    return stamped.isEmpty() ? ResourceVersion(bytes).trimmed() : stamped;
}

// Both texts must be numbers to their last character. A tail such as "b" makes the comparison
// textual, and then "1.10b" counts as older than "1.9b".
bool VersionOlder(const QString& a, const QString& b) {
    qsizetype endA = 0;
    qsizetype endB = 0;
    const QVersionNumber va = QVersionNumber::fromString(a, &endA);
    const QVersionNumber vb = QVersionNumber::fromString(b, &endB);
    if (!va.isNull() && !vb.isNull() && endA == a.size() && endB == b.size())
        return va < vb;
    return a < b;
}

}  // namespace qv
