/*
 * Times the employee file's four operations at three sizes: reading all records, writing all,
 * writing one and removing one. StaffFile makes the records in memory and writes them to a file in
 * a temporary folder before the timed loop begins. Its in-memory copy stays as it was made, so the
 * removal benchmark can restore the file from it before each pass.
 */
#include "model/employee_file.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>

namespace {

std::vector<qv::EmployeeRecord> Staff(int count) {
    std::vector<qv::EmployeeRecord> staff(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        qv::EmployeeRecord& r = staff[static_cast<size_t>(i)];
        r.lastName.set(QStringLiteral("Employee %1").arg(i));
        r.firstName.set(u"Pat");
        r.wage = 7.25f;
        r.hourly = qv::kTrue;
        // Ids start at 1. The largest size, 32,767, gives the last employee id 32767, the highest
        // a 16-bit signed integer holds; a larger size would not fit.
        r.empId = static_cast<std::int16_t>(i + 1);
        for (auto& d : r.permAvail)
            d = {qv::kTrue, 18, 34};
        r.weekAvail = r.permAvail;
    }
    return staff;
}

struct StaffFile {
    QTemporaryDir dir;
    // Built from dir, so dir must be declared above it. Members are destroyed in reverse order,
    // which leaves the folder in place until the file object is gone.
    qv::EmployeeFile file{dir.filePath(QStringLiteral("quorvant.dat"))};
    std::vector<qv::EmployeeRecord> staff;

    explicit StaffFile(int count) : staff(Staff(count)) {
        if (!file.write(0, staff).ok())
            std::abort();
    }
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
}

// The employee list and every new week read the whole file.
void BM_ReadAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    StaffFile f(count);
    for (auto _ : state) {
        auto all = f.file.readAll(count);
        if (!all)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(all->data());
    }
}
BENCHMARK(BM_ReadAll)->Apply(Sizes);

// Resetting the week's availability writes every record.
void BM_WriteAll(benchmark::State& state) {
    StaffFile f(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!f.file.write(0, f.staff).ok())
            state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteAll)->Apply(Sizes);

// Saving the data sheet writes one record.
void BM_WriteOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    StaffFile f(count);
    for (auto _ : state)
        if (!f.file.write(count / 2, f.staff[static_cast<size_t>(count / 2)]).ok())
            state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteOne)->Apply(Sizes);

// Deleting an employee rebuilds the file; each pass removes the first record
// of a fresh copy.
void BM_Remove(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    StaffFile f(count);
    for (auto _ : state) {
        // A removal leaves the file one record short, while the next call passes the full count
        // again, so the file is written anew first. The pause keeps that write out of the result.
        state.PauseTiming();
        if (!f.file.write(0, f.staff).ok())
            state.SkipWithError("write failed");
        state.ResumeTiming();
        if (!f.file.remove(0, count).ok())
            state.SkipWithError("remove failed");
    }
}
BENCHMARK(BM_Remove)->Apply(Sizes);

}  // namespace
