// The Warnings panel checks the whole open week after every edit and marks
// the cells whose warnings changed: both must fit in a screen frame for the
// largest week a schedule file can hold, even when every shift breaks a
// rule.

#include "bench/rules_week.h"
#include "schedule/rule_checks.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace qv {
namespace {

using bench::Rules;
using Week = bench::RulesWeek;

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
