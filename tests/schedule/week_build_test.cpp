/*
 * Checks how a week is built: the order of rows and days, the filling of shifts by rule, and the
 * start of a new week. The order tests hand the employee table and scripted random numbers
 * straight to the shuffles. The others mostly store records in an employee file, set shift times
 * and requirements in the tables, run the command, and then compare the tables with the grid,
 * since both must tell the same story. Confirmations are queued before the command that asks for
 * them. The last tests look at the employee file itself, which may be replaced only when its
 * content has to change.
 */
#include "schedule/week_build.h"

#include "model/employee_file.h"
#include "model/format.h"
#include "program/schedule_grid.h"
#include "support/test_app.h"
#include "support/workers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <random>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::int16_t kT = kTrue;

// Monday's shift 1 from 7:00a to 3:00p: values 15 and 31, slots 14 and 30.
void SetShift(Tables& t, int day, int shift, int startValue, int endValue) {
    // The array holds nine entries a day, three for each of three shifts, so Monday's first shift
    // starts at 1 * 9 + 0 * 3 = 9 and ends at 10. The third entry of the shift is left as it was.
    t.ShiftTimes[static_cast<size_t>(day * 9 + shift * 3)] = static_cast<std::int16_t>(startValue);
    t.ShiftTimes[static_cast<size_t>(day * 9 + shift * 3 + 1)] = static_cast<std::int16_t>(endValue);
}

using test::Available;
using test::Worker;

// Keeps the order of the records, so one comparison of two id lists checks the whole row order.
std::vector<int> Ids(const std::vector<EmployeeRecord>& v) {
    std::vector<int> ids;
    for (const EmployeeRecord& r : v)
        ids.push_back(r.empId);
    return ids;
}

// Gives each test a fresh application with two departments, department 0 being the one scheduled.
// An employee with dept 1 therefore counts as someone from another department unless a test
// changes SchedDept.
class WeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tables& t = app.t;
        t.DeptNames = {u"Sales"_s, u"Kitchen"_s};
        t.DeptBudgets = {1000, 500};
        t.DeptCount = 2;
        t.SchedDept = 0;
        // This date is a Sunday, which matches day 0 of the arrays; day 1 is Monday throughout
        // these tests.
        t.WeekStart = u"07/14/96"_s;
    }

    // Writes the file from its first record and sets the count, but leaves EmpTable alone: the
    // commands have to bring the records in from the file. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void Store(const std::vector<EmployeeRecord>& records) {
        ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, records).ok());
        app.t.EmpCount = static_cast<int>(records.size());
    }

    // Automatic scheduling answered OK; every random number 0, so the rows
    // keep the file's order (within their groups) and the days run Sunday
    // to Saturday.
    void Schedule() {
        // The answer has to be waiting before the call, because AutoSchedule asks for confirmation
        // before it does anything.
        app.prompts.answer(Msg::IdOk);
        ASSERT_TRUE(AutoSchedule(app.ctx));
    }

    // Column 0 holds the name, so day d is in column d + 1; the week's total hours follow in
    // column 8.
    QString Cell(int e, int d) const { return app.grid.text(app.t.FirstEmpRow + e, d + 1); }

    test::TestApp app;
};

// --- row order ------------------------------------------------------------

TEST_F(WeekTest, OrderEmployeesShufflesThenGroupsAndSortsPartTimeByLargestMinimum) {
    struct Kind {
        const char* name;
        bool full;
        bool automatic;
        int minWeek;
    };
    const Kind kinds[] = {{"A", true, false, 0},   {"B", false, true, 10}, {"C", true, true, 0},
                          {"D", false, false, 10}, {"E", false, true, 20}, {"F", true, false, 0}};
    Tables& t = app.t;
    // The index serves as the employee id, so the expected list of ids reads as positions in
    // kinds: 0 is A and 5 is F.
    for (int i = 0; i < 6; ++i) {
        EmployeeRecord r = Worker(i, kinds[i].name);
        r.fullTime = kinds[i].full ? kT : kFalse;
        r.autoSched = kinds[i].automatic ? kT : kFalse;
        r.minWeekHours = static_cast<std::int16_t>(kinds[i].minWeek);
        t.EmpTable.push_back(r);
    }
    t.EmpCount = t.SchedEmpCount = 6;
    // Picks 3 (D), 0 (A), 3 (F), 1 (C), 1 (E), then B: D A F C E B.
    test::FixedRandom random({0.5, 0.0, 0.99, 0.4, 0.5, 0.0});
    OrderEmployees(t, random);
    // Full time by hand (A F), full time automatic (C), then part time from
    // the largest weekly minimum; D and B tie and keep by hand first.
    EXPECT_EQ(Ids(t.SchedEmp), (std::vector<int>{0, 5, 2, 4, 3, 1}));
    // One seeding must serve the whole shuffle, not one for each pick.
    EXPECT_EQ(random.seeds, 1);
}

// The plain algorithm: take entry r of the list and close the gap, two
// stable groupings, and the stable exchange sort.
std::vector<int> ReferenceOrder(const std::vector<EmployeeRecord>& table,
                                const std::vector<double>& randoms) {
    // The pool holds positions in the table, not records. It shrinks by one with each pick, so no
    // employee can be drawn twice.
    std::vector<int> p(table.size());
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<int>(i);
    std::vector<EmployeeRecord> order;
    for (size_t i = 0; i < table.size(); ++i) {
        // The product is cut down to a whole number: with 6 left, 0.5 gives entry 3. There must be
        // a random number for each record, and each must be below 1, or r would point past the end
        // of the pool.
        const auto r = static_cast<size_t>(static_cast<double>(p.size()) * randoms[i]);
        order.push_back(table[static_cast<size_t>(p[r])]);
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(r));
    }
    // By hand comes before automatic here, and the split into full and part time afterwards keeps
    // that order within both halves. Swapping the two groupings would give a different result.
    std::vector<EmployeeRecord> grouped;
    for (bool automatic : {false, true})
        for (const EmployeeRecord& e : order)
            if ((e.autoSched != 0) == automatic)
                grouped.push_back(e);
    std::vector<EmployeeRecord> full;
    std::vector<EmployeeRecord> part;
    for (const EmployeeRecord& e : grouped)
        (e.fullTime != 0 ? full : part).push_back(e);
    // Each pass carries the largest minimum left up to place i. The strict comparison leaves equal
    // minimums in their order, which keeps the earlier grouping. Writing i + 1 < size also avoids
    // wrapping below zero when there are no part-time employees.
    for (size_t i = 0; i + 1 < part.size(); ++i)
        for (size_t j = part.size() - 1; j > i; --j)
            if (part[j - 1].minWeekHours < part[j].minWeekHours)
                std::swap(part[j - 1], part[j]);
    full.insert(full.end(), part.begin(), part.end());
    return Ids(full);
}

TEST_F(WeekTest, OrderEmployeesMatchesThePlainAlgorithm) {
    // The fixed seed repeats the same sequence on each run, so a round named in a failure can be
    // reached again.
    std::mt19937 gen(7);
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 0 to 69, so an empty table and a single employee are within the range as
        // well.
        const int n = static_cast<int>(gen() % 70);
        Tables& t = app.t;
        t.EmpTable.clear();
        for (int i = 0; i < n; ++i) {
            EmployeeRecord r = Worker(i, "X");
            r.fullTime = gen() % 2 ? kT : kFalse;
            r.autoSched = gen() % 2 ? kT : kFalse;
            // Now and then the ends of what the field holds.
            const unsigned m = gen() % 12;
            // Apart from the two extremes the minimum is 0, 5, 10 or 15, so ties are frequent and
            // an unstable sort would show. The extremes would upset a comparison that subtracts in
            // 16 bits.
            r.minWeekHours = static_cast<std::int16_t>(m == 0 ? -32768 : m == 1 ? 32767 : m % 4 * 5);
            t.EmpTable.push_back(r);
        }
        t.EmpCount = t.SchedEmpCount = n;
        std::vector<double> randoms;
        for (int i = 0; i < n; ++i) {
            // About one number in ten is 0 and one in ten is just below 1, to reach the first and
            // the last entry of the pool often. With 69 left, 0.9999999 still gives entry 68.
            const unsigned k = gen() % 10;
            randoms.push_back(k == 0   ? 0.0
                              : k == 1 ? 0.9999999
                                       : std::uniform_real_distribution<double>(0, 1)(gen));
        }
        test::FixedRandom random(randoms);
        OrderEmployees(t, random);
        ASSERT_EQ(Ids(t.SchedEmp), ReferenceOrder(t.EmpTable, randoms)) << "round " << round;
    }
}

TEST_F(WeekTest, ShuffleDaysTakesFromTheRemainingPool) {
    // Picks 6, 0, 3, 5, 2, 4, 1 from the shrinking pool.
    test::FixedRandom random({0.99, 0.0, 0.5, 0.99, 0.34, 0.5, 0.0});
    // After 6, 0, 3 and 5 are taken, 1, 2 and 4 remain; 0.34 * 3 = 1.02 picks entry 1, which is
    // day 2. Picking from all seven days each time would repeat some.
    ShuffleDays(app.t, random);
    EXPECT_EQ(app.t.DayOrder, (std::array<int, 7>{6, 0, 3, 5, 2, 4, 1}));
    EXPECT_EQ(random.seeds, 1);
}

// --- automatic scheduling: the start and end of a shift -------------------

struct ShiftCase {
    const char* name;
    // Availability in half-hour slots counted from midnight: 12 is 6:00a and 28 is 2:00p. SetShift
    // takes values one higher than the slot, so its 15 is slot 14, 7:00a.
    int from, to;
    // Limits in hours, not slots: the least and most for one day, and the most for the week.
    int minDay, maxDay, maxWeek;
    const char* monday;  // the Monday cell afterwards
    double hours;
};

// GoogleTest finds this by its name and parameter type and uses it to print the case; otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const ShiftCase& c, std::ostream* os) {
    *os << c.name;
}

// WeekTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AutoShiftTest : public WeekTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(AutoShiftTest, GivesMondayTheShiftTheRulesAllow) {
    const ShiftCase& c = GetParam();
    Tables& t = app.t;
    SetShift(t, 1, 0, 15, 31);
    t.ShiftReq.fill(u"0"_s);
    // Requirements are laid out three to a day, so entry 3 is Monday's first shift. The rest are
    // "0", which leaves that shift as the only one to fill.
    t.ShiftReq[3] = u"1"_s;
    EmployeeRecord r = Worker(1, "Able");
    Available(r, 1, c.from, c.to);
    r.minDayHours = static_cast<std::int16_t>(c.minDay);
    r.maxDayHours = static_cast<std::int16_t>(c.maxDay);
    r.maxWeekHours = static_cast<std::int16_t>(c.maxWeek);
    Store({r});
    Schedule();

    EXPECT_EQ(Cell(0, 1), QString::fromUtf8(c.monday));
    // Comparing doubles exactly is fine here, as whole and half hours have exact binary values.
    EXPECT_EQ(t.EmpHours[0], c.hours);
    const bool given = c.hours > 0;
    EXPECT_EQ(t.Coverage[1][0], given ? 1 : 0);
    EXPECT_EQ(t.Sched[0][1].flag, given ? kT : kFalse);
    // The shift number stored in a cell counts from 1, with 0 for none, while Coverage is indexed
    // from 0.
    EXPECT_EQ(t.Sched[0][1].shift, given ? 1 : 0);
    EXPECT_EQ(t.EmpDays[0], given ? 1 : 0);
}

// In HalfHourLate, slots 15 to 28 are 13 half hours, 6.5 hours. In UnderDayMinimum, the time
// before 7:00a does not count, so 7:00a to 10:00a leaves 3 hours, less than the 4 required. The
// case names become part of the test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, AutoShiftTest,
                         ::testing::Values(
                             // Available from an hour before the shift: it starts with the shift
                             // and ends with the availability.
                             ShiftCase{"EarlierStart", 12, 28, 4, 8, 40, "7:00a-2:00p", 7},
                             ShiftCase{"HalfHourLate", 15, 28, 4, 8, 40, "7:30a-2:00p", 6.5},
                             // Available all day: starts with the shift, cut to 8 hours a day.
                             ShiftCase{"AllDay", 4, 47, 4, 8, 40, "7:00a-3:00p", 8},
                             ShiftCase{"UnderDayMinimum", 12, 20, 4, 8, 40, "", 0},
                             ShiftCase{"ZeroWeek", 12, 28, 0, 8, 0, "", 0},
                             // A limit of 0 hours a day, or availability ending at the shift's
                             // start, would make a shift of no length: nobody is given one.
                             ShiftCase{"ZeroDay", 12, 28, 0, 0, 40, "", 0},
                             ShiftCase{"EndsAtStart", 12, 14, 0, 8, 40, "", 0},
                             ShiftCase{"NegativeDay", 12, 28, -4, -2, 40, "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeekTest, WeekLimitCutsTheLastShiftAndMinimumRefusesIt) {
    Tables& t = app.t;
    t.ShiftReq.fill(u"0"_s);
    for (int d = 0; d < 7; ++d) {
        SetShift(t, d, 0, 15, 31);
        t.ShiftReq[static_cast<size_t>(d * 3)] = u"1"_s;
    }
    for (int minDay : {1, 4}) {
        SCOPED_TRACE(minDay);
        EmployeeRecord r = Worker(1, "Able");
        // High enough not to cut the 17-hour days, so that the week's limit is what ends the last
        // shift.
        r.maxDayHours = 24;
        r.minDayHours = static_cast<std::int16_t>(minDay);
        r.maxDays = 7;
        // Slots 14 to 48 are 34 half hours, up to midnight. The shift's own end at 3:00p does not
        // stop the employee: only availability and the hour limits do.
        Available(r, 0, 14, 48);  // 17 hours
        Available(r, 1, 14, 48);  // 17
        Available(r, 2, 14, 22);  // 4: 38 in all
        Available(r, 3, 14, 48);  // 2 left of the 40
        Store({r});
        Schedule();
        EXPECT_EQ(Cell(0, 2), u"7:00a-11:00a"_s);
        // Two hours are left on Wednesday. A minimum of 1 accepts them as 7:00a to 9:00a; a
        // minimum of 4 refuses the day, and the total stays at 38.
        EXPECT_EQ(Cell(0, 3), minDay == 1 ? u"7:00a-9:00a"_s : QString());
        EXPECT_EQ(t.EmpHours[0], minDay == 1 ? 40 : 38);
    }
}

TEST_F(WeekTest, MaxDaysStopsFurtherShifts) {
    Tables& t = app.t;
    t.ShiftReq.fill(u"0"_s);
    EmployeeRecord r = Worker(1, "Able");
    r.maxDays = 2;
    for (int d = 0; d < 7; ++d) {
        SetShift(t, d, 0, 15, 31);
        t.ShiftReq[static_cast<size_t>(d * 3)] = u"1"_s;
        Available(r, d, 14, 30);
    }
    Store({r});
    Schedule();
    EXPECT_EQ(t.EmpDays[0], 2);
    // Two days of 8 hours stay far below the 40 of the week, so it is the count of days that stops
    // the filling.
    EXPECT_EQ(t.EmpHours[0], 16);
    EXPECT_EQ(Cell(0, 0), u"7:00a-3:00p"_s);
    EXPECT_EQ(Cell(0, 1), u"7:00a-3:00p"_s);
    for (int d = 2; d < 7; ++d)
        EXPECT_EQ(Cell(0, d), QString()) << d;
}

// --- automatic scheduling: requirements and who is tried -------------------

TEST_F(WeekTest, RequirementTextDecidesHowManyAreGiven) {
    struct Case {
        const char* req;
        int given;
    };
    // Four candidates; a manual one and one of another department are never
    // given a shift.
    const Case cases[] = {{"2.5", 3}, {"3", 3}, {"0", 0}, {"none", 0}, {"-1", 0}, {"1e300", 4}};
    // A shift is given while fewer have it than the text asks for: with 2.5, a third person is
    // still added at 2. Text that is no number counts as 0, and 1e300 simply uses up the four
    // candidates.
    Tables& t = app.t;
    SetShift(t, 1, 0, 15, 31);
    std::vector<EmployeeRecord> staff;
    for (int i = 0; i < 6; ++i) {
        EmployeeRecord r = Worker(i, "X");
        Available(r, 1, 14, 30);
        staff.push_back(r);
    }
    staff[0].autoSched = kFalse;
    staff[5].dept = 1;
    Store(staff);
    // The week is built anew for each requirement, so shifts of the case before must not count
    // towards the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.req);
        t.ShiftReq.fill(u"0"_s);
        t.ShiftReq[3] = QString::fromUtf8(c.req);
        Schedule();
        EXPECT_EQ(t.Coverage[1][0], c.given);
        // Coverage is a running count, so the shifts are also counted from the cells below to show
        // that the two agree.
        int shifts = 0;
        for (int e = 0; e < t.SchedEmpCount; ++e) {
            if (t.Sched[static_cast<size_t>(e)][1].flag != 0) {
                ++shifts;
                EXPECT_NE(t.SchedEmp[static_cast<size_t>(e)].empId, 0);
                EXPECT_NE(t.SchedEmp[static_cast<size_t>(e)].empId, 5);
            }
        }
        EXPECT_EQ(shifts, c.given);
    }
}

TEST_F(WeekTest, AutoScheduleDeclinedChangesNothing) {
    Tables& t = app.t;
    EmployeeRecord r = Worker(1, "Able");
    Available(r, 1, 14, 30);
    Store({r});
    t.SchedEmpCount = 1;
    ResetWeekArrays(t);
    // Slots 18 to 35 are 9:00a to 5:30p, 8.5 hours, in shift 2. The hours, the coverage at index 1
    // and the grid text below describe this same shift, so the week is consistent before the
    // question is asked.
    t.Sched[0][2] = {kT, 18, 35, 2};
    t.EmpHours[0] = 8.5;
    t.Coverage[2][1] = 1;
    app.grid.setRowCount(11);
    app.grid.setText(5, 3, u"9:00a-5:30p"_s);
    // A full copy, not a reference like t, so it still holds the old week after the command.
    const Tables before = t;

    app.prompts.answer(Msg::IdCancel);
    EXPECT_FALSE(AutoSchedule(app.ctx));

    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text,
              u"Current schedule and all changes\rwill be cleared.  Are you sure?"_s);
    EXPECT_EQ(app.prompts.asked[0].style, 305);
    EXPECT_EQ(app.prompts.asked[0].title, u"Quorvant"_s);
    EXPECT_EQ(t.Sched, before.Sched);
    EXPECT_EQ(t.EmpHours, before.EmpHours);
    EXPECT_EQ(t.Coverage, before.Coverage);
    EXPECT_EQ(t.SchedEmp, before.SchedEmp);
    EXPECT_EQ(app.grid.text(5, 3), u"9:00a-5:30p"_s);
    // No progress and no busy state may appear, since the question comes before any work.
    EXPECT_TRUE(app.status.progress.empty());
    EXPECT_TRUE(app.status.busyChanges.empty());
}

TEST_F(WeekTest, AutoScheduleReportsProgressAndRebuildsTheWeek) {
    Tables& t = app.t;
    SetShift(t, 1, 0, 15, 31);
    t.ShiftReq.fill(u"0"_s);
    t.ShiftReq[3] = u"1"_s;
    EmployeeRecord able = Worker(1, "Able");
    Available(able, 1, 12, 28);
    EmployeeRecord baker = Worker(2, "Baker");
    baker.dept = 1;
    Store({able, baker});
    // An old week with more rows and a shift that must go.
    t.SchedEmpCount = 3;
    ResetWeekArrays(t);
    app.grid.setRowCount(13);
    // Row 7 is the third employee's. The new week has only two, so this text must not survive the
    // rebuild.
    app.grid.setText(7, 4, u"old"_s);

    int resets = 0;
    int cells = 0;
    // The view must be told once that everything changed, instead of once for each cell while the
    // week is being filled.
    QObject::connect(&app.grid, &ScheduleGrid::reset, [&] { ++resets; });
    QObject::connect(&app.grid, &ScheduleGrid::cellChanged, [&] { ++cells; });
    Schedule();

    EXPECT_EQ(app.status.progress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_FALSE(app.status.progressVisible);
    EXPECT_EQ(app.status.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(cells, 0);
    EXPECT_EQ(t.SchedEmpCount, 2);
    EXPECT_EQ(app.grid.text(7, 4), QString());
    EXPECT_EQ(Cell(0, 1), u"7:00a-2:00p"_s);
    EXPECT_EQ(app.grid.text(5, 0), u"Able, Al "_s);
    // The star marks an employee of another department than the one being scheduled. Baker still
    // gets a row but is not given the shift.
    EXPECT_EQ(app.grid.text(6, 0), u"*Baker, Al "_s);
    EXPECT_EQ(Cell(1, 1), kUnavailableMark);
    EXPECT_EQ(app.grid.text(5, 8), u"7"_s);
    // Monday's coverage in one cell, one number for each of the three shifts.
    EXPECT_EQ(app.grid.text(3, 2), u"  1 / 0 / 0"_s);
}

// --- new week ---------------------------------------------------------------

TEST_F(WeekTest, NewScheduleBuildsAnEmptyWeekAndResetsTheFilesWeekAvailability) {
    Tables& t = app.t;
    EmployeeRecord r = Worker(1, "Able");
    // Permanently available on all seven days but this week only on Sunday, so a missed reset
    // would show on Monday.
    for (int d = 0; d < 7; ++d)
        r.permAvail[static_cast<size_t>(d)] = {kT, 14, 30};
    Available(r, 0, 14, 30);  // last week: only Sunday
    Store({r, Worker(2, "Baker")});
    t.SchedDept = 1;
    // Each department has 21 keys, seven days of three shifts, so department 1 starts at 1 * 21 +
    // 1 = 22 and ends at 42.
    ASSERT_NE(app.settings.WriteINIString(u"ShiftReq 22"_s, u"2.5"_s), 0);
    ASSERT_NE(app.settings.WriteINIString(u"ShiftReq 42"_s, u"3"_s), 0);
    // These three start with the opposite of what a new week must leave, so that each check below
    // proves a change.
    t.Dirty = false;
    t.HasFile = true;
    t.PrevSchedFile = u"old.sch"_s;

    NewSchedule(app.ctx);

    EXPECT_EQ(app.status.texts, (QStringList{u"Creating New Schedule..."_s, u"Ready"_s}));
    EXPECT_EQ(app.status.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(app.grid.caption(), u"Untitled"_s);
    EXPECT_EQ(t.PrevSchedFile, QString());
    EXPECT_FALSE(t.HasFile);
    EXPECT_TRUE(t.Dirty);
    EXPECT_TRUE(t.WeekOpen);
    EXPECT_TRUE(app.commands.enabled(Command::Save));
    EXPECT_EQ(app.grid.rowCount(), 12);
    // Requirements of department 1: keys 22 to 42, "1" where missing.
    EXPECT_EQ(t.ShiftReq[0], u"2.5"_s);
    EXPECT_EQ(t.ShiftReq[1], u"1"_s);
    EXPECT_EQ(t.ShiftReq[20], u"3"_s);
    // The file, the table and the grid start the new week from the
    // permanent availability: last week's "**" on Monday was left standing.
    EXPECT_EQ(app.grid.text(5, 1), QString());
    EXPECT_EQ(app.grid.text(5, 2), QString());
    EXPECT_EQ(t.AvailFlag[0][1], kT);
    EXPECT_EQ(app.grid.text(5, 8), u"0"_s);
    EXPECT_EQ(app.grid.text(6, 2), kUnavailableMark);
    EXPECT_EQ(app.grid.note(6, 2), u"Not available on Monday (permanent availability)"_s);
    auto stored = EmployeeFile(t.DatFile).readAll(2);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value()[0].weekAvail, r.permAvail);
    EXPECT_EQ(t.EmpTable[0].weekAvail, r.permAvail);
    EXPECT_TRUE(app.prompts.asked.empty());
}

// The file is written back only where the reset changes it; otherwise it
// stays the very file it was.
TEST_F(WeekTest, NewScheduleWritesTheEmployeeFileOnlyWhenItsResetChangesIt) {
    EmployeeRecord able = Worker(1, "Able");
    EmployeeRecord baker = Worker(2, "Baker");
    able.weekAvail = able.permAvail;
    baker.weekAvail = baker.permAvail;
    EmployeeRecord away = baker;
    // Differs from the permanent availability on Sunday, which is enough to require a write.
    Available(away, 0, 14, 30);
    const qint64 whole = 2 * EmployeeFile::kRecordLength;
    const struct {
        const char* what;
        EmployeeRecord second;
        qint64 size;  // the file cut to this size
        bool written;
    } cases[] = {
        {"as the permanent availability", baker, whole, false},
        {"one week availability of its own", away, whole, true},
        {"the last record cut short", baker, whole - 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store({able, c.second});
        // A size of whole leaves the file as it is; the last case cuts 100 bytes off the second
        // record.
        ASSERT_TRUE(QFile::resize(app.t.DatFile, c.size));
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(app.t.DatFile).constData(), &before), 0);

        NewSchedule(app.ctx);

        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(app.t.DatFile).constData(), &after), 0);
        // Writing puts a new file in place of the old one, which gives it another inode. The same
        // inode therefore shows that the file was not replaced.
        EXPECT_EQ(after.st_ino != before.st_ino, c.written);
        // A write also completes the shortened record, bringing the file back to two whole
        // records.
        EXPECT_EQ(after.st_size, c.written ? whole : c.size);
        auto stored = EmployeeFile(app.t.DatFile).readAll(2);
        ASSERT_TRUE(stored.ok());
        EXPECT_EQ(stored.value()[1].weekAvail, baker.permAvail);
        EXPECT_EQ(app.t.EmpTable[1].weekAvail, baker.permAvail);
        EXPECT_TRUE(app.prompts.asked.empty());
    }
}

TEST_F(WeekTest, UnreadableEmployeeFileKeepsTheTableAndIsNotWritten) {
    Tables& t = app.t;
    // Filled directly, since nothing can be read from the file; this is the table that a failed
    // read must leave untouched.
    t.EmpTable = {Worker(1, "Able")};
    t.EmpCount = 1;
    // A folder where the file should be cannot be read.
    ASSERT_TRUE(QDir().mkpath(t.DatFile));
    const Status read = ReadEmployeeFile(t);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.error().message().isEmpty());
    ASSERT_EQ(t.EmpTable.size(), 1u);
    EXPECT_EQ(t.EmpTable[0].empId, 1);

    app.prompts.answer(Msg::IdOk);
    NewSchedule(app.ctx);
    // The failure is reported once, and the week is then built from the employees already in
    // memory.
    EXPECT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.grid.text(5, 0), u"Able, Al "_s);
    EXPECT_TRUE(QFileInfo(t.DatFile).isDir());
}

}  // namespace
}  // namespace qv
