/*
 * Sets up the main window and ready-made weeks for the window tests and sends mouse clicks to grid
 * cells. BuildWeek fills the tables and the grid directly, without any dialog. OpenSavedWeek
 * starts from that week, writes the employee and configuration files that go with it, and then
 * saves and reopens it through the menu. NewWeekOfJuly14 takes the other way, through the dialog
 * of File > New.
 */
#include "support/UiTestApp.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/format.h"
#include "schedule/SchdInfo.h"
#include "schedule/ScheduleModel.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/week_build.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qv::test {

// The window is built on app.ctx, which works because app is declared before main in the struct.
// The window is then made active and waited for, so that keys and clicks sent by a test find it on
// the screen.
UiTestApp::UiTestApp() : main(app.ctx) {
    main.show();
    QApplication::setActiveWindow(&main);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
}

UiTestApp::~UiTestApp() = default;

void BuildWeek(TestApp& app, int employees) {
    Tables& t = app.t;
    const char* const names[] = {"Smith", "Jones", "Brown", "Young", "Clark"};
    t.EmpCount = employees;
    t.SchedEmpCount = employees;
    t.DeptCount = 1;
    t.DeptNames = {QStringLiteral("Main")};
    t.DeptBudgets = {1000.0};
    ResetWeekArrays(t);
    t.SchedEmp.assign(static_cast<size_t>(employees), EmployeeRecord{});
    for (int e = 0; e < employees; ++e) {
        EmployeeRecord& r = t.SchedEmp[static_cast<size_t>(e)];
        r.lastName.set(QString::fromLatin1(names[e % 5]));
        r.firstName.set(QStringLiteral("Ann"));
        r.wage = 10;
        r.hourly = kTrue;
        r.fullTime = kTrue;
        r.empId = static_cast<std::int16_t>(e + 1);
        // Day 5 is Friday, the one day nobody is available. The span 0 to 48 is the whole day in
        // half hours.
        for (int d = 0; d < 7; ++d)
            r.weekAvail[static_cast<size_t>(d)] = {d == 5 ? kFalse : kTrue, 0, 48};
    }
    t.EmpTable = t.SchedEmp;
    t.WeekStart = QStringLiteral("03/01/26");
    t.ShiftReq.fill(QStringLiteral("1"));
    {
        // The batch covers only this block and ends with it, before the caption and the flags are
        // set.
        ScheduleGrid::Batch batch(app.grid);
        SizeGridForWeek(app.ctx);
        ClearGrid(app.ctx);
        ShowRowLabels(app.ctx);
        ShowWeekDates(app.ctx);
        ShowEmployeeNames(app.ctx);
        FillAvailability(t);
        MarkUnavailableDays(app.ctx);
        // Steps over every second employee, so of three the first and third get a shift. From 18
        // to 35 is 17 half hours, the 8.5 hours stored beside it.
        for (int e = 0; e < employees; e += 2) {
            t.Sched[static_cast<size_t>(e)][1] = {kTrue, 18, 35, 0};
            t.EmpHours[static_cast<size_t>(e)] = 8.5F;
            app.grid.setText(t.FirstEmpRow + e, 2, ShiftText(t.TimeLabel, 18, 35));
        }
        ShowRequirements(app.ctx);
        ShowEmployeeTerms(app.ctx);
        RecalcTotals(app.ctx);
    }
    app.grid.setCaption(app.path(QStringLiteral("week.sch")));
    t.SchedFile = app.path(QStringLiteral("week.sch"));
    t.HasFile = true;
    t.WeekOpen = true;
    t.Dirty = false;
    EnableScheduleCommands(app.ctx);
}

bool NewWeekOfJuly14(UiTestApp& ui) {
    bool shown = false;
    WhenModal<SchdInfo>(shown, [](SchdInfo& d) {
        const char* sunday[] = {"07", "14", "96"};
        for (int i = 0; i < 3; ++i)
            d.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i))->setText(QLatin1String(sunday[i]));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command1_0")), Qt::LeftButton);
    });
    ui.main.action(QStringLiteral("mnuNew"))->trigger();
    return shown;
}

void OpenSavedWeek(UiTestApp& ui, int employees) {
    BuildWeek(ui.app, employees);
    Tables& t = ui.app.t;
    ASSERT_TRUE(EmployeeFile(t.DatFile).write(0, t.EmpTable));
    const auto count = TaggedValue::FromInt16(static_cast<std::int16_t>(employees));
    // The ids given out by BuildWeek run from 1 to the number of employees, so the count and the
    // last id are the same value.
    const std::vector<std::pair<int, TaggedValue>> cfg{{CfgRec::EmpCount, count}, {CfgRec::LastEmpId, count}};
    ASSERT_TRUE(ConfigFile(t.CfgFile).write(cfg));
    t.LastEmpId = static_cast<std::int16_t>(employees);
    // The week already has a file name and HasFile set, so no file choice is queued for the save.
    // The one queued next is for Open.
    ui.main.action(QStringLiteral("mnuSave"))->trigger();
    ui.app.prompts.chooseFile(t.SchedFile);
    ui.main.action(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_TRUE(t.WeekOpen && !t.Dirty);
    ASSERT_TRUE(ui.app.prompts.exhausted());
}

void ClickCell(QAbstractItemView* view, int gridRow, int col, bool twice) {
    const QModelIndex index = view->model()->index(ScheduleModel::ModelRow(gridRow), col);
    // The cell is scrolled into view first, since a click at a position outside the viewport would
    // not reach it.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace qv::test
