// The way a user of a fresh install takes: a department, an employee with
// work rules and permanent availability, a new week, automatic scheduling,
// then a temporary change of availability that the next run follows.

#include "people/availability.h"
#include "people/departments.h"
#include "people/employee_list.h"
#include "people/employees.h"
#include "schedule/week_build.h"
#include "support/people_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

std::vector<int> ShiftDays(const Tables& t, int e) {
    std::vector<int> days;
    for (int d = 0; d < 7; ++d)
        if (t.Sched[static_cast<size_t>(e)][static_cast<size_t>(d)].flag != 0)
            days.push_back(d);
    return days;
}

TEST(FreshInstall, AutomaticSchedulingFollowsTheRulesAndAvailabilitySetInTheDialogs) {
    test::TestApp app;
    Tables& t = app.t;
    {
        QFile cfg(t.CfgFile);  // what the setup program installs: an empty configuration
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(LoadStartupCounts(t));
    ASSERT_TRUE(AddDepartment(app.ctx, u"Sales"_s));

    EmployeeDialogs dialogs;
    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    dialogs.sheet.text[0] = u"Adams"_s;
    dialogs.sheet.options = {kTrue, kFalse, kTrue, kFalse, kFalse};
    WorkRules rules;
    LoadWorkRules(t, rules);
    rules.dept = 0;
    rules.limits = {u"0"_s, u"40"_s, u"4"_s, u"8"_s, u"5"_s};
    StoreWorkRules(t, rules);
    Availability days{};
    LoadPermanentAvailability(t, days);
    days[1] = {kTrue, 12, 40};  // Monday and Wednesday, 6:00a to 8:00p
    days[3] = {kTrue, 12, 40};
    StorePermanentAvailability(t, days);
    ASSERT_TRUE(SaveEmployeeDialog(app.ctx, dialogs));

    // Shift 1 runs 7:00a to 3:00p every day.
    for (int d = 0; d < 7; ++d) {
        t.ShiftTimes[static_cast<size_t>(d * 9)] = 15;
        t.ShiftTimes[static_cast<size_t>(d * 9 + 1)] = 31;
    }
    t.SchedDept = 0;
    t.WeekStart = u"03/01/26"_s;
    NewSchedule(app.ctx);
    app.prompts.answer(Msg::IdOk);  // the week will be cleared
    ASSERT_TRUE(AutoSchedule(app.ctx));
    EXPECT_EQ(ShiftDays(t, 0), (std::vector<int>{1, 3}));
    EXPECT_EQ(t.Sched[0][1], (ShiftCell{kTrue, 14, 30, 1}));

    // Not available this Wednesday after all.
    EmployeeList list;
    ASSERT_TRUE(LoadAvailabilityList(app.ctx, list));
    t.CurEmp = list.entry(0);
    LoadWeekAvailability(t, days);
    days[3].flag = kFalse;
    ASSERT_TRUE(SaveWeekAvailability(app.ctx, days));
    app.prompts.answer(Msg::IdOk);
    ASSERT_TRUE(AutoSchedule(app.ctx));
    EXPECT_EQ(ShiftDays(t, 0), (std::vector<int>{1}));
}

}  // namespace
}  // namespace qv
