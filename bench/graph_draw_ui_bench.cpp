// Each graph kind built from a week of 50, 1,000 and 32,767 employees and
// drawn as the window draws it, and written as a metafile (the largest
// output). The employee graphs have one point per employee.
#include "graphs/ChartCanvas.h"
#include "graphs/WmfCanvas.h"
#include "graphs/graph_data.h"
#include "model/tables.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Builds the tables by hand, without any file. DeptCount is set first because both the department
// loop and each employee's department number depend on it.
qv::Tables Week(int employees) {
    qv::Tables t;
    t.DeptCount = 12;
    for (int d = 0; d < t.DeptCount; ++d) {
        t.DeptNames.push_back(QStringLiteral("Department %1").arg(d + 1));
        t.DeptBudgets.push_back(1000.0 + 250 * d);
    }
    t.EmpCount = employees;
    t.SchedEmpCount = employees;
    for (int e = 0; e < employees; ++e) {
        qv::EmployeeRecord r;
        r.lastName.set(QStringLiteral("Lastname%1").arg(e));
        r.dept = static_cast<std::int16_t>(e % t.DeptCount);
        r.wage = 9.5F + static_cast<float>(e % 7);
        r.hourly = qv::kTrue;
        t.SchedEmp.push_back(r);
        // Hours run from 0 to 47.5 in half-hour steps. Employees 1, 2 and 3 get 18.5, 37 and 7.5,
        // so neighbouring points differ; 37 and 96 share no factor, so any 96 employees in a row
        // cover all 96 values.
        t.EmpHours.push_back(static_cast<float>((e * 37) % 96) / 2);
    }
    t.EmpTable = t.SchedEmp;
    t.ShiftReq.fill(QStringLiteral("3"));
    // Against the 3 set in every requirement above, each day has one value over it, one equal to
    // it and one under it.
    for (auto& day : t.Coverage)
        day = {4, 3, 1};
    return t;
}

// The kind as range(1) and the chart type as range(2).
void Args(benchmark::internal::Benchmark* b) {
    // Each kind is run six times, at three sizes with two chart types. The loop ends at
    // GraphKind::Count, so a kind added before Count is measured without a change here.
    for (int employees : {50, 1000, 32767})
        for (int kind = 0; kind < qv::GraphKind::Count; ++kind)
            for (int type : {1, 3})
                b->Args({employees, kind, type});
}

void BM_DrawGraph(benchmark::State& state) {
    const qv::Tables t = Week(static_cast<int>(state.range(0)));
    const qv::ChartLook look{static_cast<int>(state.range(2)), 3, false};
    QImage image(600, 420, QImage::Format_RGB32);
    for (auto _ : state) {
        // Built inside the loop, so the time covers gathering the data from the tables as well as
        // drawing it.
        const qv::ChartData data = qv::BuildGraph(t, static_cast<int>(state.range(1)));
        // An image takes one active painter at a time. This one ends with the pass, before the
        // next is made, and it is declared before the canvas that draws through it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        qv::PainterCanvas canvas(painter);
        qv::DrawChart(canvas, QRectF(image.rect()), data, look);
    }
}
BENCHMARK(BM_DrawGraph)->Apply(Args)->Unit(benchmark::kMillisecond);

void BM_WriteMetafile(benchmark::State& state) {
    const qv::Tables t = Week(static_cast<int>(state.range(0)));
    const qv::ChartLook look{static_cast<int>(state.range(2)), 3, false};
    // Kept outside the loop so that the size from the last pass is still there for the counter,
    // which reports one metafile's size and not a sum over the passes.
    qsizetype bytes = 0;
    for (auto _ : state) {
        const qv::ChartData data = qv::BuildGraph(t, static_cast<int>(state.range(1)));
        bytes = qv::ChartMetafile(data, look, QSize(600, 420)).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteMetafile)->Apply(Args)->Unit(benchmark::kMillisecond);

}  // namespace
