/*
 * Reads and writes single named values in the preferences table. Each call opens the database anew
 * and holds it only until it returns, so no connection is shared between calls.
 */
#include "program/preferences.h"

#include "program/database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

Result<std::optional<QString>> ReadPreference(const QString& databaseFile, const QString& name) {
    Result<std::unique_ptr<Database>> db = Database::Open(databaseFile);
    if (!db)
        return db.error();
    // Three outcomes are kept apart: a failed query sets failed, a missing row leaves value empty,
    // and a stored empty text gives a value that is present but empty.
    std::optional<QString> value;
    std::optional<Error> failed;
    {
        QSqlQuery q((*db)->connection());
        q.prepare(QStringLiteral("SELECT value FROM preferences WHERE name = ?"));
        q.addBindValue(name);
        if (!q.exec())
            failed = (*db)->failure(q.lastError());
        else if (q.next())
            value = q.value(0).toString();
    }
    if (failed)
        return *failed;
    return value;
}

Status WritePreference(const QString& databaseFile, const QString& name, const QString& value) {
    Result<std::unique_ptr<Database>> db = Database::Open(databaseFile);
    if (!db)
        return db.error();
    Database& open = **db;
    return open.transaction([&](QSqlDatabase& tx) -> Status {
        QSqlQuery q(tx);
        // One statement both adds and replaces: a name already in the table gets the new value
        // instead of a second row.
        q.prepare(
            QStringLiteral("INSERT INTO preferences (name, value) VALUES (?, ?) "
                           "ON CONFLICT (name) DO UPDATE SET value = excluded.value"));
        q.addBindValue(name);
        q.addBindValue(value);
        if (!q.exec())
            return open.failure(q.lastError());
        return {};
    });
}

}  // namespace qv
