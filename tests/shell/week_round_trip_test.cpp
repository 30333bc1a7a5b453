// A week made, filled, edited and saved in one run of the program is the same
// week, availability included, when a later run opens it from the recent-file
// list.

#include "model/employee_file.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "schedule/schedule_info.h"
#include "schedule/time_change.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

struct Shown {
    std::vector<WeekCells> cells;
    std::vector<float> hours;
    std::vector<std::int16_t> ids;
    std::vector<std::array<DayAvailability, 7>> availability;
    QStringList texts;
    QString caption;
};

Shown WhatIsShown(const test::TestApp& app) {
    Shown s{app.t.Sched, app.t.EmpHours, {}, {}, {}, app.grid.caption()};
    for (const EmployeeRecord& r : app.t.SchedEmp)
        s.ids.push_back(r.empId);
    for (const EmployeeRecord& r : app.t.EmpTable)
        s.availability.push_back(r.weekAvail);
    for (int row = 1; row < app.t.FirstEmpRow + app.t.SchedEmpCount; ++row)
        for (int col = 0; col < 14; ++col)
            s.texts << app.grid.text(row, col);
    return s;
}

TEST(WeekRoundTrip, AWeekSurvivesSaveQuitAndReopen) {
    test::TestApp first;
    test::WriteSmallBusiness(first);
    ASSERT_TRUE(StartProgram(first.ctx));
    ASSERT_TRUE(LoadStartupTables(first.ctx));

    // File > New Schedule, then the Schedule Information dialog's OK.
    ASSERT_TRUE(NewScheduleCommand(first.ctx, false));
    ScheduleInfo info(first.ctx, QDate(2026, 12, 20));
    ASSERT_FALSE(info.accept().has_value());

    // Availability of this week only, for every employee, as the temporary
    // availabilities list stores it: the later employees' blocks are the ones
    // the schedule file's trailing records cover.
    for (size_t j = 0; j < 3; ++j)
        for (size_t d = 0; d < 7; ++d)
            first.t.EmpTable[j].weekAvail[d] = {d == j + 2 ? kFalse : kTrue,
                                                static_cast<std::int16_t>(10 + j + d),
                                                static_cast<std::int16_t>(30 + j)};
    ASSERT_TRUE(EmployeeFile(first.t.DatFile).write(0, first.t.EmpTable));

    first.prompts.answer(Msg::IdOk);  // "Current schedule and all changes will be cleared."
    AutoScheduleCommand(first.ctx);
    ASSERT_GT(first.t.EmpHours[0], 0);

    // A double-click on the second employee's Monday: 9:00a to 5:30p.
    first.grid.currentRow = first.t.FirstEmpRow + 1;
    first.grid.currentCol = 2;
    GridDoubleClick(first.ctx, [&] { TimeChange(first.ctx).accept(18, 35); });
    EXPECT_EQ(first.grid.text(first.t.FirstEmpRow + 1, 2), u"9:00a-5:30p"_s);

    const QString week = first.path(u"week51.sch"_s);
    first.prompts.chooseFile(week);
    ASSERT_TRUE(SaveSchedule(first.ctx));
    const Shown saved = WhatIsShown(first);
    ASSERT_TRUE(ExitProgram(first.ctx));
    EXPECT_TRUE(first.prompts.exhausted());

    auto second = test::TestApp::Restart(first);
    ASSERT_TRUE(StartProgram(second->ctx));
    ASSERT_TRUE(LoadStartupTables(second->ctx));
    ASSERT_EQ(second->recent.caption(0), week);
    ASSERT_TRUE(second->recent.visible(0));
    OpenRecentFile(second->ctx, 0);

    EXPECT_TRUE(second->prompts.asked.empty());
    EXPECT_FALSE(second->t.Dirty);
    EXPECT_TRUE(second->t.HasFile);
    const Shown opened = WhatIsShown(*second);
    EXPECT_TRUE(opened.cells == saved.cells);
    EXPECT_EQ(opened.hours, saved.hours);
    EXPECT_EQ(opened.ids, saved.ids);
    EXPECT_TRUE(opened.availability == saved.availability);
    EXPECT_TRUE(opened.texts == saved.texts);
    EXPECT_EQ(opened.caption, saved.caption);
    EXPECT_EQ(second->grid.summary(1), first.grid.summary(1));
}

}  // namespace
}  // namespace qv
