/*
 * Checks the choice of a department and a first day for a new schedule week. The date is held as
 * three texts, month, day and year, which can be typed or stepped with the spin buttons; accept()
 * checks them together and either reports a problem with the field at fault or writes the date and
 * department to the shared tables and opens the week. Each test builds a ScheduleInfo on the
 * context of the fixture's test program and then looks at the fields, the tables and the grid.
 */
#include "schedule/schedule_info.h"

#include "support/test_app.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

class ScheduleInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names, budgets and count describe the same list and have to change together; the test
        // without departments clears all three.
        app.t.DeptNames = {u"Sales"_s, u"Kitchen"_s};
        app.t.DeptBudgets = {1000, 500};
        app.t.DeptCount = 2;
    }

    test::TestApp app;
};

TEST_F(ScheduleInfoTest, LoadsDepartmentsAndTodaysDate) {
    // The date is passed in, so the result does not depend on the day the test runs. Years keep
    // their last two digits: 2031 becomes "31".
    ScheduleInfo info(app.ctx, QDate(1994, 6, 5));
    EXPECT_EQ(info.departments(), (QStringList{u"Sales"_s, u"Kitchen"_s}));
    EXPECT_EQ(info.department(), 0);
    EXPECT_EQ(info.text(ScheduleInfo::Month), u"06"_s);
    EXPECT_EQ(info.text(ScheduleInfo::Day), u"05"_s);
    EXPECT_EQ(info.text(ScheduleInfo::Year), u"94"_s);
    EXPECT_EQ(info.selectedField(), ScheduleInfo::Month);

    ScheduleInfo later(app.ctx, QDate(2031, 12, 25));
    EXPECT_EQ(later.text(ScheduleInfo::Month), u"12"_s);
    EXPECT_EQ(later.text(ScheduleInfo::Day), u"25"_s);
    EXPECT_EQ(later.text(ScheduleInfo::Year), u"31"_s);
}

// A plain step up writes the number with a leading blank, " 6", while a wrap writes it bare, "1".
// Text that is no number counts as 0, so up gives 1 and down wraps to the highest value. The day
// wraps at the length of the month in the month field: 28 for "2" with the year at 94, 30 for
// "11", 31 for a month that cannot be read. Years run from 0 to 99.
TEST_F(ScheduleInfoTest, SpinStepsTheSelectedFieldAndWraps) {
    struct Case {
        int field;
        const char* month;
        const char* value;
        bool up;
        const char* result;
    };
    const Case cases[] = {
        {ScheduleInfo::Month, "6", "05", true, " 6"},  // the number form keeps a blank
        {ScheduleInfo::Month, "12", "12", true, "1"},   {ScheduleInfo::Month, "1", "1", false, "12"},
        {ScheduleInfo::Month, "ab", "ab", true, " 1"},  // not a number: 0
        {ScheduleInfo::Month, "ab", "ab", false, "12"}, {ScheduleInfo::Day, "3", "1", false, "31"},
        {ScheduleInfo::Day, "2", "1", false, "28"},     {ScheduleInfo::Day, "11", "1", false, "30"},
        {ScheduleInfo::Day, "02", "28", true, "1"},     {ScheduleInfo::Day, " 4", "30", true, "1"},
        {ScheduleInfo::Day, "5", "30", true, " 31"},    {ScheduleInfo::Day, "x", "x", false, "31"},
        {ScheduleInfo::Year, "1", "0", false, "99"},    {ScheduleInfo::Year, "1", "99", true, "0"},
        {ScheduleInfo::Year, "1", "94", true, " 95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value << (c.up ? " up" : " down"));
        ScheduleInfo info(app.ctx, QDate(1994, 6, 5));
        // The month goes in first because the day's range depends on it. When the month itself is
        // stepped, the next line replaces this text with the value to step.
        info.setText(ScheduleInfo::Month, QString::fromUtf8(c.month));
        info.setText(c.field, QString::fromUtf8(c.value));
        // The spin buttons act on the selected field only, and a new object starts with the month
        // selected.
        info.selectField(c.field);
        c.up ? info.spinUp() : info.spinDown();
        EXPECT_EQ(info.text(c.field), QString::fromUtf8(c.result));
    }
}

TEST_F(ScheduleInfoTest, OkStoresTheFieldsAsTheyStandAndCreatesTheWeek) {
    ScheduleInfo info(app.ctx, QDate(1994, 1, 1));
    // The month is selected from the start: five steps take 1 to " 6", and four steps below take
    // the day from 1 to " 5". June 5, 1994 is a Sunday, as accept() requires.
    for (int i = 0; i < 5; ++i)
        info.spinUp();
    info.selectField(ScheduleInfo::Day);
    for (int i = 0; i < 4; ++i)
        info.spinUp();
    info.selectDepartment(1);
    // accept() returns the problem, so an empty result means the week was made.
    EXPECT_FALSE(info.accept().has_value());
    // The blanks from spinning stay, since this text has exactly 8 characters.
    EXPECT_EQ(app.t.WeekStart, u" 6/ 5/94"_s);
    EXPECT_EQ(app.t.SchedDept, 1);
    EXPECT_TRUE(app.t.WeekOpen);
    EXPECT_EQ(app.grid.caption(), u"Untitled"_s);
    EXPECT_EQ(app.grid.text(1, 0), u"KITCHEN"_s);
}

TEST_F(ScheduleInfoTest, OkDropsSpinBlanksOnlyWhenTheDateWouldNotFitTheFile) {
    ScheduleInfo info(app.ctx, QDate(1994, 9, 15));
    info.selectField(ScheduleInfo::Month);
    info.spinUp();
    info.selectField(ScheduleInfo::Day);
    info.spinUp();
    ASSERT_EQ(info.text(ScheduleInfo::Month), u" 10"_s);
    EXPECT_FALSE(info.accept().has_value());
    // With its blanks the date would be " 10/ 16/94", 10 characters; without them it takes 8.
    EXPECT_EQ(app.t.WeekStart, u"10/16/94"_s);
}

TEST_F(ScheduleInfoTest, OkRefusesADateTheProgramCannotRead) {
    struct Case {
        const char *month, *day, *year;
        int field;
    };
    const Case cases[] = {
        {"13", "05", "94", ScheduleInfo::Month},  {"", "05", "94", ScheduleInfo::Month},
        {"6a", "05", "94", ScheduleInfo::Month},  {"02", "30", "94", ScheduleInfo::Day},
        {"02", "29", "94", ScheduleInfo::Day},    {"06", "0", "94", ScheduleInfo::Day},
        {"06", "05", "1994", ScheduleInfo::Year}, {"06", "05", "-1", ScheduleInfo::Year},
        {"06", "005", "94", ScheduleInfo::Day},  // "06/005/94" would not fit the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
        // A marker: if it is still there after accept(), the refusal wrote nothing.
        app.t.WeekStart = u"old"_s;
        ScheduleInfo info(app.ctx, QDate(1994, 6, 5));
        info.setText(ScheduleInfo::Month, QString::fromUtf8(c.month));
        info.setText(ScheduleInfo::Day, QString::fromUtf8(c.day));
        info.setText(ScheduleInfo::Year, QString::fromUtf8(c.year));
        const auto problem = info.accept();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->field, c.field);
        EXPECT_FALSE(problem->message.isEmpty());
        EXPECT_EQ(app.t.WeekStart, u"old"_s);
        EXPECT_FALSE(app.t.WeekOpen);
    }
    // A leap year's February 29 is a date.
    ScheduleInfo leap(app.ctx, QDate(2004, 2, 29));
    EXPECT_FALSE(leap.check().has_value());
}

// A Tuesday as the first day would head it "Sunday" and give every day the
// availability of the wrong weekday.
TEST_F(ScheduleInfoTest, OkRefusesADayThatIsNoSundayAndNamesTheSundayOfItsWeek) {
    struct Case {
        QDate given, sunday;
    };
    // The Sunday offered lies on or before the given day, never after it: January 1, 2027 is a
    // Friday, and five days back is December 27, 2026.
    const Case cases[] = {
        {QDate(2026, 12, 22), QDate(2026, 12, 20)},  // Tuesday
        {QDate(2026, 12, 26), QDate(2026, 12, 20)},  // Saturday
        {QDate(2027, 1, 1), QDate(2026, 12, 27)},    // across the year
        {QDate(2024, 3, 1), QDate(2024, 2, 25)},     // across a leap February
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toString(Qt::ISODate).toStdString());
        app.t.WeekStart = u"old"_s;
        ScheduleInfo info(app.ctx, c.given);
        const auto problem = info.accept();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->field, ScheduleInfo::Day);
        ASSERT_TRUE(problem->sunday.has_value());
        EXPECT_EQ(*problem->sunday, c.sunday);
        EXPECT_TRUE(problem->message.contains(app.regional.shortDate(c.sunday)));
        EXPECT_FALSE(app.t.WeekOpen);
        EXPECT_EQ(app.t.WeekStart, u"old"_s);

        // The same object is used again after its refusal: setting the Sunday it offered must be
        // enough for accept() to succeed.
        info.setDate(*problem->sunday);
        EXPECT_FALSE(info.accept().has_value());
        EXPECT_EQ(app.t.WeekStart, c.sunday.toString(u"MM/dd/yy"_s));
        EXPECT_TRUE(app.t.WeekOpen);
        // The test program is shared by the cases, and the next one expects the week to be closed
        // after its refusal.
        app.t.WeekOpen = false;
    }
}

TEST_F(ScheduleInfoTest, NoDepartmentsGiveAnEmptyListAndOkStillWorks) {
    app.t.DeptNames.clear();
    app.t.DeptBudgets.clear();
    app.t.DeptCount = 0;
    ScheduleInfo info(app.ctx, QDate(1994, 6, 5));
    EXPECT_TRUE(info.departments().isEmpty());
    EXPECT_EQ(info.department(), -1);
    // With no departments there is no index to select, so the choice stays at -1.
    info.selectDepartment(0);
    EXPECT_EQ(info.department(), -1);
    EXPECT_FALSE(info.accept().has_value());
    // The -1 is not stored: the tables get 0.
    EXPECT_EQ(app.t.SchedDept, 0);
    EXPECT_TRUE(app.t.WeekOpen);
}

}  // namespace
}  // namespace qv
