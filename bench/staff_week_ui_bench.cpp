// The week for the staff at the sizes a file allows: the employee schedules'
// layout alone and drawn into a PDF document (a page for each employee), the
// web page of the week, and the whole publishing, page and calendars, into a
// folder.

#include "bench/print_week.h"
#include "model/format.h"
#include "reports/QtPrinter.h"
#include "reports/employee_schedules.h"
#include "reports/week_publish.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace qv {
namespace {

using bench::CountingTarget;
using Week = bench::PrintWeek;

void BM_EmployeeSchedulesLayout(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CountingTarget target;
        LayoutEmployeeSchedules(w.t, w.regional, target);
        benchmark::DoNotOptimize(target.chars);
    }
}
BENCHMARK(BM_EmployeeSchedulesLayout)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// The whole PDF document, on US Letter paper, in memory.
void BM_EmployeeSchedulesPdf(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)));
        PainterTarget target(&pdf);
        LayoutEmployeeSchedules(w.t, w.regional, target);
        if (!target.endDoc().ok())
            state.SkipWithError("the PDF was not written");
        bytes = buffer.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EmployeeSchedulesPdf)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_WeekPage(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    std::vector<QString> links(static_cast<size_t>(state.range(0)), QStringLiteral("1-Employee1-Pat.ics"));
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = WeekPageHtml(w.t, w.regional, links).toUtf8().size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WeekPage)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// The page and a calendar for every employee, each written whole.
void BM_PublishWeek(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        const auto published = PublishWeek(w.t, w.regional, dir.path(), QStringLiteral("Europe/Berlin"));
        if (!published)
            state.SkipWithError("the week was not published");
    }
}
BENCHMARK(BM_PublishWeek)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
