// Apply Template over a season: 52 weeks, each built as New Schedule builds
// it, filled from the template and written to its own file. The employees
// work five days of seven; a few have time off, and with the rules on each
// shift goes through them.

#include "bench/bench_app.h"
#include "model/employee_file.h"
#include "program/database.h"
#include "schedule/labour_rules.h"
#include "schedule/time_off.h"
#include "schedule/week_templates.h"
#include "schedule/week_time_off.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qv {
namespace {

// The constructor puts the staff, the template and the time off on disk before anything is timed,
// and aborts if one of those writes fails, so that no run measures a half-made season.
struct Season : bench::BenchApp {
    Season(int n, bool rulesOn) {
        t.DataDir = dir.path();
        t.DeptNames = {QStringLiteral("Sales Floor")};
        t.DeptBudgets = {400.0 * n};
        t.DeptCount = 1;
        std::vector<EmployeeRecord> staff(static_cast<size_t>(n));
        std::vector<TemplateShift> shifts;
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = staff[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.hourly = r.fullTime = r.autoSched = kTrue;
            r.wage = 15;
            r.maxWeekHours = 40;
            r.minDayHours = 4;
            r.maxDayHours = 8;
            r.maxDays = 5;
            for (auto& day : r.permAvail)
                day = {kTrue, 10, 46};
            for (int d = 0; d < 7; ++d) {
                // The two days off move with the employee: employee 0 works days 0 to 4, employee
                // 3 works days 0, 1, 4, 5 and 6. Repeated weekly, that is five days on and two
                // off, so even across a week's end no run is longer than five. Starts step from 12
                // to 26 and ends from 28 to 42, inside the 10 to 46 availability.
                if ((d + e) % 7 < 5)
                    shifts.push_back({r.empId, d, static_cast<std::int16_t>(12 + e % 8 * 2),
                                      static_cast<std::int16_t>(28 + e % 8 * 2)});
            }
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
        t.EmpCount = n;
        auto db = OpenDataDatabase(ctx);
        if (!db || !SaveTemplate(**db, QStringLiteral("Summer"), shifts, false, 0))
            std::abort();
        // One employee in twenty away a week, spread over the season.
        for (int e = 0; e < n; e += 20) {
            // The period begins one day into its week and so ends on the first day of the next:
            // employee index 40 gets week 2, January 18 to 24, and January 24 opens week 3.
            const QDate first = QDate(2027, 1, 3).addDays(7 * (e / 20 % 52) + 1);
            if (!AddTimeOff(**db,
                            TimeOffPeriod{0, e + 1, first, first.addDays(6), TimeOffKind::Vacation, {}}))
                std::abort();
        }
        if (rulesOn) {
            // Five days in a row is exactly the template's longest run, so that limit is reached
            // but not passed.
            LabourRules rules;
            rules[Rule::MinRest] = {true, 10};
            rules[Rule::MaxDaysInRow] = {true, 5};
            rules[Rule::MaxDayHours] = {true, 8};
            if (!WriteLabourRules(**db, rules))
                std::abort();
        }
        out = dir.filePath(QStringLiteral("weeks"));
    }
    QString out;
};

void BM_ApplyTemplate52Weeks(benchmark::State& state) {
    Season season(static_cast<int>(state.range(0)), state.range(1) != 0);
    const TemplatePlan plan{QStringLiteral("Summer"), 0, QDate(2027, 1, 3), 52, season.out};
    for (auto _ : state) {
        // Each pass must write into an empty folder, and clearing the last pass's files is kept
        // out of the time.
        state.PauseTiming();
        QDir(season.out).removeRecursively();
        QDir().mkpath(season.out);
        state.ResumeTiming();
        const TemplateRun run = ApplyTemplate(season.ctx, plan, {});
        if (run.error || run.weeks.size() != 52)
            state.SkipWithError("the run did not make 52 weeks");
        benchmark::DoNotOptimize(run);
    }
}
// The two runs at 1000 employees differ only in the rules, so their difference is what checking
// costs.
BENCHMARK(BM_ApplyTemplate52Weeks)
    ->ArgNames({"employees", "rules"})
    ->Args({50, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
