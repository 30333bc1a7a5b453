#pragma once

#include "model/result.h"

#include <QString>

#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlError;

namespace qv {

struct Context;

// The program's own database in the data folder, quorvant.db, for what the
// configuration, employee, settings and schedule files cannot hold. SQLite
// through Qt SQL: the rollback journal (which works on network drives), a
// busy timeout so that two programs on one folder take turns, and a schema
// whose version is PRAGMA user_version, brought up to date by the
// migrations when an older one is opened. A file that is no database, is
// damaged or has a newer schema is refused and left exactly as it is; the
// program does everything else without it.
class Database {
public:
    static constexpr int kSchemaVersion = 6;

    // Why a file was refused: one that may be moved aside for a new one
    // (damaged, no database, a newer schema), or any other failure (locked,
    // a folder that cannot hold it), which may pass.
    enum class Refusal { None, Unreadable, Other };

    // Opens file, creating it (readable by its owner only) when it does not
    // exist. The error names the file and SQLite's reason.
    static Result<std::unique_ptr<Database>> Open(const QString& file, Refusal* refusal = nullptr);

    // Moves an unusable file aside, with its journal, under a name of its
    // own beside it, so that the next Open starts an empty one; the name it
    // now has.
    static Result<QString> MoveAside(const QString& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& file() const { return file_; }
    QSqlDatabase connection() const;

    // Runs work in one write transaction, taken at once (BEGIN IMMEDIATE) so
    // that what it reads cannot change before it writes: committed when work
    // succeeds, else rolled back.
    Status transaction(const std::function<Status(QSqlDatabase&)>& work);

    // What went wrong with the file, in the words of the error.
    Error failure(const QSqlError& error) const;

private:
    Database(QString file, QString connectionName);

    QString file_;
    QString connectionName_;
};

// quorvant.db of ctx's data folder, found without regard to case.
QString DatabaseFile(const Context& ctx);

}  // namespace qv
