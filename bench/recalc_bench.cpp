// RecalcTotals after one edit must fit in a screen frame even for the
// largest week a schedule file can hold.

#include "bench/bench_app.h"
#include "model/format.h"
#include "schedule/calc.h"

#include <benchmark/benchmark.h>

namespace qv {
namespace {

// A week of n employees of mixed pay types, each with a weekday shift, in a
// grid whose cell signals reach a listener as they would reach the window.
struct Week : bench::BenchApp {
    explicit Week(int n) {
        t.SchedEmpCount = n;
        t.SchedEmp.resize(static_cast<size_t>(n));
        t.Sched.assign(static_cast<size_t>(n), WeekCells{});
        t.EmpHours.assign(static_cast<size_t>(n), 0);
        t.DeptBudgets = {25000};
        t.TimeLabel = SlotTexts();
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.wage = 8.5f + static_cast<float>(e % 7);
            r.hourly = e % 3 != 0 ? kTrue : kFalse;
            r.salaried = e % 3 == 0 ? kTrue : kFalse;
            for (int d = 1; d <= 5; ++d)
                AddShift(t, e, d, 14 + e % 5, 30 + e % 5, 1 + e % 3);
        }
        grid.setRowCount(n + 10);
        QObject::connect(&grid, &ScheduleGrid::cellChanged, [this](int, int) { ++cellSignals; });
    }

    long cellSignals = 0;
};

// Removing or giving back one shift of the middle employee, then the totals.
void BM_EditThenRecalc(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    RecalcTotals(w.ctx);
    w.cellSignals = 0;
    const int e = w.t.SchedEmpCount / 2;
    bool present = true;
    for (auto _ : state) {
        if (present)
            RemoveShift(w.t, e, 3);
        else
            AddShift(w.t, e, 3, 18, 35, 2);
        present = !present;
        RecalcTotals(w.ctx);
    }
    benchmark::DoNotOptimize(w.t.WeekPay);
    state.counters["signals/edit"] =
        benchmark::Counter(static_cast<double>(w.cellSignals), benchmark::Counter::kAvgIterations);
}

// The first totals of a freshly built week: every row is written.
void BM_FirstRecalc(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.grid.clearFrom(w.t.FirstEmpRow);
        w.totals.clear();
        state.ResumeTiming();
        RecalcTotals(w.ctx);
    }
    benchmark::DoNotOptimize(w.t.WeekPay);
}

BENCHMARK(BM_EditThenRecalc)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstRecalc)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
