// The Warnings panel checks the whole open week after every edit and marks
// the cells whose warnings changed: both must fit in a screen frame for the
// largest week a schedule file can hold, even when every shift breaks a
// rule.

#include "bench/bench_app.h"
#include "model/format.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/rule_checks.h"
#include "schedule/week_build.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace qv {
namespace {

// n employees with shifts of 8 hours Monday to Friday, in the grid as a
// full build leaves it.
struct Week : bench::BenchApp {
    explicit Week(int n) {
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
WeekRules Rules(const Week& week, bool every) {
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

void BM_CheckWeek(benchmark::State& state) {
    Week week(static_cast<int>(state.range(0)));
    const WeekRules rules = Rules(week, state.range(1) != 0);
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<RuleWarning> warnings = CheckWeek(week.t, rules);
        found = warnings.size();
        benchmark::DoNotOptimize(warnings.data());
    }
    state.counters["warnings"] = static_cast<double>(found);
}
BENCHMARK(BM_CheckWeek)
    ->ArgsProduct({{50, 1000, 32767}, {0, 1}})
    ->ArgNames({"employees", "broken"})
    ->Unit(benchmark::kMicrosecond);

// One edit as the panel follows it: a shift cut and pasted elsewhere, then
// the whole week checked again and the marks of what changed rewritten.
void BM_EditThenCheck(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Week week(n);
    const WeekRules rules = Rules(week, state.range(1) != 0);
    WarningMarks marks;
    marks.show(week.grid, week.t, rules, CheckWeek(week.t, rules), {}, week.regional);
    std::pair<int, int> from{n / 2, 1};
    std::pair<int, int> to{n - 1, 0};
    for (auto _ : state) {
        week.grid.currentRow = week.t.FirstEmpRow + from.first;
        week.grid.currentCol = from.second + 1;
        CutShift(week.ctx);
        week.grid.currentRow = week.t.FirstEmpRow + to.first;
        week.grid.currentCol = to.second + 1;
        PasteShift(week.ctx);
        marks.show(week.grid, week.t, rules, CheckWeek(week.t, rules), {}, week.regional);
        std::swap(from, to);
    }
}
BENCHMARK(BM_EditThenCheck)
    ->ArgsProduct({{50, 1000, 32767}, {0, 1}})
    ->ArgNames({"employees", "broken"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
