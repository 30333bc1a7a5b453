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
        const auto rows = static_cast<size_t>(n);
        t.SchedEmpCount = n;
        t.SchedEmp.resize(rows);
        t.Sched.assign(rows, WeekCells{});
        t.EmpHours.assign(rows, 0);
        t.EmpDays.assign(rows, 0);
        WeekInts available;
        available.fill(kTrue);
        t.AvailFlag.assign(rows, available);
        t.AvailStart.assign(rows, WeekInts{});
        t.AvailEnd.assign(rows, WeekInts{});
        t.DeptNames = {QStringLiteral("Sales")};
        t.DeptBudgets = {25000};
        t.WeekStart = QStringLiteral("07/14/96");
        t.TimeLabel = SlotTexts();
        for (auto& req : t.ShiftReq)
            req = QStringLiteral("1");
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
