// One cut and one paste in the grid, with every total they bring, must fit
// in a screen frame even for the largest week a schedule file can hold.

#include "bench/bench_app.h"
#include "model/format.h"
#include "schedule/calc.h"
#include "schedule/find_employee.h"
#include "schedule/grid_build.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace qv {
namespace {

// A week of n employees of mixed pay types with weekday shifts, built into
// the grid as a full build does; cell signals reach a listener as they would
// reach the window's model.
struct Week : bench::BenchApp {
    explicit Week(int n) {
        bench::SizeWeekTables(t, n);
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.wage = 8.5f + static_cast<float>(e % 7);
            r.hourly = e % 3 != 0 ? kTrue : kFalse;
            r.salaried = e % 3 == 0 ? kTrue : kFalse;
            if (e % 11 == 0)
                t.AvailFlag[static_cast<size_t>(e)][6] = kFalse;
        }
        {
            ScheduleGrid::Batch batch(grid);
            SizeGridForWeek(ctx);
            ShowHeadings(ctx);
            ClearGrid(ctx);
            ShowRowLabels(ctx);
            ShowWeekDates(ctx);
            ShowEmployeeNames(ctx);
            MarkUnavailableDays(ctx);
            for (int e = 0; e < n; ++e) {
                for (int d = 1; d <= 5; ++d) {
                    const int start = 14 + e % 5;
                    AddShift(t, e, d, start, start + 16, 1 + e % 3);
                    grid.setText(t.FirstEmpRow + e, d + 1, ShiftText(t.TimeLabel, start, start + 16));
                }
            }
            ShowRequirements(ctx);
            ShowEmployeeTerms(ctx);
            RecalcTotals(ctx);
        }
        QObject::connect(&grid, &ScheduleGrid::cellChanged, [this](int, int) { ++cellSignals; });
    }

    void select(int e, int d) {
        grid.currentRow = t.FirstEmpRow + e;
        grid.currentCol = d + 1;
    }

    long cellSignals = 0;
};

// Monday of the middle employee cut and pasted into Sunday of the last one,
// then back the other way in the next iteration, so every iteration is one
// cut and one paste of a shift with its hours, pay, coverage and summary.
// With the second argument 1, the week as filling leaves it: the shortage
// is summed up again after each edit.
void BM_CutPaste(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Week week(n);
    week.t.MarkShortCoverage = state.range(1) != 0;
    std::pair<int, int> from{n / 2, 1};
    std::pair<int, int> to{n - 1, 0};
    for (auto _ : state) {
        week.select(from.first, from.second);
        CutShift(week.ctx);
        week.select(to.first, to.second);
        PasteShift(week.ctx);
        std::swap(from, to);
    }
    state.counters["cells_written_per_iteration"] =
        benchmark::Counter(static_cast<double>(week.cellSignals) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CutPaste)
    ->ArgsProduct({{50, 1000, 32767}, {0, 1}})
    ->ArgNames({"employees", "filled"})
    ->Unit(benchmark::kMicrosecond);

// Find Employee for the last row from the first: the longest search.
void BM_FindEmployee(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Week week(n);
    const QString last = QStringLiteral("employee%1").arg(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindEmployeeRow(week.ctx, last, week.t.FirstEmpRow));
}
BENCHMARK(BM_FindEmployee)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
