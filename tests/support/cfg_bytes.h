/*
 * Builds and reads configuration files as raw bytes, so a test can set or check their layout
 * without the program's own reader or writer. The setters write little-endian values into numbered
 * records and return the object, so calls can be chained. Records count from 1, and writing beyond
 * the end makes the file longer.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace qv::test {

// A configuration file built by hand from its layout: record r is the 128
// bytes at (r - 1) * 128, each starting with a kind code and its data.
struct CfgBytes {
    static constexpr qsizetype kRec = 128;
    QByteArray b;

    explicit CfgBytes(int records = 0) : b(records * kRec, '\0') {}
    explicit CfgBytes(QByteArray bytes) : b(std::move(bytes)) {}

    static CfgBytes FromFile(const QString& path) {
        QFile f(path);
        return CfgBytes(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    bool save(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
    }

    // Grows the bytes with zeros until the record fits: record 3 starts at byte 256 and needs 384.
    // The pointer holds only until the next growth, so the setters call at() again for each part.
    char* at(int record) {
        if (b.size() < record * kRec)
            b.resize(record * kRec, '\0');
        return b.data() + (record - 1) * kRec;
    }
    CfgBytes& i16(int record, std::int16_t v) {
        qToLittleEndian<std::int16_t>(2, at(record));
        qToLittleEndian<std::int16_t>(v, at(record) + 2);
        return *this;
    }
    CfgBytes& i32(int record, std::int32_t v) {
        qToLittleEndian<std::int16_t>(3, at(record));
        qToLittleEndian<std::int32_t>(v, at(record) + 2);
        return *this;
    }
    CfgBytes& f32(int record, float v) {
        // The bits are copied into an integer of the same size so that they can be written in a
        // fixed byte order.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<std::int16_t>(4, at(record));
        qToLittleEndian<std::uint32_t>(bits, at(record) + 2);
        return *this;
    }
    CfgBytes& f64(int record, double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian<std::int16_t>(5, at(record));
        qToLittleEndian<std::uint64_t>(bits, at(record) + 2);
        return *this;
    }
    CfgBytes& text(int record, const QByteArray& s) {
        qToLittleEndian<std::int16_t>(8, at(record));
        // The length takes two bytes after the kind, so the text starts at byte 4 and at most 124
        // bytes fit the record.
        qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(s.size()), at(record) + 2);
        std::memcpy(at(record) + 4, s.constData(), static_cast<size_t>(s.size()));
        return *this;
    }
    CfgBytes& raw(int record, const QByteArray& s) {
        std::memcpy(at(record), s.constData(), static_cast<size_t>(s.size()));
        return *this;
    }

    // The record's bytes, zero-filled past the end of the file.
    QByteArray record(int r) const { return b.mid((r - 1) * kRec, kRec).leftJustified(kRec, '\0'); }
    static QByteArray Int16Record(std::int16_t v) { return CfgBytes().i16(1, v).record(1); }
    // Records first .. last.
    QByteArray records(int first, int last) const {
        QByteArray out;
        // Both ends are included, and records past the end count as zeros: 3 to 5 gives 384 bytes.
        for (int r = first; r <= last; ++r)
            out += record(r);
        return out;
    }
};

}  // namespace qv::test
