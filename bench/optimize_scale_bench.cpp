// The optimizer on weeks made to be hard (bench/staffing_week.h), at the
// default time limit, over several seeds. The counters: heads filled and
// the most any week can fill (as proven), the heads automatic scheduling
// filled, the pay, the proven gap of the week's cost above the least any
// week of those heads can cost (-1 for none), whether it was proven
// optimal, and the process's peak memory so far. The budget case keeps the
// pay within 70 % of what the automatic week pays, so that it binds; its
// counters add the budget and the heads of the automatic week cut to it.

#include "bench/staffing_week.h"
#include "program/optimize_setting.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace qv {
namespace {

// The week's search as Optimize Schedule runs it, at its default time limit.
StaffingResult SolveAtDefaultLimit(benchmark::State& state, const StaffingProblem& p,
                                   const StaffingWeek& start) {
    StaffingLimits limits;
    limits.seconds = kOptimizeSecondsDefault;
    StaffingResult r;
    for (auto _ : state) {
        r = SolveStaffing(p, start, limits, [](int) { return true; });
        benchmark::DoNotOptimize(r.week.data());
    }
    return r;
}

void BM_OptimizeScale(benchmark::State& state) {
    const bench::StaffingWeekData data(static_cast<int>(state.range(0)),
                                       static_cast<unsigned>(state.range(1)));
    const StaffingProblem& p = data.problem;
    const StaffingResult r = SolveAtDefaultLimit(state, p, data.greedy);
    const StaffingScore score = Score(p, r.week);
    state.counters["choices"] = static_cast<double>(p.choices.size());
    state.counters["greedy_heads"] = Score(p, data.greedy).heads;
    state.counters["heads"] = score.heads;
    state.counters["heads_bound"] = r.headsBound;
    state.counters["pay"] = score.pay;
    state.counters["gap_%"] = r.costBound ? 100 * (StaffingCost(p, r.week) / *r.costBound - 1) : -1;
    state.counters["optimal"] = r.outcome == StaffingOutcome::Optimal ? 1 : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_OptimizeScale)
    ->ArgsProduct({{50, 1000, 5000, 32767}, {1, 2, 3}})
    ->ArgNames({"employees", "seed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OptimizeBudget(benchmark::State& state) {
    bench::StaffingWeekData data(static_cast<int>(state.range(0)), static_cast<unsigned>(state.range(1)));
    StaffingProblem& p = data.problem;
    p.budget = 0.7 * Score(p, data.greedy).pay;
    const StaffingResult r = SolveAtDefaultLimit(state, p, data.greedy);
    const StaffingScore score = Score(p, r.week);
    state.counters["budget"] = *p.budget;
    state.counters["greedy_heads"] = Score(p, data.greedy).heads;
    state.counters["cut_heads"] = Score(p, CutToBudget(p, WithinRules(p, data.greedy))).heads;
    state.counters["heads"] = score.heads;
    state.counters["heads_bound"] = r.headsBound;
    state.counters["pay"] = score.pay;
    state.counters["within"] = WithinBudget(p, score.pay) ? 1 : 0;
    state.counters["optimal"] = r.outcome == StaffingOutcome::Optimal ? 1 : 0;
}
BENCHMARK(BM_OptimizeBudget)
    ->ArgsProduct({{50, 1000, 5000, 32767}, {1, 2, 3}})
    ->ArgNames({"employees", "seed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace qv
