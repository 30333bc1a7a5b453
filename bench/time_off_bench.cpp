// Every week built reads its days off from the database: opening it (with
// its integrity check) and finding the periods that touch the week must
// stay small beside building the week, at 32,767 employees with years of
// time off each.

#include "program/database.h"
#include "schedule/time_off.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace qv {
namespace {

// n employees with `periods` week-long periods each, one every eight weeks
// from 2020 on, written in one transaction.
struct Store {
    Store(int n, int periods) {
        file = dir.filePath(QStringLiteral("quorvant.db"));
        auto opened = Database::Open(file);
        db = std::move(opened).value();
        (void)db->transaction([&](QSqlDatabase& tx) -> Status {
            QSqlQuery q(tx);
            q.prepare(QStringLiteral(
                "INSERT INTO time_off (employee_id, first_day, last_day, kind) VALUES (?, ?, ?, 1)"));
            const QDate start(2020, 1, 5);
            for (int e = 1; e <= n; ++e) {
                for (int p = 0; p < periods; ++p) {
                    const QDate first = start.addDays(7 * (8 * p + e % 8));
                    q.addBindValue(e);
                    q.addBindValue(first.toString(Qt::ISODate));
                    q.addBindValue(first.addDays(6).toString(Qt::ISODate));
                    q.exec();
                }
            }
            return {};
        });
        for (int e = 1; e <= n; ++e)
            ids.push_back(e);
    }
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Database> db;
    std::vector<int> ids;
};

// A week in the middle of the periods: every later one is looked at.
void BM_DaysOffInAPastWeek(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        auto days = DaysOffInWeek(*store.db, QDate(2021, 3, 7), store.ids);
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK(BM_DaysOffInAPastWeek)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// A week among the last periods, as the weeks being planned are.
void BM_DaysOffInACurrentWeek(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        auto days = DaysOffInWeek(*store.db, QDate(2023, 1, 1), store.ids);
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK(BM_DaysOffInACurrentWeek)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_OpenDatabase(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)), 20);
    store.db.reset();
    for (auto _ : state) {
        auto db = Database::Open(store.file);
        benchmark::DoNotOptimize(db);
    }
}
BENCHMARK(BM_OpenDatabase)->Arg(50)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
