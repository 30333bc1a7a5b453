// One edit as the manager sees it with the Warnings panel open: the shift
// cut and pasted, the week checked again, the marks and the panel's list
// brought up to date and painted, at the sizes a file allows.

#include "bench/rules_week.h"
#include "program/database.h"
#include "schedule/WarningsPanel.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>

namespace qv {
namespace {

void BM_EditWithPanel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::RulesWeek week(n);
    week.t.DataDir = week.dir.path();
    week.t.WeekOpen = true;
    {
        auto db = OpenRulesDatabase(week.ctx);
        if (!db || !WriteLabourRules(**db, bench::Rules(week, state.range(1) != 0).rules))
            std::abort();
    }
    WarningsPanel panel(week.ctx);
    panel.resize(1100, 300);
    panel.show();
    panel.refreshNow();
    QApplication::processEvents();
    std::pair<int, int> from{n / 2, 1};
    std::pair<int, int> to{n - 1, 0};
    for (auto _ : state) {
        week.grid.currentRow = week.t.FirstEmpRow + from.first;
        week.grid.currentCol = from.second + 1;
        CutShift(week.ctx);
        week.grid.currentRow = week.t.FirstEmpRow + to.first;
        week.grid.currentCol = to.second + 1;
        PasteShift(week.ctx);
        panel.refreshNow();
        panel.list()->repaint();
        QApplication::processEvents();
        std::swap(from, to);
    }
    state.counters["warnings"] = static_cast<double>(panel.watch().warnings().size());
}
BENCHMARK(BM_EditWithPanel)
    ->ArgsProduct({{50, 1000, 32767}, {0, 1}})
    ->ArgNames({"employees", "broken"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
