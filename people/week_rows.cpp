#include "people/week_rows.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/week_build.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace qv {

namespace {

// The week's row of an employee id, -1 when it has none.
int RowOf(const Tables& t, std::int16_t empId) {
    for (int e = t.weekRows(t.SchedEmp) - 1; e >= 0; --e)
        if (t.schedEmp(e).empId == empId)
            return e;
    return -1;
}

bool WeekShown(const Tables& t) {
    const size_t n = CountOf(t.SchedEmpCount);
    return t.WeekOpen && t.SchedEmp.size() >= n && t.Sched.size() >= n && t.EmpHours.size() >= n &&
           t.EmpDays.size() >= n && t.AvailFlag.size() >= n && t.AvailStart.size() >= n &&
           t.AvailEnd.size() >= n;
}

// The row of an employee leaving the shown week, -1 when he has none; with
// no week shown, the week's count follows the employee table.
int ShownRowOf(Tables& t, std::int16_t empId) {
    if (!WeekShown(t)) {
        t.SchedEmpCount = t.EmpCount;
        return -1;
    }
    return RowOf(t, empId);
}

void SetAvailability(Tables& t, int e, const EmployeeRecord& r) {
    for (size_t d = 0; d < 7; ++d) {
        t.AvailFlag[Ix(e)][d] =
            DayOffOn(t.DaysOff, r.empId, static_cast<int>(d)) ? std::int16_t{0} : r.weekAvail[d].flag;
        t.AvailStart[Ix(e)][d] = r.weekAvail[d].from;
        t.AvailEnd[Ix(e)][d] = r.weekAvail[d].to;
    }
}

// The terms columns of one row, as ShowEmployeeTerms writes them for all:
// one employee must not cost a rewrite of every row of a large week.
void ShowTerms(Context& ctx, int e) {
    const EmployeeRecord& r = ctx.t.schedEmp(e);
    const int row = ctx.t.FirstEmpRow + e;
    ctx.grid.setText(row, ScheduleGrid::kWageCol, ctx.regional.money(r.wage));
    ctx.grid.setText(row, ScheduleGrid::kFullPartCol,
                     r.fullTime != 0 ? QStringLiteral("Full") : QStringLiteral("Part"));
    ctx.grid.setText(row, ScheduleGrid::kPayTypeCol,
                     r.hourly != 0     ? QStringLiteral("Hourly")
                     : r.salaried != 0 ? QStringLiteral("Salaried")
                                       : QStringLiteral("Commission"));
    ctx.grid.setText(row, ScheduleGrid::kSchedTypeCol,
                     r.autoSched != 0 ? QStringLiteral("Auto") : QStringLiteral("Manual"));
}

// Name, terms and the unavailable marks of one row; cells holding a shift
// keep it.
void ShowRow(Context& ctx, int e) {
    Tables& t = ctx.t;
    const int row = t.FirstEmpRow + e;
    ctx.grid.setText(row, 0, GridName(t.schedEmp(e), t.SchedDept));
    ShowAvailability(ctx, e);
    ShowTerms(ctx, e);
}

// Takes row e out of the week with its shifts, hours and coverage; later
// rows move up.
void TakeOutRow(Context& ctx, int e) {
    Tables& t = ctx.t;
    const auto at = static_cast<std::ptrdiff_t>(e);
    t.SchedEmp.erase(t.SchedEmp.begin() + at);
    t.Sched.erase(t.Sched.begin() + at);
    t.EmpHours.erase(t.EmpHours.begin() + at);
    t.EmpDays.erase(t.EmpDays.begin() + at);
    t.AvailFlag.erase(t.AvailFlag.begin() + at);
    t.AvailStart.erase(t.AvailStart.begin() + at);
    t.AvailEnd.erase(t.AvailEnd.begin() + at);
    t.SchedEmpCount -= 1;
    if (e == t.SchedEmpCount) {
        // The last row: only its cells go.
        const int row = t.FirstEmpRow + e;
        for (int col = 0; col < ScheduleGrid::kColumns; ++col)
            ctx.grid.setText(row, col, QString());
        ctx.totals.rows.resize(SizeIn(ctx.totals.rows, t.SchedEmpCount));
        for (auto& day : t.Coverage)
            day.fill(0);
        RecountCoverage(t);
        RecalcTotals(ctx);
    } else {
        ShowWeek(ctx);
    }
}

}  // namespace

void RestartWeekHistory(Context& ctx) {
    ++ctx.t.WeekNumber;
}

AddedWeekRow AddWeekRow(Context& ctx, const EmployeeRecord& record) {
    Tables& t = ctx.t;
    const AddedWeekRow added{ctx.grid.rowCount(), t.Dirty, t.WeekNumber, t.WeekChanges};
    if (!WeekShown(t)) {
        t.SchedEmpCount = t.EmpCount;
        return added;
    }
    // Marked before the grid shows the row, so that whatever follows the
    // grid sees the week changed.
    MarkWeekChanged(t);
    const int e = t.SchedEmpCount;
    t.SchedEmp.resize(Ix(e));
    t.Sched.resize(Ix(e));
    t.EmpHours.resize(Ix(e));
    t.EmpDays.resize(Ix(e));
    t.AvailFlag.resize(Ix(e));
    t.AvailStart.resize(Ix(e));
    t.AvailEnd.resize(Ix(e));
    t.SchedEmp.push_back(record);
    t.Sched.push_back(WeekCells{});
    t.EmpHours.push_back(0.0F);
    t.EmpDays.push_back(0);
    t.AvailFlag.emplace_back();
    t.AvailStart.emplace_back();
    t.AvailEnd.emplace_back();
    SetAvailability(t, e, record);
    t.SchedEmpCount += 1;
    RestartWeekHistory(ctx);
    SizeGridForWeek(ctx);
    ShowRow(ctx, e);
    RecalcTotals(ctx);
    return added;
}

void AddWeekRows(Context& ctx, std::span<const EmployeeRecord> records) {
    Tables& t = ctx.t;
    if (!WeekShown(t)) {
        t.SchedEmpCount = t.EmpCount;
        return;
    }
    if (records.empty())
        return;
    MarkWeekChanged(t);
    const auto first = static_cast<size_t>(t.SchedEmpCount);
    const size_t n = first + records.size();
    t.SchedEmp.resize(first);
    t.SchedEmp.insert(t.SchedEmp.end(), records.begin(), records.end());
    t.Sched.resize(n);
    t.EmpHours.resize(n);
    t.EmpDays.resize(n);
    t.AvailFlag.resize(n);
    t.AvailStart.resize(n);
    t.AvailEnd.resize(n);
    for (size_t e = first; e < n; ++e) {
        t.Sched[e] = WeekCells{};
        t.EmpHours[e] = 0.0F;
        t.EmpDays[e] = 0;
        SetAvailability(t, e, t.SchedEmp[e]);
    }
    t.SchedEmpCount = static_cast<int>(n);
    RestartWeekHistory(ctx);
    ScheduleGrid::Batch batch(ctx.grid);
    SizeGridForWeek(ctx);
    for (size_t e = first; e < n; ++e)
        ShowRow(ctx, static_cast<int>(e));
    RecalcTotals(ctx);
}

void RefreshWeekRow(Context& ctx, const EmployeeRecord& record) {
    Tables& t = ctx.t;
    if (!WeekShown(t))
        return;
    const int e = RowOf(t, record.empId);
    if (e < 0)
        return;
    t.schedEmp(e) = record;
    SetAvailability(t, e, record);
    ShowRow(ctx, e);
    RecalcTotals(ctx);
}

void FollowWeekAvailability(Context& ctx) {
    Tables& t = ctx.t;
    if (!WeekShown(t))
        return;
    const size_t count = SizeIn(t.EmpTable, t.EmpCount);
    std::unordered_map<std::int16_t, const EmployeeRecord*> byId;
    byId.reserve(count);
    for (size_t k = 0; k < count; ++k)
        byId.try_emplace(t.EmpTable[k].empId, &t.EmpTable[k]);
    std::vector<int> changed;
    bool weekChanged = false;
    for (int e = 0; e < t.SchedEmpCount; ++e) {
        EmployeeRecord& row = t.schedEmp(e);
        const auto found = byId.find(row.empId);
        if (found == byId.end() ||
            (found->second->weekAvail == row.weekAvail && found->second->permAvail == row.permAvail))
            continue;
        weekChanged = weekChanged || found->second->weekAvail != row.weekAvail;
        row.weekAvail = found->second->weekAvail;
        row.permAvail = found->second->permAvail;
        SetAvailability(t, e, row);
        changed.push_back(e);
    }
    ShowAvailability(ctx, changed);
    // The steps kept so far hold the rows' old availability: taking one back
    // must not bring it back with the shifts.
    if (weekChanged)
        RestartWeekHistory(ctx);
}

void RemoveWeekRow(Context& ctx, std::int16_t empId) {
    Tables& t = ctx.t;
    const int e = ShownRowOf(t, empId);
    if (e < 0)
        return;
    MarkWeekChanged(t);
    RestartWeekHistory(ctx);
    TakeOutRow(ctx, e);
}

void TakeBackWeekRow(Context& ctx, std::int16_t empId, const AddedWeekRow& added) {
    Tables& t = ctx.t;
    const int e = ShownRowOf(t, empId);
    if (e < 0)
        return;
    // The state goes back first, so that whatever follows the grid sees the
    // week as it was.
    t.Dirty = added.dirty;
    t.WeekNumber = added.weekNumber;
    t.WeekChanges = added.weekChanges;
    TakeOutRow(ctx, e);
    if (added.gridRows < ctx.grid.rowCount())
        ctx.grid.setRowCount(added.gridRows);
}

}  // namespace qv
