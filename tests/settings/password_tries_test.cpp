#include "settings/password_tries.h"

#include "model/tables.h"
#include "settings/password.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

struct Folder {
    Folder() {
        EXPECT_TRUE(SetPassword(app.t, u"Pear"_s));
        db = app.dataPath(u"quorvant.db"_s);
    }
    test::TestApp app;
    QString db;
    test::FakeClock clock;
};

// Runs tries of the texts as the commands do, one after the other: what each
// waited before it was checked, and whether it was right.
std::vector<std::pair<qint64, bool>> TryEach(PasswordTries& tries, const Tables& t, test::FakeClock& clock,
                                             const QStringList& texts) {
    std::vector<std::pair<qint64, bool>> runs;
    for (const QString& text : texts) {
        const size_t before = clock.sleeps.size();
        qint64 told = 0;
        const Result<bool> right = tries.waitAndTry(t, text, [&told](qint64 ms) { told += ms; });
        qint64 waited = 0;
        for (size_t i = before; i < clock.sleeps.size(); ++i)
            waited += clock.sleeps[i];
        EXPECT_EQ(told, waited);
        runs.emplace_back(waited, right.ok() && *right);
    }
    return runs;
}

TEST(PasswordTries, WrongOnesWaitOneTwoFourUpToThirtySecondsAndARightOneStartsAgain) {
    Folder f;
    PasswordTries tries(f.db, f.clock);
    ASSERT_FALSE(tries.problem()) << tries.problem()->message().toStdString();
    const auto runs = TryEach(tries, f.app.t, f.clock,
                              {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"Pear"_s,
                               u"i"_s, u"j"_s, u"Pear"_s});
    const std::vector<std::pair<qint64, bool>> expected = {
        {0, false},
        {1000, false},
        {2000, false},
        {4000, false},
        {8000, false},
        {16000, false},
        {30000, false},
        {30000, false},
        {30000, true},  // a right password waits like any
                        // other try
        {0, false},
        {1000, false},
        {2000, true},
    };
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(tries.waitLeft(), 0);
}

// The windows' prompt neither sleeps nor checks while a wait is owed; the
// time that passed since the last try counts.
TEST(PasswordTries, ATryBeforeTheWaitHasPassedIsNotChecked) {
    Folder f;
    PasswordTries tries(f.db, f.clock);
    ASSERT_TRUE(tries.tryPassword(f.app.t, u"x"_s).has_value());
    ASSERT_TRUE(tries.tryPassword(f.app.t, u"y"_s) == std::nullopt);  // nothing counted
    f.clock.advance(600);
    EXPECT_EQ(tries.waitLeft(), 400);
    EXPECT_FALSE(tries.tryPassword(f.app.t, u"Pear"_s).has_value());
    f.clock.advance(400);
    const auto right = tries.tryPassword(f.app.t, u"Pear"_s);
    ASSERT_TRUE(right.has_value());
    EXPECT_TRUE(right->value());
    EXPECT_TRUE(f.clock.sleeps.empty());
    // A clock set back never makes a wait longer than its delay.
    ASSERT_TRUE(tries.tryPassword(f.app.t, u"x"_s).has_value());
    f.clock.advance(-3'600'000);
    EXPECT_EQ(tries.waitLeft(), 1000);
}

// Each command is a process of its own: the count is the database's.
TEST(PasswordTries, TheCountOutlivesTheRunThatMadeIt) {
    Folder f;
    {
        PasswordTries first(f.db, f.clock);
        TryEach(first, f.app.t, f.clock, {u"a"_s, u"b"_s, u"c"_s});
    }
    PasswordTries second(f.db, f.clock);
    EXPECT_EQ(second.waitLeft(), 4000);
    f.clock.advance(60000);
    EXPECT_EQ(second.waitLeft(), 0);  // long enough ago
    EXPECT_EQ(TryEach(second, f.app.t, f.clock, {u"d"_s, u"e"_s}),
              (std::vector<std::pair<qint64, bool>>{{0, false}, {8000, false}}));
}

// Without the database (here a newer one, which must not be touched) the
// delays still grow within the run, and the reason is told.
TEST(PasswordTries, WithoutTheDatabaseTheRunCountsByItself) {
    Folder f;
    {
        QFile newer(f.db);
        ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
        newer.write(QByteArray(4096, 'x'));
    }
    PasswordTries tries(f.db, f.clock);
    ASSERT_TRUE(tries.problem());
    EXPECT_TRUE(tries.problem()->message().contains(u"quorvant.db"_s));
    EXPECT_TRUE(tries.problem()->message().contains(u"counted in this run only"_s));
    EXPECT_EQ(TryEach(tries, f.app.t, f.clock, {u"a"_s, u"b"_s, u"c"_s, u"Pear"_s, u"d"_s}),
              (std::vector<std::pair<qint64, bool>>{
                  {0, false}, {1000, false}, {2000, false}, {4000, true}, {0, false}}));
    QFile kept(f.db);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));
}

}  // namespace
}  // namespace qv
