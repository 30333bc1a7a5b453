// RecalcTotals after one edit must fit in a screen frame even for the
// largest week a schedule file can hold.

#include "model/format.h"
#include "model/regional.h"
#include "model/tables.h"
#include "schedule/calc.h"
#include "schedule/random_source.h"
#include "schedule/schedule_grid.h"
#include "shell/command_state.h"
#include "shell/context.h"
#include "shell/platform.h"
#include "shell/prompts.h"
#include "shell/recent_files.h"
#include "shell/settings_file.h"
#include "shell/status_panel.h"

#include <benchmark/benchmark.h>

namespace qv {
namespace {

class NoPrompts final : public Prompts {
public:
    int messageBox(const QString&, int, const QString&) override { return Msg::IdOk; }
    std::optional<QString> openFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<int> printDialog() override { return std::nullopt; }
};

class NoStatus final : public StatusPanel {
public:
    void setText(const QString&) override {}
    void setBusy(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgress(int) override {}
};

class NoClipboard final : public Clipboard {
public:
    void setText(const QString&) override {}
    QString text() const override { return {}; }
};

// A week of n employees of mixed pay types, each with a weekday shift, in a
// grid whose cell signals reach a listener as they would reach the window.
struct Week {
    explicit Week(int n)
        : settings(platform), ctx{t,      grid,     commands, prompts,  status, clipboard,
                                  random, settings, platform, regional, recent, totals} {
        t.SchedEmpCount = n;
        t.SchedEmp.resize(static_cast<size_t>(n));
        t.Sched.assign(static_cast<size_t>(n), WeekCells{});
        t.EmpHours.assign(static_cast<size_t>(n), 0);
        t.DeptBudgets = {25000};
        t.TimeLabel = SlotTexts();
        for (int e = 0; e < n; ++e) {
            EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
            r.wage = 8.5f + static_cast<float>(e % 7);
            r.hourly = e % 3 != 0 ? kTrue : kFalse;
            r.salaried = e % 3 == 0 ? kTrue : kFalse;
            for (int d = 1; d <= 5; ++d)
                AddShift(t, e, d, 14 + e % 5, 30 + e % 5, 1 + e % 3);
        }
        grid.setRowCount(n + 10);
        QObject::connect(&grid, &ScheduleGrid::cellChanged, [this](int, int) { ++cellSignals; });
    }

    Platform platform;
    Regional regional;
    Tables t;
    ScheduleGrid grid;
    CommandState commands;
    NoPrompts prompts;
    NoStatus status;
    NoClipboard clipboard;
    ClockRandom random;
    SettingsFile settings;
    RecentFiles recent;
    TotalsCache totals;
    Context ctx;
    long cellSignals = 0;
};

// Removing or giving back one shift of the middle employee, then the totals.
void BM_EditThenRecalc(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    RecalcTotals(w.ctx);
    w.cellSignals = 0;
    const int e = w.t.SchedEmpCount / 2;
    bool present = true;
    for (auto _ : state) {
        if (present)
            RemoveShift(w.t, e, 3);
        else
            AddShift(w.t, e, 3, 18, 35, 2);
        present = !present;
        RecalcTotals(w.ctx);
    }
    benchmark::DoNotOptimize(w.t.WeekPay);
    state.counters["signals/edit"] =
        benchmark::Counter(static_cast<double>(w.cellSignals), benchmark::Counter::kAvgIterations);
}

// The first totals of a freshly built week: every row is written.
void BM_FirstRecalc(benchmark::State& state) {
    Week w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.grid.clearFrom(w.t.FirstEmpRow);
        w.totals.clear();
        state.ResumeTiming();
        RecalcTotals(w.ctx);
    }
    benchmark::DoNotOptimize(w.t.WeekPay);
}

BENCHMARK(BM_EditThenRecalc)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstRecalc)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
