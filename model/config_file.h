#pragma once

#include "model/record_file.h"
#include "model/tables.h"
#include "model/tagged_value.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qv {

// Record numbers of the configuration file.
namespace CfgRec {
inline constexpr int EmpCount = 1;
inline constexpr int DeptCount = 2;
inline constexpr int DefaultTexts = 3;  // 3 .. 8
inline constexpr int DefaultDept = 12;
inline constexpr int DefaultOptions = 13;  // 13 .. 17
inline constexpr int ShiftTimes = 20;      // 20 .. 82
inline constexpr int PasswordPresent = 83;
inline constexpr int PasswordArea = 84;  // 84 .. 98
inline constexpr int SpareSetting = 99;
inline constexpr int Protection = 100;
inline constexpr int LastEmpId = 101;
inline constexpr int Budgets = 102;  // 102 + department index
}  // namespace CfgRec

// The configuration file: 128-byte records, one tagged value at the start of
// each. Every call opens and closes the file.
class ConfigFile {
public:
    static constexpr int kRecordLength = 128;
    explicit ConfigFile(QString path);

    // A record beyond the end, or of a missing file, reads as empty. A record
    // whose value cannot be decoded reads as an error with the reason.
    Result<TaggedValue> read(int record) const;
    // Several records in one opening, in the order asked; an error when any
    // of them does not decode.
    Result<std::vector<TaggedValue>> read(std::span<const int> records) const;

    // Several records in one opening, each on its own: a record that does not
    // decode reads as empty and the first such is reported beside the values,
    // so one damaged record costs no other.
    struct Values {
        std::vector<TaggedValue> values;
        std::optional<Error> undecodable;
    };
    Result<Values> readEach(std::span<const int> records) const;
    // Writing a record changes no other record; a value that does not fit a
    // record is refused with the reason and nothing is written.
    Status write(int record, const TaggedValue& value) const;
    Status write(std::span<const std::pair<int, TaggedValue>> values) const;
    // The same as part of commit, which writes it with other files.
    Status write(std::span<const std::pair<int, TaggedValue>> values, FileCommit& commit) const;

private:
    Result<std::vector<RecordPatch>> patches(std::span<const std::pair<int, TaggedValue>> values) const;

    RecordFile file_;
};

// Records 1 and 101, the employee count (a negative one reads as 0) and the
// last id given out, as the file holds them now.
struct EmployeeCounts {
    int count = 0;
    std::int16_t lastId = 0;
};
Result<EmployeeCounts> ReadEmployeeCounts(const QString& cfgFile);

// Records 1, 2, 99 and 101 into EmpCount, DeptCount, SpareSetting and
// LastEmpId, in one opening. A negative count reads as 0.
Status LoadStartupCounts(Tables& t);
// DeptBudgets[d] := record 102 + d, d = 0 .. DeptCount - 1, in one opening.
Status LoadBudgets(Tables& t);
// DeptBudgets[SelectedDept] := record 102 + SelectedDept.
Status LoadBudget(Tables& t);
// Writes DeptBudgets[d] to record 102 + SelectedDept.
Status SaveBudget(const Tables& t, int d);
// ShiftTimes from records 20 .. 82.
Status LoadShiftTimes(Tables& t);
// EmpDefaults from records 3 .. 8 and 12 .. 17.
Status LoadEmployeeDefaults(Tables& t);
Status SaveEmployeeDefaults(const Tables& t);

}  // namespace qv
