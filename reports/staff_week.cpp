/*
 * Turns the week's schedule tables into per-employee records with ready-made shift texts, plus the
 * day names and dates to head them. The functions only read the tables and keep nothing between
 * calls except the fixed day names. Day index 0 to 6 means the same day in every array, so names,
 * dates, shifts and hours can be read side by side.
 */
#include "reports/staff_week.h"

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "schedule/grid_build.h"

#include <algorithm>

namespace qv {

const std::array<QString, 7>& StaffDayNames() {
    static const std::array<QString, 7> names{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                              QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                              QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                              QStringLiteral("Saturday")};
    return names;
}

std::vector<StaffWeek> StaffWeeks(const Tables& t) {
    // A negative count becomes 0 before the cast; cast directly it would turn huge and the table
    // sizes alone would set the limit.
    const size_t rows = std::min({static_cast<size_t>(std::max(t.SchedEmpCount, 0)), t.SchedEmp.size(),
                                  t.Sched.size(), t.EmpHours.size()});
    ShiftTexts texts(t.TimeLabel);
    std::vector<StaffWeek> weeks;
    weeks.reserve(rows);
    for (size_t e = 0; e < rows; ++e) {
        const EmployeeRecord& emp = t.SchedEmp[e];
        if (IsNoEmployee(emp))
            continue;
        StaffWeek w;
        w.row = e;
        w.name = DisplayName(emp).trimmed();
        // Taken from the table, not summed from the day hours below.
        w.weekHours = t.EmpHours[e];
        for (size_t d = 0; d < 7; ++d) {
            const ShiftCell& cell = t.Sched[e][d];
            if (cell.flag == 0 || cell.start < 0 || cell.end > 48 || cell.end <= cell.start)
                continue;
            w.shifts[d] = texts(cell.start, cell.end);
            // Slots are half hours: start 18 and end 35 give 17 slots, 8.5 hours.
            w.hours[d] = static_cast<float>(cell.end - cell.start) * 0.5F;
            w.start[d] = cell.start;
            ++w.shiftCount;
        }
        weeks.push_back(std::move(w));
    }
    return weeks;
}

std::array<QString, 7> StaffDates(const Tables& t, const Regional& regional) {
    std::array<QString, 7> dates;
    const QDate first = WeekStartDate(t.WeekStart);
    if (first.isValid()) {
        for (int d = 0; d < 7; ++d)
            dates[static_cast<size_t>(d)] = regional.shortDate(first.addDays(d));
    }
    return dates;
}

}  // namespace qv
