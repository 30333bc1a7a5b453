/*
 * Charges a password try as a failure before the password is compared, and takes the charge back
 * once it proves right. startTry does the charging and check the comparing; tryPassword and
 * waitAndTry join the two, one refusing while a wait is owed, the other sleeping it off. The count
 * lives in one database row with count_ as its copy in memory. The first database error drops the
 * connection for good, and count_ carries on alone from its last value.
 */
#include "settings/password_tries.h"

#include "program/clock.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/database.h"
#include "settings/password.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace qv {

namespace {

constexpr qint64 kFirstDelay = 1000;
constexpr qint64 kLongestDelay = 30000;
// Far past the longest delay; keeps the stored count from overflowing.
constexpr int kMostFailures = 1000;

const QString kInThisRunOnly = QStringLiteral("Wrong passwords are counted in this run only.");

}  // namespace

PasswordTries::PasswordTries(const QString& databaseFile, Clock& clock) : clock_(clock) {
    // A database that does not open does not fail the construction: the error becomes problem()
    // and counting starts from zero in memory.
    Result<std::unique_ptr<Database>> opened = Database::Open(databaseFile);
    if (opened)
        db_ = std::move(opened.value());
    else
        lose(opened.error());
}

// Defined here because the header only declares Database, and the unique_ptr needs the full type
// to delete it.
PasswordTries::~PasswordTries() = default;

qint64 PasswordTries::DelayAfter(int failures) {
    if (failures <= 0)
        return 0;
    // One failure gives 1000 ms, three give 4000, five give 16000; six give 32000, cut to 30000.
    // The shift stops at 5 so that a count of 1000 cannot shift the bits out of range.
    return std::min(kFirstDelay << std::min(failures - 1, 5), kLongestDelay);
}

qint64 PasswordTries::WaitFor(const Count& c) const {
    // With three failures the delay is 4000: a last try at 10000 leaves 2500 at 11500 and,
    // clamped, 0 at 20000. No failures make both bounds 0, whatever lastTry holds.
    const qint64 delay = DelayAfter(c.failures);
    // A clock set back (or a stored time from the future) never makes the
    // wait longer than the delay itself.
    return std::clamp(c.lastTry + delay - clock_.now(), qint64{0}, delay);
}

void PasswordTries::lose(const Error& error) {
    db_.reset();
    problem_ =
        Error{error.what, error.reason.isEmpty() ? kInThisRunOnly : error.reason + u'\n' + kInThisRunOnly};
}

PasswordTries::Count PasswordTries::read() {
    if (!db_)
        return count_;
    // lose destroys the connection, so the error is only noted while the query exists and acted on
    // after the block.
    std::optional<Error> failed;
    {
        QSqlQuery q(db_->connection());
        if (q.exec(QStringLiteral("SELECT failures, last_try_ms FROM password_failures WHERE id = 1")))
            count_ = q.next() ? Count{q.value(0).toInt(), q.value(1).toLongLong()} : Count{};
        else
            failed = db_->failure(q.lastError());
    }
    // The query ends before the connection it ran on.
    if (failed)
        lose(*failed);
    return count_;
}

qint64 PasswordTries::waitLeft() {
    return WaitFor(read());
}

qint64 PasswordTries::startTry() {
    if (db_) {
        qint64 wait = 0;
        Count counted;
        // The read and the write share one transaction, so the new count is built on the count
        // read inside it.
        const Status done = db_->transaction([&](QSqlDatabase& tx) -> Status {
            QSqlQuery q(tx);
            if (!q.exec(QStringLiteral("SELECT failures, last_try_ms FROM password_failures WHERE id = 1")))
                return db_->failure(q.lastError());
            const Count stored = q.next() ? Count{q.value(0).toInt(), q.value(1).toLongLong()} : Count{};
            wait = WaitFor(stored);
            counted = stored;
            // A refused try writes nothing, so asking again too early neither raises the count nor
            // restarts the wait.
            if (wait > 0)
                return {};
            counted = Count{std::min(stored.failures + 1, kMostFailures), clock_.now()};
            QSqlQuery w(tx);
            w.prepare(QStringLiteral(
                "INSERT OR REPLACE INTO password_failures (id, failures, last_try_ms) VALUES (1, ?, ?)"));
            w.addBindValue(counted.failures);
            w.addBindValue(counted.lastTry);
            if (!w.exec())
                return db_->failure(w.lastError());
            return {};
        });
        if (done) {
            // Taken over only once the transaction succeeded. When a wait is owed, counted is
            // simply the stored count.
            count_ = counted;
            return wait;
        }
        lose(done.error());
    }
    // Reached without a database or after it has just failed: the same rule, applied to the count
    // in memory.
    if (const qint64 wait = WaitFor(count_); wait > 0)
        return wait;
    count_ = Count{std::min(count_.failures + 1, kMostFailures), clock_.now()};
    return 0;
}

void PasswordTries::passed() {
    count_ = Count{};
    if (!db_)
        return;
    std::optional<Error> failed;
    {
        QSqlQuery q(db_->connection());
        if (!q.exec(QStringLiteral("DELETE FROM password_failures")))
            failed = db_->failure(q.lastError());
    }
    if (failed)
        lose(*failed);
}

Result<bool> PasswordTries::check(const Tables& t, const QString& text) {
    Result<bool> right = CheckPassword(t, text);
    // A wrong password and a check that ended in an error both leave the charge from startTry in
    // place.
    if (right && *right)
        passed();
    return right;
}

std::optional<Result<bool>> PasswordTries::tryPassword(const Tables& t, const QString& text) {
    if (startTry() > 0)
        return std::nullopt;
    return check(t, text);
}

Result<bool> PasswordTries::waitAndTry(const Tables& t, const QString& text,
                                       const std::function<void(qint64 ms)>& waiting) {
    // Asked again after each sleep, because another program may have added a failure to the shared
    // row meanwhile. The call that returns 0 has also charged the try.
    for (qint64 wait = startTry(); wait > 0; wait = startTry()) {
        if (waiting)
            waiting(wait);
        clock_.sleep(wait);
    }
    return check(t, text);
}

PasswordChange ChangePasswordAfterTries(Context& ctx, PasswordTries* tries, bool passwordSet,
                                        const QString& oldText, const QString& newText,
                                        const QString& retyped) {
    // Held until the function returns, so the check of the old password and the change happen
    // under one lock.
    const DataLockHold hold(ctx.lock, ctx.t);
    if (!hold)
        return {false, PasswordProblem{hold.status().error().message()}};
    // Stays false when there are no tries to go through; ChangePassword is then told to check the
    // old password itself.
    bool oldChecked = false;
    if (passwordSet && tries) {
        const std::optional<Result<bool>> right = tries->tryPassword(ctx.t, oldText);
        if (!right)
            return {true, std::nullopt};
        // Three layers: an empty optional was a wait owed, an error means the check could not be
        // made, and false is a wrong password.
        if (!*right || !**right)
            return {false, PasswordProblem{*right ? kIncorrectPassword : right->error().message(),
                                           PasswordProblem::Old}};
        oldChecked = true;
    }
    // An old password checked through the tries is not checked again.
    return {false, ChangePassword(ctx.t, passwordSet && !oldChecked, passwordSet ? oldText : QString(),
                                  newText, retyped, ctx.writeSteps)};
}

}  // namespace qv
