/*
 * Stores employees' time off as rows with a first and last day and turns them into per-day entries
 * for one week. Adding and removing run in a transaction whose error is passed on to the caller,
 * while the listing and the week query read through the connection directly. Rows are read back by
 * PeriodOf from one shared column list. AddTimeOff keeps one employee's periods from sharing a
 * day, and DaysOffInWeek relies on that to give a day a single entry.
 */
#include "schedule/time_off.h"

#include "program/database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <unordered_set>

namespace qv {

namespace {

// Year first with fixed widths, so comparing or sorting the stored text in SQL gives date order.
const QString kIsoDay = QStringLiteral("yyyy-MM-dd");

QString Shown(QDate day) {
    return day.toString(QStringLiteral("MM/dd/yy"));
}

// A period as the query's columns hold it: id, employee, first, last,
// kind, note. A kind no version of ours writes reads as other.
TimeOffPeriod PeriodOf(const QSqlQuery& q) {
    TimeOffPeriod p;
    p.number = q.value(0).toLongLong();
    p.empId = q.value(1).toInt();
    p.first = QDate::fromString(q.value(2).toString(), kIsoDay);
    p.last = QDate::fromString(q.value(3).toString(), kIsoDay);
    p.kind = TimeOffKindStored(q.value(4).toInt()).value_or(TimeOffKind::Other);
    p.note = q.value(5).toString();
    return p;
}

// The order must match the value indexes in PeriodOf, which reads by position.
constexpr const char* kColumns = "id, employee_id, first_day, last_day, kind, note";

}  // namespace

Result<qint64> AddTimeOff(Database& db, const TimeOffPeriod& period) {
    const QString what = QStringLiteral("Cannot add the time off");
    if (!period.first.isValid() || !period.last.isValid())
        return Error{what, QStringLiteral("Its first and last days must be dates.")};
    if (period.last < period.first)
        return Error{what, QStringLiteral("Its last day, %1, is before its first day, %2.")
                               .arg(Shown(period.last), Shown(period.first))};
    qint64 number = 0;
    const Status added = db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        // Two inclusive periods share a day when each starts no later than the other ends. With
        // the 3rd to the 5th stored, a new 5th to 9th is found, since 3 <= 9 and 5 >= 5; a new 6th
        // to 9th is not, since 5 >= 6 fails.
        q.prepare(QStringLiteral("SELECT %1 FROM time_off WHERE employee_id = ? AND first_day <= ? AND "
                                 "last_day >= ? ORDER BY first_day LIMIT 1")
                      .arg(QLatin1String(kColumns)));
        q.addBindValue(period.empId);
        q.addBindValue(period.last.toString(kIsoDay));
        q.addBindValue(period.first.toString(kIsoDay));
        if (!q.exec())
            return db.failure(q.lastError());
        if (q.next()) {
            const TimeOffPeriod other = PeriodOf(q);
            return Error{what, QStringLiteral("It overlaps time off %1 of the same employee: %2, %3 to %4.")
                                   .arg(other.number)
                                   .arg(TimeOffKindName(other.kind), Shown(other.first), Shown(other.last))};
        }
        QSqlQuery insert(tx);
        insert.prepare(QStringLiteral(
            "INSERT INTO time_off (employee_id, first_day, last_day, kind, note) VALUES (?, ?, ?, ?, ?)"));
        insert.addBindValue(period.empId);
        insert.addBindValue(period.first.toString(kIsoDay));
        insert.addBindValue(period.last.toString(kIsoDay));
        insert.addBindValue(static_cast<int>(period.kind));
        // Qt binds a null text as NULL.
        insert.addBindValue(period.note.isNull() ? QStringLiteral("") : period.note);
        if (!insert.exec())
            return db.failure(insert.lastError());
        number = insert.lastInsertId().toLongLong();
        return {};
    });
    if (!added)
        return added.error();
    return number;
}

Result<std::vector<TimeOffPeriod>> ListTimeOff(Database& db, std::optional<int> empId) {
    QSqlQuery q(db.connection());
    // The WHERE text and the bound value below hang on the same empId test, so the number of
    // placeholders and values agrees.
    q.prepare(
        QStringLiteral("SELECT %1 FROM time_off%2 ORDER BY employee_id, first_day, id")
            .arg(QLatin1String(kColumns), empId ? QStringLiteral(" WHERE employee_id = ?") : QString()));
    if (empId)
        q.addBindValue(*empId);
    if (!q.exec())
        return db.failure(q.lastError());
    std::vector<TimeOffPeriod> periods;
    while (q.next())
        periods.push_back(PeriodOf(q));
    return periods;
}

Status RemoveTimeOff(Database& db, qint64 number) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("DELETE FROM time_off WHERE id = ?"));
        q.addBindValue(number);
        if (!q.exec())
            return db.failure(q.lastError());
        // A DELETE that matches no row still succeeds in SQL, so only the row count shows that the
        // number was unknown.
        if (q.numRowsAffected() == 0)
            return Error{QStringLiteral("Cannot remove time off %1").arg(number),
                         QStringLiteral("There is no time off of that number.")};
        return {};
    });
}

Result<DaysOffById> DaysOffInWeek(Database& db, QDate firstDay, std::span<const int> empIds) {
    DaysOffById days;
    if (!firstDay.isValid() || empIds.empty())
        return days;
    // Few periods touch one week, so they are found by their days and the
    // employees picked here, rather than binding thousands of ids.
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM time_off WHERE last_day >= ? AND first_day <= ?")
                  .arg(QLatin1String(kColumns)));
    q.addBindValue(firstDay.toString(kIsoDay));
    q.addBindValue(firstDay.addDays(6).toString(kIsoDay));
    if (!q.exec())
        return db.failure(q.lastError());
    const std::unordered_set<int> wanted(empIds.begin(), empIds.end());
    while (q.next()) {
        const TimeOffPeriod p = PeriodOf(q);
        // daysTo gives 0 for an invalid date, so such a row would be taken as starting or ending
        // on the week's first day.
        if (!wanted.contains(p.empId) || !p.first.isValid() || !p.last.isValid())
            continue;
        // Indexing creates the entry, so it waits until the row is known to count; other employees
        // stay out of the result.
        WeekDaysOff& week = days[p.empId];
        // Offsets from firstDay, cut to 0 to 6. A period from two days before the week to three
        // days after its start gives -2 and 3, so days 0 to 3 are marked; one at offsets 5 to 10
        // marks 5 and 6.
        for (qint64 d = std::max<qint64>(0, firstDay.daysTo(p.first));
             d <= std::min<qint64>(6, firstDay.daysTo(p.last)); ++d)
            week[static_cast<size_t>(d)] = DayOff{p.kind, p.note};
    }
    return days;
}

}  // namespace qv
