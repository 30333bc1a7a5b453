// The week for the staff at the sizes a file allows: the employee schedules'
// layout alone and drawn into a PDF document (a page for each employee), the
// web page of the week, and the whole publishing, page and calendars, into a
// folder.

#include "bench/bench_app.h"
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

// A week of n employees with a shift on five days and two days off.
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
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.lastName.set(QStringLiteral("Employee%1").arg(e));
            r.firstName.set(QStringLiteral("Pat"));
            r.empId = static_cast<std::int16_t>(e + 1);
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
    void drawLine(int, int, int, int) override {}
    void newPage() override { ++pages; }
    Status endDoc() override { return {}; }
    qsizetype chars = 0;
    long pages = 0;
};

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
