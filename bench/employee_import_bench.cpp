// Importing a spreadsheet of employees must take well under a second for a
// few thousand rows: the file read and parsed, every row checked, all
// records written in one commit and the open week given their rows.

#include "bench/bench_app.h"
#include "model/config_file.h"
#include "model/employee_file.h"
#include "people/csv_reader.h"
#include "people/employee_import.h"
#include "schedule/week_build.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qv {
namespace {

// 50 employees in the files, an open week of them, and a CSV file of rows
// more beside them.
struct Shop : bench::BenchApp {
    explicit Shop(int rows) {
        t.DeptNames = {QStringLiteral("Sales"), QStringLiteral("Kitchen")};
        t.DeptBudgets = {25000, 9000};
        t.DeptCount = 2;
        t.WeekStart = QStringLiteral("07/14/96");
        t.EmpDefaults.texts = {QStringLiteral("8.50"), QStringLiteral("0"), QStringLiteral("40"),
                               QStringLiteral("4"),    QStringLiteral("8"), QStringLiteral("5")};
        std::vector<EmployeeRecord> staff(50);
        for (size_t e = 0; e < staff.size(); ++e) {
            staff[e].lastName.set(QStringLiteral("Staff%1").arg(e));
            staff[e].empId = static_cast<std::int16_t>(e + 1);
        }
        if (!EmployeeFile(t.DatFile).write(0, staff).ok())
            std::abort();
        dat = readAll(t.DatFile);
        writeCounts(50, 50);
        t.EmpCount = 50;
        t.LastEmpId = 50;
        NewSchedule(ctx);

        QByteArray text =
            "Employee ID;Last Name;First Name;SSN;Address;City;State;Zip;Phone;Hire Date;"
            "Wage;Pay Type;Department\r\n";
        for (int r = 0; r < rows; ++r)
            text += QStringLiteral(
                        "E%1;Person%1;Pat;%2;%1 Main Street;Springfield;IL;62701;"
                        "(217) 555-0100;03/15/2021;\"12,50\";Hourly;%3\r\n")
                        .arg(r)
                        .arg(100000000 + r)
                        .arg(r % 2 ? QStringLiteral("Kitchen") : QStringLiteral("Sales"))
                        .toUtf8();
        csvPath = dir.filePath(QStringLiteral("staff.csv"));
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            std::abort();
    }

    static QByteArray readAll(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        return f.readAll();
    }

    void writeCounts(int count, int lastId) {
        const std::pair<int, TaggedValue> values[] = {
            {CfgRec::EmpCount, TaggedValue::FromInt16(static_cast<std::int16_t>(count))},
            {CfgRec::LastEmpId, TaggedValue::FromInt16(static_cast<std::int16_t>(lastId))}};
        if (!ConfigFile(t.CfgFile).write(values).ok())
            std::abort();
    }

    // The files, the table and the week as before the import.
    void undo() {
        QFile f(t.DatFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dat) != dat.size())
            std::abort();
        f.close();
        writeCounts(50, 50);
        t.EmpTable.resize(50);
        t.EmpCount = 50;
        t.LastEmpId = 50;
        NewSchedule(ctx);
    }

    QByteArray dat;
    QString csvPath;
};

void BM_ImportEmployees(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Shop s(rows);
    for (auto _ : state) {
        const Result<CsvTable> csv = ReadCsvFile(s.csvPath);
        if (!csv)
            std::abort();
        const ImportCheck check = CheckImport(s.t, *csv, GuessMapping(csv->header));
        const Result<int> imported = ImportEmployees(s.ctx, check, false);
        if (!imported || *imported != rows)
            std::abort();
        state.PauseTiming();
        s.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ImportEmployees)->Arg(50)->Arg(5000)->Arg(32767 - 50)->Unit(benchmark::kMillisecond);

// What the import window does at each change of a field's column: every
// row checked again, without a write.
void BM_CheckImport(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Shop s(rows);
    const Result<CsvTable> csv = ReadCsvFile(s.csvPath);
    if (!csv)
        std::abort();
    const ImportMapping mapping = GuessMapping(csv->header);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckImport(s.t, *csv, mapping).records.size());
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_CheckImport)->Arg(50)->Arg(5000)->Arg(32767 - 50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
