// The schedule window works the labour percentages out again after every
// edit: they must fit in a screen frame beside the totals at any week size.

#include "model/tables.h"
#include "schedule/calc.h"
#include "schedule/sales.h"

#include <benchmark/benchmark.h>

namespace qv {
namespace {

void BM_WeekLabour(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Tables t;
    t.SchedEmpCount = n;
    t.SchedEmp.resize(static_cast<size_t>(n));
    t.Sched.assign(static_cast<size_t>(n), WeekCells{});
    t.EmpHours.assign(static_cast<size_t>(n), 0);
    for (int e = 0; e < n; ++e) {
        EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
        r.wage = 8.5f + static_cast<float>(e % 7);
        r.hourly = e % 3 != 0 ? kTrue : kFalse;
        for (int d = 1; d <= 5; ++d)
            AddShift(t, e, d, 14 + e % 5, 30 + e % 5, 1 + e % 3);
    }
    const WeekSales sales{std::nullopt, 9000.0, 8000.0, 8500.0, 9100.0, 12000.0, 15000.0};
    for (auto _ : state) {
        const LabourFigures f = WeekLabour(t, sales, 25.0);
        benchmark::DoNotOptimize(f.weekPercent);
    }
}
BENCHMARK(BM_WeekLabour)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
