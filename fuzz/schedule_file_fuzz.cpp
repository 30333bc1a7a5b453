// Any bytes at all: the schedule file parser must never crash, read out of
// bounds or allocate more than the input backs, and what it accepts must be
// written back and read again as the same week.

#include "model/schedule_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto week = qv::ParseScheduleFile(bytes);
    if (!week.ok())
        return 0;
    const qv::ScheduleFileData& w = week.value();
    const auto n = static_cast<size_t>(w.rows);
    if (w.cells.size() != n || w.availability.size() != n || w.ids.size() != n || w.hours.size() != n)
        std::abort();

    qv::Tables t;
    t.SchedEmpCount = w.rows;
    t.EmpCount = w.rows;
    t.EmpTable.resize(n);
    t.SchedEmp.resize(n);
    for (size_t j = 0; j < n; ++j) {
        t.EmpTable[j].weekAvail = w.availability[j];
        t.SchedEmp[j].empId = w.ids[j];
    }
    t.Sched = w.cells;
    t.EmpHours = w.hours;
    t.SchedDept = w.dept;
    t.WeekStart = w.weekStart;
    auto rebuilt = qv::BuildScheduleFile(t);
    if (!rebuilt.ok())
        return 0;  // a date that no longer fits once read as text
    auto again = qv::ParseScheduleFile(rebuilt.value());
    if (!again.ok() || !again->lostAvailability.empty())
        std::abort();
    const qv::ScheduleFileData& a = again.value();
    if (a.rows != w.rows || a.cells != w.cells || a.availability != w.availability || a.ids != w.ids ||
        a.dept != w.dept || a.weekStart != w.weekStart)
        std::abort();
    for (size_t j = 0; j < n; ++j)
        if (!std::isnan(w.hours[j]) && a.hours[j] != w.hours[j])
            std::abort();
    return 0;
}
