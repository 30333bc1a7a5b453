// Optimize Schedule must give its answer within its time limit, and a week
// of 1,000 employees should be solved to the optimum (or proven within 1 %
// of it) well within 2 seconds, one of 5,000 within 10. The week: three
// departments, mostly automatic, mixed wages, limits and availability; its
// requirements either beyond what the department's employees can cover, so
// heads are scarce and who works when decides how many are filled, or well
// within it, so the solver chooses the cheapest staff. BM_OptimizeStaffing
// times the solver alone with the limit that the command gives it; the
// counters say whether the answer was proven, how many heads it filled
// beyond the greedy week and how much of the greedy week's pay it saved.

#include "bench/bench_app.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "schedule/staffing_model.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace qv {
namespace {

struct Business : bench::BenchApp {
    // share: the heads each shift asks for, one for every share employees.
    explicit Business(int n, int share = 8) {
        t.DeptNames = {QStringLiteral("Sales"), QStringLiteral("Kitchen"), QStringLiteral("Office")};
        t.DeptBudgets = {25000.0 * n / 50, 10000, 5000};
        t.DeptCount = 3;
        t.WeekStart = QStringLiteral("07/14/96");
        for (int d = 0; d < 7; ++d) {
            for (int s = 0; s < 3; ++s) {
                t.ShiftTimes[static_cast<size_t>(d * 9 + s * 3)] = static_cast<std::int16_t>(13 + s * 16);
                t.ShiftTimes[static_cast<size_t>(d * 9 + s * 3 + 1)] = static_cast<std::int16_t>(29 + s * 16);
            }
        }
        // About half of the employees are of the schedule department and
        // automatic; each gives some 4 shifts a week, spread over 21.
        const int heads = std::max(1, n / share);
        for (int k = 0; k < 21; ++k)
            t.ShiftReq[static_cast<size_t>(k)] = QString::number(heads + (k % 5) * heads / 4);

        std::vector<EmployeeRecord> staff(static_cast<size_t>(n));
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = staff[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.dept = static_cast<std::int16_t>(e % 3 == 2 ? 1 : 0);
            r.wage = 8.5f + static_cast<float>(e % 7) + static_cast<float>(e % 13) * 0.25f;
            r.hourly = e % 11 ? kTrue : kFalse;
            r.salaried = r.hourly ? kFalse : kTrue;
            if (!r.hourly)
                r.wage *= 38;
            r.fullTime = e % 2 ? kTrue : kFalse;
            r.autoSched = e % 5 ? kTrue : kFalse;
            r.minWeekHours = static_cast<std::int16_t>(e % 4 * 5);
            r.maxWeekHours = static_cast<std::int16_t>(20 + e % 3 * 10 + e % 2 * 5);
            r.minDayHours = 4;
            r.maxDayHours = static_cast<std::int16_t>(6 + e % 3 * 2);
            r.maxDays = static_cast<std::int16_t>(3 + e % 3);
            for (int d = 0; d < 7; ++d) {
                const bool on = (e + d) % 6 != 0;
                const auto from = static_cast<std::int16_t>(10 + (e * 7 + d * 3) % 30);
                r.permAvail[static_cast<size_t>(d)] = {kTrue, 14, 46};
                r.weekAvail[static_cast<size_t>(d)] = {
                    on ? kTrue : kFalse, from, static_cast<std::int16_t>(std::min(48, from + 12 + e % 9))};
            }
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
        t.EmpCount = n;
        NewSchedule(ctx);
        // NewSchedule read the requirements from the settings file.
        for (int k = 0; k < 21; ++k)
            t.ShiftReq[static_cast<size_t>(k)] = QString::number(heads + (k % 5) * heads / 4);
    }
};

int Heads(const StaffingProblem& p, const StaffingWeek& w) {
    return Score(p, w).heads;
}

// The business of the benchmark's arguments (employees, share), its week
// as a staffing problem, and the greedy week the solver starts from.
struct Start {
    explicit Start(benchmark::State& state)
        : business(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) {
        if (!ScheduleWeek(business.ctx, [](int) {}))
            state.SkipWithError("employee file");
        problem = WeekProblem(business.t);
        greedy = WeekOfTables(business.t, problem);
    }
    Business business;
    StaffingProblem problem;
    StaffingWeek greedy;
};

void BM_OptimizeStaffing(benchmark::State& state) {
    const Start start(state);
    const StaffingProblem& problem = start.problem;
    const StaffingWeek& greedy = start.greedy;
    StaffingLimits limits;
    limits.seconds = state.range(0) > 1000 ? 10 : 2;
    int proven = 0;
    int gained = 0;
    double saved = 0;
    for (auto _ : state) {
        const StaffingResult r = SolveStaffing(problem, greedy, limits, [](int) { return true; });
        proven = r.outcome == StaffingOutcome::Optimal ? 1 : 0;
        gained = Heads(problem, r.week) - Heads(problem, greedy);
        saved = 100 * (1 - Score(problem, r.week).pay / std::max(Score(problem, greedy).pay, 1.0));
        benchmark::DoNotOptimize(r.week.data());
    }
    state.counters["choices"] = static_cast<double>(problem.choices.size());
    state.counters["optimal"] = proven;
    state.counters["heads_gained"] = gained;
    state.counters["pay_saved_%"] = saved;
}
// Scarce heads (one a shift for every 8 employees: more than they can fill)
// and ample ones (one for every 20: the solver chooses who works).
BENCHMARK(BM_OptimizeStaffing)
    ->ArgsProduct({{50, 1000, 5000}, {8, 20}})
    ->ArgNames({"employees", "share"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Beyond the weeks it proves, the solver keeps to its time limit: the
// largest business, with no cap on the shifts it is given and the default
// limit. "over_ms" is how long it ran past the limit.
void BM_OptimizeStaffingTimeLimit(benchmark::State& state) {
    const Start start(state);
    StaffingLimits limits;
    limits.seconds = kOptimizeSecondsDefault;
    double over = 0;
    int reports = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const StaffingResult r = SolveStaffing(start.problem, start.greedy, limits, [&reports](int) {
            ++reports;
            return true;
        });
        over = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() -
               limits.seconds * 1000;
        benchmark::DoNotOptimize(r.week.data());
    }
    state.counters["choices"] = static_cast<double>(start.problem.choices.size());
    state.counters["over_ms"] = over;
    state.counters["progress_reports"] = reports;
}
BENCHMARK(BM_OptimizeStaffingTimeLimit)
    ->ArgsProduct({{32767}, {8, 20}})
    ->ArgNames({"employees", "share"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole command: the greedy week, the solve and the week put back.
void BM_OptimizeSchedule(benchmark::State& state) {
    Business b(static_cast<int>(state.range(0)));
    b.settings.WriteINIInt(OptimizeSecondsKey(), state.range(0) > 1000 ? 10 : 2);
    for (auto _ : state) {
        if (OptimizeSchedule(b.ctx) != OptimizeEnd::Done)
            state.SkipWithError("not done");
        benchmark::DoNotOptimize(b.t.Coverage.data());
    }
}
BENCHMARK(BM_OptimizeSchedule)->Arg(50)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
