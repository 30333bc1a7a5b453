/*
 * Pins down the figures of a week: shift lengths, pay, totals, warnings, the choice of a shift and
 * the coverage counts. Times are half-hour slots from midnight, so 18 is 9:00a. For the totals,
 * MakeWeek fills the tables by hand, RecalcTotals writes the figures into the grid, and the tests
 * read them there: the first employee is in row 5, hours are in column 8, pay in column 10.
 * RecalcTotals remembers earlier figures in app.totals, so some tests call it repeatedly on one
 * TestApp. The last tests work on bare Tables without a grid.
 */
#include "schedule/calc.h"

#include "model/tables.h"
#include "program/schedule_grid.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace qv {
namespace {

EmployeeRecord Paid(float wage, bool hourly) {
    EmployeeRecord e;
    e.wage = wage;
    e.hourly = hourly ? kTrue : kFalse;
    e.salaried = hourly ? kFalse : kTrue;
    return e;
}

// A week of employees with the given wages and hours, in a grid of the
// usual size.
void MakeWeek(Tables& t, ScheduleGrid& grid, const std::vector<std::pair<EmployeeRecord, float>>& rows) {
    // SchedEmp, EmpHours and Sched run in parallel, one entry for each employee, and their length
    // must agree with SchedEmpCount. The hours are set directly while the shift cells stay empty:
    // RecalcTotals goes by EmpHours, so a test can ask for 37.5 hours without building shifts.
    t.SchedEmpCount = static_cast<int>(rows.size());
    t.SchedEmp.clear();
    t.EmpHours.clear();
    for (const auto& [e, hours] : rows) {
        t.SchedEmp.push_back(e);
        t.EmpHours.push_back(hours);
    }
    t.Sched.assign(rows.size(), WeekCells{});
    grid.setRowCount(t.SchedEmpCount + 10);
}

// The length is half the difference of the slots: 35 - 18 = 17 half hours, or 8.5. Slot 48 is the
// midnight that ends the day, so 0 to 48 is 24 hours and not 0.
TEST(ShiftLength, HalfHoursWithoutBreakOrRounding) {
    EXPECT_EQ(ShiftLength(14, 30), 8);
    EXPECT_EQ(ShiftLength(0, 48), 24);
    EXPECT_EQ(ShiftLength(18, 35), 8.5);
    EXPECT_EQ(ShiftLength(30, 14), -8);  // typed in backwards: counted as it stands
}

// Hourly, 45 hours at 10 are 40 x 10 + 5 x 15 = 475. The others get the whole wage as soon as the
// hours are above zero, be it 0.5 or 60, and nothing at zero or below.
TEST(Pay, HourlyTimeAndAHalfAboveFortyOthersTheWage) {
    const struct {
        bool hourly;
        float wage;
        double hours;
        double pay;
    } cases[] = {
        {true, 10, 40, 400}, {true, 10, 45, 475}, {true, 10, 40.5, 407.5}, {true, 10, 0, 0},
        {true, 10, 8.5, 85}, {true, 0, 45, 0},    {false, 500, 0.5, 500},  {false, 500, 60, 500},
        {false, 500, 0, 0},  {false, 500, -8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pay(c.hours, Paid(c.wage, c.hourly)), c.pay) << c.hourly << " " << c.wage << " " << c.hours;

    EmployeeRecord commission;
    commission.wage = 500;
    commission.commission = kTrue;
    EXPECT_EQ(Pay(0.5, commission), 500);
    EXPECT_EQ(Pay(0, commission), 0);
}

TEST(RecalcTotals, WritesHoursPayAndTheSummaryLine) {
    test::TestApp app;
    Tables& t = app.t;
    EmployeeRecord otherDept = Paid(200, false);
    otherDept.dept = 1;
    MakeWeek(t, app.grid, {{Paid(10, true), 37.5f}, {Paid(10, true), 0}, {otherDept, 3}});
    // SchedDept picks the budget, 1000 and not 50, while the pay takes in each row: 375 + 0 + 200
    // = 575. The variance is actual minus budget, 575 - 1000 = -425, which the US form puts in
    // parentheses.
    t.DeptBudgets = {1000, 50};
    t.SchedDept = 0;

    RecalcTotals(app.ctx);

    EXPECT_EQ(app.grid.text(5, 8), QStringLiteral("37.5"));
    EXPECT_EQ(app.grid.text(5, 10), QStringLiteral("$375.00"));
    EXPECT_EQ(app.grid.text(6, 8), QStringLiteral("0"));
    EXPECT_EQ(app.grid.text(6, 10), QStringLiteral("$0.00"));
    EXPECT_EQ(app.grid.text(7, 8), QStringLiteral("3"));
    EXPECT_EQ(app.grid.text(7, 10), QStringLiteral("$200.00"));
    EXPECT_EQ(t.WeekPay, 575);  // another department's employee counts too
    EXPECT_EQ(app.grid.summary(0), QStringLiteral("$1,000.00"));
    EXPECT_EQ(app.grid.summary(1), QStringLiteral("$575.00"));
    EXPECT_EQ(app.grid.summary(2), QStringLiteral("($425.00)"));
    EXPECT_EQ(app.grid.text(8, 8), QString());
}

TEST(RecalcTotals, HoursAndMoneyInTheRegionalForms) {
    const struct {
        const char* lang;
        double pay;
        QString budget, actual, variance, hours;
    } cases[] = {
        {"en_US.UTF-8", 1250, QStringLiteral("$1,000.00"), QStringLiteral("$1,250.00"),
         QStringLiteral("$250.00"), QStringLiteral("37.5")},
        {"en_US.UTF-8", 900, QStringLiteral("$1,000.00"), QStringLiteral("$900.00"),
         QStringLiteral("($100.00)"), QStringLiteral("37.5")},
        {"de_DE.UTF-8", 900, QString::fromUtf8("1.000,00\u00a0\u20ac"),
         QString::fromUtf8("900,00\u00a0\u20ac"), QString::fromUtf8("-100,00\u00a0\u20ac"),
         QStringLiteral("37,5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        test::TestApp app;
        QProcessEnvironment env;
        env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
        app.regional = Regional::FromEnvironment(env);
        // Not hourly, so the week's pay is c.pay whatever the hours are.
        MakeWeek(app.t, app.grid, {{Paid(static_cast<float>(c.pay), false), 37.5f}});
        app.t.DeptBudgets = {1000};

        RecalcTotals(app.ctx);

        EXPECT_EQ(app.grid.text(5, 8), c.hours);
        EXPECT_EQ(app.grid.summary(0), c.budget);
        EXPECT_EQ(app.grid.summary(1), c.actual);
        EXPECT_EQ(app.grid.summary(2), c.variance);
    }
}

// Two budgets serve departments 0 and 1; 2 is the first index past the end. With a budget of zero
// the variance is the whole pay.
TEST(RecalcTotals, DepartmentOutsideTheBudgetsHasBudgetZero) {
    for (const int dept : {-1, 2, 300}) {
        test::TestApp app;
        MakeWeek(app.t, app.grid, {{Paid(500, false), 8}});
        app.t.DeptBudgets = {1000, 2000};
        app.t.SchedDept = static_cast<std::int16_t>(dept);
        RecalcTotals(app.ctx);
        EXPECT_EQ(app.grid.summary(0), QStringLiteral("$0.00")) << dept;
        EXPECT_EQ(app.grid.summary(2), QStringLiteral("$500.00")) << dept;
    }
}

// Coverage[d] goes to row 3, column d + 1. Two blanks lead the first count, and a minus sign takes
// the place of one of them, as in the last case.
TEST(RecalcTotals, CoverageRowShowsTheThreeCountsOfEachDay) {
    test::TestApp app;
    MakeWeek(app.t, app.grid, {});
    app.t.Coverage[0] = {3, 2, 1};
    app.t.Coverage[1] = {12, 0, 3};
    app.t.Coverage[6] = {-1, 0, 0};  // a count driven below zero by a hand-made file
    RecalcTotals(app.ctx);
    EXPECT_EQ(app.grid.text(3, 1), QStringLiteral("  3 / 2 / 1"));
    EXPECT_EQ(app.grid.text(3, 2), QStringLiteral("  12 / 0 / 3"));
    EXPECT_EQ(app.grid.text(3, 3), QStringLiteral("  0 / 0 / 0"));
    EXPECT_EQ(app.grid.text(3, 7), QStringLiteral(" -1 / 0 / 0"));
}

TEST(RecalcTotals, RewritesOnlyRowsThatChanged) {
    test::TestApp app;
    Tables& t = app.t;
    MakeWeek(t, app.grid, {{Paid(10, true), 8}, {Paid(10, true), 16}, {Paid(300, false), 5}});
    RecalcTotals(app.ctx);

    // Marks left in the pay column show which rows the next call wrote.
    const QString mark = QStringLiteral("untouched");
    auto markAll = [&] {
        for (int e = 0; e < t.SchedEmpCount; ++e)
            app.grid.setText(t.FirstEmpRow + e, 10, mark);
    };
    std::set<std::pair<int, int>> changed;
    QObject::connect(&app.grid, &ScheduleGrid::cellChanged, [&](int row, int col) {
        changed.insert({row, col});
    });

    markAll();
    // Cleared after markAll, which changes cells itself, so that what is collected from here on
    // was written by RecalcTotals.
    changed.clear();
    // 16 + 8.5 = 24.5 hours, which at 10 an hour is 245. AddShift also raises Coverage[3][0],
    // which is why cell {3, 4} is among the changed ones.
    AddShift(t, 1, 3, 18, 35, 1);  // hours of row 6 change
    t.SchedEmp[2].wage = 350;      // pay of row 7 changes, hours do not
    RecalcTotals(app.ctx);
    EXPECT_EQ(app.grid.text(5, 10), mark);
    EXPECT_EQ(app.grid.text(6, 8), QStringLiteral("24.5"));
    EXPECT_EQ(app.grid.text(6, 10), QStringLiteral("$245.00"));
    EXPECT_EQ(app.grid.text(7, 10), QStringLiteral("$350.00"));
    EXPECT_EQ(changed, (std::set<std::pair<int, int>>{{3, 4}, {6, 8}, {6, 10}, {7, 10}}));

    // A cleared grid shows nothing, whatever the figures say.
    app.grid.clearFrom(t.FirstEmpRow);
    // No figure differs from the last call, yet all three rows have to be written, because their
    // cells are now empty.
    RecalcTotals(app.ctx);
    for (int e = 0; e < 3; ++e)
        EXPECT_FALSE(app.grid.text(t.FirstEmpRow + e, 8).isEmpty()) << e;

    // A row added to the week is written although the others are not.
    markAll();
    // The count and the three arrays must grow together before the next call, as they do in
    // MakeWeek.
    t.SchedEmpCount = 4;
    t.SchedEmp.push_back(Paid(10, true));
    t.EmpHours.push_back(4);
    t.Sched.emplace_back();
    app.grid.setRowCount(14);
    RecalcTotals(app.ctx);
    EXPECT_EQ(app.grid.text(5, 10), mark);
    EXPECT_EQ(app.grid.text(8, 8), QStringLiteral("4"));
    EXPECT_EQ(app.grid.text(8, 10), QStringLiteral("$40.00"));

    // After the cache is dropped (a rebuilt week) every row is written again.
    app.totals.clear();
    RecalcTotals(app.ctx);
    EXPECT_EQ(app.grid.text(5, 10), QStringLiteral("$80.00"));
    EXPECT_EQ(t.WeekPay, 80 + 245 + 350 + 40);
}

// Warnings go beside the figures, never into them: the hours and the
// variance read as before, and a mark goes as soon as its cause does.
TEST(RecalcTotals, MarksOvertimeAboveFortyHoursAndAWeekOverItsBudget) {
    // Forty hours are not yet overtime. The note gives the total and the part above forty, 44.5 -
    // 40 = 4.5, with numbers in the regional form and the words unchanged.
    const struct {
        const char* lang;
        float hours;
        bool hourly;
        QString mark;
    } rows[] = {
        {"en_US.UTF-8", 40, true, {}},
        {"en_US.UTF-8", 40.5F, true, QStringLiteral("Overtime: 40.5 hours, 0.5 over 40")},
        {"en_US.UTF-8", 44.5F, true, QStringLiteral("Overtime: 44.5 hours, 4.5 over 40")},
        // Paid the same, but the hours are still above the week's forty.
        {"en_US.UTF-8", 45, false, QStringLiteral("Overtime: 45 hours, 5 over 40")},
        {"de_DE.UTF-8", 44.5F, true, QStringLiteral("Overtime: 44,5 hours, 4,5 over 40")},
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.hours);
        SCOPED_TRACE(c.lang);
        test::TestApp app;
        QProcessEnvironment env;
        env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
        app.regional = Regional::FromEnvironment(env);
        MakeWeek(app.t, app.grid, {{Paid(10, c.hourly), c.hours}});
        RecalcTotals(app.ctx);
        EXPECT_EQ(app.grid.text(5, 8), app.regional.plainNumber(c.hours));
        EXPECT_EQ(app.grid.mark(5, 8), c.mark);
        EXPECT_EQ(OvertimeNote(c.hours, app.regional), c.mark);

        // The same TestApp is used again, so the earlier mark is still in the grid when the hours
        // drop to forty.
        app.t.EmpHours[0] = 40;
        RecalcTotals(app.ctx);
        EXPECT_EQ(app.grid.mark(5, 8), QString());
    }

    // The limit is judged by the amount as shown, in cents: 1000.004 is above 1000 but its
    // variance rounds to zero and gets no mark, while 1000.5 is marked with $0.50.
    const struct {
        float pay;
        QString mark;
    } budgets[] = {
        {999.5F, {}},
        {1000, {}},
        {1000.004F, {}},  // shows a variance of $0.00
        {1000.5F, QStringLiteral("Over budget by $0.50")},
        {1250, QStringLiteral("Over budget by $250.00")},
    };
    for (const auto& c : budgets) {
        SCOPED_TRACE(c.pay);
        test::TestApp app;
        MakeWeek(app.t, app.grid, {{Paid(c.pay, false), 8}});
        app.t.DeptBudgets = {1000};
        RecalcTotals(app.ctx);
        EXPECT_EQ(app.grid.summaryMark(2), c.mark);
        EXPECT_EQ(app.grid.summary(2), app.regional.money(c.pay - 1000.0));
    }
}

TEST(WeekWarnings, OverBudgetThenEveryoneInOvertimeInRowOrder) {
    test::TestApp app;
    Tables& t = app.t;
    EmployeeRecord ann = Paid(10, true);
    ann.lastName.set(u"Smith");
    ann.firstName.set(u"Ann");
    ann.middleInitial.set(u"B");
    ann.empId = 1;
    EmployeeRecord bob = Paid(10, true);
    bob.lastName.set(u"Jones");
    bob.firstName.set(u"Bob");
    bob.empId = 3;
    bob.dept = 1;  // of another department: listed as the grid lists him
    // Pay is 400 + 4.5 x 15 = 467.50 for Ann, 400 for the second row and 415 for Bob, 1282.50
    // together. That is below the budget of 2000, so just the overtime is listed; against 1000 it
    // is 282.50 over, and that line comes first. A star marks Bob as someone of another
    // department.
    MakeWeek(t, app.grid, {{ann, 44.5F}, {Paid(10, true), 40}, {bob, 41}});
    t.DeptBudgets = {2000};
    RecalcTotals(app.ctx);
    EXPECT_EQ(WeekWarnings(t, app.regional),
              (QStringList{QStringLiteral("Overtime: Smith, Ann B (44.5 hours, 4.5 over 40)."),
                           QStringLiteral("Overtime: *Jones, Bob (41 hours, 1 over 40).")}));
    t.DeptBudgets = {1000};
    RecalcTotals(app.ctx);
    EXPECT_EQ(WeekWarnings(t, app.regional).value(0), QStringLiteral("Over budget by $282.50."));
    // Three times 40 hours at 10 make 1200, equal to the budget. Neither limit is exceeded, so the
    // list is empty.
    t.EmpHours = {40, 40, 40};
    t.DeptBudgets = {1200};  // spent to the cent
    RecalcTotals(app.ctx);
    EXPECT_EQ(WeekWarnings(t, app.regional), QStringList());
}

TEST(RecalcTotals, RowBeyondTheGridIsWrittenOnceTheGridGrows) {
    test::TestApp app;
    MakeWeek(app.t, app.grid, {{Paid(10, true), 8}, {Paid(10, true), 2}});
    // Rows 0 to 5 leave no place for the second employee in row 6. The first call must not
    // remember that row as written, or the second call, with the same figures, would skip it.
    app.grid.setRowCount(6);  // room for the first employee only
    RecalcTotals(app.ctx);
    app.grid.setRowCount(12);
    RecalcTotals(app.ctx);
    EXPECT_EQ(app.grid.text(6, 8), QStringLiteral("2"));
    EXPECT_EQ(app.grid.text(6, 10), QStringLiteral("$20.00"));
}

TEST(FitShift, LastShiftThatFitsTheStart) {
    // ShiftTimes has nine numbers a day, three for each shift: start, end and one that comes back
    // in ShiftSpare. Start and end are stored one above the slot, so 15 is slot 14, or 7:00a, and
    // 0 is "(none)". The starts passed to FitShift are plain slots.
    Tables t;
    // Monday: shift 1 7:00a to 3:00p, shift 2 9:00a to 5:00p, shift 3 "(none)".
    const int monday = 1;
    t.ShiftTimes[9 * monday + 0] = 15;
    t.ShiftTimes[9 * monday + 1] = 31;
    t.ShiftTimes[9 * monday + 2] = 7;
    t.ShiftTimes[9 * monday + 3] = 19;
    t.ShiftTimes[9 * monday + 4] = 35;
    t.ShiftTimes[9 * monday + 5] = 8;
    // Sunday: only shift 1, 7:00a to 3:00p.
    t.ShiftTimes[0] = 15;
    t.ShiftTimes[1] = 31;

    // A start fits within two slots of the shift's beginning, or later while more than eight slots
    // remain to its end. Sunday's shift 1 runs from slot 14 to 30: 12 fits and 11 does not, 17
    // leaves 13 slots and fits, 22 leaves 8 and does not. A "(none)" shift counts as slot -1, so
    // it reaches up to slot 1. The result 0 means that no shift fits.
    const struct {
        int day;
        int start;
        int shift;
    } cases[] = {
        {0, 12, 1},                          // an hour early
        {0, 16, 1},                          // an hour late
        {0, 17, 1},                          // later, but more than four hours before the end
        {0, 22, 0},                          // exactly four hours before the end
        {0, 11, 0}, {0, 0, 3},               // "(none)" shifts take starts at slots 0 and 1
        {0, 1, 3},  {0, 2, 0},  {1, 17, 2},  // fits both; the later shift wins
        {1, 22, 2}, {1, 26, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitShift(t, c.day, c.start), c.shift) << c.day << " " << c.start;

    // FitShift also leaves the day's three shifts in these arrays, not just the one it chose, with
    // the stored values and not the slots.
    FitShift(t, monday, 16);
    EXPECT_EQ(t.ShiftStart, (std::array<std::int16_t, 3>{15, 19, 0}));
    EXPECT_EQ(t.ShiftEnd, (std::array<std::int16_t, 3>{31, 35, 0}));
    EXPECT_EQ(t.ShiftSpare, (std::array<std::int16_t, 3>{7, 8, 0}));
}

TEST(RecountCoverage, CountsFlaggedCellsOfShiftsOneToThree) {
    Tables t;
    // Sched is indexed by employee, then day; Coverage by day, then shift number less one. Shift 9
    // would mean index 8 in an array of three, so it must be left out just as shift 0 is.
    t.Sched.assign(3, WeekCells{});
    t.Sched[0][1] = {kTrue, 18, 35, 1};
    t.Sched[1][1] = {kTrue, 18, 35, 1};
    t.Sched[2][1] = {kTrue, 30, 46, 3};
    t.Sched[0][2] = {kFalse, 18, 35, 2};  // flag cleared
    t.Sched[1][2] = {kTrue, 18, 35, 0};   // counted for no shift
    t.Sched[2][2] = {1, 10, 20, 2};       // any nonzero flag is set
    t.Sched[0][6] = {kTrue, 18, 35, 9};   // damaged shift number

    RecountCoverage(t);

    std::array<std::array<std::int16_t, 3>, 7> expected{};
    expected[1] = {2, 0, 1};
    expected[2] = {0, 1, 0};
    EXPECT_EQ(t.Coverage, expected);
}

TEST(AddRemoveShift, KeepHoursAndCountsInStep) {
    Tables t;
    t.SchedEmpCount = 2;
    t.Sched.assign(2, WeekCells{});
    t.EmpHours.assign(2, 0);

    // The arguments are employee, day, start, end and shift. Slots 18 to 35 add 8.5 hours, and
    // shift 2 of day 1 is counted in Coverage[1][1].
    AddShift(t, 0, 1, 18, 35, 2);
    EXPECT_EQ(t.Sched[0][1], (ShiftCell{kTrue, 18, 35, 2}));
    EXPECT_EQ(t.EmpHours[0], 8.5f);
    EXPECT_EQ(t.Coverage[1][1], 1);

    AddShift(t, 0, 3, 14, 30, 0);  // counted for no shift
    EXPECT_EQ(t.EmpHours[0], 16.5f);
    EXPECT_EQ(t.Coverage[3], (std::array<std::int16_t, 3>{0, 0, 0}));

    // RemoveShift is given no times, so it has to take the length from the cell before clearing
    // it: 16.5 - 8.5 = 8.
    RemoveShift(t, 0, 1);
    EXPECT_EQ(t.Sched[0][1], ShiftCell{});
    EXPECT_EQ(t.EmpHours[0], 8);
    EXPECT_EQ(t.Coverage[1][1], 0);

    RemoveShift(t, 0, 3);
    EXPECT_EQ(t.EmpHours[0], 0);

    // A cell without its flag was never counted: removing it only clears it.
    t.Sched[1][4] = {kFalse, 18, 35, 1};
    // Set by hand so that a wrong decrement would show as 0, just as wrongly deducted hours would
    // show as -8.5.
    t.Coverage[4][0] = 1;
    RemoveShift(t, 1, 4);
    EXPECT_EQ(t.Sched[1][4], ShiftCell{});
    EXPECT_EQ(t.EmpHours[1], 0);
    EXPECT_EQ(t.Coverage[4][0], 1);
}

}  // namespace
}  // namespace qv
