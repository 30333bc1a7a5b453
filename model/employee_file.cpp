#include "model/employee_file.h"

#include "model/file_commit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace qv {

namespace {

// Counts are 16-bit on disk.
constexpr int kMaxEmployees = 32767;
constexpr char kTempName[] = "$$$$.$$$";

Error BadCount(const QString& path, int count) {
    return FileError(QStringLiteral("Cannot read"), path,
                     QStringLiteral("%1 is not a valid number of employees.").arg(count));
}

Error BadIndex(const QString& action, const QString& path, int index) {
    return FileError(action, path, QStringLiteral("There is no employee record %1.").arg(qint64{index} + 1));
}

}  // namespace

EmployeeFile::EmployeeFile(QString path) : file_(std::move(path), kRecordLength) {}

Result<std::vector<EmployeeRecord>> EmployeeFile::readAll(int count) const {
    if (count < 0 || count > kMaxEmployees)
        return BadCount(file_.path(), count);
    // Only the part of the file that exists is read; records it cannot back
    // decode from zeros.
    Result<QByteArray> block = file_.readPresent(1, count);
    if (!block)
        return block.error();
    const qsizetype have = block->size();
    const char* data = block->constData();
    std::vector<EmployeeRecord> records;
    records.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype offset = i * kRecordLength;
        if (offset + EmployeeRecord::kSize <= have) {
            records.push_back(EmployeeRecord::Decode(data + offset));
        } else {
            // Cut short by the end of the file: what is there, then zeros.
            char padded[EmployeeRecord::kSize] = {};
            if (offset < have)
                std::memcpy(padded, data + offset, static_cast<size_t>(have - offset));
            records.push_back(EmployeeRecord::Decode(padded));
        }
    }
    return records;
}

Result<EmployeeRecord> EmployeeFile::read(int index) const {
    if (index < 0 || index >= kMaxEmployees)
        return BadIndex(QStringLiteral("Cannot read"), file_.path(), index);
    Result<QByteArray> block = file_.read(qint64{index} + 1);
    if (!block)
        return block.error();
    return EmployeeRecord::Decode(block->constData());
}

// The records one after another, each zero-filled to its full length, in
// one block: a new week writes back every employee, and a block each would
// cost an allocation per record.
Result<QByteArray> EmployeeFile::run(int first, std::span<const EmployeeRecord> records) const {
    if (first < 0 || qint64{first} + static_cast<qint64>(records.size()) > kMaxEmployees)
        return BadIndex(QStringLiteral("Cannot write"), file_.path(), first < 0 ? first : kMaxEmployees);
    QByteArray block(static_cast<qsizetype>(records.size()) * kRecordLength, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        records[i].encodeTo(block.data() + static_cast<qsizetype>(i) * kRecordLength);
    return block;
}

Status EmployeeFile::write(int first, std::span<const EmployeeRecord> records) const {
    Result<QByteArray> block = run(first, records);
    if (!block)
        return block.error();
    return file_.writeRun(qint64{first} + 1, *block);
}

Status EmployeeFile::write(int first, std::span<const EmployeeRecord> records, FileCommit& commit) const {
    Result<QByteArray> block = run(first, records);
    if (!block)
        return block.error();
    return file_.writeRun(qint64{first} + 1, *block, commit);
}

Status EmployeeFile::write(int index, const EmployeeRecord& record) const {
    return write(index, std::span<const EmployeeRecord>(&record, 1));
}

QString EmployeeFile::TempName() {
    return QString::fromLatin1(kTempName);
}

Status EmployeeFile::remove(int index, int count) const {
    FileCommit commit(QFileInfo(file_.path()).absolutePath());
    if (Status staged = remove(index, count, commit); !staged)
        return staged;
    return commit.commit();
}

Status EmployeeFile::remove(int index, int count, FileCommit& commit) const {
    const QString& path = file_.path();
    if (count < 1 || count > kMaxEmployees)
        return BadCount(path, count);
    if (index < 0 || index >= count)
        return BadIndex(QStringLiteral("Cannot delete"), path, index);
    if (count == 1) {
        commit.remove(path);
        return {};
    }

    QByteArray old;
    if (const QByteArray* staged = commit.staged(path)) {
        old = staged->left(qint64{count} * kRecordLength);
    } else {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return FileError(QStringLiteral("Cannot read"), path, file.errorString());
            old = file.read(qint64{count} * kRecordLength);
            if (file.error() != QFileDevice::NoError)
                return FileError(QStringLiteral("Cannot read"), path, file.errorString());
        }
    }
    // The file ends after the last valid record: records the file never held
    // become zero records, records past the count are dropped.
    old.resize(qint64{count} * kRecordLength, '\0');
    old.remove(qint64{index} * kRecordLength, kRecordLength);
    // Built whole beside the file before it takes the file's name: after a
    // crash the folder holds either the old file or the new one.
    commit.replace(path, std::move(old), TempName());
    return {};
}

}  // namespace qv
