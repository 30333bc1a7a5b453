#pragma once

// The week the benchmarks of the labour rules check: n employees with
// shifts of 8 hours Monday to Friday, a quarter of them minors.

#include "bench/bench_app.h"
#include "model/format.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/labour_rules.h"

namespace qv::bench {

// n employees with shifts of 8 hours Monday to Friday, in the grid as a
// full build leaves it.
struct RulesWeek : BenchApp {
    explicit RulesWeek(int n) {
        SizeWeekTables(t, n);
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.birthDate.set(e % 4 == 0 ? QStringLiteral("01/01/82") : QStringLiteral("01/01/60"));
            r.wage = 10;
            r.hourly = kTrue;
        }
        ScheduleGrid::Batch batch(grid);
        SizeGridForWeek(ctx);
        ClearGrid(ctx);
        ShowEmployeeNames(ctx);
        for (int e = 0; e < n; ++e) {
            for (int d = 1; d <= 5; ++d) {
                const int start = 14 + e % 5;
                AddShift(t, e, d, start, start + 16, 1);
                grid.setText(t.FirstEmpRow + e, d + 1, ShiftText(t.TimeLabel, start, start + 16));
            }
        }
        RecalcTotals(ctx);
    }
};

// With range(1) 0 every rule is off and nothing is broken; with 1 every
// rule is on and every shift breaks one (8 hours of at most 7.5), a
// quarter of the employees being minors who break three more.
inline WeekRules Rules(const RulesWeek& week, bool every) {
    WeekRules w;
    w.sunday = QDate(1996, 7, 14);
    if (every) {
        w.rules = LabourRules::UsFederalMinors({});
        w.rules[Rule::MinRest] = {true, 11};
        w.rules[Rule::MaxDaysInRow] = {true, 6};
        w.rules[Rule::MaxDayHours] = {true, 7.5};
        FindMinors(w, week.t);
    }
    return w;
}

}  // namespace qv::bench
