// Two programs on one data folder: the built program run as its own process
// against a folder whose lock another program holds, holds that was left by
// a killed program, and the lock's holds within one program.

#include "program/data_lock.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// A file that cannot be opened gives an empty array, so a missing file and an empty one compare
// equal here.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TwoProgramsTest : public ::testing::Test {
protected:
    TwoProgramsTest() { test::WriteSmallBusiness(app); }
    // A test may end with the holder still running, as the one that only reads does. Killing it
    // and waiting here, before the members are destroyed, means no process outlives the test with
    // its hold on app's folder.
    ~TwoProgramsTest() override {
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
    }

    // `quorvant --data FOLDER args`, waiting at most waitMs for the lock.
    int quorvant(const QStringList& args, int waitMs) {
        // Returns the exit code, or -1 when the process crashed, so a crash cannot pass for an
        // ordinary refusal with code 1. The wait is set in a copy of app.env, which itself stays
        // as it was, and err is replaced at each run.
        QProcess p;
        QProcessEnvironment env = app.env;
        env.insert(u"QUORVANT_LOCK_WAIT"_s, QString::number(waitMs));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QV_QUORVANT), QStringList{u"--data"_s, app.dataPath(QString())} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The holder prints its line only after it has the lock, so waiting for that output, and not
    // just for the process to start, ensures that the lock is held when this returns.
    void holdLock() {
        holder.start(QStringLiteral(QV_LOCK_HOLDER), {app.dataPath(QString())});
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
        ASSERT_EQ(holder.readAllStandardOutput(), "held\n");
    }

    QStringList newWeek() const {
        return {u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week, u"--auto"_s};
    }

    // app must stay the first member: week and lockFile are initialised from it, and members are
    // built in the order of declaration.
    test::TestApp app;
    QString week = app.path(u"week.sch"_s);
    QString lockFile = app.dataPath(kDataLockName);
    QProcess holder;
    QString err;
};

TEST_F(TwoProgramsTest, ACommandWaitsThenNamesTheHolderAndChangesNothing) {
    holdLock();
    const QByteArray employees = Bytes(app.t.DatFile);
    const QByteArray config = Bytes(app.t.CfgFile);

    // The holder keeps the lock throughout, so the 200 ms run out and the command ends with code
    // 1.
    EXPECT_EQ(quorvant(newWeek(), 200), 1);
    EXPECT_TRUE(err.contains(u"qv_lock_holder"_s)) << err.toStdString();
    EXPECT_TRUE(err.contains(QSysInfo::machineHostName())) << err.toStdString();
    EXPECT_TRUE(err.contains(u"Nothing was changed"_s)) << err.toStdString();
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(week));
    EXPECT_EQ(Bytes(app.t.DatFile), employees);
    EXPECT_EQ(Bytes(app.t.CfgFile), config);

    // Once the other program is done, the same command goes through.
    holder.closeWriteChannel();
    // Closing its input ends the holder's read loop, so it returns from main and its hold is
    // destroyed normally. Without this wait the next command could start while the lock is still
    // held.
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(quorvant(newWeek(), 200), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(week));
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

TEST_F(TwoProgramsTest, TheLockOfAKilledProgramIsTakenOver) {
    holdLock();
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    // A killed process runs no destructors, so the lock file stays. If it were gone, the command
    // below would find a free folder and prove nothing about taking over.
    ASSERT_TRUE(QFileInfo::exists(lockFile));

    EXPECT_EQ(quorvant(newWeek(), 200), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(week));
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}

TEST_F(TwoProgramsTest, ACommandThatOnlyReadsNeedsNoLock) {
    // The week is made before the holder starts, since the command that makes it needs the lock
    // itself.
    ASSERT_EQ(quorvant(newWeek(), 200), 0) << err.toStdString();
    holdLock();
    EXPECT_EQ(quorvant({u"show"_s, week}, 200), 0) << err.toStdString();
}

// Two DataLock objects in one process stand for two programs. The first is held twice, once
// through the tables and once through the folder's path, and both holds mean the same folder.
TEST(DataLock, HoldsOfOneProgramNestAndAnotherProgramWaitsForTheLast) {
    test::TestApp app;
    const QString folder = app.dataPath(QString());
    DataLock mine(DataLockTiming{.wait = milliseconds(0)});
    DataLock other(DataLockTiming{.wait = milliseconds(50)});
    {
        const DataLockHold outer(mine, app.t);
        ASSERT_TRUE(outer) << outer.status().error().message().toStdString();
        {
            const DataLockHold inner(mine, folder);
            EXPECT_TRUE(inner);
        }
        // The end of the inner hold must not free the folder while the outer one lasts.
        EXPECT_TRUE(mine.held());
        const DataLockHold refused(other, folder);
        ASSERT_FALSE(refused);
        const QString message = refused.status().error().message();
        // Both locks live in this process, so the holder named in the refusal is the test program
        // itself, with its own file name and process id.
        EXPECT_TRUE(message.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::number(QCoreApplication::applicationPid())))
            << message.toStdString();
    }
    // The block's end has destroyed outer, the last hold of mine, so the other lock now succeeds
    // within its 50 ms.
    EXPECT_FALSE(mine.held());
    const DataLockHold taken(other, folder);
    EXPECT_TRUE(taken) << taken.status().error().message().toStdString();
}

}  // namespace
}  // namespace qv
