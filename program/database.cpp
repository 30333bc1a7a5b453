#include "program/database.h"

#include "model/tables.h"
#include "program/context.h"
#include "program/platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <initializer_list>
#include <iterator>
#include <optional>

namespace qv {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

using Fail = std::function<Error(const QSqlError&)>;

Status Run(QSqlDatabase& db, const QString& sql, const Fail& fail) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        return fail(q.lastError());
    return {};
}

Status RunAll(QSqlDatabase& db, std::initializer_list<const char*> statements, const Fail& fail) {
    for (const char* sql : statements) {
        if (Status done = Run(db, QString::fromLatin1(sql), fail); !done)
            return done;
    }
    return {};
}

// 1: how many tries of the password were not right, and when the last one
// was made (milliseconds since the epoch); one row at most.
Status ToPasswordFailures(QSqlDatabase& db, const Fail& fail) {
    return RunAll(db,
                  {"CREATE TABLE password_failures ("
                   " id INTEGER PRIMARY KEY CHECK (id = 1),"
                   " failures INTEGER NOT NULL,"
                   " last_try_ms INTEGER NOT NULL)"},
                  fail);
}

// 2: dated time off and the employees archived, by employee id (ids are
// never reused). Days are ISO dates, so that text order is date order; a
// period's number is never given again, so removing by number never hits
// a later one.
Status ToTimeOffAndArchive(QSqlDatabase& db, const Fail& fail) {
    return RunAll(db,
                  {"CREATE TABLE time_off ("
                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " employee_id INTEGER NOT NULL,"
                   " first_day TEXT NOT NULL,"
                   " last_day TEXT NOT NULL,"
                   " kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 4),"
                   " note TEXT NOT NULL DEFAULT '',"
                   " CHECK (first_day <= last_day))",
                   "CREATE INDEX time_off_by_days ON time_off (last_day, first_day)",
                   "CREATE INDEX time_off_by_employee ON time_off (employee_id, first_day)",
                   "CREATE TABLE archived_employees ("
                   " employee_id INTEGER PRIMARY KEY,"
                   " archived_ms INTEGER NOT NULL)"},
                  fail);
}

// 3: the labour rules set in Program Settings (one row for each rule that
// was ever set), the file that holds each department's saved week, so that
// the week after it can count the days worked before its Sunday, and the
// warnings a manager accepted for a week. Weeks are keyed by their Sunday
// (yyyy-mm-dd), departments by name, employees by id.
Status ToLabourRules(QSqlDatabase& db, const Fail& fail) {
    return RunAll(db,
                  {"CREATE TABLE labour_rules ("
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
                   " PRIMARY KEY (dept, week_start, emp_id, day, rule))"},
                  fail);
}

// 4: choices the user made once and the windows offer again, by name (the
// payroll export's columns).
Status ToPreferences(QSqlDatabase& db, const Fail& fail) {
    return RunAll(db,
                  {"CREATE TABLE preferences ("
                   " name TEXT PRIMARY KEY,"
                   " value TEXT NOT NULL)"},
                  fail);
}

// 5: named week templates, their shifts by employee id and day (0 is
// Sunday) in slots; names are unique without regard to case.
Status ToWeekTemplates(QSqlDatabase& db, const Fail& fail) {
    return RunAll(db,
                  {"CREATE TABLE week_templates ("
                   " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                   " saved_ms INTEGER NOT NULL)",
                   "CREATE TABLE template_shifts ("
                   " template_id INTEGER NOT NULL,"
                   " employee_id INTEGER NOT NULL,"
                   " day INTEGER NOT NULL CHECK (day BETWEEN 0 AND 6),"
                   " start_slot INTEGER NOT NULL,"
                   " end_slot INTEGER NOT NULL,"
                   " PRIMARY KEY (template_id, employee_id, day))"},
                  fail);
}

// 6: the sales each department expects on a day (ISO dates) and its target
// labour percentage, both by department name.
Status ToExpectedSales(QSqlDatabase& db, const Fail& fail) {
    return RunAll(db,
                  {"CREATE TABLE expected_sales ("
                   " dept TEXT NOT NULL,"
                   " day TEXT NOT NULL,"
                   " amount REAL NOT NULL CHECK (amount >= 0),"
                   " PRIMARY KEY (dept, day))",
                   "CREATE TABLE labour_targets ("
                   " dept TEXT PRIMARY KEY,"
                   " percent REAL NOT NULL CHECK (percent > 0))"},
                  fail);
}

// Migration i brings a database of version i to version i + 1.
using Migration = Status (*)(QSqlDatabase&, const Fail&);
constexpr Migration kMigrations[] = {ToPasswordFailures, ToTimeOffAndArchive, ToLabourRules,
                                     ToPreferences,      ToWeekTemplates,     ToExpectedSales};
static_assert(std::size(kMigrations) == Database::kSchemaVersion);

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

// SQLite's own words for a file that is no database or is damaged, as
// opposed to one that is busy or cannot be reached.
bool IsUnreadable(const Error& error) {
    const QString reason = error.reason.toLower();
    return reason.contains(QLatin1String("not a database")) || reason.contains(QLatin1String("malformed")) ||
           reason.contains(QLatin1String("corrupt"));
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

Result<std::unique_ptr<Database>> Database::Open(const QString& file, Refusal* refusal) {
    if (refusal)
        *refusal = Refusal::Other;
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
        if (!db.open()) {
            const Error error = fail(db.lastError());
            if (refusal && IsUnreadable(error))
                *refusal = Refusal::Unreadable;
            return error;
        }
    }
    QSqlDatabase db = opened->connection();

    // Nothing is written before the file is known to be a sound database of
    // a version this program reads.
    const Result<QString> check = Single(db, QStringLiteral("PRAGMA quick_check"), fail);
    if (!check) {
        if (refusal && IsUnreadable(check.error()))
            *refusal = Refusal::Unreadable;
        return check.error();
    }
    if (*check != QLatin1String("ok")) {
        if (refusal)
            *refusal = Refusal::Unreadable;
        return Error{QStringLiteral("The database %1 is damaged").arg(Native(file)), *check};
    }
    const Result<QString> version = Single(db, QStringLiteral("PRAGMA user_version"), fail);
    if (!version)
        return version.error();
    if (const auto unknown = UnknownVersion(file, version->toInt())) {
        if (refusal)
            *refusal = Refusal::Unreadable;
        return *unknown;
    }

    if (Status journal = Run(db, QStringLiteral("PRAGMA journal_mode = DELETE"), fail); !journal)
        return journal.error();
    if (version->toInt() == kSchemaVersion) {
        if (refusal)
            *refusal = Refusal::None;
        return opened;
    }
    const Status migrated = opened->transaction([&fail, &file](QSqlDatabase& tx) -> Status {
        // Read again inside the transaction: another program may have
        // brought the file up to date meanwhile.
        const Result<QString> now = Single(tx, QStringLiteral("PRAGMA user_version"), fail);
        if (!now)
            return now.error();
        if (const auto unknown = UnknownVersion(file, now->toInt()))
            return *unknown;
        for (int v = now->toInt(); v < kSchemaVersion; ++v) {
            if (Status done = kMigrations[static_cast<size_t>(v)](tx, fail); !done)
                return done;
        }
        return Run(tx, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), fail);
    });
    if (!migrated)
        return migrated.error();
    if (refusal)
        *refusal = Refusal::None;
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

Result<QString> Database::MoveAside(const QString& file) {
    const QFileInfo info(file);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside =
        info.dir().filePath(QStringLiteral("%1-unused-%2.db").arg(info.completeBaseName(), stamp));
    for (int n = 2; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-journal")); ++n)
        aside = info.dir().filePath(
            QStringLiteral("%1-unused-%2-%3.db").arg(info.completeBaseName(), stamp).arg(n));
    // A journal left by a program that stopped belongs to its file: moved
    // together, the pair stays as it was.
    const QString journal = file + QStringLiteral("-journal");
    const QString what = QStringLiteral("Cannot move the database %1 aside").arg(Native(file));
    QFile moved(file);
    if (!moved.rename(aside))
        return Error{what, moved.errorString()};
    if (QFile::exists(journal)) {
        QFile j(journal);
        if (!j.rename(aside + QStringLiteral("-journal"))) {
            const QString reason = j.errorString();
            (void)QFile::rename(aside, file);
            return Error{what, reason};
        }
    }
    return aside;
}

QString DatabaseFile(const Context& ctx) {
    const QString folder = ctx.platform.nativePath(ctx.t.DataDir);
    return folder.isEmpty() ? QString() : Platform::findNoCase(folder, QStringLiteral("quorvant.db"));
}

}  // namespace qv
