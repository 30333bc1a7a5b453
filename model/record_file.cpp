/*
 * Reads and changes numbered fixed-length records by turning each change into new content for the
 * whole file. A write takes a starting content, either the file on disk or what a commit already
 * holds for it, lays patches or a run over it in memory, and hands the result to a FileCommit: the
 * caller's own, or one that replace() makes and commits at once. A refused change returns before
 * any content is handed on. Record reads go through readPresent(), whose block read() pads with
 * zeros. Between calls only the path and the record length are kept.
 */
#include "model/record_file.h"

#include "model/file_commit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace qv {

// Both values go into one arg() call, which fills the places in a single pass, so a "%1" or "%2"
// inside a file name stays as it is.
Error FileError(const QString& action, const QString& path, const QString& reason) {
    return Error{QStringLiteral("%1 %2").arg(action, QDir::toNativeSeparators(path)), reason};
}

// recordLength must be above zero, since counting, reading and writing runs all divide by it.
RecordFile::RecordFile(QString path, int recordLength) : path_(std::move(path)), length_(recordLength) {}

Result<qint64> RecordFile::recordCount() const {
    QFileInfo info(path_);
    if (!info.exists())
        return qint64{0};
    // The division drops a record cut short by the end of the file, though readPresent() still
    // returns its bytes.
    return info.size() / length_;
}

Result<QByteArray> RecordFile::read(qint64 first, qint64 count) const {
    Result<QByteArray> present = readPresent(first, count);
    if (!present)
        return present;
    QByteArray block = std::move(present).value();
    // readPresent() never gives more than count * length_ bytes, so this only lengthens the block
    // and cuts nothing off.
    block.resize(count * length_, '\0');
    return block;
}

Result<QByteArray> RecordFile::readPresent(qint64 first, qint64 count) const {
    if (first < 1 || count < 0)
        return FileError(QStringLiteral("Cannot read"), path_,
                         QStringLiteral("Record %1 does not exist.").arg(first));
    QFile file(path_);
    if (!file.exists())
        return QByteArray{};
    if (!file.open(QIODevice::ReadOnly))
        return FileError(QStringLiteral("Cannot read"), path_, file.errorString());
    const qint64 size = file.size();
    // Records past the end hold nothing; this also keeps the offset from
    // overflowing for a record number far beyond any file.
    if (first - 1 >= size / length_ + 1)
        return QByteArray{};
    const qint64 offset = (first - 1) * length_;
    // The smaller of what is left after offset and what was asked for. The count is capped before
    // it is multiplied, so a huge count cannot overflow. With 300 bytes, records of 128, first 2
    // and count 5, 172 bytes are left and min(5, 3) * 128 is 384, so 172 are read.
    const qint64 wanted = std::min<qint64>(std::max<qint64>(0, size - offset),
                                           std::min<qint64>(count, size / length_ + 1) * length_);
    QByteArray block(wanted, '\0');
    if (wanted > 0) {
        if (!file.seek(offset))
            return FileError(QStringLiteral("Cannot read"), path_, file.errorString());
        qint64 done = 0;
        // One read may give fewer bytes than asked for, so the loop goes on until all are there,
        // the file ends or an error comes.
        while (done < wanted) {
            const qint64 got = file.read(block.data() + done, wanted - done);
            if (got < 0)
                return FileError(QStringLiteral("Cannot read"), path_, file.errorString());
            if (got == 0)
                break;  // the file shrank while we read
            done += got;
        }
        // Drops the zeros of the part that was not filled, so the caller sees only bytes that came
        // from the file.
        block.truncate(done);
    }
    return block;
}

namespace {

// What the file holds now, or what base gives it.
Result<QByteArray> Current(const RecordFile& f, const QByteArray* base) {
    const QString& path = f.path();
    QByteArray content;
    if (base) {
        content = *base;
    } else {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return FileError(QStringLiteral("Cannot read"), path, file.errorString());
            content = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return FileError(QStringLiteral("Cannot read"), path, file.errorString());
        }
    }
    return content;
}

// Applies the patches in order to a private copy, so a later patch for the same record wins, and a
// bad patch in the middle drops the whole change.
Result<QByteArray> Patched(const RecordFile& f, std::span<const RecordPatch> patches,
                           const QByteArray* base) {
    const QString& path = f.path();
    const int length = f.recordLength();
    Result<QByteArray> current = Current(f, base);
    if (!current)
        return current;
    QByteArray content = std::move(current).value();
    for (const RecordPatch& p : patches) {
        // The path is filled in last, so a "%" sequence in a file name is not taken for a place
        // still to be filled.
        if (p.record < 1 || p.bytes.size() > length)
            return Error{QStringLiteral("Record %1 does not fit %2.").arg(p.record).arg(path), {}};
        const qint64 offset = (p.record - 1) * length;
        const qint64 end = offset + length;
        // With records of 128, patching record 3 of an empty file gives offset 256 and end 384;
        // records 1 and 2 come out as zeros.
        if (content.size() < end)
            content.resize(end, '\0');
        // Taken after the resize, which may move the bytes. The call to data() also detaches
        // content from base, so the commit's staged bytes do not change under it.
        char* dst = content.data() + offset;
        std::memcpy(dst, p.bytes.constData(), static_cast<size_t>(p.bytes.size()));
        // Clears what an earlier, longer value left in the rest of the record.
        std::memset(dst + p.bytes.size(), 0, static_cast<size_t>(length - p.bytes.size()));
    }
    return content;
}

// Lays whole records over the current content from record first on; whatever lies before or behind
// the run keeps its bytes.
Result<QByteArray> WithRun(const RecordFile& f, qint64 first, const QByteArray& run, const QByteArray* base) {
    const int length = f.recordLength();
    if (first < 1 || run.size() % length != 0)
        return Error{QStringLiteral("Record %1 does not fit %2.").arg(first).arg(f.path()), {}};
    // A run from the first record over all the file holds needs nothing of
    // it: a new week writes every employee back this way.
    if (!base && first == 1 && QFileInfo(f.path()).size() <= run.size())
        return run;
    Result<QByteArray> current = Current(f, base);
    if (!current)
        return current;
    QByteArray content = std::move(current).value();
    const qint64 offset = (first - 1) * length;
    if (content.size() < offset + run.size())
        content.resize(offset + run.size(), '\0');
    std::memcpy(content.data() + offset, run.constData(), static_cast<size_t>(run.size()));
    return content;
}

}  // namespace

Status RecordFile::writeRun(qint64 first, const QByteArray& run) const {
    Result<QByteArray> content = WithRun(*this, first, run, nullptr);
    if (!content)
        return content.error();
    return replace(*content);
}

Status RecordFile::writeRun(qint64 first, const QByteArray& run, FileCommit& commit) const {
    // When staged() gives null, the run is laid over the file on disk. Otherwise it builds on the
    // change already staged, so several writes to one file in the same commit add up.
    Result<QByteArray> content = WithRun(*this, first, run, commit.staged(path_));
    if (!content)
        return content.error();
    commit.replace(path_, std::move(content).value());
    return {};
}

Status RecordFile::write(std::span<const RecordPatch> patches) const {
    Result<QByteArray> content = Patched(*this, patches, nullptr);
    if (!content)
        return content.error();
    return replace(*content);
}

Status RecordFile::write(std::span<const RecordPatch> patches, FileCommit& commit) const {
    Result<QByteArray> content = Patched(*this, patches, commit.staged(path_));
    if (!content)
        return content.error();
    commit.replace(path_, std::move(content).value());
    return {};
}

Status RecordFile::write(qint64 record, const QByteArray& bytes) const {
    // The span points at this local patch, which lives until the call returns.
    const RecordPatch patch{record, bytes};
    return write(std::span<const RecordPatch>(&patch, 1));
}

// Through a commit of its own, so that no record is written while a change
// of several files that names this one is still to be finished.
Status RecordFile::replace(const QByteArray& records) const {
    FileCommit commit(QFileInfo(path_).absolutePath());
    commit.replace(path_, records);
    return commit.commit();
}

Status RecordFile::remove() const {
    QFile file(path_);
    if (!file.exists())
        return {};
    if (!file.remove())
        return FileError(QStringLiteral("Cannot delete"), path_, file.errorString());
    return {};
}

}  // namespace qv
