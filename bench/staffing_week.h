#pragma once

// Weeks of the kind that make the optimizer work: two departments whose
// requirements cannot all be met, and not cheaply; 85 % of the staff hourly
// at 9 to 35 an hour, paid half again above 40 hours, 15 % salaried; hour,
// day and availability limits that differ from one employee to the next.
// The same employees and seed give the same week.

#include "bench/bench_app.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "program/random_source.h"
#include "schedule/staffing_model.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace qv::bench {

// The shuffles of automatic scheduling follow the seed too.
struct SeededShuffles {
    explicit SeededShuffles(unsigned seed) : shuffles(seed) {}
    SeededRandom shuffles;
};

struct StaffingWeekData : SeededShuffles, BenchApp {
    StaffingWeekData(int n, unsigned seed)
        : SeededShuffles(seed), BenchApp(&shuffles), rng(seed * 7919U + static_cast<unsigned>(n)) {
        t.DeptNames = {QStringLiteral("Floor"), QStringLiteral("Stock")};
        t.DeptBudgets = {400.0 * n, 100.0 * n};
        t.DeptCount = 2;
        t.WeekStart = QStringLiteral("07/14/96");
        // Morning, evening and a mid-day shift that overlaps both.
        constexpr std::array<std::pair<int, int>, 3> kShifts{{{12, 28}, {28, 44}, {20, 36}}};
        for (int d = 0; d < 7; ++d) {
            for (int s = 0; s < 3; ++s) {
                const auto at = static_cast<size_t>(d * 9 + s * 3);
                t.ShiftTimes[at] = static_cast<std::int16_t>(kShifts[static_cast<size_t>(s)].first + 1);
                t.ShiftTimes[at + 1] = static_cast<std::int16_t>(kShifts[static_cast<size_t>(s)].second + 1);
            }
        }
        std::vector<EmployeeRecord> staff(static_cast<size_t>(n));
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = staff[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Sam"));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.dept = static_cast<std::int16_t>(pick(0, 9) < 7 ? 0 : 1);
            const bool hourly = pick(0, 99) < 85;
            r.hourly = hourly ? kTrue : kFalse;
            r.salaried = hourly ? kFalse : kTrue;
            r.wage = hourly ? static_cast<float>(pick(900, 3500)) / 100 : static_cast<float>(pick(500, 1500));
            r.fullTime = pick(0, 1) ? kTrue : kFalse;
            r.autoSched = pick(0, 19) ? kTrue : kFalse;
            r.minWeekHours = static_cast<std::int16_t>(pick(0, 6) * 5);
            r.maxWeekHours = static_cast<std::int16_t>(std::max<int>(r.minWeekHours, pick(12, 50)));
            r.minDayHours = static_cast<std::int16_t>(pick(3, 6));
            r.maxDayHours = static_cast<std::int16_t>(pick(6, 10));
            r.maxDays = static_cast<std::int16_t>(pick(2, 6));
            for (int d = 0; d < 7; ++d) {
                const bool on = pick(0, 9) < 8;
                const int from = pick(10, 30);
                const int to = std::min(48, from + pick(10, 30));
                r.permAvail[static_cast<size_t>(d)] = {kTrue, 10, 48};
                r.weekAvail[static_cast<size_t>(d)] = {on ? kTrue : kFalse, static_cast<std::int16_t>(from),
                                                       static_cast<std::int16_t>(to)};
            }
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
        t.EmpCount = n;
        NewSchedule(ctx);
        // About a fifth of the department's staff each shift, more than
        // they can give on some shifts and fewer on others.
        const double each = 0.7 * n * 3 / 21;
        for (size_t k = 0; k < kWeekShifts; ++k)
            requirements[k] = QString::number(std::max(1, static_cast<int>(each * pick(40, 150) / 100)));
        t.ShiftReq = requirements;
        if (!ScheduleWeek(ctx, [](int) {}))
            std::abort();
        problem = WeekProblem(t);
        greedy = WeekOfTables(t, problem);
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::mt19937 rng;
    std::array<QString, kWeekShifts> requirements;
    StaffingProblem problem;
    StaffingWeek greedy;
};

}  // namespace qv::bench
