#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace qv {

class FileCommit;

// One record to write: its number (from 1) and its bytes, at most one record
// long (a shorter value leaves the rest of the record zero).
struct RecordPatch {
    qint64 record;
    QByteArray bytes;
};

// A file of fixed-length records numbered from 1. Every call opens the file,
// does its work and closes it again, so no file stays open between commands.
class RecordFile {
public:
    RecordFile(QString path, int recordLength);

    const QString& path() const { return path_; }
    int recordLength() const { return length_; }

    // Whole records the file holds (0 for a missing file).
    Result<qint64> recordCount() const;

    // Records first .. first + count - 1 as one block of count * length bytes.
    // Records beyond the end of the file, or of a missing file, read as zero
    // bytes; a record cut short by the end of the file is zero-filled.
    Result<QByteArray> read(qint64 first, qint64 count = 1) const;

    // The same records, but only as far as the file holds them: the block is
    // at most count * length bytes and never longer than the file, so a count
    // taken from another file cannot size the allocation.
    Result<QByteArray> readPresent(qint64 first, qint64 count) const;

    // Writes the records and nothing else: every other record keeps its bytes,
    // and a shorter file grows to the highest record written (records in
    // between read as zeros). The file is replaced as a whole through a
    // temporary file, so a failed write leaves it exactly as it was.
    Status write(std::span<const RecordPatch> patches) const;
    Status write(qint64 record, const QByteArray& bytes) const;
    // The same change as part of commit, over what commit already gives the
    // file.
    Status write(std::span<const RecordPatch> patches, FileCommit& commit) const;

    // Records first, first + 1, ... as write() would give them, from run,
    // which holds whole records one after another.
    Status writeRun(qint64 first, const QByteArray& run) const;
    Status writeRun(qint64 first, const QByteArray& run, FileCommit& commit) const;

    // Replaces the file with exactly these records (1 .. n), atomically.
    Status replace(const QByteArray& records) const;

    // Removes the file; a missing file is no error.
    Status remove() const;

private:
    QString path_;
    int length_;
};

// The file-and-reason text for an I/O failure.
Error FileError(const QString& action, const QString& path, const QString& reason);

}  // namespace qv
