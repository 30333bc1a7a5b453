/*
 * Times the program's work on its configuration file: the four loads that fill a table, a write of
 * one record and a save of the employee defaults. Each benchmark first builds its own Config,
 * which writes a complete file into a temporary folder, so that set-up stays out of the timed
 * loop. The path then travels in the table's CfgFile.
 */
#include "model/config_file.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A configuration as a running business has it: counts, ten departments'
// budgets, the employee defaults and a full week of shift times.
struct Config {
    QTemporaryDir dir;
    qv::Tables t;

    Config() {
        t.CfgFile = dir.filePath(QStringLiteral("quorvant.cfg"));
        std::vector<std::pair<int, qv::TaggedValue>> v;
        v.emplace_back(qv::CfgRec::EmpCount, qv::TaggedValue::FromInt16(1000));
        v.emplace_back(qv::CfgRec::DeptCount, qv::TaggedValue::FromInt16(10));
        for (int i = 0; i < 6; ++i)
            v.emplace_back(qv::CfgRec::DefaultTexts + i, qv::TaggedValue::FromText(u"40"));
        for (int i = 0; i < 6; ++i)
            v.emplace_back(qv::CfgRec::DefaultDept + i, qv::TaggedValue::FromInt16(-1));
        // 63 entries, nine for each of seven days, run through 0 to 48 and start again: entry 48
        // holds 48, entry 49 holds 0 and the last, entry 62, holds 13.
        for (int e = 0; e < 63; ++e)
            v.emplace_back(qv::CfgRec::ShiftTimes + e,
                           qv::TaggedValue::FromInt16(static_cast<std::int16_t>(e % 49)));
        v.emplace_back(qv::CfgRec::SpareSetting, qv::TaggedValue::FromInt16(0));
        v.emplace_back(qv::CfgRec::Protection, qv::TaggedValue::FromInt16(0));
        v.emplace_back(qv::CfgRec::LastEmpId, qv::TaggedValue::FromInt16(1000));
        for (int d = 0; d < 10; ++d)
            v.emplace_back(qv::CfgRec::Budgets + d, qv::TaggedValue::FromFloat64(1500.0 + d));
        if (!qv::ConfigFile(t.CfgFile).write(v).ok())
            std::abort();
    }
};

void BM_StartupRead(benchmark::State& state) {
    Config c;
    for (auto _ : state) {
        bool ok = qv::LoadStartupCounts(c.t).ok();
        // The load stands before "&& ok" so that it runs even after an earlier one failed; the
        // other way round, a failure would cut the later loads out of the measured time.
        ok = qv::LoadBudgets(c.t).ok() && ok;
        ok = qv::LoadEmployeeDefaults(c.t).ok() && ok;
        ok = qv::LoadShiftTimes(c.t).ok() && ok;
        if (!ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(c.t.DeptBudgets.data());
    }
}
BENCHMARK(BM_StartupRead);

void BM_WriteOneRecord(benchmark::State& state) {
    Config c;
    const qv::ConfigFile cfg(c.t.CfgFile);
    std::int16_t n = 0;
    for (auto _ : state)
        if (!cfg.write(qv::CfgRec::EmpCount, qv::TaggedValue::FromInt16(++n)).ok())
            state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteOneRecord);

void BM_SaveEmployeeDefaults(benchmark::State& state) {
    Config c;
    // The constructor puts defaults into the file but not into the table, so the texts to save are
    // set here.
    c.t.EmpDefaults.texts.fill(QStringLiteral("7.25"));
    for (auto _ : state)
        if (!qv::SaveEmployeeDefaults(c.t).ok())
            state.SkipWithError("write failed");
}
BENCHMARK(BM_SaveEmployeeDefaults);

}  // namespace
