#include "schedule/time_off.h"

#include "model/format.h"
#include "model/tables.h"
#include "program/database.h"
#include "schedule/archived_employees.h"
#include "schedule/calc.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "schedule/next_week.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"
#include "schedule/week_time_off.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

QDate Day(const char* mmddyy) {
    return QDate::fromString(QString::fromLatin1(mmddyy), u"MM/dd/yy"_s).addYears(100);
}

TimeOffPeriod Period(int id, const char* first, const char* last, TimeOffKind kind = TimeOffKind::Vacation,
                     const QString& note = {}) {
    return TimeOffPeriod{0, id, Day(first), Day(last), kind, note};
}

std::unique_ptr<Database> OpenIn(const QTemporaryDir& dir) {
    Result<std::unique_ptr<Database>> db = Database::Open(dir.filePath(u"quorvant.db"_s));
    EXPECT_TRUE(db) << db.error().message().toStdString();
    return db ? std::move(db).value() : nullptr;
}

TEST(TimeOff, PeriodsThatShareADayWithOneOfTheSameEmployeeAreRefused) {
    QTemporaryDir dir;
    auto db = OpenIn(dir);
    ASSERT_TRUE(db);
    const Result<qint64> first = AddTimeOff(*db, Period(7, "12/20/26", "12/26/26"));
    ASSERT_TRUE(first) << first.error().message().toStdString();

    const struct {
        TimeOffPeriod period;
        const char* refusal;  // nullptr when added
    } cases[] = {
        {Period(7, "12/20/26", "12/26/26"), "overlaps time off"},
        {Period(7, "12/10/26", "12/20/26"), "overlaps time off"},  // ends on its first day
        {Period(7, "12/26/26", "12/30/26"), "overlaps time off"},  // starts on its last day
        {Period(7, "12/01/26", "01/31/27"), "overlaps time off"},  // around it
        {Period(7, "12/22/26", "12/23/26"), "overlaps time off"},  // inside it
        {Period(7, "12/27/26", "12/27/26"), nullptr},              // the day after
        {Period(8, "12/20/26", "12/26/26"), nullptr},              // someone else
        {Period(7, "01/05/27", "01/04/27"), "before its first day"},
        {TimeOffPeriod{0, 7, QDate(), Day("01/04/27")}, "must be dates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period.first.toString().toStdString() + " " + c.period.last.toString().toStdString());
        const Result<qint64> added = AddTimeOff(*db, c.period);
        if (!c.refusal) {
            EXPECT_TRUE(added) << added.error().message().toStdString();
            continue;
        }
        ASSERT_FALSE(added);
        EXPECT_TRUE(added.error().message().contains(QLatin1String(c.refusal)))
            << added.error().message().toStdString();
    }
    const auto sevens = ListTimeOff(*db, 7);
    ASSERT_TRUE(sevens);
    ASSERT_EQ(sevens->size(), 2U);
    EXPECT_EQ((*sevens)[0].number, *first);
    EXPECT_EQ((*sevens)[1].first, Day("12/27/26"));
}

// A period is cut to the week it touches, across the end of a week and of a
// year; employees not asked for are left out.
TEST(TimeOff, AWeekSeesTheDaysOfEveryPeriodThatTouchesIt) {
    QTemporaryDir dir;
    auto db = OpenIn(dir);
    ASSERT_TRUE(db);
    ASSERT_TRUE(AddTimeOff(*db, Period(1, "12/24/26", "12/28/26", TimeOffKind::Sick, u"flu"_s)));
    ASSERT_TRUE(AddTimeOff(*db, Period(2, "12/31/26", "01/04/27", TimeOffKind::Personal)));
    ASSERT_TRUE(AddTimeOff(*db, Period(3, "12/01/26", "12/31/26")));
    ASSERT_TRUE(AddTimeOff(*db, Period(1, "01/09/27", "01/09/27", TimeOffKind::Other)));

    const std::vector<int> ids{1, 2};
    const auto lastWeek = DaysOffInWeek(*db, Day("12/27/26"), ids);
    ASSERT_TRUE(lastWeek);
    ASSERT_EQ(lastWeek->size(), 2U);
    const WeekDaysOff& one = lastWeek->at(1);
    const WeekDaysOff& two = lastWeek->at(2);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(one[static_cast<size_t>(d)].has_value(), d <= 1);
        EXPECT_EQ(two[static_cast<size_t>(d)].has_value(), d >= 4);
    }
    EXPECT_EQ(*one[0], (DayOff{TimeOffKind::Sick, u"flu"_s}));
    EXPECT_EQ(two[4]->kind, TimeOffKind::Personal);

    const auto firstWeek = DaysOffInWeek(*db, Day("01/03/27"), ids);
    ASSERT_TRUE(firstWeek);
    ASSERT_EQ(firstWeek->size(), 2U);
    EXPECT_TRUE(firstWeek->at(2)[0] && firstWeek->at(2)[1] && !firstWeek->at(2)[2]);
    EXPECT_TRUE(firstWeek->at(1)[6] && !firstWeek->at(1)[5]);
}

TEST(TimeOff, RemovingTakesThatPeriodAloneAndItsNumberIsNotGivenAgain) {
    QTemporaryDir dir;
    auto db = OpenIn(dir);
    ASSERT_TRUE(db);
    const auto a = AddTimeOff(*db, Period(1, "03/01/27", "03/02/27"));
    const auto b = AddTimeOff(*db, Period(1, "03/05/27", "03/06/27"));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(RemoveTimeOff(*db, *b));
    const Status again = RemoveTimeOff(*db, *b);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().message().contains(u"no time off"_s));
    const auto c = AddTimeOff(*db, Period(1, "03/05/27", "03/06/27"));
    ASSERT_TRUE(c);
    EXPECT_GT(*c, *b);
    const auto left = ListTimeOff(*db);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size(), 2U);
}

TEST(TimeOff, ArchivingAndRestoringSayWhenThereIsNothingToDo) {
    QTemporaryDir dir;
    auto db = OpenIn(dir);
    ASSERT_TRUE(db);
    ASSERT_TRUE(ArchiveEmployee(*db, 4, 1));
    EXPECT_FALSE(ArchiveEmployee(*db, 4, 2));
    EXPECT_EQ(*ArchivedEmployees(*db), (std::unordered_set<int>{4}));
    ASSERT_TRUE(RestoreEmployee(*db, 4));
    const Status none = RestoreEmployee(*db, 4);
    ASSERT_FALSE(none);
    EXPECT_TRUE(none.error().message().contains(u"not archived"_s));
    EXPECT_TRUE(ArchivedEmployees(*db)->empty());
}

// Two programs add the same employee's time off at once: each check of
// overlap and its insert are one transaction, so exactly one of two
// overlapping periods gets in, and every other period waits its turn
// instead of failing.
TEST(TimeOff, TwoProgramsWritingAtOnceTakeTurns) {
    QTemporaryDir dir;
    ASSERT_TRUE(OpenIn(dir));
    const QString file = dir.filePath(u"quorvant.db"_s);
    constexpr int kPerProgram = 40;
    std::atomic<int> added{0};
    std::atomic<int> refused{0};
    std::atomic<int> failed{0};
    auto program = [&](int self) {
        Result<std::unique_ptr<Database>> db = Database::Open(file);
        if (!db) {
            ++failed;
            return;
        }
        const QDate start = Day("01/03/27");
        for (int i = 0; i < kPerProgram; ++i) {
            // Each program's own employee, and one both write to.
            const QDate day = start.addDays(i);
            const auto mine = AddTimeOff(**db, TimeOffPeriod{0, 100 + self, day, day});
            const auto shared = AddTimeOff(**db, TimeOffPeriod{0, 1, day, day});
            (mine ? added : failed) += 1;
            if (shared)
                ++added;
            else if (shared.error().message().contains(u"overlaps"_s))
                ++refused;
            else
                ++failed;
        }
    };
    std::thread a(program, 0);
    std::thread b(program, 1);
    a.join();
    b.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(refused, kPerProgram);
    EXPECT_EQ(added, 3 * kPerProgram);
    auto db = OpenIn(dir);
    EXPECT_EQ(ListTimeOff(*db, 1)->size(), static_cast<size_t>(kPerProgram));
}

// Another program holding the database a moment is waited for.
TEST(TimeOff, ALockedDatabaseIsWaitedFor) {
    QTemporaryDir dir;
    auto db = OpenIn(dir);
    ASSERT_TRUE(db);
    std::atomic<bool> holding{false};
    std::thread other([&] {
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"holder"_s);
            c.setDatabaseName(dir.filePath(u"quorvant.db"_s));
            ASSERT_TRUE(c.open());
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(u"BEGIN EXCLUSIVE"_s));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ASSERT_TRUE(q.exec(u"COMMIT"_s));
            c.close();
        }
        QSqlDatabase::removeDatabase(u"holder"_s);
    });
    while (!holding)
        std::this_thread::yield();
    const auto added = AddTimeOff(*db, Period(1, "03/01/27", "03/01/27"));
    other.join();
    EXPECT_TRUE(added) << added.error().message().toStdString();
}

// The small business's three employees (ids 1 to 3) in the year's last
// week, with Adams (1) away from Monday to Wednesday and Baker (2) off on
// Saturday, past the end of the year.
class WeekTimeOffTest : public ::testing::Test {
protected:
    WeekTimeOffTest() {
        test::WriteSmallBusiness(app);
        EXPECT_TRUE(StartProgram(app.ctx));
        EXPECT_TRUE(LoadStartupTables(app.ctx).ok());
        ScheduleWindowLoad(app.ctx);
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        EXPECT_TRUE(db);
        EXPECT_TRUE(AddTimeOff(**db, Period(1, "12/28/26", "12/30/26", TimeOffKind::Vacation, u"Lisbon"_s)));
        EXPECT_TRUE(AddTimeOff(**db, Period(2, "01/02/27", "01/08/27", TimeOffKind::Sick)));
        t.WeekStart = u"12/27/26"_s;
        t.SchedDept = 0;
    }

    int RowOf(int id) const {
        for (int e = 0; e < t.SchedEmpCount; ++e) {
            if (t.SchedEmp[static_cast<size_t>(e)].empId == id)
                return e;
        }
        return -1;
    }

    bool Off(int id, int d) const { return (id == 1 && d >= 1 && d <= 3) || (id == 2 && d == 6); }

    // No shift on a day off, and every day off marked as one, with its kind.
    void ExpectDaysOffKept() const {
        for (int id = 1; id <= 3; ++id) {
            const int e = RowOf(id);
            ASSERT_GE(e, 0);
            for (int d = 0; d < 7; ++d) {
                SCOPED_TRACE(testing::Message() << "employee " << id << " day " << d);
                if (!Off(id, d))
                    continue;
                EXPECT_EQ(t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)].flag, 0);
                EXPECT_EQ(app.grid.text(t.FirstEmpRow + e, d + 1), kDayOffMark);
                EXPECT_TRUE(
                    app.grid.note(t.FirstEmpRow + e, d + 1).contains(id == 1 ? u"Vacation"_s : u"Sick"_s));
            }
        }
    }

    int Shifts() const {
        int n = 0;
        for (const WeekCells& week : t.Sched)
            for (const ShiftCell& c : week)
                n += c.flag != 0 ? 1 : 0;
        return n;
    }

    test::TestApp app;
    Tables& t = app.t;
};

TEST_F(WeekTimeOffTest, AutoAndOptimizeNeverGiveAShiftOnADayOff) {
    NewSchedule(app.ctx);
    ExpectDaysOffKept();
    EXPECT_EQ(app.grid.note(t.FirstEmpRow + RowOf(1), 2), u"Time off on Monday: Vacation (Lisbon)"_s);

    app.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(AutoSchedule(app.ctx));
    ExpectDaysOffKept();
    EXPECT_GT(Shifts(), 0);

    app.prompts.answer(Msg::IdOk);
    ASSERT_EQ(OptimizeSchedule(app.ctx), OptimizeEnd::Done);
    ExpectDaysOffKept();
    EXPECT_GT(Shifts(), 0);
    EXPECT_TRUE(app.prompts.exhausted());
}

// Every shift of the week on Sunday to Tuesday and on Saturday: Copy drops
// those that fall on a day off of the next week and those of Chen, archived
// meanwhile, and says so.
TEST_F(WeekTimeOffTest, CopyToNextWeekDropsAndCountsTheShiftsOnDaysOff) {
    t.WeekStart = u"12/20/26"_s;
    NewSchedule(app.ctx);
    for (int e = 0; e < 3; ++e) {
        for (int d : {0, 1, 2, 6}) {
            AddShift(t, e, d, 14, 30, FitShift(t, d, 14));
            app.grid.setText(t.FirstEmpRow + e, d + 1, ShiftText(t.TimeLabel, 14, 30));
        }
    }
    RecalcTotals(app.ctx);
    app.prompts.chooseFile(app.path(u"before.sch"_s));
    ASSERT_TRUE(SaveSchedule(app.ctx));

    {
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        ASSERT_TRUE(ArchiveEmployee(**db, 3, 0));
    }

    const auto copy = CopyToNextWeek(app.ctx);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->timeOff, 3);  // Adams's Monday and Tuesday, Baker's Saturday
    EXPECT_EQ(copy->archived, 4);
    EXPECT_EQ(copy->goneEmployee, 0);
    EXPECT_EQ(copy->copied, 5);
    EXPECT_EQ(NextWeekMessage(*copy),
              u"Copied 5 shifts to the week of 12/27/26.\r"
              u"7 shifts were dropped: 3 on the employee's days off, 4 of archived employees."_s);
}

// A shift given before the time off was entered stays where it is when the
// week is opened again; the day is still off for anything filled later.
TEST_F(WeekTimeOffTest, AShiftAlreadyOnADayThatBecameOffStays) {
    NewSchedule(app.ctx);
    const int e = RowOf(3);
    AddShift(t, e, 4, 14, 30, FitShift(t, 4, 14));
    app.grid.setText(t.FirstEmpRow + e, 5, ShiftText(t.TimeLabel, 14, 30));
    RecalcTotals(app.ctx);
    const QString file = app.path(u"week.sch"_s);
    app.prompts.chooseFile(file);
    ASSERT_TRUE(SaveSchedule(app.ctx));
    {
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        ASSERT_TRUE(AddTimeOff(**db, Period(3, "12/31/26", "12/31/26", TimeOffKind::Other)));
    }
    OpenSchedule(app.ctx, file);
    const int row = RowOf(3);
    ASSERT_GE(row, 0);
    EXPECT_EQ(t.Sched[static_cast<size_t>(row)][4].flag, kTrue);
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + row, 5), ShiftText(t.TimeLabel, 14, 30));
    EXPECT_EQ(t.AvailFlag[static_cast<size_t>(row)][4], 0);
    ExpectDaysOffKept();
}

TEST_F(WeekTimeOffTest, ArchivedEmployeesAreLeftOutOfNewWeeksAndAutomaticFilling) {
    {
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        ASSERT_TRUE(ArchiveEmployee(**db, 3, 0));
    }
    NewSchedule(app.ctx);
    EXPECT_EQ(t.SchedEmpCount, 2);
    EXPECT_EQ(RowOf(3), -1);
    EXPECT_EQ(t.Sched.size(), 2U);
    app.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(AutoSchedule(app.ctx));
    EXPECT_EQ(t.SchedEmpCount, 2);
    EXPECT_EQ(RowOf(3), -1);
    EXPECT_GT(Shifts(), 0);
}

// The week is built from the files alone when the database cannot be read,
// and the user is told why.
TEST_F(WeekTimeOffTest, ADamagedDatabaseIsReportedAndTheWeekStillBuilt) {
    const QString file = app.dataPath(u"quorvant.db"_s);
    ASSERT_TRUE(QFile::remove(file));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    app.prompts.answer(Msg::IdOk);
    NewSchedule(app.ctx);
    EXPECT_EQ(t.SchedEmpCount, 3);
    ASSERT_FALSE(app.prompts.asked.empty());
    EXPECT_TRUE(app.prompts.asked.back().text.contains(file));
    EXPECT_EQ(QFileInfo(file).size(), 8192);
}

// A file that cannot be read is the user's to decide about: No keeps it as
// it is; Yes moves it aside and starts an empty one.
TEST_F(WeekTimeOffTest, AnUnreadableDatabaseIsMovedAsideOnlyWhenTheUserSaysSo) {
    const QString file = app.dataPath(u"quorvant.db"_s);
    ASSERT_TRUE(QFile::remove(file));
    const QByteArray damaged(8192, 'x');
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    EXPECT_FALSE(OpenDataDatabase(app.ctx));  // a command without a window is never asked

    app.prompts.answer(Msg::IdNo);
    EXPECT_FALSE(OpenDataDatabase(app.ctx, true));
    ASSERT_EQ(app.prompts.asked.size(), 1U);
    EXPECT_TRUE(app.prompts.asked[0].text.contains(file));
    EXPECT_EQ(QFileInfo(file).size(), damaged.size());

    app.prompts.answer(Msg::IdYes);
    Result<std::unique_ptr<Database>> fresh = OpenDataDatabase(app.ctx, true);
    ASSERT_TRUE(fresh) << fresh.error().message().toStdString();
    EXPECT_TRUE(ListTimeOff(**fresh)->empty());
    const QStringList aside = QDir(QFileInfo(file).path()).entryList({u"quorvant-unused-*"_s});
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    QFile kept(QFileInfo(file).dir().filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// Busy is no reason to replace a file: only the unreadable may be moved.
TEST(Database, OnlyAnUnreadableFileIsOfferedToBeReplaced) {
    QTemporaryDir dir;
    const QString newer = dir.filePath(u"newer.db"_s);
    {
        auto db = Database::Open(newer);
        ASSERT_TRUE(db);
        QSqlQuery q((*db)->connection());
        ASSERT_TRUE(q.exec(u"PRAGMA user_version = 99"_s));
    }
    Database::Refusal refusal = Database::Refusal::None;
    EXPECT_FALSE(Database::Open(newer, &refusal));
    EXPECT_EQ(refusal, Database::Refusal::Unreadable);
    EXPECT_FALSE(Database::Open(dir.filePath(u"no/such/folder.db"_s), &refusal));
    EXPECT_EQ(refusal, Database::Refusal::Other);
    EXPECT_TRUE(Database::Open(dir.filePath(u"good.db"_s), &refusal));
    EXPECT_EQ(refusal, Database::Refusal::None);

    // A journal left beside the file goes with it, and a second file moved
    // aside in the same second gets a name of its own.
    QFile(newer + u"-journal"_s).open(QIODevice::WriteOnly);
    const Result<QString> first = Database::MoveAside(newer);
    ASSERT_TRUE(first) << first.error().message().toStdString();
    EXPECT_FALSE(QFile::exists(newer));
    EXPECT_FALSE(QFile::exists(newer + u"-journal"_s));
    EXPECT_TRUE(QFile::exists(*first + u"-journal"_s));
    ASSERT_TRUE(Database::Open(newer));
    const Result<QString> second = Database::MoveAside(newer);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_TRUE(QFile::exists(*first) && QFile::exists(*second));
}

}  // namespace
}  // namespace qv
