// The schedule printout at the sizes a file allows: the layout alone, the
// layout drawn into a PDF document by Qt's engine, the way a printer of the
// print service (which takes PDF) runs, and by the program's own PDF
// writer, the way printing to a file runs.

#include "bench/bench_app.h"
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

// A week of n employees with a shift on most weekdays and a day off.
struct Week : bench::BenchApp {
    explicit Week(int n) {
        t.SchedEmpCount = n;
        t.DeptNames = {QStringLiteral("Main")};
        t.DeptBudgets = {25000};
        t.WeekStart = QStringLiteral("03/01/26");
        t.TimeLabel = SlotTexts();
        t.SchedEmp.resize(static_cast<size_t>(n));
        t.Sched.assign(static_cast<size_t>(n), WeekCells{});
        t.EmpHours.assign(static_cast<size_t>(n), 0);
        WeekInts available;
        available.fill(kTrue);
        t.AvailFlag.assign(static_cast<size_t>(n), available);
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.dept = static_cast<std::int16_t>(e % 4 == 0 ? 1 : 0);
            t.AvailFlag[static_cast<size_t>(e)][static_cast<size_t>(e % 7)] = kFalse;
            for (int d = 1; d <= 5; ++d) {
                t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)] = {
                    kTrue, static_cast<std::int16_t>(14 + e % 5), static_cast<std::int16_t>(30 + e % 7), 1};
                t.EmpHours[static_cast<size_t>(e)] += 8;
            }
        }
    }
};

// Measures as a printer does, draws nothing.
class CountingTarget final : public PrintTarget {
public:
    void setFont(const QString&, double, bool) override {}
    int pageWidth() const override { return 11520; }
    int pageHeight() const override { return 14400; }
    int textWidth(const QString& text) const override { return 90 * static_cast<int>(text.size()); }
    int textHeight(const QString&) const override { return 190; }
    int columnWidth() const override { return 90; }
    void drawText(int, int, const QString& text) override { chars += text.size(); }
    void drawLine(int, int, int, int) override { ++lines; }
    void newPage() override { ++pages; }
    Status endDoc() override { return {}; }
    qsizetype chars = 0;
    long lines = 0;
    long pages = 0;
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
