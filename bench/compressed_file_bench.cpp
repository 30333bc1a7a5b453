// Compressing and expanding distribution files of the sizes the setup
// program meets: the program (a few megabytes) and, re-packed from an
// installation, an employee file of 50, 1,000 and 32,767 employees.
#include "setup/compressed_file.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

// Records alike but for their names and numbers, as employee files are.
QByteArray EmployeeLike(int employees) {
    QByteArray b;
    b.reserve(employees * 512);
    for (int i = 0; i < employees; ++i) {
        QByteArray record =
            "Employee " + QByteArray::number(i) + QByteArray(20, ' ') + "Pat" + QByteArray(12, ' ');
        record += QByteArray::number(QRandomGenerator::global()->bounded(100000));
        record.resize(512, '\0');
        b += record;
    }
    return b;
}

void BM_Compress(benchmark::State& state) {
    const QByteArray data = EmployeeLike(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::Szdd::Compress(data, 't'));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Compress)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_Expand(benchmark::State& state) {
    const QByteArray packed = qv::Szdd::Compress(EmployeeLike(static_cast<int>(state.range(0))), 't');
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::Szdd::Expand(packed, QStringLiteral("quorvant.da_")));
}
BENCHMARK(BM_Expand)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
