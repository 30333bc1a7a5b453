#include "model/employee_file.h"

#include "model/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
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

// The entry of folder called name, matched without regard to case when the
// exact name is not there, as on the system these files come from.
QString FindNoCase(const QDir& folder, const QString& name) {
    if (!folder.exists(name)) {
        const QStringList entries =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return folder.filePath(entry);
    }
    return folder.filePath(name);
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

Status EmployeeFile::write(int first, std::span<const EmployeeRecord> records) const {
    if (first < 0 || qint64{first} + static_cast<qint64>(records.size()) > kMaxEmployees)
        return BadIndex(QStringLiteral("Cannot write"), file_.path(), first < 0 ? first : kMaxEmployees);
    std::vector<RecordPatch> patches;
    patches.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        patches.push_back(RecordPatch{qint64{first} + static_cast<qint64>(i) + 1, records[i].encode()});
    return file_.write(patches);
}

Status EmployeeFile::write(int index, const EmployeeRecord& record) const {
    return write(index, std::span<const EmployeeRecord>(&record, 1));
}

Status EmployeeFile::remove(int index, int count) const {
    const QString& path = file_.path();
    if (count < 1 || count > kMaxEmployees)
        return BadCount(path, count);
    if (index < 0 || index >= count)
        return BadIndex(QStringLiteral("Cannot delete"), path, index);
    if (count == 1)
        return file_.remove();

    // The old records, read through a read-write opening so that a file we
    // may not change is refused here and not silently replaced by the rename.
    QByteArray old;
    QFile::Permissions permissions;
    bool existed = false;
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadWrite))
                return FileError(QStringLiteral("Cannot write"), path, file.errorString());
            existed = true;
            permissions = file.permissions();
            old = file.read(qint64{count} * kRecordLength);
            if (file.error() != QFileDevice::NoError)
                return FileError(QStringLiteral("Cannot read"), path, file.errorString());
        }
    }
    // The file ends after the last valid record: records the file never held
    // become zero records, records past the count are dropped.
    old.resize(qint64{count} * kRecordLength, '\0');
    old.remove(qint64{index} * kRecordLength, kRecordLength);

    const QFileInfo info(path);
    const QString temp = FindNoCase(info.dir(), QString::fromLatin1(kTempName));
    // A stale temporary file from an earlier crash is overwritten; remove it
    // first in case it was left read-only.
    if (QFileInfo(temp).isFile()) {
        QFile stale(temp);
        if (!stale.remove())
            return FileError(QStringLiteral("Cannot write"), temp, stale.errorString());
    }
    // Written completely before it may take the file's name.
    if (Status saved = SaveWholeFile(temp, old, FileAccess::OwnerOnly); !saved)
        return saved;
    if (existed)
        QFile::setPermissions(temp, permissions & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // rename(2) replaces the employee file in one step: after a crash the
    // folder holds either the old file or the new one.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        return FileError(QStringLiteral("Cannot write"), path, reason);
    }
    return {};
}

}  // namespace qv
