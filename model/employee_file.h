#pragma once

#include "model/employee_record.h"
#include "model/record_file.h"

#include <span>
#include <vector>

namespace qv {

// The employee file: 512-byte records, each the 308 bytes of an employee
// record followed by zeros. Only the first count records are valid, however
// long the file is; a valid record beyond the end reads as all zeros.
class EmployeeFile {
public:
    static constexpr int kRecordLength = 512;
    explicit EmployeeFile(QString path);

    // Records 1 .. count into entries 0 .. count - 1, in one opening.
    Result<std::vector<EmployeeRecord>> readAll(int count) const;
    // Record index + 1.
    Result<EmployeeRecord> read(int index) const;
    // Writes records[i] as record first + i + 1, in one opening; no other
    // record changes.
    Status write(int first, std::span<const EmployeeRecord> records) const;
    Status write(int index, const EmployeeRecord& record) const;
    Status write(int first, std::span<const EmployeeRecord> records, FileCommit& commit) const;
    // Removes record index + 1 of count valid records: the later records move
    // forward and the file ends after record count - 1. The new file is built
    // as the temporary file "$$$$.$$$" beside it, which then takes the file's
    // name. With count 1 the file is deleted.
    Status remove(int index, int count) const;
    // The same as part of commit, which deletes the file after it has
    // replaced the others.
    Status remove(int index, int count, FileCommit& commit) const;

    // The temporary file's name.
    static QString TempName();

private:
    Result<QByteArray> run(int first, std::span<const EmployeeRecord> records) const;

    RecordFile file_;
};

}  // namespace qv
