#pragma once

#include "model/result.h"
#include "settings/password.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class Clock;
class Database;
struct Context;
struct Tables;

// The wait that wrong passwords put before the next try, as login programs
// do: none before the first, then 1 s, doubling after each wrong one up to
// 30 s; a right password starts again. The count is kept in the data
// folder's database, so that a command run after a wrong one waits as the
// windows' prompt would; where the database cannot be used it is kept for
// as long as this object lives.
class PasswordTries {
public:
    PasswordTries(const QString& databaseFile, Clock& clock);
    ~PasswordTries();
    PasswordTries(const PasswordTries&) = delete;
    PasswordTries& operator=(const PasswordTries&) = delete;

    // Why the count is not kept in the database, or nothing.
    const std::optional<Error>& problem() const { return problem_; }
    Clock& clock() const { return clock_; }

    // The wait before the next try after so many wrong ones, in milliseconds.
    static qint64 DelayAfter(int failures);

    // Milliseconds still to wait before a password may be checked.
    qint64 waitLeft();

    // Checks text when no wait is owed, else gives nothing and checks
    // nothing. The try counts as wrong from before the check until it proves
    // right, so that ending a run while it checks gains no free try.
    std::optional<Result<bool>> tryPassword(const Tables& t, const QString& text);

    // One try for a run without an event loop: first waits on the clock as
    // long as is owed, telling waiting how long, then checks.
    Result<bool> waitAndTry(const Tables& t, const QString& text,
                            const std::function<void(qint64 ms)>& waiting);

private:
    struct Count {
        int failures = 0;
        qint64 lastTry = 0;
    };
    qint64 WaitFor(const Count& c) const;
    // The stored count, or the run's own once the database failed.
    Count read();
    // When no wait is owed, counts one more try that is not yet right; the
    // wait owed otherwise.
    qint64 startTry();
    void passed();
    // The check of a try that was counted; a right password clears the count.
    Result<bool> check(const Tables& t, const QString& text);
    // Leaves the database after it failed: the run keeps counting by itself.
    void lose(const Error& error);

    Clock& clock_;
    std::unique_ptr<Database> db_;
    std::optional<Error> problem_;
    Count count_;
};

// Set Password's OK: under the data folder's lock, the old password through
// the tries when one is set and tries are kept, then the change. mustWait
// when the tries owe a wait first (another program was given a wrong one
// meanwhile); otherwise the problem, or none when the password was changed.
struct PasswordChange {
    bool mustWait = false;
    std::optional<PasswordProblem> problem;
};
PasswordChange ChangePasswordAfterTries(Context& ctx, PasswordTries* tries, bool passwordSet,
                                        const QString& oldText, const QString& newText,
                                        const QString& retyped);

}  // namespace qv
