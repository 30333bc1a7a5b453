// The schedule printout at the sizes a file allows: the layout alone, the
// layout drawn into a PDF document by Qt's engine, the way a printer of the
// print service (which takes PDF) runs, and by the program's own PDF
// writer, the way printing to a file runs.

#include "bench/print_week.h"
#include "model/format.h"
#include "reports/PdfTarget.h"
#include "reports/QtPrinter.h"
#include "reports/printouts.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

using bench::CountingTarget;

// The printouts' week with a day off for each employee and every fourth one
// in a second department.
struct Week : bench::PrintWeek {
    explicit Week(int n) : PrintWeek(n) {
        WeekInts available;
        available.fill(kTrue);
        t.AvailFlag.assign(static_cast<size_t>(n), available);
        for (int e = 0; e < n; ++e) {
            t.SchedEmp[static_cast<size_t>(e)].dept = static_cast<std::int16_t>(e % 4 == 0 ? 1 : 0);
            t.AvailFlag[static_cast<size_t>(e)][static_cast<size_t>(e % 7)] = kFalse;
        }
    }
};

void BM_ScheduleLayout(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CountingTarget target;
        LayoutSchedule(w.t, w.regional, target, [](int) { return true; });
        benchmark::DoNotOptimize(target.chars);
    }
}
BENCHMARK(BM_ScheduleLayout)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

const QPageLayout kLetter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18));

// The whole PDF document of the printout, on US Letter paper, in memory.
void BM_SchedulePdf(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(kLetter);
        PainterTarget target(&pdf);
        LayoutSchedule(w.t, w.regional, target, [](int) { return true; });
        if (!target.endDoc().ok())
            state.SkipWithError("the PDF was not written");
        bytes = buffer.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SchedulePdf)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_SchedulePdfWriter(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        PdfTarget target(kLetter, 1200, QStringLiteral("Quorvant"));
        LayoutSchedule(w.t, w.regional, target, [](int) { return true; });
        if (!target.endDoc().ok())
            state.SkipWithError("the PDF was not written");
        bytes = target.finish().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SchedulePdfWriter)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
