/*
 * Runs the `timeoff`, `archive`, `restore` and `new` commands on a small business's data folder
 * and checks exit codes, messages and the weeks they make. State passes from one command to the
 * next through files on disk, so the order of calls within a test matters: time off is added
 * before the week that must respect it is made. A finished week is judged by opening it in a
 * restarted program.
 */
#include "shell/command_line.h"

#include "model/tables.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "shell/startup.h"
#include "support/small_business_commands.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// The small business's data folder (employees 1 to 3); each command runs as
// `quorvant ...` would.
class TimeOffCommandTest : public test::SmallBusinessCommands {
protected:
    // The week of file as the windows open it.
    std::unique_ptr<test::TestApp> Opened(const QString& file) {
        // Startup and the tables come before the schedule window, and the file is opened last.
        // EXPECT is used because ASSERT cannot leave a function that returns a value, so a failed
        // step is reported and the rest still run.
        auto later = test::TestApp::Restart(app);
        EXPECT_TRUE(StartProgram(later->ctx));
        EXPECT_TRUE(LoadStartupTables(later->ctx).ok());
        ScheduleWindowLoad(later->ctx);
        OpenSchedule(later->ctx, file);
        EXPECT_TRUE(later->t.WeekOpen);
        return later;
    }
};

TEST_F(TimeOffCommandTest, TimeOffAddedThereIsKeptFreeByANewFilledWeek) {
    ASSERT_EQ(run({u"timeoff"_s, u"add"_s, u"2"_s, u"--from"_s, u"12/29/26"_s, u"--to"_s, u"01/02/27"_s,
                   u"--kind"_s, u"Personal"_s, u"--note"_s, u"moving house"_s}),
              kExitOk)
        << err.toStdString();
    // This asks for 01/02/27 alone, the last day of the first entry, so the refusal shows that the
    // end date counts as time off.
    EXPECT_EQ(run({u"timeoff"_s, u"add"_s, u"2"_s, u"--from"_s, u"01/02/27"_s, u"--to"_s, u"01/02/27"_s}),
              kExitFailed);
    EXPECT_TRUE(err.contains(u"overlaps time off 1"_s)) << err.toStdString();
    ASSERT_EQ(run({u"timeoff"_s, u"list"_s}), kExitOk);
    EXPECT_EQ(out, u"1\t2\tBaker, Pat\t12/29/26\t01/02/27\tPersonal\tmoving house\n"_s);

    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"12/27/26"_s, u"-o"_s, week, u"--auto"_s,
                   u"--seed"_s, u"3"_s}),
              kExitOk)
        << err.toStdString();
    const auto opened = Opened(week);
    const Tables& t = opened->t;
    // The row in the schedule is not the employee ID, so the row of ID 2 is searched for. If none
    // is found, the ASSERT below stops the test before -1 is used as an index.
    int baker = -1;
    for (int e = 0; e < t.SchedEmpCount; ++e)
        baker = t.SchedEmp[static_cast<size_t>(e)].empId == 2 ? e : baker;
    ASSERT_GE(baker, 0);
    // The week starts on 12/27/26: days 0 and 1 (12/27 and 12/28) must have a flag, while days 2
    // to 6 (12/29 to 01/02) lie inside the time off and must have none.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(t.Sched[static_cast<size_t>(baker)][static_cast<size_t>(d)].flag != 0, d < 2) << d;

    ASSERT_EQ(run({u"timeoff"_s, u"remove"_s, u"1"_s}), kExitOk);
    ASSERT_EQ(run({u"timeoff"_s, u"list"_s, u"2"_s}), kExitOk);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(TimeOffCommandTest, AnArchivedEmployeeIsLeftOutOfANewWeekUntilRestored) {
    ASSERT_EQ(run({u"archive"_s, u"3"_s}), kExitOk) << err.toStdString();
    EXPECT_EQ(out, u"Chen, Pat archived\n"_s);
    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"12/27/26"_s, u"-o"_s, week}), kExitOk);
    EXPECT_EQ(Opened(week)->t.SchedEmpCount, 2);
    ASSERT_EQ(run({u"restore"_s, u"3"_s}), kExitOk);
    // The week is made again over the same file, so the count of 3 below belongs to this second
    // week.
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"12/27/26"_s, u"-o"_s, week}), kExitOk);
    EXPECT_EQ(Opened(week)->t.SchedEmpCount, 3);
}

// A database that cannot be read stops no week: the week is made from the
// files and the reason told.
TEST_F(TimeOffCommandTest, ADamagedDatabaseIsToldAndTheWeekStillMade) {
    const QString db = app.dataPath(u"quorvant.db"_s);
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const QString week = app.path(u"week.sch"_s);
    EXPECT_EQ(
        run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"12/27/26"_s, u"-o"_s, week, u"--auto"_s}),
        kExitOk);
    EXPECT_TRUE(err.contains(db)) << err.toStdString();
    EXPECT_EQ(Opened(week)->t.SchedEmpCount, 3);
    EXPECT_EQ(run({u"timeoff"_s, u"list"_s}), kExitFailed);
    // The unreadable file keeps its size, so neither command put a new database in its place.
    EXPECT_EQ(QFileInfo(db).size(), 8192);
}

TEST_F(TimeOffCommandTest, WrongArgumentsAndUnknownEmployeesAreRefused) {
    // kExitUsage is for arguments wrong in themselves, kExitFailed for well-formed ones that do
    // not fit the stored data: ID 9 with valid dates passes the argument checks and fails at the
    // employee lookup.
    const struct {
        QStringList args;
        int exit;
        const char* message;
    } cases[] = {
        {{u"timeoff"_s}, kExitUsage, "timeoff needs add, list or remove"},
        {{u"timeoff"_s, u"purge"_s}, kExitUsage, "timeoff needs add, list or remove"},
        {{u"timeoff"_s, u"add"_s, u"1"_s, u"--from"_s, u"1/2/27"_s}, kExitUsage, "needs --from and --to"},
        {{u"timeoff"_s, u"add"_s, u"1"_s, u"--from"_s, u"13/2/27"_s, u"--to"_s, u"1/2/27"_s},
         kExitUsage,
         "MM/DD/YY"},
        {{u"timeoff"_s, u"add"_s, u"1"_s, u"--from"_s, u"1/2/27"_s, u"--to"_s, u"1/2/27"_s, u"--kind"_s,
          u"holiday"_s},
         kExitUsage,
         "--kind knows"},
        {{u"timeoff"_s, u"add"_s, u"x"_s, u"--from"_s, u"1/2/27"_s, u"--to"_s, u"1/2/27"_s},
         kExitUsage,
         "is a number"},
        {{u"timeoff"_s, u"list"_s, u"--kind"_s, u"sick"_s}, kExitUsage, "are for timeoff add"},
        {{u"timeoff"_s, u"add"_s, u"9"_s, u"--from"_s, u"1/2/27"_s, u"--to"_s, u"1/2/27"_s},
         kExitFailed,
         "No employee has the ID 9"},
        {{u"timeoff"_s, u"remove"_s, u"4"_s}, kExitFailed, "no time off of that number"},
        {{u"restore"_s, u"1"_s}, kExitFailed, "not archived"},
        {{u"archive"_s, u"7"_s}, kExitFailed, "No employee has the ID 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
    }
}

}  // namespace
}  // namespace qv
