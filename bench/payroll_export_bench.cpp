// The payroll export of a pay period at the largest employee file: the weeks
// read, split by the pay rule and written as CSV or as a workbook.

#include "bench/bench_app.h"
#include "model/schedule_file.h"
#include "reports/payroll_export.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qv {
namespace {

// n employees and two saved weeks of them.
struct Period : bench::BenchApp {
    // Writes two files that differ only in WeekStart and EmpHours. The staff, their row order and
    // the empty shift cells are set once and shared, so both weeks list the same n employees.
    explicit Period(int n) {
        t.DeptNames = {QStringLiteral("Sales")};
        t.DeptCount = 1;
        t.EmpCount = n;
        t.EmpTable.resize(static_cast<size_t>(n));
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.EmpTable[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.idNumber.set(QStringLiteral("E%1").arg(e));
            // The id is 16 bits wide, so n may be at most 32767, the largest size the benchmarks
            // ask for.
            r.empId = static_cast<std::int16_t>(e + 1);
            r.wage = 8.5F + static_cast<float>(e % 7);
            // Employees 0, 5, 10 and so on are salaried and the rest hourly; the two flags are
            // kept opposite.
            r.hourly = e % 5 != 0 ? kTrue : kFalse;
            r.salaried = r.hourly != 0 ? kFalse : kTrue;
        }
        t.SchedEmp = t.EmpTable;
        t.SchedEmpCount = n;
        t.Sched.assign(static_cast<size_t>(n), WeekCells{});
        for (const char* start : {"07/14/96", "07/21/96"}) {
            t.WeekStart = QLatin1String(start);
            t.EmpHours.assign(static_cast<size_t>(n), 0.0F);
            // The cast comes before the division, so half hours survive: employee 0 gets 20 hours,
            // employee 1 gets 20.5 and employee 49 gets 44.5. Nine of every 50 employees pass 40
            // hours.
            for (int e = 0; e < n; ++e)
                t.EmpHours[static_cast<size_t>(e)] = static_cast<float>(20 + e % 50) / 2 + 10;
            // The number is the count of paths so far, giving week0.sch and week1.sch; the path
            // must be appended after this, or the second week would overwrite the first.
            const QString path = dir.filePath(QStringLiteral("week%1.sch").arg(weeks.size()));
            if (!WriteScheduleFile(t, path).ok())
                std::abort();
            weeks << path;
        }
    }
    QStringList weeks;
};

// Both benchmarks run this same code and differ only in the extension of name, which decides the
// format written. Building the period stays outside the timed loop.
void Export(benchmark::State& state, const char* name) {
    Period p(static_cast<int>(state.range(0)));
    const QString out = p.dir.filePath(QLatin1String(name));
    for (auto _ : state) {
        // Each turn reads both week files again and writes over the same output, so the time
        // covers the whole export and not just the formatting.
        const Result<PayrollSheet> sheet = ReadPayrollWeeks(p.t, p.weeks);
        if (!sheet || !WritePayroll(*sheet, AllPayrollColumns(), out).ok())
            std::abort();
    }
}

void BM_PayrollCsv(benchmark::State& state) {
    Export(state, "pay.csv");
}
BENCHMARK(BM_PayrollCsv)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_PayrollXlsx(benchmark::State& state) {
    Export(state, "pay.xlsx");
}
BENCHMARK(BM_PayrollXlsx)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
