// Creating a new week and scheduling it automatically must stay well under a
// second even for the largest week a schedule file can hold: both read the
// employee file, order the rows and rebuild the whole grid; the new week also
// writes the employee records back when their week availability changes.

#include "bench/bench_app.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "schedule/week_build.h"
#include "schedule/week_history.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qv {
namespace {

// n employees in the employee file, of three departments, mostly marked for
// automatic scheduling, with mixed limits and availability; three shifts a
// day and requirements no week can meet, so every shift tries every row.
struct Business : bench::BenchApp {
    explicit Business(int n) {
        t.DeptNames = {QStringLiteral("Sales"), QStringLiteral("Kitchen"), QStringLiteral("Office")};
        t.DeptBudgets = {25000, 10000, 5000};
        t.DeptCount = 3;
        t.WeekStart = QStringLiteral("07/14/96");
        for (int d = 0; d < 7; ++d) {
            for (int s = 0; s < 3; ++s) {
                t.ShiftTimes[static_cast<size_t>(d * 9 + s * 3)] = static_cast<std::int16_t>(15 + s * 16);
                t.ShiftTimes[static_cast<size_t>(d * 9 + s * 3 + 1)] = static_cast<std::int16_t>(31 + s * 16);
            }
        }
        for (int k = 0; k < 21; ++k)
            settings.WriteINIString(QStringLiteral("ShiftReq") + QStringLiteral(" %1").arg(k + 1),
                                    QStringLiteral("40000"));
        t.ShiftReq.fill(QStringLiteral("40000"));

        std::vector<EmployeeRecord> staff(static_cast<size_t>(n));
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = staff[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.dept = static_cast<std::int16_t>(e % 3 == 2 ? 1 : 0);
            r.wage = 8.5f + static_cast<float>(e % 7);
            r.hourly = kTrue;
            r.fullTime = e % 2 ? kTrue : kFalse;
            r.autoSched = e % 5 ? kTrue : kFalse;
            r.minWeekHours = static_cast<std::int16_t>(e % 4 * 5);
            r.maxWeekHours = static_cast<std::int16_t>(20 + e % 3 * 10);
            r.minDayHours = 4;
            r.maxDayHours = 8;
            r.maxDays = 5;
            for (int d = 0; d < 7; ++d) {
                const bool on = (e + d) % 6 != 0;
                const auto from = static_cast<std::int16_t>(12 + e % 24);
                r.permAvail[static_cast<size_t>(d)] = {kTrue, 14, 46};
                r.weekAvail[static_cast<size_t>(d)] = {on ? kTrue : kFalse, from, 48};
            }
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
        t.EmpCount = n;
        this->staff = std::move(staff);
    }

    // The employee file as the week before left it: temporary availability
    // that the new week sets back.
    void Restore() {
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
    }

    std::vector<EmployeeRecord> staff;
};

void BM_NewSchedule(benchmark::State& state) {
    Business b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NewSchedule(b.ctx);
        benchmark::DoNotOptimize(b.t.SchedEmp.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewSchedule)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// A new week after one with temporary availability: the employee file is
// written back too, as it is not when every week's availability is already
// the permanent one (above, after the first iteration).
void BM_NewScheduleWritingBack(benchmark::State& state) {
    Business b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        b.Restore();
        state.ResumeTiming();
        NewSchedule(b.ctx);
        benchmark::DoNotOptimize(b.t.SchedEmp.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewScheduleWritingBack)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_AutoSchedule(benchmark::State& state) {
    Business b(static_cast<int>(state.range(0)));
    NewSchedule(b.ctx);
    for (auto _ : state) {
        if (!AutoSchedule(b.ctx))
            state.SkipWithError("declined");
        benchmark::DoNotOptimize(b.t.Coverage.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoSchedule)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// Taking an automatic filling back and doing it again: the whole week
// rebuilt from the kept states, twice per iteration.
void BM_UndoRedoAutoSchedule(benchmark::State& state) {
    Business b(static_cast<int>(state.range(0)));
    NewSchedule(b.ctx);
    WeekState before = CaptureWeek(b.ctx);
    if (!AutoSchedule(b.ctx))
        state.SkipWithError("declined");
    const WeekChange change(std::move(before), CaptureWeek(b.ctx));
    for (auto _ : state) {
        change.undo(b.ctx);
        change.redo(b.ctx);
        benchmark::DoNotOptimize(b.t.Coverage.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["kept_MB"] = static_cast<double>(change.bytes()) / (1 << 20);
}
BENCHMARK(BM_UndoRedoAutoSchedule)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// What every single edit costs for its history: the week taken before and
// after, and the one changed row found.
void BM_RecordSingleEdit(benchmark::State& state) {
    Business b(static_cast<int>(state.range(0)));
    NewSchedule(b.ctx);
    if (!AutoSchedule(b.ctx))
        state.SkipWithError("declined");
    for (auto _ : state) {
        WeekState before = CaptureWeek(b.ctx);
        b.t.Sched[0][0].flag = b.t.Sched[0][0].flag ? 0 : kTrue;
        const WeekChange change(std::move(before), CaptureWeek(b.ctx));
        benchmark::DoNotOptimize(change.bytes());
    }
}
BENCHMARK(BM_RecordSingleEdit)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
