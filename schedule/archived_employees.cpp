/*
 * Keeps the set of archived employees in the database table archived_employees, one row per
 * employee id. Reading returns the whole set at once, while archiving and restoring each run a
 * single statement inside a transaction. Both tell whether the employee was in the expected state
 * from the number of rows the statement touched, so no separate query comes first.
 */
#include "schedule/archived_employees.h"

#include "program/database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

Result<std::unordered_set<int>> ArchivedEmployees(Database& db) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT employee_id FROM archived_employees")))
        return db.failure(q.lastError());
    std::unordered_set<int> ids;
    while (q.next())
        ids.insert(q.value(0).toInt());
    return ids;
}

Status ArchiveEmployee(Database& db, int empId, qint64 nowMs) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        q.prepare(
            QStringLiteral("INSERT INTO archived_employees (employee_id, archived_ms) VALUES (?, ?) ON "
                           "CONFLICT DO NOTHING"));
        q.addBindValue(empId);
        q.addBindValue(nowMs);
        if (!q.exec())
            return db.failure(q.lastError());
        // ON CONFLICT DO NOTHING turns a second archiving into a success that inserts no row, so
        // the count is what reveals it. The first archived_ms stays as it was.
        if (q.numRowsAffected() == 0)
            return Error{QStringLiteral("Cannot archive employee %1").arg(empId),
                         QStringLiteral("The employee is archived already.")};
        return {};
    });
}

Status RestoreEmployee(Database& db, int empId) {
    return db.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("DELETE FROM archived_employees WHERE employee_id = ?"));
        q.addBindValue(empId);
        if (!q.exec())
            return db.failure(q.lastError());
        if (q.numRowsAffected() == 0)
            return Error{QStringLiteral("Cannot restore employee %1").arg(empId),
                         QStringLiteral("The employee is not archived.")};
        return {};
    });
}

}  // namespace qv
