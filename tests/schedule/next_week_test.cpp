/*
 * Checks how a saved week's shifts are carried into the week after it. The fixture starts the
 * program on a small business, fills the last week of the year through the tables and the grid,
 * and saves it. Each test then alters the staff, marks unsaved changes or leaves things alone
 * before calling CopyToNextWeek. The result's counts, its message, the new grid and the old file
 * are compared with what the nine starting shifts should give.
 */
#include "schedule/next_week.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "model/tables.h"
#include "schedule/calc.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "schedule/week_build.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kShift = u"7:00a-3:00p"_s;

// The year's last week of the small business, each of its three employees
// working 7:00a-3:00p on Sunday, Monday and Tuesday, saved in its file.
class NextWeekTest : public ::testing::Test {
protected:
    NextWeekTest() {
        test::WriteSmallBusiness(app);
        // The set-up runs in a constructor, where googletest's ASSERT macros cannot be used, so
        // failures are recorded with EXPECT.
        EXPECT_TRUE(StartProgram(app.ctx));
        EXPECT_TRUE(LoadStartupTables(app.ctx).ok());
        ScheduleWindowLoad(app.ctx);
        // The week and department are set before NewSchedule, which builds the schedule from the
        // tables.
        t.WeekStart = u"12/27/26"_s;
        t.SchedDept = 0;
        NewSchedule(app.ctx);
        for (int e = 0; e < 3; ++e) {
            for (int d = 0; d < 3; ++d) {
                // Read as half hours from midnight, 14 and 30 are 7:00a and 3:00p, the same shift
                // as kShift. Tables and grid are filled separately and must agree.
                AddShift(t, e, d, 14, 30, FitShift(t, d, 14));
                // Day 0 goes to column 1, because column 0 holds the name.
                app.grid.setText(t.FirstEmpRow + e, d + 1, kShift);
            }
        }
        RecalcTotals(app.ctx);
        // The file name is queued before the save, which asks for it.
        app.prompts.chooseFile(week);
        EXPECT_TRUE(SaveSchedule(app.ctx));
    }

    // Finds an employee's grid row by last name, or -1 if the schedule has none. Rows are looked
    // up after the copy because the list of employees may have changed.
    int Row(const char16_t* lastName) const {
        for (int e = 0; e < t.SchedEmpCount; ++e) {
            if (t.SchedEmp[static_cast<size_t>(e)].lastName.text() == QStringView(lastName))
                return t.FirstEmpRow + e;
        }
        return -1;
    }

    QByteArray Slurp(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first: t refers into it and week takes its path from it, and members are
    // initialised in this order.
    test::TestApp app;
    Tables& t = app.t;
    QString week = app.path(u"last.sch"_s);
};

TEST_F(NextWeekTest, CarriesTheShiftsOfEmployeesStillOnFileOnTheDaysTheyAreAvailable) {
    // Chen has left; Baker no longer works Mondays.
    auto staff = EmployeeFile(t.DatFile).readAll(3);
    ASSERT_TRUE(staff.ok());
    EmployeeRecord baker = staff.value()[1];
    // Days count from 0 for Sunday, so index 1 is Monday.
    baker.permAvail[1].flag = 0;
    ASSERT_TRUE(EmployeeFile(t.DatFile).write(1, baker).ok());
    ASSERT_TRUE(EmployeeFile(t.DatFile).remove(2, 3).ok());
    // The count is lowered in the configuration file and in the loaded tables, so both agree with
    // the two records left.
    ASSERT_TRUE(ConfigFile(t.CfgFile).write(CfgRec::EmpCount, TaggedValue::FromInt16(2)).ok());
    t.EmpCount = 2;
    const QByteArray before = Slurp(week);

    const auto copy = CopyToNextWeek(app.ctx);

    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->weekStart, u"01/03/27"_s);
    // Of nine shifts, Chen's three and Baker's Monday drop out: 9 - 3 - 1 = 5.
    EXPECT_EQ(copy->copied, 5);
    EXPECT_EQ(copy->goneEmployee, 3);
    EXPECT_EQ(copy->unavailable, 1);
    EXPECT_EQ(NextWeekMessage(*copy),
              u"Copied 5 shifts to the week of 01/03/27.\r"
              u"4 shifts were dropped: 3 of employees no longer in the employee file, "
              u"1 on days the employee is not available."_s);

    EXPECT_EQ(t.WeekStart, u"01/03/27"_s);
    // The new week has no file name of its own yet, so a later save cannot silently land on the
    // old week's file.
    EXPECT_EQ(app.grid.caption(), u"Untitled"_s);
    EXPECT_TRUE(t.Dirty);
    EXPECT_EQ(t.SchedEmpCount, 2);
    EXPECT_EQ(app.grid.text(1, 1), u"1/3/27"_s);  // the dates roll over into the new year
    EXPECT_EQ(app.grid.text(1, 7), u"1/9/27"_s);
    const int adams = Row(u"Adams");
    const int bakerRow = Row(u"Baker");
    ASSERT_GE(adams, 0);
    ASSERT_GE(bakerRow, 0);
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(app.grid.text(adams, d), kShift) << d;
    // Three shifts of eight hours make 24; Baker's two make 16.
    EXPECT_EQ(app.grid.text(adams, 8), u"24"_s);
    EXPECT_EQ(app.grid.text(bakerRow, 1), kShift);
    EXPECT_EQ(app.grid.text(bakerRow, 2).trimmed(), u"**"_s);
    EXPECT_EQ(app.grid.text(bakerRow, 3), kShift);
    EXPECT_EQ(app.grid.text(bakerRow, 8), u"16"_s);
    EXPECT_EQ(app.grid.text(3, 1).trimmed(), u"2 / 0 / 0"_s);  // coverage of the new week
    EXPECT_EQ(app.grid.text(3, 2).trimmed(), u"1 / 0 / 0"_s);
    // Only Adams works on Monday now, and the table behind the grid must hold the same count as
    // the text.
    EXPECT_EQ(t.Coverage[1][0], 1);
    // The week it came from stays in its file as it was.
    EXPECT_EQ(Slurp(week), before);
}

TEST_F(NextWeekTest, UnsavedChangesAreAskedAboutAndCancelKeepsTheOpenWeek) {
    t.Dirty = true;
    app.prompts.answer(Msg::IdCancel);
    // Cancel gives an empty result, and the week, its shifts and the unsaved mark must all be as
    // they were.
    EXPECT_FALSE(CopyToNextWeek(app.ctx).has_value());
    ASSERT_EQ(app.prompts.asked.size(), 1u);
    EXPECT_EQ(app.prompts.asked[0].text, kSaveQuestion);
    EXPECT_EQ(t.WeekStart, u"12/27/26"_s);
    EXPECT_EQ(app.grid.text(t.FirstEmpRow, 1), kShift);
    EXPECT_TRUE(t.Dirty);
}

TEST_F(NextWeekTest, EveryShiftComesOverWhenNothingChanged) {
    const auto copy = CopyToNextWeek(app.ctx);
    ASSERT_TRUE(copy.has_value());
    // Three employees with three days each: 9 shifts, and with none dropped the message has no
    // second sentence.
    EXPECT_EQ(copy->copied, 9);
    EXPECT_EQ(NextWeekMessage(*copy), u"Copied 9 shifts to the week of 01/03/27."_s);
    EXPECT_EQ(app.grid.text(3, 1).trimmed(), u"3 / 0 / 0"_s);
}

}  // namespace
}  // namespace qv
