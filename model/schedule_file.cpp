/*
 * Turns a week's tables into the bytes of a schedule file and back. Both ways take their record
 * numbers from Layout, in which ids, hours and closing values overwrite some of the availability,
 * so those values are stored again behind the last record under an MD5 check. Parse() validates
 * the structure, reads the rows and leaves that check pending in a KeptCheck for
 * SettleKeptAvailability() to resolve. Building fills all records except the final one, which
 * SealScheduleFile() or the thread of a ScheduleSeal writes; the thread hashes the finished front
 * records while the others are still being filled.
 */
#include "model/schedule_file.h"

#include "model/record_file.h"
#include "model/save_file.h"
#include "model/stored_text.h"
#include "model/tagged_value.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace qv {

using namespace SchedFileLayout;

namespace {

// A 64-bit copy of the record length, so that products with record numbers are worked out in 64
// bits.
constexpr qint64 kRec = kRecordLength;
constexpr int kBlockValues = 21;  // 7 days x (flag, From, To)
constexpr int kBlockStride = 23;  // two records after each block stay unwritten
constexpr int kMaxDateBytes = kRecordLength - 4;

// The record numbers of a week of n rows. Everything is 64-bit so that a
// count read from a file cannot overflow before it is checked.
struct Layout {
    // For two rows R is 59, I 82, H 84, T 87 and last 125. Ids to trailing check value take
    // records 82 to 89, inside the second block, which starts at 59 + 23 = 82. The extra block
    // after the rows ends at 59 + 46 + 20 = 125.
    explicit Layout(qint64 rows)
        : n(rows),
          R(3 + 28 * rows),
          I(R + 21 + rows),
          H(I + rows),
          T(H + rows + 1),
          last(rows >= 1 ? R + kBlockStride * rows + 20 : T + 2) {}

    // Four records for each day and 28 for each row, from record 3 on; e, d and k count from 0.
    // Row 1, day 2, value 3 is record 3 + 28 + 8 + 3 = 42.
    static qint64 cell(qint64 e, int d, int k) { return 3 + 28 * e + 4 * qint64{d} + k; }
    qint64 block(qint64 j, int k) const { return R + kBlockStride * j + k; }

    // The constructor works each of these out from the ones before it, and members are initialised
    // in the order of declaration, so that order must stay.
    qint64 n, R, I, H, T;
    qint64 last;  // the highest record the layout writes
};

// The availability values of blocks 0 .. n-1 that lie under the records
// I .. T+2, in record order: the ids, hours, department, date and check value
// are written after the blocks and take those records. Block n is left out;
// nothing reads it.
template <class Visit>
void ForEachOverlaidValue(const Layout& l, Visit visit) {
    // With two rows, records 82 to 89 lie 23 to 30 past R, which is block 1, values 0 to 7, so
    // visit gets positions 21 to 28. With one row the range touches only the gap and block 1, so
    // nothing is visited. Parse() and the builder both rely on this order to match kept records
    // with positions.
    for (qint64 r = l.I; r <= l.T + 2; ++r) {
        const qint64 offset = r - l.R;
        const qint64 j = offset / kBlockStride;
        const int k = static_cast<int>(offset % kBlockStride);
        if (j < l.n && k < kBlockValues)
            visit(static_cast<std::int32_t>(j * kBlockValues + k));
    }
}

// Found by walking the same range as the visitor, so the count cannot differ from the number of
// values stored.
qint64 OverlaidCount(const Layout& l) {
    qint64 count = 0;
    ForEachOverlaidValue(l, [&](std::int32_t) { ++count; });
    return count;
}

// After the layout's last record, which older readers never look past: the
// marker, its version, the overlaid values as raw integers, one a record,
// and a check value that ties them to every record before it.
qint64 KeptCheckRecord(const Layout& l, qint64 keptCount) {
    // Two rows keep 8 values: marker in record 126, version in 127, values in 128 to 135, check
    // value in 136.
    return l.last + 3 + keptCount;
}

// The first four bytes of the digest as a little-endian integer. PutSeal() forms its value the
// same way, and the two must stay alike or every sealed file would fail its check.
std::int32_t KeptCheckValue(QByteArrayView before) {
    const QByteArray digest = QCryptographicHash::hash(before, QCryptographicHash::Md5);
    return qFromLittleEndian<std::int32_t>(digest.constData());
}

// k runs from 0 to 20, three values a day: k = 7 is day 7 / 3 = 2 and, with remainder 1, its from.
std::int16_t& AvailValue(std::array<DayAvailability, 7>& days, int k) {
    DayAvailability& d = days[static_cast<size_t>(k / 3)];
    return k % 3 == 0 ? d.flag : (k % 3 == 1 ? d.from : d.to);
}

std::int16_t AvailValue(const std::array<DayAvailability, 7>& days, int k) {
    const DayAvailability& d = days[static_cast<size_t>(k / 3)];
    return k % 3 == 0 ? d.flag : (k % 3 == 1 ? d.from : d.to);
}

// Also the mark by which IsDamagedSchedule() knows errors of this kind, so they must all be made
// through Invalid().
const QString kInvalidWhat = QStringLiteral("Not a valid schedule file");

Error Invalid(const QString& reason) {
    return Error{kInvalidWhat, reason};
}

// Records of a file's bytes; a record past the end reads as zeros and one cut
// short by the end is zero-filled.
class RecordReader {
public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit RecordReader(const QByteArray& bytes) : bytes_(bytes) {}

    // Counts a record cut short by the end as one; holdsWhole() is the strict test.
    qint64 records() const { return (bytes_.size() + kRec - 1) / kRec; }
    bool holdsWhole(qint64 lastRecord) const { return bytes_.size() >= lastRecord * kRec; }

    // The view points into the bytes or, at the end of the file, into partial_, where the next
    // call for such a record overwrites it. Use it up before asking for another record.
    QByteArrayView record(qint64 r) {
        const qint64 offset = (r - 1) * kRec;
        if (offset + kRec <= bytes_.size())
            return QByteArrayView(bytes_.constData() + offset, kRec);
        partial_.fill(0);
        if (offset < bytes_.size())
            std::memcpy(partial_.data(), bytes_.constData() + offset,
                        static_cast<size_t>(bytes_.size() - offset));
        return QByteArrayView(partial_.data(), kRec);
    }

    // Reads the two bytes at the start of a record that carries no kind, as putRaw() writes them.
    std::int16_t raw(qint64 r) { return qFromLittleEndian<std::int16_t>(record(r).data()); }

    Result<TaggedValue> tagged(qint64 r) { return TaggedValue::Decode(record(r)); }

    // The common kind 2 without building a value; every other kind through
    // the reading rules.
    bool int16(qint64 r, std::int16_t& out) {
        const QByteArrayView rec = record(r);
        if (qFromLittleEndian<std::int16_t>(rec.data()) == TaggedValue::Int16) {
            out = qFromLittleEndian<std::int16_t>(rec.data() + 2);
            return true;
        }
        auto v = TaggedValue::Decode(rec);
        if (!v)
            return false;
        out = v->toInt16();
        return true;
    }

    bool real(qint64 r, float& out) {
        const QByteArrayView rec = record(r);
        if (qFromLittleEndian<std::int16_t>(rec.data()) == TaggedValue::Float32) {
            // The stored bits are copied over as they are, with no conversion on the way.
            const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(rec.data() + 2);
            std::memcpy(&out, &bits, 4);
            return true;
        }
        auto v = TaggedValue::Decode(rec);
        if (!v)
            return false;
        out = static_cast<float>(v->toDouble());
        return true;
    }

private:
    const QByteArray& bytes_;
    std::array<char, kRecordLength> partial_{};
};

// Compares by number and not by kind, so a check value stored as another numeric kind is accepted
// too.
bool HoldsCheck(RecordReader& in, qint64 r, double check) {
    auto v = in.tagged(r);
    return v && v->toDouble() == check;
}

}  // namespace

// The check value of the kept part over every record before it: on a thread
// of its own for a large week, which the reading of the records and whatever
// the caller does with them need not wait for.
class KeptCheck {
public:
    // head must lie within bytes. The object holds its own QByteArray, so the week that carries
    // the check may outlive the caller's.
    KeptCheck(QByteArray bytes, qint64 head, std::int32_t stored)
        : bytes_(std::move(bytes)), stored_(stored) {
        // A thread pays for itself from about a megabyte.
        constexpr qint64 kAsideFrom = 1 << 20;
        const auto work = [this, head] { value_ = KeptCheckValue(QByteArrayView(bytes_.constData(), head)); };
        // The thread starts in the body, when all members are initialised, since it reads bytes_
        // and writes value_ through this.
        if (head >= kAsideFrom)
            thread_ = std::thread(work);
        else
            work();
    }
    // A check that was never asked for is still waited for, because its thread uses the members.
    ~KeptCheck() {
        if (thread_.joinable())
            thread_.join();
    }
    KeptCheck(const KeptCheck&) = delete;
    KeptCheck& operator=(const KeptCheck&) = delete;

    bool holds() {
        // The join also makes the thread's value_ visible here. Later calls find no thread to join
        // and just compare.
        if (thread_.joinable())
            thread_.join();
        return value_ == stored_;
    }

    // The availability positions to set back to zero if the check fails.
    std::vector<std::int32_t> overlaid;

private:
    const QByteArray bytes_;
    const std::int32_t stored_;
    std::int32_t value_ = 0;
    std::thread thread_;
};

namespace {

// The part after the last record, when it is there, whole and made for
// exactly these records: the check value it keeps, which its bytes must
// still give.
std::optional<std::int32_t> KeptPartCheck(RecordReader& in, const Layout& l, qint64 checkRecord) {
    // The check record comes last, so a file that holds it whole holds the marker, version and
    // kept values as well.
    if (!in.holdsWhole(checkRecord))
        return std::nullopt;
    auto marker = in.tagged(l.last + 1);
    auto version = in.tagged(l.last + 2);
    auto check = in.tagged(checkRecord);
    // Kinds are compared as well as values, so bytes that only happen to follow the week are not
    // taken for a kept part.
    if (marker && marker->kind() == TaggedValue::Text && marker->bytes() == kKeptMarker && version &&
        version->kind() == TaggedValue::Int16 && version->toInt16() == kKeptVersion && check &&
        check->kind() == TaggedValue::Int32)
        return static_cast<std::int32_t>(check->toDouble());
    return std::nullopt;
}

// pos is row * 21 + k: position 28 is row 1 and k 7, the from of day 2.
void SetOverlaid(ScheduleFileData& week, std::int32_t pos, std::int16_t value) {
    AvailValue(week.availability[static_cast<size_t>(pos / kBlockValues)], pos % kBlockValues) = value;
}

// Every failure leaves through Invalid(), so callers can tell a damaged file from one that could
// not be read.
Result<ScheduleFileData> Parse(const QByteArray& bytes) {
    RecordReader in(bytes);
    if (in.records() < 2)
        return Invalid(QStringLiteral("The file is too short."));
    if (!HoldsCheck(in, 1, kLeadingCheck))
        return Invalid(QStringLiteral("Record 1 does not hold %1.").arg(kLeadingCheck));
    auto count = in.tagged(2);
    if (!count)
        return Invalid(count.error().what);
    const double rows = count->toDouble();
    // Written as negated comparisons so that a NaN is refused too: it fails every comparison and
    // ends here.
    if (!(rows > -0.5))
        return Invalid(QStringLiteral("The number of employees is negative."));
    if (!(rows < std::numeric_limits<std::int16_t>::max() + 0.5))
        return Invalid(QStringLiteral("The number of employees is too large."));
    const Layout l(count->toInt16());
    if (in.records() < l.T + 2)
        return Invalid(QStringLiteral("The file ends before the week of %1 employees does.").arg(l.n));
    if (!HoldsCheck(in, l.T + 2, kTrailingCheck))
        return Invalid(QStringLiteral("Record %1 does not hold %2.").arg(l.T + 2).arg(kTrailingCheck));
    // The availability blocks run past the trailing check value; a file cut
    // inside them has lost weeks' availability that would silently read as
    // "not available". The last record holds one raw value.
    if (bytes.size() < (l.last - 1) * kRec + 2)
        return Invalid(
            QStringLiteral("The file ends at byte %1, before record %2 of its week of %3 employees.")
                .arg(bytes.size())
                .arg(l.last)
                .arg(l.n));

    std::vector<std::int32_t> overlaid;
    ForEachOverlaidValue(l, [&](std::int32_t pos) { overlaid.push_back(pos); });
    const auto overlaidCount = static_cast<qint64>(overlaid.size());
    const qint64 checkRecord = KeptCheckRecord(l, overlaidCount);
    std::shared_ptr<KeptCheck> check;
    // Weeks of no or one employee have nothing overlaid and need no check. For a large week the
    // hashing starts here and runs beside the reading below.
    if (overlaidCount > 0) {
        if (const std::optional<std::int32_t> stored = KeptPartCheck(in, l, checkRecord))
            check = std::make_shared<KeptCheck>(bytes, (checkRecord - 1) * kRec, *stored);
    }

    ScheduleFileData week;
    const auto n = static_cast<size_t>(l.n);
    week.rows = static_cast<int>(l.n);
    week.cells.resize(n);
    week.availability.resize(n);
    week.ids.resize(n);
    week.hours.resize(n);
    auto unreadable = [](qint64 r) { return Invalid(QStringLiteral("Record %1 cannot be read.").arg(r)); };
    for (size_t e = 0; e < n; ++e) {
        for (int d = 0; d < 7; ++d) {
            ShiftCell& c = week.cells[e][static_cast<size_t>(d)];
            std::int16_t* values[] = {&c.flag, &c.start, &c.end, &c.shift};
            for (int k = 0; k < 4; ++k) {
                const qint64 r = Layout::cell(static_cast<qint64>(e), d, k);
                if (!in.int16(r, *values[k]))
                    return unreadable(r);
            }
        }
        // Reads the whole block, including records that by now hold ids, hours or closing values.
        // Those positions get wrong numbers here and are overwritten once the rows are done.
        for (int k = 0; k < kBlockValues; ++k)
            AvailValue(week.availability[e], k) = in.raw(l.block(static_cast<qint64>(e), k));
        week.ids[e] = in.raw(l.I + static_cast<qint64>(e));
        if (!in.real(l.H + static_cast<qint64>(e), week.hours[e]))
            return unreadable(l.H + static_cast<qint64>(e));
    }
    if (!in.int16(l.T, week.dept))
        return unreadable(l.T);
    auto date = in.tagged(l.T + 1);
    if (!date)
        return unreadable(l.T + 1);
    week.weekStart = date->toText();

    // The overlaid values as the part after the last record keeps them, to
    // be taken back should its check value not hold; without that part they
    // are lost.
    for (qint64 i = 0; i < overlaidCount; ++i)
        SetOverlaid(week, overlaid[static_cast<size_t>(i)], check ? in.raw(l.last + 3 + i) : std::int16_t{0});
    // The positions go to one of two places: with the check while it is pending, or straight to
    // lostAvailability when there was no usable kept part and they were set to zero.
    if (check) {
        check->overlaid = std::move(overlaid);
        week.unsettled = std::move(check);
    } else {
        week.lostAvailability = std::move(overlaid);
    }
    return week;
}

}  // namespace

// Waits for the check if it still runs. True means the kept values were taken back: their
// positions are zero, whatever was put there since, and are listed as lost. False means nothing
// changed, because the check held or none was pending.
bool SettleKeptAvailability(ScheduleFileData& week) {
    // The move leaves week.unsettled empty, so a second call does nothing.
    const std::shared_ptr<KeptCheck> check = std::move(week.unsettled);
    if (!check || check->holds())
        return false;
    for (std::int32_t pos : check->overlaid)
        SetOverlaid(week, pos, 0);
    // Copied and not moved, since a copy of the week made earlier may share this check and still
    // have to settle it.
    week.lostAvailability = check->overlaid;
    return true;
}

// The overlaid availability may still turn out wrong; it counts only after
// SettleKeptAvailability() has run on the result.
Result<ScheduleFileData> ParseScheduleFileUnsettled(const QByteArray& bytes) {
    return Parse(bytes);
}

Result<ScheduleFileData> ParseScheduleFile(const QByteArray& bytes) {
    Result<ScheduleFileData> week = Parse(bytes);
    if (week)
        SettleKeptAvailability(week.value());
    return week;
}

namespace {

// Without contents the week comes back settled. With contents it comes back unsettled, and the
// caller gets what was read together with the rest of the file.
Result<ScheduleFileData> ReadWeek(const QString& path, KnownContents* contents) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileError(QStringLiteral("Cannot read"), path, file.errorString());
    // Read only as far as a week of the stored count reaches, so a large file
    // that is not a schedule costs no more than its first records.
    QByteArray bytes = file.read(2 * kRec);
    qint64 wanted = bytes.size();
    if (bytes.size() == 2 * kRec) {
        auto count = TaggedValue::Decode(QByteArrayView(bytes).sliced(kRec));
        // The same bounds as in Parse(). A count outside them leaves wanted at two records, and
        // Parse() then reports what is wrong.
        if (count && count->toDouble() > -0.5 &&
            count->toDouble() < std::numeric_limits<std::int16_t>::max() + 0.5) {
            const Layout l(count->toInt16());
            // The kept part is included: a week of two employees is read up to record 136 and no
            // further.
            wanted = KeptCheckRecord(l, OverlaidCount(l)) * kRec;
        }
    }
    // A file's week is read into place; appending read blocks would copy a
    // large week once more.
    if (const qint64 present = file.isSequential() ? 0 : std::min(wanted, file.size());
        present > bytes.size()) {
        qint64 have = bytes.size();
        bytes.resize(present);
        while (have < present) {
            const qint64 got = file.read(bytes.data() + have, present - have);
            if (got <= 0)
                break;
            have += got;
        }
        // A file that ended early must not pass with the zeros of the resize as its records.
        bytes.truncate(have);
    }
    // Takes what the block above did not: all the rest from a sequential file such as a pipe,
    // whose size is not known beforehand.
    while (bytes.size() < wanted) {
        const QByteArray more = file.read(wanted - bytes.size());
        if (more.isEmpty())
            break;
        bytes += more;
    }
    // Both loops stop on an error just as they do at the end of the file, so only this test tells
    // them apart.
    if (file.error() != QFileDevice::NoError)
        return FileError(QStringLiteral("Cannot read"), path, file.errorString());
    if (!contents)
        return ParseScheduleFile(bytes);
    // Parsed before bytes is moved away in the next step. A week that does not parse still fills
    // contents, but when the rest cannot be read that error replaces the week and contents stays
    // untouched.
    Result<ScheduleFileData> week = ParseScheduleFileUnsettled(bytes);
    std::optional<KnownContents> read = KnownContents::WithRest(std::move(bytes), file);
    if (!read)
        return FileError(QStringLiteral("Cannot read"), path, file.errorString());
    *contents = std::move(*read);
    return week;
}

}  // namespace

Result<ScheduleFileData> ReadScheduleFile(const QString& path) {
    return ReadWeek(path, nullptr);
}

// The week comes back unsettled, so the caller has to run SettleKeptAvailability() on it.
Result<ScheduleFileData> ReadScheduleFile(const QString& path, KnownContents& contents) {
    return ReadWeek(path, &contents);
}

bool IsDamagedSchedule(const Error& error) {
    // Goes by the text alone, so an error wrapped in another message no longer counts as damage.
    return error.what == kInvalidWhat;
}

// Takes each lost value from the permanent availability of the table entry with the row's own
// index. Rows beyond the table keep their zeros. It must run after settling, which is what may
// fill lostAvailability.
void FillLostAvailability(ScheduleFileData& data, const std::vector<EmployeeRecord>& empTable) {
    for (std::int32_t pos : data.lostAvailability) {
        const auto j = static_cast<size_t>(pos / kBlockValues);
        if (j < empTable.size() && j < data.availability.size())
            AvailValue(data.availability[j], pos % kBlockValues) =
                AvailValue(empTable[j].permAvail, pos % kBlockValues);
    }
}

// Leaves the last record zero for the seal; until that is written, the kept part does not pass its
// check. The refusals all come before seal is started, so a failed build leaves no thread waiting.
Result<QByteArray> BuildUnsealedScheduleFile(const Tables& t, ScheduleSeal* seal) {
    const qint64 rows = t.SchedEmpCount;
    // The count is stored as a 16-bit value, and Parse() accepts the same range.
    if (rows < 0 || rows > std::numeric_limits<std::int16_t>::max())
        return Error{QStringLiteral("A schedule file holds 0 to 32767 employees, not %1.").arg(rows), {}};
    const auto n = static_cast<size_t>(rows);
    if (t.Sched.size() < n || t.EmpHours.size() < n || t.SchedEmp.size() < n)
        return Error{QStringLiteral("The week's tables hold fewer than its %1 employees.").arg(rows), {}};
    const QByteArray date = EncodeStoredText(t.WeekStart);
    // put() copies a value without checking its length, so a date that does not fit its record has
    // to be stopped here.
    if (date.size() > kMaxDateBytes)
        return Error{QStringLiteral("The week's starting date \"%1\" is longer than the %2 characters "
                                    "a schedule file holds.")
                         .arg(t.WeekStart)
                         .arg(kMaxDateBytes),
                     {}};

    const Layout l(rows);
    const qint64 keptCount = OverlaidCount(l);
    const qint64 checkRecord = KeptCheckRecord(l, keptCount);
    QByteArray out(checkRecord * kRec, '\0');
    // Stays valid to the end because out is never resized; the seal's thread reads through it as
    // well.
    char* base = out.data();
    // A later value replaces the whole record, as the layout's order wants.
    auto put = [&](qint64 r, const QByteArray& value) {
        char* p = base + (r - 1) * kRec;
        // Clears the record first, since a shorter value would otherwise leave bytes of the one it
        // replaces.
        std::memset(p, 0, kRec);
        std::memcpy(p, value.constData(), static_cast<size_t>(value.size()));
    };
    auto putInt16 = [&](qint64 r, std::int16_t v) {
        char* p = base + (r - 1) * kRec;
        std::memset(p, 0, kRec);
        qToLittleEndian<std::int16_t>(TaggedValue::Int16, p);
        qToLittleEndian<std::int16_t>(v, p + 2);
    };
    auto putRaw = [&](qint64 r, std::int16_t v) {
        char* p = base + (r - 1) * kRec;
        std::memset(p, 0, kRec);
        qToLittleEndian<std::int16_t>(v, p);
    };
    const auto tableSize = static_cast<qint64>(t.EmpTable.size());
    // Blocks follow the order of EmpTable, not of SchedEmp; a row beyond the table gets zeros.
    auto blockValue = [&](qint64 j, int k) -> std::int16_t {
        return j < tableSize ? AvailValue(t.EmpTable[static_cast<size_t>(j)].weekAvail, k) : std::int16_t{0};
    };

    putInt16(1, kLeadingCheck);
    putInt16(2, static_cast<std::int16_t>(rows));
    for (size_t e = 0; e < n; ++e) {
        for (int d = 0; d < 7; ++d) {
            const ShiftCell& c = t.Sched[e][static_cast<size_t>(d)];
            const std::int16_t values[] = {c.flag, c.start, c.end, c.shift};
            for (int k = 0; k < 4; ++k)
                putInt16(Layout::cell(static_cast<qint64>(e), d, k), values[k]);
        }
    }
    // Nothing later goes below the first availability block.
    if (seal)
        seal->begin(base, (l.R - 1) * kRec);
    // One block more than there are rows, as the layout's last record expects. Blocks must come
    // before ids, hours and closing values, which overwrite part of them: for two rows they fill
    // 59 to 79, 82 to 102 and 105 to 125.
    for (qint64 j = 0; j <= rows; ++j)
        for (int k = 0; k < kBlockValues; ++k)
            putRaw(l.block(j, k), blockValue(j, k));
    // Also runs one past the rows: for two rows the ids take 82 to 84, and the first hours value
    // then replaces the zero in 84.
    for (qint64 j = 0; j <= rows; ++j)
        putRaw(l.I + j, j < rows ? t.SchedEmp[static_cast<size_t>(j)].empId : std::int16_t{0});
    for (qint64 j = 0; j <= rows; ++j)
        put(l.H + j, TaggedValue::FromFloat32(j < rows ? t.EmpHours[static_cast<size_t>(j)] : 0.0f).encode());
    putInt16(l.T, t.SchedDept);
    put(l.T + 1, TaggedValue::FromBytes(date).encode());
    putInt16(l.T + 2, kTrailingCheck);

    put(l.last + 1, TaggedValue::FromBytes(QByteArray(kKeptMarker)).encode());
    putInt16(l.last + 2, kKeptVersion);
    qint64 i = 0;
    ForEachOverlaidValue(l, [&](std::int32_t pos) {
        // Taken from the tables again, because the records in the blocks have been overwritten by
        // now.
        putRaw(l.last + 3 + i++, blockValue(pos / kBlockValues, pos % kBlockValues));
    });
    return out;
}

namespace {

// size must be that of the whole file, whose last record is the check record. The digest must
// cover everything before it.
void PutSeal(char* bytes, qsizetype size, const QByteArray& digest) {
    const qsizetype head = size - kRec;
    const QByteArray check =
        TaggedValue::FromInt32(qFromLittleEndian<std::int32_t>(digest.constData())).encode();
    std::memset(bytes + head, 0, kRec);
    std::memcpy(bytes + head, check.constData(), static_cast<size_t>(check.size()));
}

}  // namespace

void SealScheduleFile(char* bytes, qsizetype size) {
    PutSeal(bytes, size,
            QCryptographicHash::hash(QByteArrayView(bytes, size - kRec), QCryptographicHash::Md5));
}

// bytes and size pass from the building thread to the hashing one under mutex. A size of -1 means
// the build is not finished, 0 that it was given up, and a larger one that the file is complete.
struct ScheduleSeal::State {
    std::mutex mutex;
    std::condition_variable built;
    char* bytes = nullptr;
    qsizetype size = -1;
    std::thread thread;
};

ScheduleSeal::ScheduleSeal() : state_(std::make_unique<State>()) {}

ScheduleSeal::~ScheduleSeal() {
    if (state_->thread.joinable()) {
        // A build that ended early never finishes its seal.
        {
            const std::lock_guard lock(state_->mutex);
            // Wakes the thread with a size too small to seal, so it ends without touching the
            // bytes. After finish() the size is left alone, and the join waits for the real seal.
            if (state_->size < 0)
                state_->size = 0;
        }
        state_->built.notify_all();
        state_->thread.join();
    }
}

// Call it once for each seal: assigning over a running thread would end the program. The first
// final bytes must not change from here on, and the buffer must stay in place until the thread is
// joined.
void ScheduleSeal::begin(const char* bytes, qsizetype final) {
    State* s = state_.get();
    s->thread = std::thread([s, bytes, final] {
        QCryptographicHash md5(QCryptographicHash::Md5);
        md5.addData(QByteArrayView(bytes, final));
        std::unique_lock lock(s->mutex);
        // The condition also covers a finish() that came before this wait, whose notification
        // would otherwise be missed.
        s->built.wait(lock, [s] { return s->size >= 0; });
        char* const whole = s->bytes;
        const qsizetype size = s->size;
        lock.unlock();
        if (size < final + kRec)
            return;
        // Goes on where the first part stopped, which gives the same digest as hashing in one go.
        // For two rows 58 records were hashed ahead, 77 follow here, and record 136 takes the
        // result.
        md5.addData(QByteArrayView(whole + final, size - kRec - final));
        PutSeal(whole, size, md5.result());
    });
}

// Returns while the thread may still be hashing, so the bytes must be neither changed nor freed,
// nor the last record read, before wait(). Without a thread the seal is written before it returns.
void ScheduleSeal::finish(char* bytes, qsizetype size) {
    if (!state_->thread.joinable()) {
        SealScheduleFile(bytes, size);
        return;
    }
    {
        const std::lock_guard lock(state_->mutex);
        state_->bytes = bytes;
        state_->size = size;
    }
    state_->built.notify_all();
}

// Only after finish(): a thread that was begun but never given the finished bytes would keep this
// waiting for good.
void ScheduleSeal::wait() {
    if (state_->thread.joinable())
        state_->thread.join();
}

Result<QByteArray> BuildScheduleFile(const Tables& t) {
    auto bytes = BuildUnsealedScheduleFile(t);
    if (bytes)
        SealScheduleFile(bytes.value().data(), bytes.value().size());
    return bytes;
}

Result<QByteArray> BuildUnsealedScheduleFileFor(const Tables& t, const QString& path, ScheduleSeal* seal) {
    auto bytes = BuildUnsealedScheduleFile(t, seal);
    // The builder's message becomes the reason, under a first line that names the file.
    if (!bytes)
        return Error{QStringLiteral("Cannot save %1").arg(QDir::toNativeSeparators(path)),
                     bytes.error().what};
    return bytes;
}

Result<QByteArray> BuildScheduleFileFor(const Tables& t, const QString& path) {
    auto bytes = BuildUnsealedScheduleFileFor(t, path);
    if (bytes)
        SealScheduleFile(bytes.value().data(), bytes.value().size());
    return bytes;
}

Status WriteScheduleFile(const Tables& t, const QString& path, FileAccess access) {
    // The file is built and sealed in memory first, so a week that is refused never touches the
    // one on disk.
    auto bytes = BuildScheduleFileFor(t, path);
    if (!bytes)
        return bytes.error();
    return SaveWholeFile(path, bytes.value(), access);
}

}  // namespace qv
