/*
 * Reads and writes numbered records of fixed length in the configuration file and moves groups of
 * them into and out of the tables. Reading comes down to one method that fetches the whole span of
 * records at once and decodes them one by one. Group loads keep what could be decoded and then
 * report the first record that could not, while the plain reads fail as a whole. Writing encodes
 * all its records before the file is touched, so one refused value stops the entire write.
 */
#include "model/config_file.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <numeric>

namespace qv {

namespace {

// LoadShiftTimes fills t.ShiftTimes by index up to this count, so that table must have at least as
// many entries.
constexpr int kShiftTimeCount = 63;

// The loads take every value that decodes and then report the first record
// that did not.
Status Undecodable(const ConfigFile::Values& read) {
    if (read.undecodable)
        return *read.undecodable;
    return {};
}

}  // namespace

ConfigFile::ConfigFile(QString path) : file_(std::move(path), kRecordLength) {}

Result<TaggedValue> ConfigFile::read(int record) const {
    Result<std::vector<TaggedValue>> values = read(std::span<const int>(&record, 1));
    if (!values)
        return values.error();
    // One record asked for gives exactly one value, so front always exists here.
    return values->front();
}

Result<std::vector<TaggedValue>> ConfigFile::read(std::span<const int> records) const {
    Result<Values> each = readEach(records);
    if (!each)
        return each.error();
    // This is the strict form: a single record that does not decode fails the call, and the values
    // that did decode are dropped. Callers that want those use readEach.
    if (each->undecodable)
        return *each->undecodable;
    return std::move(each).value().values;
}

// The values come back in the order of the records asked for, one for each, with repeats allowed.
// An Error result means the file could not be read or a record number was below 1; a record that
// merely fails to decode is noted in undecodable instead.
Result<ConfigFile::Values> ConfigFile::readEach(std::span<const int> records) const {
    Values out;
    std::vector<TaggedValue>& values = out.values;
    if (records.empty())
        return out;
    // The records may come in any order. For 12, 3 and 7 the span runs from 3 to 12, so ten
    // records are read in one go.
    const auto [lo, hi] = std::minmax_element(records.begin(), records.end());
    if (*lo < 1)
        return FileError(QStringLiteral("Cannot read"), file_.path(),
                         QStringLiteral("Record %1 does not exist.").arg(*lo));
    // One read of the span of records asked for, limited to what the file
    // holds: everything past its end reads as empty anyway.
    Result<QByteArray> block = file_.readPresent(*lo, qint64{*hi} - *lo + 1);
    if (!block)
        return block.error();
    values.reserve(records.size());
    for (const int r : records) {
        // Offsets count from the lowest record asked for, not from the start of the file: when the
        // span starts at 3, record 7 begins four record lengths into the block.
        const qint64 offset = qint64{r - *lo} * kRecordLength;
        QByteArrayView bytes;
        // The view may point into this array, so it is declared outside the branch to stay alive
        // until Decode has run. For a record wholly past the end, neither branch applies and
        // Decode gets an empty view.
        QByteArray padded;
        if (offset + kRecordLength <= block->size()) {
            bytes = QByteArrayView(*block).sliced(offset, kRecordLength);
        } else if (offset < block->size()) {
            // A record cut short by the end of the file reads zero-filled.
            padded = block->mid(offset);
            padded.resize(kRecordLength, '\0');
            bytes = padded;
        }
        Result<TaggedValue> value = TaggedValue::Decode(bytes);
        if (!value) {
            // Only the first failure is kept, first in the order asked for and not by record
            // number.
            if (!out.undecodable)
                out.undecodable = Error{QStringLiteral("Cannot read record %1 of %2")
                                            .arg(r)
                                            .arg(QDir::toNativeSeparators(file_.path())),
                                        value.error().what};
            // An empty value takes the place of the bad record. Without it, all later values would
            // move up by one and the loads, which pick them by position, would store them in the
            // wrong fields.
            values.emplace_back();
            continue;
        }
        values.push_back(std::move(value).value());
    }
    return out;
}

Status ConfigFile::write(int record, const TaggedValue& value) const {
    const std::pair<int, TaggedValue> one{record, value};
    return write(std::span<const std::pair<int, TaggedValue>>(&one, 1));
}

// A text too long for its record is refused rather than cut: cutting would
// store a different value without anyone noticing (a number text losing its
// last digits), while refusing leaves the file as it was and tells the user,
// who still has the full text on screen to shorten.
Result<std::vector<RecordPatch>> ConfigFile::patches(
    std::span<const std::pair<int, TaggedValue>> values) const {
    std::vector<RecordPatch> patches;
    patches.reserve(values.size());
    for (const auto& [record, value] : values) {
        // Records are numbered from 1, so 0 and negative numbers are refused.
        if (record < 1)
            return FileError(QStringLiteral("Cannot write"), file_.path(),
                             QStringLiteral("Record %1 does not exist.").arg(record));
        // The limit applies to the encoded size, which is more than the text alone. The message
        // therefore states four bytes less than the record length as the room for text.
        if (value.encodedSize() > kRecordLength)
            return FileError(
                QStringLiteral("Cannot write"), file_.path(),
                QStringLiteral("The text for record %1 is %2 bytes long; a record holds at most %3.")
                    .arg(record)
                    .arg(value.bytes().size())
                    .arg(kRecordLength - 4));
        patches.push_back(RecordPatch{record, value.encode()});
    }
    return patches;
}

Status ConfigFile::write(std::span<const std::pair<int, TaggedValue>> values) const {
    Result<std::vector<RecordPatch>> p = patches(values);
    if (!p)
        return p.error();
    return file_.write(*p);
}

// Makes the same checks as the write above, but passes the caller's commit on to the file.
Status ConfigFile::write(std::span<const std::pair<int, TaggedValue>> values, FileCommit& commit) const {
    Result<std::vector<RecordPatch>> p = patches(values);
    if (!p)
        return p.error();
    return file_.write(*p, commit);
}

Status LoadStartupCounts(Tables& t) {
    // The order of this list fixes the positions used below, so v[0] is the employee count and
    // v[3] the last id. Adding a record in the middle would shift them.
    static constexpr std::array<int, 4> kRecords{CfgRec::EmpCount, CfgRec::DeptCount, CfgRec::SpareSetting,
                                                 CfgRec::LastEmpId};
    Result<ConfigFile::Values> read = ConfigFile(t.CfgFile).readEach(kRecords);
    if (!read)
        return read.error();
    const std::vector<TaggedValue>& v = read->values;
    // A negative count in the file becomes 0, so later code can use it as a size.
    t.EmpCount = std::max<int>(0, v[0].toInt16());
    t.DeptCount = std::max<int>(0, v[1].toInt16());
    t.SpareSetting = v[2];
    t.LastEmpId = v[3].toInt16();
    return Undecodable(*read);
}

Result<EmployeeCounts> ReadEmployeeCounts(const QString& cfgFile) {
    static constexpr int kRecords[] = {CfgRec::EmpCount, CfgRec::LastEmpId};
    // Uses the strict read: the caller gets both numbers or an error, never one of them beside a
    // blank.
    auto read = ConfigFile(cfgFile).read(kRecords);
    if (!read)
        return read.error();
    return EmployeeCounts{std::max<int>(0, (*read)[0].toInt16()), (*read)[1].toInt16()};
}

// DeptCount must be loaded before this runs, as it decides how many records are read. Budgets lie
// in consecutive records, so department 2 is at CfgRec::Budgets + 2. With no departments the list
// is empty, and readEach returns without reading the file.
Status LoadBudgets(Tables& t) {
    const int count = std::max(0, t.DeptCount);
    std::vector<int> records(static_cast<size_t>(count));
    std::iota(records.begin(), records.end(), CfgRec::Budgets);
    Result<ConfigFile::Values> read = ConfigFile(t.CfgFile).readEach(records);
    if (!read)
        return read.error();
    // Names and budgets stay parallel by department index.
    t.DeptBudgets.resize(static_cast<size_t>(count));
    for (int d = 0; d < count; ++d)
        t.DeptBudgets[static_cast<size_t>(d)] = read->values[static_cast<size_t>(d)].toDouble();
    return Undecodable(*read);
}

namespace {

Error NoDepartment(const Tables& t, int d) {
    return FileError(QStringLiteral("Cannot use"), t.CfgFile,
                     QStringLiteral("There is no department %1.").arg(d));
}

}  // namespace

Status LoadBudget(Tables& t) {
    const int d = t.SelectedDept;
    // The check is against the budgets in memory, as that is the list indexed below. It fails
    // until LoadBudgets has filled it, and also when SelectedDept is negative.
    if (d < 0 || d >= static_cast<int>(t.DeptBudgets.size()))
        return NoDepartment(t, d);
    Result<TaggedValue> v = ConfigFile(t.CfgFile).read(CfgRec::Budgets + d);
    if (!v)
        return v.error();
    t.DeptBudgets[static_cast<size_t>(d)] = v->toDouble();
    return {};
}

// Department d's budget goes to department d's record. The payroll dialog
// always passes SelectedDept, so this is the same record it names; writing it
// anywhere else would put one department's budget into another's.
Status SaveBudget(const Tables& t, int d) {
    // Without this check, an index of -1 would read outside the list and name the record just
    // before the budgets.
    if (d < 0 || d >= static_cast<int>(t.DeptBudgets.size()))
        return NoDepartment(t, d);
    // A double keeps cents exactly as typed; a float would turn 1234.56 into
    // 1234.56005859375.
    return ConfigFile(t.CfgFile).write(CfgRec::Budgets + d,
                                       TaggedValue::FromFloat64(t.DeptBudgets[static_cast<size_t>(d)]));
}

Status LoadShiftTimes(Tables& t) {
    std::array<int, kShiftTimeCount> records{};
    std::iota(records.begin(), records.end(), CfgRec::ShiftTimes);
    Result<ConfigFile::Values> read = ConfigFile(t.CfgFile).readEach(records);
    if (!read)
        return read.error();
    // Reached only when the file could be read; after a read error the times in memory stay as
    // they were.
    for (size_t e = 0; e < records.size(); ++e)
        t.ShiftTimes[e] = read->values[e].toInt16();
    return Undecodable(*read);
}

namespace {

constexpr size_t kDefaultTexts = 6;
constexpr size_t kDefaultOptions = 5;
// The twelve defaults are held as texts at 0 to 5, the department at 6 and the options at 7 to 11.
constexpr size_t kFirstOption = kDefaultTexts + 1;  // after the texts and the department

// Loading and saving both take their record numbers from this list, so a value is written to the
// record it is later read from.
std::array<int, kFirstOption + kDefaultOptions> DefaultRecords() {
    std::array<int, kFirstOption + kDefaultOptions> r{};
    std::iota(r.begin(), r.begin() + kDefaultTexts, CfgRec::DefaultTexts);
    r[kDefaultTexts] = CfgRec::DefaultDept;
    std::iota(r.begin() + kFirstOption, r.end(), CfgRec::DefaultOptions);
    return r;
}

}  // namespace

Status LoadEmployeeDefaults(Tables& t) {
    const auto records = DefaultRecords();
    Result<ConfigFile::Values> read = ConfigFile(t.CfgFile).readEach(records);
    if (!read)
        return read.error();
    const std::vector<TaggedValue>& v = read->values;
    EmployeeDefaults& d = t.EmpDefaults;
    for (size_t i = 0; i < kDefaultTexts; ++i)
        d.texts[i] = v[i].toText();
    d.dept = v[kDefaultTexts].toInt16();
    for (size_t i = 0; i < kDefaultOptions; ++i)
        d.options[i] = v[kFirstOption + i].toInt16();
    return Undecodable(*read);
}

Status SaveEmployeeDefaults(const Tables& t) {
    const auto records = DefaultRecords();
    const EmployeeDefaults& d = t.EmpDefaults;
    // All twelve values go out in one write. If one text is too long for its record, none of them
    // is stored.
    std::vector<std::pair<int, TaggedValue>> values;
    values.reserve(records.size());
    for (size_t i = 0; i < kDefaultTexts; ++i)
        values.emplace_back(records[i], TaggedValue::FromText(d.texts[i]));
    values.emplace_back(records[kDefaultTexts], TaggedValue::FromInt16(d.dept));
    for (size_t i = 0; i < kDefaultOptions; ++i)
        values.emplace_back(records[kFirstOption + i], TaggedValue::FromInt16(d.options[i]));
    return ConfigFile(t.CfgFile).write(values);
}

}  // namespace qv
