#pragma once

#include "model/employee_record.h"
#include "model/known_contents.h"
#include "model/result.h"
#include "model/save_file.h"
#include "model/tables.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace qv {

class KeptCheck;

// One week as a schedule file holds it: 12-byte records, check values 1668
// and 4871 around the week.
struct ScheduleFileData {
    int rows = 0;                                              // n
    std::vector<WeekCells> cells;                              // n rows
    std::vector<std::array<DayAvailability, 7>> availability;  // blocks 0 .. n-1, by employee-table entry
    std::vector<std::int16_t> ids;                             // n ids
    std::vector<float> hours;                                  // n hours
    std::int16_t dept = 0;
    QString weekStart;
    // Availability values (entry * 21 + day * 3 + field) whose records the
    // ids, hours, department, date and check value took, and which the file
    // could not give back. Empty when the file carries them after its last
    // record; otherwise they read as 0 until FillLostAvailability.
    std::vector<std::int32_t> lostAvailability;
    // While set, the kept values read as the file keeps them but their check
    // value is still being worked out: SettleKeptAvailability decides.
    std::shared_ptr<KeptCheck> unsettled;
};

namespace SchedFileLayout {
inline constexpr int kRecordLength = 12;
inline constexpr std::int16_t kLeadingCheck = 1668;
inline constexpr std::int16_t kTrailingCheck = 4871;
// The record after the layout's last one that opens the kept availability
// values, and the form they are kept in.
inline constexpr char kKeptMarker[] = "QVAV";
inline constexpr std::int16_t kKeptVersion = 1;
}  // namespace SchedFileLayout

// Parses a whole schedule file. Anything that is not a valid week (too
// short, wrong check values, a negative count or one the file cannot hold,
// a value that cannot be read) is an error; nothing is allocated from a
// count the file's size does not back.
Result<ScheduleFileData> ParseScheduleFile(const QByteArray& bytes);
// As above, but the check value of the kept availability, a pass over the
// whole file of its own, may still be running when the week is given back:
// the caller works with the week meanwhile and settles it afterwards.
Result<ScheduleFileData> ParseScheduleFileUnsettled(const QByteArray& bytes);
// Waits for the check value; when it does not hold, the kept values are
// taken back and listed as lost, as a file without them gives them. True
// when the availability changed so, and the week must be taken again.
bool SettleKeptAvailability(ScheduleFileData& week);
// Reads no more of the file than the week its count names can take.
Result<ScheduleFileData> ReadScheduleFile(const QString& path);
// As above, unsettled, and gives what the whole file held, past the week
// too, from the same read.
Result<ScheduleFileData> ReadScheduleFile(const QString& path, KnownContents& contents);
// True for an error of a file that was read but holds no valid week, false
// for one that could not be read at all.
bool IsDamagedSchedule(const Error& error);

// The lost availability values of data, from the permanent availability of
// the same employee-table entry (entries the table lacks stay 0).
void FillLostAvailability(ScheduleFileData& data, const std::vector<EmployeeRecord>& empTable);

// The file's bytes for the open week of t, in the layout's record numbers.
// Availability block j comes from EmpTable[j]. Fails, before anything is
// written, for a starting date that does not fit its record.
Result<QByteArray> BuildScheduleFile(const Tables& t);
// Writes it through a temporary file; a failure leaves any old file intact.
Status WriteScheduleFile(const Tables& t, const QString& path, FileAccess access = FileAccess::Usual);
// BuildScheduleFile, failing as a save of the week to path does.
Result<QByteArray> BuildScheduleFileFor(const Tables& t, const QString& path);
// The same bytes but for the last record, the check value over all before
// it: a pass of its own over the whole week, which a save runs beside
// writing the rest. SealScheduleFile fills it in.
// The check value worked out beside the build: a seal given to the build
// begins with the first records as soon as they are final.
class ScheduleSeal;
Result<QByteArray> BuildUnsealedScheduleFile(const Tables& t, ScheduleSeal* seal = nullptr);
Result<QByteArray> BuildUnsealedScheduleFileFor(const Tables& t, const QString& path,
                                                ScheduleSeal* seal = nullptr);
void SealScheduleFile(char* bytes, qsizetype size);

// Seals a file's bytes on a thread of its own: begun by the build over the
// part it has made final, finished once the rest is built. The bytes must
// stay where they are until wait() returns.
class ScheduleSeal {
public:
    ScheduleSeal();
    ~ScheduleSeal();
    ScheduleSeal(const ScheduleSeal&) = delete;
    ScheduleSeal& operator=(const ScheduleSeal&) = delete;

    // The first final bytes of the file at bytes; the build calls it.
    void begin(const char* bytes, qsizetype final);
    // Every byte is built: the check value over all before the last record
    // goes into it.
    void finish(char* bytes, qsizetype size);
    // Until the last record holds it (nothing to wait for when the seal was
    // never begun).
    void wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qv
