// The employee dialogs must stay instant for the largest employee file:
// opening the list rereads and sorts every employee; adding, editing and
// removing one employee rewrite its record (and the file around it) and
// follow it in the open week and in the list.

#include "bench/bench_app.h"
#include "model/config_file.h"
#include "model/employee_file.h"
#include "people/employee_list.h"
#include "people/employees.h"
#include "schedule/week_build.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qv {
namespace {

// n employees of one department in the files and an open new week of them.
struct Staff : bench::BenchApp {
    explicit Staff(int n) {
        t.DeptNames = {QStringLiteral("Sales")};
        t.DeptBudgets = {25000};
        t.DeptCount = 1;
        t.WeekStart = QStringLiteral("07/14/96");
        t.EmpDefaults.texts = {QStringLiteral("8.50"), QStringLiteral("0"), QStringLiteral("40"),
                               QStringLiteral("4"),    QStringLiteral("8"), QStringLiteral("5")};
        std::vector<EmployeeRecord> staff(static_cast<size_t>(n));
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = staff[static_cast<size_t>(e)];
            // Names in no order, so the list has sorting to do.
            r.lastName.set(QStringLiteral("Employee%1").arg((e * 7919) % n));
            r.firstName.set(QStringLiteral("Pat"));
            r.empId = static_cast<std::int16_t>(e + 1);
            r.wage = 8.5f;
            r.hourly = r.fullTime = r.autoSched = kTrue;
            for (auto& d : r.permAvail)
                d = {kTrue, 14, 46};
            r.weekAvail = r.permAvail;
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok() ||
            !ConfigFile(t.CfgFile)
                 .write(CfgRec::EmpCount, TaggedValue::FromInt16(static_cast<std::int16_t>(n)))
                 .ok())
            std::abort();
        t.EmpCount = n;
        t.LastEmpId = static_cast<std::int16_t>(n);
        NewSchedule(ctx);
        list.fill(t.EmpTable, t.EmpCount);
    }

    // Adds one employee the way Add... and OK on the data sheet do.
    void add() {
        t.LastEmpId = static_cast<std::int16_t>(t.EmpCount);
        if (!CreateEmployee(ctx, dialogs).ok())
            std::abort();
        dialogs.sheet.text[0] = QStringLiteral("Newcomer");
        if (!SaveEmployeeDialog(ctx, dialogs).ok())
            std::abort();
        list.add(t.CurEmp, t.EmpTable[static_cast<size_t>(t.CurEmp)]);
    }

    void remove(int entry) {
        t.CurEmp = entry;
        if (!RemoveEmployee(ctx).ok())
            std::abort();
        list.remove(entry);
    }

    EmployeeList list;
    EmployeeDialogs dialogs;
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
}

void BM_OpenEmployeeList(benchmark::State& state) {
    Staff s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!FillEmployeeList(s.ctx, s.list).ok())
            std::abort();
        benchmark::DoNotOptimize(s.list.size());
    }
}
BENCHMARK(BM_OpenEmployeeList)->Apply(Sizes);

// Up to the largest file: the employee added is the 32,767th.
void BM_AddEmployee(benchmark::State& state) {
    Staff s(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) {
        s.add();
        state.PauseTiming();
        s.remove(s.t.EmpCount - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddEmployee)->Apply(Sizes);

void BM_EditEmployee(benchmark::State& state) {
    Staff s(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        s.t.CurEmp = s.t.EmpCount / 2;
        if (!LoadEmployeeDialog(s.ctx, s.dialogs).ok())
            std::abort();
        s.dialogs.sheet.text[0] = QStringLiteral("Renamed%1").arg(++round);
        if (!SaveEmployeeDialog(s.ctx, s.dialogs).ok())
            std::abort();
        benchmark::DoNotOptimize(s.list.rename(s.t.CurEmp, s.t.EmpTable[static_cast<size_t>(s.t.CurEmp)]));
    }
}
BENCHMARK(BM_EditEmployee)->Apply(Sizes);

// The first employee: every later record, row and list entry moves.
void BM_RemoveEmployee(benchmark::State& state) {
    Staff s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.remove(0);
        state.PauseTiming();
        s.add();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveEmployee)->Apply(Sizes);

}  // namespace
}  // namespace qv
