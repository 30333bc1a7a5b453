/*
 * Moves work rules and availability between the dialogs, the employee table in memory and the
 * files. The short load and store functions work on the current employee, found by Current(), and
 * do nothing when there is none. SaveWeekAvailability merges the table's week availability into
 * freshly read records under the data lock, writes them and only then updates the table.
 * LoadAvailabilityList goes the other way, rereading the table and laying the open week's stored
 * availability over it.
 */
#include "people/availability.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "model/number_text.h"
#include "model/schedule_file.h"
#include "model/tables.h"
#include "people/employee_list.h"
#include "people/employees.h"
#include "people/week_rows.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/platform.h"

#include <algorithm>
#include <limits>
#include <span>
#include <unordered_map>

namespace qv {

namespace {

EmployeeRecord* Current(Tables& t) {
    // CurEmp must lie within both the count and the table's real size, as the two can differ.
    if (t.CurEmp < 0 || t.CurEmp >= t.EmpCount || static_cast<size_t>(t.CurEmp) >= t.EmpTable.size())
        return nullptr;
    return &t.EmpTable[static_cast<size_t>(t.CurEmp)];
}

const EmployeeRecord* Current(const Tables& t) {
    // The cast selects the other overload, which only reads the table; the result is const again
    // for the caller.
    return Current(const_cast<Tables&>(t));
}

// Names from old settings files carry a drive letter and go through the
// drive table; what a file dialog returned is a native path already.
QString DiskPath(const Context& ctx, const QString& name) {
    // "C:\DATA\A.SCH" counts as a drive name; "/home/a.sch" does not and is returned as it is.
    const bool drive = name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter();
    return drive ? ctx.platform.nativePath(name) : name;
}

}  // namespace

std::array<QString, 49> SlotListTexts() {
    return SlotTexts();
}

void LoadWorkRules(const Tables& t, WorkRules& rules) {
    const EmployeeRecord* e = Current(t);
    if (!e)
        return;
    rules.dept = e->dept;
    rules.autoSched = e->autoSched;
    const std::array<std::int16_t, 5> limits{e->minWeekHours, e->maxWeekHours, e->minDayHours, e->maxDayHours,
                                             e->maxDays};
    for (size_t i = 0; i < limits.size(); ++i)
        rules.limits[i] = QString::number(limits[i]);
}

void StoreWorkRules(Tables& t, const WorkRules& rules) {
    EmployeeRecord* e = Current(t);
    if (!e)
        return;
    // A negative department means no selection. Larger values are capped at 32767, the most the
    // field holds.
    if (rules.dept >= 0)
        e->dept =
            static_cast<std::int16_t>(std::min<int>(rules.dept, std::numeric_limits<std::int16_t>::max()));
    e->autoSched = rules.autoSched != 0 ? kTrue : kFalse;
    std::array<std::int16_t*, 5> fields{&e->minWeekHours, &e->maxWeekHours, &e->minDayHours, &e->maxDayHours,
                                        &e->maxDays};
    // "40 hours" is stored as 40. The order of the fields must match the one in LoadWorkRules.
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = ToInt16(LeadingNumber(rules.limits[i]));
}

void LoadPermanentAvailability(const Tables& t, Availability& shown) {
    if (const EmployeeRecord* e = Current(t))
        shown = e->permAvail;
}

void StorePermanentAvailability(Tables& t, const Availability& shown) {
    if (EmployeeRecord* e = Current(t))
        e->permAvail = shown;
}

void LoadWeekAvailability(const Tables& t, Availability& shown) {
    if (const EmployeeRecord* e = Current(t))
        shown = e->weekAvail;
}

Status SaveWeekAvailability(Context& ctx, const Availability& shown) {
    Tables& t = ctx.t;
    EmployeeRecord* e = Current(t);
    if (!e)
        return FileError(QStringLiteral("Cannot use"), t.DatFile,
                         QStringLiteral("There is no employee %1.").arg(qint64{t.CurEmp} + 1));
    // Held from before the read until the function returns, so that the read, the merge and the
    // write form one step for programs that take the same lock.
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    // The week's availability goes into the records as the file holds them
    // now: another program may have changed the rest of them, or added or
    // removed employees, since this table was read.
    const auto counts = ReadEmployeeCounts(t.CfgFile);
    if (!counts)
        return counts.error();
    if (Status present = CheckEmployeeFile(t, counts->count); !present)
        return present;
    const EmployeeFile file(t.DatFile);
    auto stored = file.readAll(counts->count);
    if (!stored)
        return stored.error();
    std::unordered_map<std::int16_t, const Availability*> weekOfId;
    const size_t n = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    weekOfId.reserve(n);
    // Of entries with the same id the first one counts. The map holds pointers into the table,
    // which therefore must not change until the records are merged.
    for (size_t k = 0; k < n; ++k)
        weekOfId.try_emplace(t.EmpTable[k].empId, &t.EmpTable[k].weekAvail);
    // The edited values replace the table's older ones for this employee.
    weekOfId.insert_or_assign(e->empId, &shown);
    std::vector<EmployeeRecord>& records = stored.value();
    // Matching is by id, since positions may have shifted. A record unknown to the table keeps its
    // stored availability, and an employee removed from the file is not put back.
    for (EmployeeRecord& r : records) {
        if (const auto found = weekOfId.find(r.empId); found != weekOfId.end())
            r.weekAvail = *found->second;
    }
    if (Status written = file.write(0, records); !written)
        return written;
    // Only after the write, so a failure leaves the table as it was.
    e->weekAvail = shown;
    FollowWeekAvailability(ctx);
    return {};
}

Status LoadAvailabilityList(Context& ctx, EmployeeList& list) {
    Tables& t = ctx.t;
    Status result = RereadEmployeeTable(t);
    if (result && t.HasFile && !t.Dirty) {
        auto week = ReadScheduleFile(DiskPath(ctx, t.SchedFile));
        if (week) {
            // Must come before the copy, so that the filled-in values reach the table.
            FillLostAvailability(week.value(), t.EmpTable);
            // The week and the table may differ in length; entries past the shorter one keep what
            // they have.
            const size_t n = std::min(week->availability.size(), t.EmpTable.size());
            for (size_t j = 0; j < n; ++j)
                t.EmpTable[j].weekAvail = week->availability[j];
        } else {
            // The table keeps the availability it has.
            result = Error{QStringLiteral("Cannot read the week availability of %1").arg(t.SchedFile),
                           week.error().message()};
        }
    }
    // Filled even after an error, so the caller can show the list along with the message.
    list.fill(t.EmpTable, t.EmpCount);
    return result;
}

}  // namespace qv
