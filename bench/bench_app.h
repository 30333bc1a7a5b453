#pragma once

#include "model/format.h"
#include "model/tables.h"
#include "program/headless.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

namespace qv::bench {

struct TempFolder {
    QTemporaryDir dir;
};

// A whole program state over a temporary folder that is both the home
// folder and the Windows folder, so a benchmark never touches the user's
// settings or data. Benchmarks derive from it and add their own week.
struct BenchApp : TempFolder, Headless {
    explicit BenchApp(RandomSource* random = nullptr) : Headless(MakeEnv(dir), nullptr, random) {
        if (!dir.isValid())
            std::abort();
        t.DatFile = dir.filePath(QStringLiteral("quorvant.dat"));
        t.CfgFile = dir.filePath(QStringLiteral("quorvant.cfg"));
    }

    static QProcessEnvironment MakeEnv(const QTemporaryDir& folder) {
        QProcessEnvironment e;
        e.insert(QStringLiteral("HOME"), folder.path());
        e.insert(QStringLiteral("QUORVANT_WINDIR"), folder.path());
        return e;
    }
};

// The tables of a week of n blank employees of one department, Sales, each
// available every day, one head asked of every shift: where the benchmarks
// that build a week by hand start.
inline void SizeWeekTables(Tables& t, int n) {
    const auto rows = static_cast<size_t>(n);
    t.SchedEmpCount = n;
    t.SchedEmp.resize(rows);
    t.Sched.assign(rows, WeekCells{});
    t.EmpHours.assign(rows, 0);
    t.EmpDays.assign(rows, 0);
    WeekInts available;
    available.fill(kTrue);
    t.AvailFlag.assign(rows, available);
    t.AvailStart.assign(rows, WeekInts{});
    t.AvailEnd.assign(rows, WeekInts{});
    t.DeptNames = {QStringLiteral("Sales")};
    t.DeptBudgets = {25000};
    t.WeekStart = QStringLiteral("07/14/96");
    t.TimeLabel = SlotTexts();
    for (auto& req : t.ShiftReq)
        req = QStringLiteral("1");
}

}  // namespace qv::bench
