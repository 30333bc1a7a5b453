#include "program/database.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/platform.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <optional>
#include <vector>

namespace qv {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// The labour rules set in Program Settings (one row for each rule that was
// ever set), the file that holds each department's saved week, so that the
// week after it can count the days worked before its Sunday, and the
// warnings a manager accepted for a week. Weeks are keyed by their Sunday
// (yyyy-mm-dd), departments by name, employees by id.
std::vector<const char*> LabourRulesTables() {
    return {
        "CREATE TABLE labour_rules ("
        " rule TEXT PRIMARY KEY,"
        " enabled INTEGER NOT NULL,"
        " value REAL NOT NULL)",
        "CREATE TABLE week_files ("
        " dept TEXT NOT NULL,"
        " week_start TEXT NOT NULL,"
        " file TEXT NOT NULL,"
        " PRIMARY KEY (dept, week_start))",
        "CREATE TABLE accepted_warnings ("
        " dept TEXT NOT NULL,"
        " week_start TEXT NOT NULL,"
        " emp_id INTEGER NOT NULL,"
        " day INTEGER NOT NULL,"
        " rule TEXT NOT NULL,"
        " PRIMARY KEY (dept, week_start, emp_id, day, rule))"};
}

// The statements that bring a database of version i to version i + 1.
const std::vector<std::vector<const char*>>& Migrations() {
    static const std::vector<std::vector<const char*>> migrations = {
        // 1: how many tries of the password were not right, and when the last
        // one was made (milliseconds since the epoch); one row at most.
        {"CREATE TABLE password_failures ("
         " id INTEGER PRIMARY KEY CHECK (id = 1),"
         " failures INTEGER NOT NULL,"
         " last_try_ms INTEGER NOT NULL)"},
        // 2
        LabourRulesTables(),
        // 3: choices the user made once and the windows offer again, by
        // name (the payroll export's columns).
        {"CREATE TABLE preferences ("
         " name TEXT PRIMARY KEY,"
         " value TEXT NOT NULL)"},
    };
    return migrations;
}

QString Native(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// The one value of a statement such as a PRAGMA.
Result<QString> Single(QSqlDatabase& db, const QString& sql,
                       const std::function<Error(const QSqlError&)>& fail) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        return fail(q.lastError());
    return q.next() ? q.value(0).toString() : QString();
}

Status Run(QSqlDatabase& db, const QString& sql, const std::function<Error(const QSqlError&)>& fail) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        return fail(q.lastError());
    return {};
}

// A schema this program cannot read or bring up to date: one of a newer
// version, or a version no program of ours wrote.
std::optional<Error> UnknownVersion(const QString& file, int version) {
    if (version >= 0 && version <= Database::kSchemaVersion)
        return std::nullopt;
    return Error{
        QStringLiteral("The database %1 was made by a newer version of the program").arg(Native(file)),
        QStringLiteral("Its schema is version %1; this version reads up to version %2. It was left as "
                       "it is.")
            .arg(version)
            .arg(Database::kSchemaVersion)};
}

}  // namespace

Database::Database(QString file, QString connectionName)
    : file_(std::move(file)), connectionName_(std::move(connectionName)) {}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(connectionName_, false);
}

Error Database::failure(const QSqlError& error) const {
    const QString reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return Error{QStringLiteral("Cannot use the database %1").arg(Native(file_)), reason};
}

Result<std::unique_ptr<Database>> Database::Open(const QString& file) {
    const QString what = QStringLiteral("Cannot use the database %1").arg(Native(file));
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        return Error{what, QStringLiteral("Qt's SQLite driver is not installed.")};
    if (!QFile::exists(file)) {
        // SQLite would make it with the umask's modes; it holds the data
        // folder's own records, which only their owner reads. An empty file
        // is an empty database.
        QFile made(file);
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
            !QFile::exists(file))
            return Error{what, made.errorString()};
    }

    std::unique_ptr<Database> opened(
        new Database(file, QStringLiteral("quorvant-") + QUuid::createUuid().toString()));
    const auto fail = [&opened](const QSqlError& e) { return opened->failure(e); };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, opened->connectionName_);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            return fail(db.lastError());
    }
    QSqlDatabase db = opened->connection();

    // Nothing is written before the file is known to be a sound database of
    // a version this program reads.
    const Result<QString> check = Single(db, QStringLiteral("PRAGMA quick_check"), fail);
    if (!check)
        return check.error();
    if (*check != QLatin1String("ok"))
        return Error{QStringLiteral("The database %1 is damaged").arg(Native(file)), *check};
    const Result<QString> version = Single(db, QStringLiteral("PRAGMA user_version"), fail);
    if (!version)
        return version.error();
    if (const auto unknown = UnknownVersion(file, version->toInt()))
        return *unknown;

    if (Status journal = Run(db, QStringLiteral("PRAGMA journal_mode = DELETE"), fail); !journal)
        return journal.error();
    if (version->toInt() == kSchemaVersion)
        return opened;
    const Status migrated = opened->transaction([&fail, &file](QSqlDatabase& tx) -> Status {
        // Read again inside the transaction: another program may have
        // brought the file up to date meanwhile.
        const Result<QString> now = Single(tx, QStringLiteral("PRAGMA user_version"), fail);
        if (!now)
            return now.error();
        if (const auto unknown = UnknownVersion(file, now->toInt()))
            return *unknown;
        const auto& steps = Migrations();
        for (int v = now->toInt(); v < kSchemaVersion; ++v) {
            for (const char* sql : steps[static_cast<size_t>(v)]) {
                if (Status done = Run(tx, QString::fromLatin1(sql), fail); !done)
                    return done;
            }
        }
        return Run(tx, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), fail);
    });
    if (!migrated)
        return migrated.error();
    return opened;
}

Status Database::transaction(const std::function<Status(QSqlDatabase&)>& work) {
    QSqlDatabase db = connection();
    const auto fail = [this](const QSqlError& e) { return failure(e); };
    if (Status begun = Run(db, QStringLiteral("BEGIN IMMEDIATE"), fail); !begun)
        return begun;
    Status done = work(db);
    if (done)
        done = Run(db, QStringLiteral("COMMIT"), fail);
    if (!done)
        (void)Run(db, QStringLiteral("ROLLBACK"), fail);
    return done;
}

QString DatabaseFile(const Context& ctx) {
    const QString folder = ctx.platform.nativePath(ctx.t.DataDir);
    return folder.isEmpty() ? QString() : Platform::findNoCase(folder, QStringLiteral("quorvant.db"));
}

}  // namespace qv
