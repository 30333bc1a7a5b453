/*
 * Carries the shifts of the open week into a fresh one seven days later. The shifts are first
 * copied out of the tables, then NewSchedule puts the new week in their place, and each shift is
 * matched to its new row by employee id and either added or counted under the reason it was left
 * out. That order is essential, because the old and the new week use the same tables.
 * NextWeekMessage turns the counts into the summary text.
 */
#include "schedule/next_week.h"

#include "model/format.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/prompts.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/file_commands.h"
#include "schedule/grid_build.h"
#include "schedule/week_build.h"

#include <unordered_map>
#include <vector>

namespace qv {

namespace {

// Holds the employee's id and not the row, since the same employee may stand in another row of the
// new week.
struct Shift {
    std::int16_t empId;
    int day;
    ShiftCell cell;
};

QString Shifts(int n) {
    return n == 1 ? QStringLiteral("1 shift") : QStringLiteral("%1 shifts").arg(n);
}

}  // namespace

std::optional<NextWeekCopy> CopyToNextWeek(Context& ctx) {
    Tables& t = ctx.t;
    if (!t.WeekOpen)
        return std::nullopt;
    const QDate start = WeekStartDate(t.WeekStart);
    if (!start.isValid()) {
        ctx.prompts.messageBox(QStringLiteral("The open week's starting date cannot be read."),
                               Msg::Exclamation);
        return std::nullopt;
    }
    if (!CloseRequest(ctx))
        return std::nullopt;

    NextWeekCopy copy;
    std::vector<Shift> shifts;
    // The count and both tables bound the rows, and a negative count reads as zero.
    const size_t rows =
        std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(), t.Sched.size()});
    for (size_t e = 0; e < rows; ++e) {
        // Shifts on a row without an employee have no id to be matched by, so they are counted as
        // dropped straight away.
        const bool gone = IsNoEmployee(t.SchedEmp[e]);
        for (int d = 0; d < 7; ++d) {
            const ShiftCell& c = t.Sched[e][static_cast<size_t>(d)];
            if (c.flag != kTrue)
                continue;
            if (gone)
                ++copy.goneEmployee;
            else
                shifts.push_back({t.SchedEmp[e].empId, d, c});
        }
    }

    // A new week as New Schedule makes it: the rows of today's employee
    // file, the week's availability from the permanent one.
    copy.weekStart = start.addDays(7).toString(QStringLiteral("MM/dd/yy"));
    // NewSchedule gets nothing but ctx, so the new date has to be in the tables before the call.
    t.WeekStart = copy.weekStart;
    NewSchedule(ctx);

    std::unordered_map<std::int16_t, size_t> entryOfId;
    entryOfId.reserve(t.EmpTable.size());
    // Should an id occur twice, try_emplace keeps its first entry, here and for the rows below.
    for (size_t k = 0; k < t.EmpTable.size(); ++k)
        entryOfId.try_emplace(t.EmpTable[k].empId, k);
    std::unordered_map<std::int16_t, int> rowOfId;
    const int n = std::min(t.SchedEmpCount, static_cast<int>(t.SchedEmp.size()));
    rowOfId.reserve(static_cast<size_t>(n));
    {
        ScheduleGrid::Batch batch(ctx.grid);
        // The new week is available as the employee file now holds it for
        // that week (New Schedule starts it from the permanent availability),
        // and the grid shows it so.
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& row = t.SchedEmp[static_cast<size_t>(e)];
            rowOfId.try_emplace(row.empId, e);
            // A row whose id is not in EmpTable keeps the availability New Schedule gave it.
            if (const auto k = entryOfId.find(row.empId); k != entryOfId.end())
                row.weekAvail = t.EmpTable[k->second].weekAvail;
            for (int d = 0; d < 7; ++d)
                ctx.grid.setText(t.FirstEmpRow + e, d + 1, QString());
        }
        // The day cells are blanked first so that the marks set here are not wiped, and the flags
        // are filled after weekAvail is in the rows because the loop below tests them.
        FillAvailability(t);
        MarkUnavailableDays(ctx);

        for (const Shift& s : shifts) {
            const auto found = rowOfId.find(s.empId);
            if (found == rowOfId.end()) {
                // The id has no row in the new week; the archive tells the two reasons apart.
                ++(t.ArchivedIds.contains(s.empId) ? copy.archived : copy.goneEmployee);
                continue;
            }
            const int e = found->second;
            // Days off are tested before availability, so a shift that fails both is counted once,
            // as time off.
            if (DayOffOn(t.DaysOff, s.empId, s.day)) {
                ++copy.timeOff;
                continue;
            }
            if (t.AvailFlag[static_cast<size_t>(e)][static_cast<size_t>(s.day)] == 0) {
                ++copy.unavailable;
                continue;
            }
            // The times are kept as they were, but the fit is worked out again for the new week's
            // day.
            AddShift(t, e, s.day, s.cell.start, s.cell.end, FitShift(t, s.day, s.cell.start));
            ctx.grid.setText(t.FirstEmpRow + e, s.day + 1, ShiftText(t.TimeLabel, s.cell.start, s.cell.end));
            ++copy.copied;
        }
        // One recalculation after the last shift covers them all, still inside the batch.
        RecalcTotals(ctx);
    }
    return copy;
}

QString NextWeekMessage(const NextWeekCopy& copy) {
    QString text = QStringLiteral("Copied %1 to the week of %2.").arg(Shifts(copy.copied), copy.weekStart);
    // Each collected shift falls under exactly one count, so copied and dropped together make up
    // the old week's shifts.
    const int dropped = copy.goneEmployee + copy.unavailable + copy.timeOff + copy.archived;
    if (dropped == 0)
        return text;
    QStringList why;
    if (copy.goneEmployee > 0)
        why << QStringLiteral("%1 of employees no longer in the employee file").arg(copy.goneEmployee);
    if (copy.unavailable > 0)
        why << QStringLiteral("%1 on days the employee is not available").arg(copy.unavailable);
    if (copy.timeOff > 0)
        why << QStringLiteral("%1 on the employee's days off").arg(copy.timeOff);
    if (copy.archived > 0)
        why << QStringLiteral("%1 of archived employees").arg(copy.archived);
    return text + u'\r' +
           QStringLiteral("%1 dropped: %2.")
               .arg(dropped == 1 ? QStringLiteral("1 shift was")
                                 : QStringLiteral("%1 shifts were").arg(dropped),
                    why.join(QStringLiteral(", ")));
}

}  // namespace qv
