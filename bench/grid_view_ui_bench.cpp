// The schedule grid's view at the sizes a file allows: showing a whole week
// (a model reset) and one edited cell, with the view painted each time.
#include "program/schedule_grid.h"
#include "schedule/ScheduleModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// The model is built on the grid and the view shows the model, so the members are declared in that
// order and destroyed in reverse, the view first.
struct View {
    explicit View(int employees) : model(grid) {
        grid.setRowCount(employees + 10);
        view.setModel(&model);
        // Fixed rows of 20 pixels spare the header from sizing rows by their contents. At 700
        // pixels high, the view shows about 35 of them at most, whatever the week's size.
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(20);
        view.resize(1100, 700);
        view.show();
    }
    qv::ScheduleGrid grid;
    qv::ScheduleModel model;
    QTableView view;
};

void FillWeek(qv::ScheduleGrid& grid) {
    qv::ScheduleGrid::Batch batch(grid);
    // Leaves five rows free above and below, the ten added in View: 50 employees make 60 rows, of
    // which 5 to 54 are filled.
    for (int r = 5; r < grid.rowCount() - 5; ++r) {
        grid.setText(r, 0, QStringLiteral("Employee, Name %1").arg(r));
        for (int c = 1; c <= 7; ++c)
            grid.setText(r, c, QStringLiteral("9:00a-5:30p"));
    }
}

void BM_ShowWeek(benchmark::State& state) {
    View v(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FillWeek(v.grid);
        v.view.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ShowWeek)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_EditOneCell(benchmark::State& state) {
    View v(static_cast<int>(state.range(0)));
    FillWeek(v.grid);
    int i = 0;
    for (auto _ : state) {
        // The text alternates, starting with the one FillWeek did not write, so every pass really
        // changes the cell. Row 5 is the first employee's, near the top of the view.
        v.grid.setText(5, 2, (++i % 2) ? QStringLiteral("7:00a-3:00p") : QStringLiteral("9:00a-5:30p"));
        v.view.repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditOneCell)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
