#pragma once

#include "model/days_off.h"
#include "model/employee_record.h"
#include "model/index.h"
#include "model/known_contents.h"
#include "model/tagged_value.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace qv {

// One day's shift of one employee: scheduled flag, start slot, end slot and
// the shift (1 to 3) it is counted for, 0 for none.
struct ShiftCell {
    std::int16_t flag = 0;
    std::int16_t start = 0;
    std::int16_t end = 0;
    std::int16_t shift = 0;
    bool operator==(const ShiftCell&) const = default;
};

using WeekCells = std::array<ShiftCell, 7>;
using WeekInts = std::array<std::int16_t, 7>;

// Defaults for new employees as kept in the configuration file.
struct EmployeeDefaults {
    // As typed: wage, min. hours/week, max. hours/week, min. hours/day,
    // max. hours/day, max. days/week.
    std::array<QString, 6> texts;
    std::int16_t dept = 0;
    // Full time, part time, hourly, salaried, commission.
    std::array<std::int16_t, 5> options{};
};

// The tables every routine works on. One instance lives for the whole run;
// routines receive it explicitly. Names follow the program's own tables.
struct Tables {
    // ---- paths, set once at start-up
    QString DataDir;
    QString CfgFile;
    QString DatFile;
    QString HelpFile;

    // ---- program-wide
    int EmpCount = 0;
    std::vector<EmployeeRecord> EmpTable;
    int CurEmp = 0;
    std::int16_t LastEmpId = 0;
    int DeptCount = 0;
    std::vector<QString> DeptNames;
    std::vector<double> DeptBudgets;
    int SelectedDept = 0;
    std::array<QString, 21> ShiftReq;
    std::array<std::int16_t, 63> ShiftTimes{};
    std::array<std::int16_t, 3> ShiftStart{};
    std::array<std::int16_t, 3> ShiftEnd{};
    std::array<std::int16_t, 3> ShiftSpare{};
    EmployeeDefaults EmpDefaults;
    TaggedValue SpareSetting;
    int GraphDrawMode = 2;
    int GraphPrintType = 0;
    // The data type dialog's answer: -1 none, else a graph kind.
    int GraphDataChoice = -1;

    // ---- the open week (n = SchedEmpCount rows)
    int SchedEmpCount = 0;
    std::vector<EmployeeRecord> SchedEmp;
    std::vector<WeekCells> Sched;
    std::vector<float> EmpHours;
    std::vector<std::int16_t> EmpDays;
    std::array<std::array<std::int16_t, 3>, 7> Coverage{};
    std::vector<WeekInts> AvailFlag;
    std::vector<WeekInts> AvailStart;
    std::vector<WeekInts> AvailEnd;
    // The week's dated time off, by employee id: FillAvailability makes
    // those days unavailable, whatever the weekly availability says.
    DaysOffById DaysOff;
    // Leavers, by employee id: new weeks and automatic filling leave them out.
    std::unordered_set<int> ArchivedIds;
    std::array<QString, 49> TimeLabel;
    std::int16_t SchedDept = 0;
    QString WeekStart;
    double WeekPay = 0;

    // ---- file state of the open week
    QString SchedFile;
    QString PrevSchedFile;
    bool HasFile = false;
    // SchedFile as this program last read or wrote it, so that Save notices
    // a change by another program.
    KnownContents SchedFileContents;
    bool Dirty = false;
    bool WeekOpen = false;
    // Counts the weeks opened or made: a week of another number has a
    // history of its own.
    std::uint64_t WeekNumber = 0;
    // Counts the changes of the open week (MarkWeekChanged), so that the undo
    // history can tell its own changes from those made past it.
    std::uint64_t WeekChanges = 0;

    // ---- the schedule grid's fixed first employee row and paste buffer
    int FirstEmpRow = 5;
    std::int16_t ClipStart = 0;
    std::int16_t ClipEnd = 0;
    std::int16_t ClipShift = 0;
    bool ClipLoaded = false;  // a shift was copied or cut in this run

    // ---- automatic scheduling
    std::array<int, 7> DayOrder{0, 1, 2, 3, 4, 5, 6};

    // ---- the totals mark the shifts still short of their requirement and
    // sum them up in the status panel: set once the week was filled
    // automatically, kept until the week is saved or another one is built or
    // opened
    bool MarkShortCoverage = false;

    // ---- the open week by the routines' int indexes (model/index.h)
    ShiftCell& cell(int e, int d) { return Sched[Ix(e)][Ix(d)]; }
    const ShiftCell& cell(int e, int d) const { return Sched[Ix(e)][Ix(d)]; }
    EmployeeRecord& schedEmp(int e) { return SchedEmp[Ix(e)]; }
    const EmployeeRecord& schedEmp(int e) const { return SchedEmp[Ix(e)]; }
    // The week's rows that every table of the week holds.
    int weekRows(const auto& table) const { return RowsIn(table, SchedEmpCount); }
    // The department's name, empty for none.
    QString deptName(int d) const { return ValueAt(DeptNames, d, QString()); }
    // The departments the name table holds.
    int deptCount() const { return RowsIn(DeptNames, DeptCount); }
};

// Every change of the open week or of what its file holds goes through here.
inline void MarkWeekChanged(Tables& t) {
    t.Dirty = true;
    ++t.WeekChanges;
}

}  // namespace qv
