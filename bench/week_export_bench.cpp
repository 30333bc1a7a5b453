// The CSV export of the largest week a schedule file can hold, names,
// shifts, numbers and all, must take well under a second.

#include "bench/bench_app.h"
#include "model/format.h"
#include "reports/week_export.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <benchmark/benchmark.h>

namespace qv {
namespace {

// A week of n employees with a weekday shift each, a day off marked, and
// some names that must be kept from running as formulas.
struct Week : bench::BenchApp {
    explicit Week(int n) {
        t.SchedEmpCount = n;
        t.SchedEmp.resize(static_cast<size_t>(n));
        t.Sched.assign(static_cast<size_t>(n), WeekCells{});
        t.EmpHours.assign(static_cast<size_t>(n), 0);
        t.AvailFlag.assign(static_cast<size_t>(n), WeekInts{-1, -1, -1, -1, -1, -1, 0});
        t.DeptNames = {QStringLiteral("Sales")};
        t.DeptBudgets = {25000};
        t.WeekStart = QStringLiteral("07/14/96");
        t.TimeLabel = SlotTexts();
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.empId = static_cast<std::int16_t>(e + 1);
            r.lastName.set(e % 10 == 0 ? QStringLiteral("=Name%1").arg(e)
                                       : QStringLiteral("Name, %1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.wage = 8.5f + static_cast<float>(e % 7);
            r.hourly = kTrue;
            for (int d = 1; d <= 5; ++d)
                AddShift(t, e, d, 14 + e % 5, 30 + e % 5, 1 + e % 3);
        }
        SizeGridForWeek(ctx);
        ShowHeadings(ctx);
        ShowRowLabels(ctx);
        ShowWeekDates(ctx);
        ShowEmployeeNames(ctx);
        MarkUnavailableDays(ctx);
        ShowShifts(ctx);
        ShowEmployeeTerms(ctx);
        RecalcTotals(ctx);
    }
};

void BM_WeekAsCsv(benchmark::State& state) {
    const Week w(static_cast<int>(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = WeekAsCsv(w.t, w.grid).size();
    benchmark::DoNotOptimize(bytes);
}

BENCHMARK(BM_WeekAsCsv)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
