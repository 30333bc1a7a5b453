#include "program/database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Runs statements on file with a connection of its own, as another program
// (or an older or newer version of this one) would.
void Prepare(const QString& file, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"prepare"_s);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"prepare"_s);
}

QString Single(const Database& db, const QString& sql) {
    QSqlQuery q(db.connection());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toString() : QString();
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Database, ANewFileGetsTheSchemaTheRollbackJournalAndItsOwnersModes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"quorvant.db"_s);
    Result<std::unique_ptr<Database>> db = Database::Open(file);
    ASSERT_TRUE(db) << db.error().message().toStdString();
    EXPECT_EQ(Single(**db, u"PRAGMA user_version"_s), QString::number(Database::kSchemaVersion));
    EXPECT_EQ(Single(**db, u"PRAGMA journal_mode"_s), u"delete"_s);
    EXPECT_EQ(Single(**db, u"SELECT count(*) FROM password_failures"_s), u"0"_s);
    EXPECT_EQ(QFile(file).permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
}

// Version 0 is a database this program never wrote to: an empty file, or
// one some other tool made. Both are brought up to date and keep what they
// hold; one of the current version is opened as it is, twice in a row.
TEST(Database, MigratesOlderSchemasAndKeepsWhatTheyHold) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(u"empty.db"_s);
    QFile(empty).open(QIODevice::WriteOnly);
    const QString other = dir.filePath(u"other.db"_s);
    Prepare(other, {u"CREATE TABLE notes (text TEXT)"_s, u"INSERT INTO notes VALUES ('kept')"_s});
    for (const QString& file : {empty, other}) {
        SCOPED_TRACE(file.toStdString());
        {
            Result<std::unique_ptr<Database>> db = Database::Open(file);
            ASSERT_TRUE(db) << db.error().message().toStdString();
            EXPECT_EQ(Single(**db, u"PRAGMA user_version"_s), QString::number(Database::kSchemaVersion));
            QSqlQuery q((*db)->connection());
            ASSERT_TRUE(q.exec(u"INSERT INTO password_failures VALUES (1, 3, 42)"_s));
        }
        Result<std::unique_ptr<Database>> again = Database::Open(file);
        ASSERT_TRUE(again) << again.error().message().toStdString();
        EXPECT_EQ(Single(**again, u"SELECT failures FROM password_failures"_s), u"3"_s);
    }
    Result<std::unique_ptr<Database>> db = Database::Open(other);
    EXPECT_EQ(Single(**db, u"SELECT text FROM notes"_s), u"kept"_s);
}

// A database of the first version, as the program before the labour rules
// left it: its tries are kept and the rules' tables are added.
TEST(Database, MigratesTheFirstVersionToTheLabourRules) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"first.db"_s);
    Prepare(file, {u"CREATE TABLE password_failures (id INTEGER PRIMARY KEY CHECK (id = 1), failures "
                   u"INTEGER NOT NULL, last_try_ms INTEGER NOT NULL)"_s,
                   u"INSERT INTO password_failures VALUES (1, 2, 99)"_s, u"PRAGMA user_version = 1"_s});
    Result<std::unique_ptr<Database>> db = Database::Open(file);
    ASSERT_TRUE(db) << db.error().message().toStdString();
    EXPECT_EQ(Single(**db, u"PRAGMA user_version"_s), QString::number(Database::kSchemaVersion));
    EXPECT_EQ(Single(**db, u"SELECT failures FROM password_failures"_s), u"2"_s);
    for (const QString& table : {u"labour_rules"_s, u"week_files"_s, u"accepted_warnings"_s})
        EXPECT_EQ(Single(**db, u"SELECT count(*) FROM "_s + table), u"0"_s) << table.toStdString();
}

// A database of version 1, which kept only the password's tries, gains
// the tables of time off and archived employees and keeps its count.
TEST(Database, MigratesVersionOneAndKeepsThePasswordTries) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"quorvant.db"_s);
    Prepare(file, {u"CREATE TABLE password_failures (id INTEGER PRIMARY KEY CHECK (id = 1),"
                   u" failures INTEGER NOT NULL, last_try_ms INTEGER NOT NULL)"_s,
                   u"INSERT INTO password_failures VALUES (1, 4, 99)"_s, u"PRAGMA user_version = 1"_s});
    Result<std::unique_ptr<Database>> db = Database::Open(file);
    ASSERT_TRUE(db) << db.error().message().toStdString();
    EXPECT_EQ(Single(**db, u"PRAGMA user_version"_s), QString::number(Database::kSchemaVersion));
    EXPECT_EQ(Single(**db, u"SELECT failures || '/' || last_try_ms FROM password_failures"_s), u"4/99"_s);
    QSqlQuery q((*db)->connection());
    EXPECT_TRUE(
        q.exec(u"INSERT INTO time_off (employee_id, first_day, last_day, kind) "
               u"VALUES (3, '2026-12-24', '2027-01-02', 1)"_s));
    EXPECT_FALSE(
        q.exec(u"INSERT INTO time_off (employee_id, first_day, last_day, kind) "
               u"VALUES (3, '2027-01-02', '2026-12-24', 1)"_s));
    EXPECT_TRUE(q.exec(u"INSERT INTO archived_employees VALUES (3, 0)"_s));
}

// A newer schema, a file that is no database and a damaged one are refused
// with the file's name and the reason, and never written to.
TEST(Database, RefusesANewerOrDamagedFileAndLeavesItAsItIs) {
    QTemporaryDir dir;
    const QString newer = dir.filePath(u"newer.db"_s);
    Prepare(newer,
            {u"CREATE TABLE later (x)"_s, u"PRAGMA user_version = %1"_s.arg(Database::kSchemaVersion + 1)});
    const QString negative = dir.filePath(u"negative.db"_s);
    Prepare(negative, {u"CREATE TABLE t (x)"_s, u"PRAGMA user_version = -3"_s});
    const QString text = dir.filePath(u"text.db"_s);
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const QString damaged = dir.filePath(u"damaged.db"_s);
    Prepare(damaged, {u"CREATE TABLE t (x)"_s, u"INSERT INTO t VALUES (randomblob(20000))"_s});
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4096));
        f.write(QByteArray(4096, '\xAB'));
    }
    const struct {
        QString file;
        const char* reason;
    } cases[] = {{newer, "newer version"},
                 {negative, "version -3"},
                 {text, "not a database"},
                 {damaged, "is damaged"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray before = Bytes(c.file);
        Result<std::unique_ptr<Database>> db = Database::Open(c.file);
        ASSERT_FALSE(db);
        EXPECT_TRUE(db.error().message().contains(c.file)) << db.error().message().toStdString();
        EXPECT_TRUE(db.error().message().contains(QLatin1String(c.reason)))
            << db.error().message().toStdString();
        EXPECT_EQ(Bytes(c.file), before);
        EXPECT_FALSE(QFile::exists(c.file + u"-journal"_s));
    }
}

TEST(Database, AFolderThatCannotHoldItIsAnError) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"missing/quorvant.db"_s);
    Result<std::unique_ptr<Database>> db = Database::Open(file);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().message().contains(file)) << db.error().message().toStdString();
    EXPECT_FALSE(db.error().reason.isEmpty());
}

}  // namespace
}  // namespace qv
