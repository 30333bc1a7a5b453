/*
 * Checks how work rules and availability travel between the employee table, the employee file, the
 * open week's grid and a saved week file. CurEmp picks the table entry that the load, store and
 * save calls work on, so a test with a single employee in hand sets it first. Saving a week's
 * availability both stores the employees and redraws the marks of the open week. Loading the
 * availability list goes the other way: it refreshes the table from the week file, but only when
 * the week has one and holds no unsaved changes.
 */
#include "people/availability.h"

#include "model/format.h"
#include "model/schedule_file.h"
#include "people/employee_list.h"
#include "people/employees.h"
#include "program/schedule_grid.h"
#include "schedule/week_build.h"
#include "support/people_fixture.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

TEST(WorkRules, LimitsAreTheWholeLeadingNumberOfTheirTexts) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1, 2)}, 1);
    app.t.CurEmp = 0;
    WorkRules rules;
    LoadWorkRules(app.t, rules);
    EXPECT_EQ(rules.dept, 2);
    EXPECT_EQ(rules.autoSched, kTrue);
    EXPECT_EQ(rules.limits, (std::array<QString, 5>{u"0"_s, u"40"_s, u"0"_s, u"8"_s, u"5"_s}));

    // Each text gives its leading number as 16 bits: "12 hours" gives 12, "none" 0, "3.5" rounds
    // to 4, "-2" keeps its sign, and "99999" stops at 32767.
    rules.limits = {u"12 hours"_s, u"none"_s, u"3.5"_s, u"-2"_s, u"99999"_s};
    rules.dept = -1;  // a list without a selection
    rules.autoSched = kFalse;
    StoreWorkRules(app.t, rules);
    const EmployeeRecord& e = app.t.EmpTable[0];
    EXPECT_EQ((std::array{e.minWeekHours, e.maxWeekHours, e.minDayHours, e.maxDayHours, e.maxDays}),
              (std::array<std::int16_t, 5>{12, 0, 4, -2, 32767}));
    // The -1 was not stored: the employee keeps department 2.
    EXPECT_EQ(e.dept, 2);
    EXPECT_EQ(e.autoSched, kFalse);
}

TEST(WeekAvailability, SavingRewritesEveryEmployeeRecord) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
    // The table holds the open week's availability of both employees.
    app.t.EmpTable[0].weekAvail[0] = {kFalse, 1, 2};
    app.t.CurEmp = 1;
    Availability days{};
    LoadWeekAvailability(app.t, days);
    EXPECT_EQ(days, app.t.EmpTable[1].weekAvail);
    days[6] = {kTrue, 0, 48};
    // CurEmp points at Baker, yet the change made directly in Adams's table entry has to reach the
    // file as well.
    ASSERT_TRUE(SaveWeekAvailability(app.ctx, days));
    const auto stored = test::Stored(app, 2);
    EXPECT_EQ(stored[0].weekAvail[0], (DayAvailability{kFalse, 1, 2}));
    EXPECT_EQ(stored[1].weekAvail[6], (DayAvailability{kTrue, 0, 48}));
    // Day 6 of the permanent availability still has the values from hiring; saving the temporary
    // one must not touch it.
    EXPECT_EQ(stored[1].permAvail[6], (DayAvailability{kTrue, 16, 36}));
}

// Temporary Availability's OK left the open week's "**" marks as they were,
// and nothing said why a day was marked.
TEST(WeekAvailability, SavingRedrawsTheOpenWeeksMarksAndSaysWhy) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
    Tables& t = app.t;
    t.DeptCount = 1;
    t.DeptNames = {u"Main"_s};
    t.DeptBudgets = {0};
    t.SchedDept = 0;
    t.WeekStart = u"03/01/26"_s;
    NewSchedule(app.ctx);
    ASSERT_TRUE(t.WeekOpen);
    // Schedule rows need not follow the order of the table, so Ann's row is found by her id. With
    // two employees the other row is 1 - e.
    const int e = t.SchedEmp[0].empId == 1 ? 0 : 1;
    const int row = t.FirstEmpRow + e;
    const int other = t.FirstEmpRow + (1 - e);
    // A shift on Monday keeps its text whatever the day's availability.
    t.Sched[static_cast<size_t>(e)][1] = {kTrue, 18, 34, 1};
    // Day d stands in grid column d + 1: Monday, day 1, is column 2 and Saturday, day 6, is column
    // 7.
    app.grid.setText(row, 2, u"9:00a-5:00p"_s);

    t.CurEmp = 0;
    Availability days{};
    LoadWeekAvailability(t, days);
    // Monday is turned off as well, to show that a day with a shift keeps its text while the free
    // Saturday gets the mark.
    days[1].flag = kFalse;
    days[6].flag = kFalse;
    ASSERT_TRUE(SaveWeekAvailability(app.ctx, days));
    EXPECT_EQ(app.grid.text(row, 7), kUnavailableMark);
    EXPECT_EQ(app.grid.note(row, 7), u"Not available on Saturday (temporary availability)"_s);
    EXPECT_EQ(app.grid.text(row, 2), u"9:00a-5:00p"_s);
    EXPECT_EQ(t.AvailFlag[static_cast<size_t>(e)][6], kFalse);
    EXPECT_EQ(app.grid.text(other, 7), QString());

    // Once her usual week has Saturday off as well, that is the reason.
    EmployeeDialogs dialogs;
    ASSERT_TRUE(LoadEmployeeDialog(app.ctx, dialogs));
    Availability usual = t.EmpTable[0].permAvail;
    usual[6].flag = kFalse;
    StorePermanentAvailability(t, usual);
    ASSERT_TRUE(SaveEmployeeDialog(app.ctx, dialogs));
    // Saturday is now off in both availabilities, and the note names the permanent one.
    EXPECT_EQ(app.grid.note(row, 7), u"Not available on Saturday (permanent availability)"_s);
    EXPECT_EQ(t.AvailFlag[static_cast<size_t>(e)][6], kFalse);

    // The usual Saturday is still off at this point. The week's own flag decides, so turning it on
    // clears mark and note.
    days[6].flag = kTrue;
    ASSERT_TRUE(SaveWeekAvailability(app.ctx, days));
    EXPECT_EQ(app.grid.text(row, 7), QString());
    EXPECT_EQ(app.grid.note(row, 7), QString());
    EXPECT_EQ(t.AvailFlag[static_cast<size_t>(e)][6], kTrue);
}

// The list's week availability before and after the week has a file.
TEST(AvailabilityList, ShowsTheEmployeeFileUntilTheWeekHasAFileAndTheFileAfter) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2), Person(u"Chen", u"Cy", 3)}, 3);
    Tables& t = app.t;
    t.DeptCount = 1;
    t.DeptNames = {u"Main"_s};
    t.DeptBudgets = {0};
    t.WeekStart = u"03/01/26"_s;
    NewSchedule(app.ctx);
    ASSERT_FALSE(t.HasFile);

    EmployeeList list;
    ASSERT_TRUE(LoadAvailabilityList(app.ctx, list));
    EXPECT_EQ(list.size(), 3);
    // This blank Person serves only for the default availability that the hired ones started with.
    EXPECT_EQ(t.EmpTable[0].weekAvail, Person(u"", u"", 0).weekAvail);

    // The week saved with other availability (the second employee's early
    // days lie where the file keeps its ids and hours), then the table
    // changed behind it.
    t.EmpTable[0].weekAvail[1] = {kFalse, 0, 0};
    // In a week of three rows the file lays ids and hours over values 1 to 10 of the second entry.
    // With three values a day, days 1 and 2 are values 3 to 8, so both lie in that stretch and
    // come back only through the values kept at the file's end.
    t.EmpTable[1].weekAvail[1] = {kFalse, 3, 9};
    t.EmpTable[1].weekAvail[2] = {kTrue, 4, 11};
    t.EmpTable[2].weekAvail[6] = {kTrue, 20, 30};
    const QString file = app.path(u"week.sch"_s);
    ASSERT_TRUE(WriteScheduleFile(t, file));
    t.SchedFile = file;
    t.HasFile = true;
    // With Dirty set, the load below would keep the table's values instead of reading the file.
    t.Dirty = false;
    // Copied before the table is changed, so the comparison is with what went into the file.
    const std::vector<EmployeeRecord> saved = t.EmpTable;
    t.EmpTable[0].weekAvail[1] = {kTrue, 2, 3};
    t.EmpTable[1].weekAvail[1] = {kTrue, 2, 3};
    t.EmpTable[2].weekAvail[6] = {kTrue, 4, 5};
    ASSERT_TRUE(LoadAvailabilityList(app.ctx, list));
    EXPECT_EQ(t.EmpTable[0].weekAvail, saved[0].weekAvail);
    EXPECT_EQ(t.EmpTable[1].weekAvail, saved[1].weekAvail);
    EXPECT_EQ(t.EmpTable[2].weekAvail, saved[2].weekAvail);

    // Changes since the last save stay: the file holds older values.
    t.EmpTable[2].weekAvail[6] = {kTrue, 4, 5};
    t.Dirty = true;
    ASSERT_TRUE(LoadAvailabilityList(app.ctx, list));
    EXPECT_EQ(t.EmpTable[2].weekAvail[6], (DayAvailability{kTrue, 4, 5}));
}

TEST(AvailabilityList, AWeekFileThatCannotBeReadIsReportedAndChangesNothing) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1)}, 1);
    // An open week that claims a file makes the list try to read it; the path names a file that
    // was never written.
    app.t.WeekOpen = true;
    app.t.HasFile = true;
    app.t.SchedFile = app.path(u"gone.sch"_s);
    app.t.EmpTable[0].weekAvail[3] = {kFalse, 7, 8};
    EmployeeList list;
    const Status loaded = LoadAvailabilityList(app.ctx, list);
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().what.contains(u"gone.sch"_s));
    EXPECT_EQ(app.t.EmpTable[0].weekAvail[3], (DayAvailability{kFalse, 7, 8}));
    // The list is filled from the table even though the load reports an error.
    EXPECT_EQ(list.size(), 1);
}

}  // namespace
}  // namespace qv
