/*
 * Checks the editing of one day's shift for one employee. Opening a TimeChange on the current grid
 * cell takes the shift's hours and its place in the coverage out of the totals; accept() puts the
 * new times in, while cancel() or the end of the object puts the old ones back. The cell, the
 * employee's hours, the coverage counts and the grid text therefore have to agree after each way
 * out, and the tests compare all of them.
 */
#include "schedule/time_change.h"

#include "model/format.h"
#include "schedule/week_build.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Days count from Sunday as 0. In the grid a day sits one column further right, so Monday is
// column 2.
constexpr int kMonday = 1;

// One hourly employee; Monday's shift 1 runs 7:00a to 3:00p (values 15 and
// 31), shift 2 from 3:00p to 11:00p. The current cell is the employee's
// Monday.
class TimeChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tables& t = app.t;
        // Each day has nine entries, three to a shift, with start and end first. The values are
        // one higher than the slots in the cells: 15 here is slot 14, 7:00a. Shift 3 is left
        // unset.
        t.ShiftTimes[kMonday * 9 + 0] = 15;
        t.ShiftTimes[kMonday * 9 + 1] = 31;
        t.ShiftTimes[kMonday * 9 + 3] = 31;
        t.ShiftTimes[kMonday * 9 + 4] = 47;
        t.SchedEmpCount = 1;
        // The employee count has to be set before this, since the lines below index the first
        // employee. It also clears the week for tests that call SetUp() again.
        ResetWeekArrays(t);
        t.SchedEmp[0].hourly = kTrue;
        t.SchedEmp[0].wage = 10;
        t.TimeLabel = SlotTexts();
        app.grid.setRowCount(11);
        app.grid.currentRow = t.FirstEmpRow;
        app.grid.currentCol = kMonday + 1;
    }

    // Sets everything an edit takes out again: the cell, the hours, the coverage and the text.
    // Slots are half hours, so 14 to 30 adds (30 - 14) x 0.5 = 8 hours. Shifts count from 1, the
    // coverage from 0.
    void GiveMonday(int start, int end, int shift) {
        app.t.Sched[0][kMonday] = {kTrue, static_cast<std::int16_t>(start), static_cast<std::int16_t>(end),
                                   static_cast<std::int16_t>(shift)};
        app.t.EmpHours[0] += static_cast<float>((end - start) * 0.5);
        ++app.t.Coverage[kMonday][static_cast<size_t>(shift - 1)];
        app.grid.setText(5, 2, ShiftText(app.t.TimeLabel, start, end));
    }

    test::TestApp app;
};

TEST_F(TimeChangeTest, OkOnAnEmptyCellAddsTheShiftToItsFittingShift) {
    Tables& t = app.t;
    t.EmpHours[0] = 10;  // from other days
    TimeChange edit(app.ctx);
    ASSERT_TRUE(edit.valid());
    EXPECT_EQ(edit.startIndex(), 0);
    EXPECT_EQ(edit.endIndex(), 0);
    EXPECT_EQ(t.EmpHours[0], 10);

    // 9:00a fits shift 1 only through "more than four hours before its end".
    edit.accept(18, 35);
    EXPECT_EQ(app.grid.text(5, 2), u"9:00a-5:30p"_s);
    EXPECT_EQ(t.Sched[0][kMonday], (ShiftCell{kTrue, 18, 35, 1}));
    // The 10 hours from before and 17 half hours, 8.5, make 18.5.
    EXPECT_EQ(t.EmpHours[0], 18.5);
    EXPECT_EQ(t.Coverage[kMonday], (std::array<std::int16_t, 3>{1, 0, 0}));
    EXPECT_EQ(app.grid.text(5, 8), u"18.5"_s);
    EXPECT_EQ(app.grid.text(3, 2), u"  1 / 0 / 0"_s);
    EXPECT_EQ(app.grid.currentRow, 5);
    EXPECT_EQ(app.grid.currentCol, 2);
}

TEST_F(TimeChangeTest, ChangingAShiftMovesItsHoursAndCount) {
    struct Case {
        const char* name;
        int start, end;
        double hours;
        std::array<std::int16_t, 3> counts;
    };
    const Case cases[] = {
        {"end one hour later", 14, 32, 9, {1, 0, 0}},
        {"moved to the late shift", 30, 46, 8, {0, 1, 0}},
        // 2:00a fits none of the shifts.
        {"fits no shift", 4, 12, 4, {0, 0, 0}},
        {"the whole day", 0, 48, 24, {0, 0, 1}},  // an unset shift 3 fits slot 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one program, so each starts again from an empty week.
        SetUp();
        GiveMonday(14, 30, 1);
        TimeChange edit(app.ctx);
        EXPECT_EQ(edit.startIndex(), 14);
        EXPECT_EQ(edit.endIndex(), 30);
        // Opening the edit has already taken the 8 hours and the count out, so accept() only adds:
        // 14 to 32 gives 9, not 17.
        EXPECT_EQ(app.t.EmpHours[0], 0);
        EXPECT_EQ(app.t.Coverage[kMonday][0], 0);
        edit.accept(c.start, c.end);
        EXPECT_EQ(app.t.EmpHours[0], c.hours);
        EXPECT_EQ(app.t.Coverage[kMonday], c.counts);
        EXPECT_EQ(app.grid.text(5, 2), SlotText(c.start) + u"-"_s + SlotText(c.end));
    }
}

// A 7:00a-3:00p shift changed to 5:00p-3:00p would count -2 hours; an
// empty cell accepted as it opens (12:00a-12:00a) would count coverage for
// nobody working. Both are refused and the edit stays open.
TEST_F(TimeChangeTest, OkRefusesAShiftThatDoesNotEndAfterItStarts) {
    struct Case {
        const char* name;
        bool hadShift;
        int start, end;
    };
    const Case cases[] = {
        {"end before start", true, 34, 30},
        {"end equals start", true, 30, 30},
        {"empty cell as opened", false, 0, 0},
        {"second midnight as start", false, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.hadShift)
            GiveMonday(14, 30, 1);
        // Copied before the edit opens, while the totals still include the shift.
        const Tables before = app.t;
        {
            TimeChange edit(app.ctx);
            EXPECT_TRUE(TimeChange::Refusal(c.start, c.end).has_value());
            EXPECT_FALSE(edit.accept(c.start, c.end));
            EXPECT_EQ(app.t.Sched, before.Sched);
            // Still open: OK with times that work goes through.
            EXPECT_TRUE(edit.accept(14, 32));
        }
        // The edit has been destroyed by now. Had it given the old shift back after being
        // accepted, the hours would be 17 where there was a shift before.
        EXPECT_EQ(app.t.Sched[0][kMonday], (ShiftCell{kTrue, 14, 32, 1}));
        EXPECT_EQ(app.t.EmpHours[0], 9);
        EXPECT_EQ(app.t.Coverage[kMonday][0], 1);
    }
    // Half an hour from midnight is accepted: the end only has to be later than the start.
    EXPECT_FALSE(TimeChange::Refusal(0, 1).has_value());
}

TEST_F(TimeChangeTest, CancelOrAnUnfinishedEditGivesTheShiftBack) {
    GiveMonday(14, 30, 1);
    {
        TimeChange edit(app.ctx);
        edit.cancel();
        edit.cancel();
    }
    { TimeChange dropped(app.ctx); }
    // Each edit may give the shift back once only. If the second cancel() or the destructor after
    // it did so again, this would be 16.
    EXPECT_EQ(app.t.EmpHours[0], 8);
    EXPECT_EQ(app.t.Coverage[kMonday][0], 1);
    EXPECT_EQ(app.t.Sched[0][kMonday], (ShiftCell{kTrue, 14, 30, 1}));
    EXPECT_EQ(app.grid.text(5, 2), u"7:00a-3:00p"_s);
}

TEST_F(TimeChangeTest, NoEmployeeDayCellChangesNothing) {
    GiveMonday(14, 30, 1);
    const Tables before = app.t;
    // Columns 0 and 8 lie on either side of the seven days, and rows 4 and 6 above and below the
    // only employee.
    for (auto [row, col] : {std::pair{5, 0}, std::pair{5, 8}, std::pair{4, 2}, std::pair{6, 2}}) {
        // The cell has to be chosen before the edit is built, because the edit works on the cell
        // that is current when it opens.
        app.grid.currentRow = row;
        app.grid.currentCol = col;
        TimeChange edit(app.ctx);
        EXPECT_FALSE(edit.valid());
        edit.accept(18, 35);
    }
    EXPECT_EQ(app.t.EmpHours, before.EmpHours);
    EXPECT_EQ(app.t.Coverage, before.Coverage);
    EXPECT_EQ(app.t.Sched, before.Sched);
}

}  // namespace
}  // namespace qv
