// Opening and saving a week must stay well under a second up to the largest
// week a schedule file can hold. The in-memory halves are measured apart from
// the whole commands, which add the disk, the employee file and the grid.

#include "bench/bench_app.h"
#include "model/employee_file.h"
#include "model/schedule_file.h"
#include "schedule/file_commands.h"
#include "schedule/week_build.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qv {
namespace {

// A week of n employees with a shift on most days, saved once to week.sch.
struct Week : bench::BenchApp {
    // Puts the same staff on disk and in the tables, then saves the week, so that the commands
    // timed later find both an employee file and a schedule file that agree with the open week.
    explicit Week(int n) {
        t.DeptNames = {QStringLiteral("Sales"), QStringLiteral("Kitchen")};
        t.DeptBudgets = {25000, 10000};
        t.DeptCount = 2;
        t.WeekStart = QStringLiteral("07/14/96");
        std::vector<EmployeeRecord> staff(static_cast<size_t>(n));
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = staff[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.dept = static_cast<std::int16_t>(e % 2);
            r.wage = 8.5f + static_cast<float>(e % 7);
            r.hourly = kTrue;
            r.fullTime = kTrue;
            for (int d = 0; d < 7; ++d) {
                r.permAvail[static_cast<size_t>(d)] = {kTrue, 14, 46};
                // Off on the days where e + d is a multiple of 6: employee 0 is off on days 0 and
                // 6, employee 1 on day 5. The start runs from 12 to 35 and so stays below the end,
                // 48.
                r.weekAvail[static_cast<size_t>(d)] = {(e + d) % 6 ? kTrue : kFalse,
                                                       static_cast<std::int16_t>(12 + e % 24), 48};
            }
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
        t.EmpCount = n;
        t.EmpTable = staff;
        t.SchedEmpCount = n;
        // The loop below writes rows 0 to n - 1 by index, so the week's arrays must have their n
        // rows by now; SchedEmpCount is set first for that reason.
        ResetWeekArrays(t);
        for (int e = 0; e < n; ++e) {
            // The week lists the staff in reverse order of the employee file: with n = 50, row 0
            // holds the employee with id 50. A row number therefore can't stand in for a position
            // in the file.
            t.SchedEmp[static_cast<size_t>(e)] = staff[static_cast<size_t>(n - 1 - e)];
            // Exactly one of seven days in a row has e + d divisible by 7, so each row gets six
            // shifts. Slots 18 to 35 are 17 half hours, or 8.5 hours, and six of them make the 51
            // set below.
            for (int d = 0; d < 7; ++d)
                if ((e + d) % 7)
                    t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)] = {kTrue, 18, 35, 1};
            t.EmpHours[static_cast<size_t>(e)] = 51;
        }
        path = dir.filePath(QStringLiteral("week.sch"));
        t.SchedFile = path;
        grid.setCaption(path);
        if (!SaveSchedule(ctx))
            std::abort();
    }

    // The file the constructor saved, which BM_OpenSchedule opens again on every turn.
    QString path;
};

void BM_BuildScheduleFile(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bytes = BuildScheduleFile(w.t);
        benchmark::DoNotOptimize(bytes.value().data());
    }
    // Counts employees as the items, so the rates at different week sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildScheduleFile)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_ParseScheduleFile(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    // Built once, before the loop, so that only the parsing is timed.
    const QByteArray bytes = BuildScheduleFile(w.t).value();
    for (auto _ : state) {
        auto week = ParseScheduleFile(bytes);
        // A week that parses but has lost availability counts as a failure too, since its time
        // would not be that of a full read.
        if (!week.ok() || !week->lostAvailability.empty())
            state.SkipWithError("not read back whole");
        benchmark::DoNotOptimize(week.value().cells.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseScheduleFile)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_SaveSchedule(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Marks the week as changed before every save, so that no turn depends on the flag the
        // save before it left.
        w.t.Dirty = true;
        if (!SaveSchedule(w.ctx))
            state.SkipWithError("not saved");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveSchedule)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_OpenSchedule(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Loads the same file over the open week each time, so every turn has the same amount to
        // read and show.
        OpenSchedule(w.ctx, w.path);
        if (w.t.SchedEmpCount != state.range(0) || w.t.Dirty)
            state.SkipWithError("not opened");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenSchedule)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
