// The way through the windows a user takes with a week: File > New Schedule,
// Schedule > Auto Schedule, a double-click to change one shift, File > Save,
// File > Exit.

#include "model/tables.h"
#include "schedule/MainSchd.h"
#include "schedule/SchdInfo.h"
#include "schedule/TimeChng.h"
#include "shell/MDIMain.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/small_business.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

void ClickOk(QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(u"Command1_0"_s), Qt::LeftButton);
}

// Each stage uses what the one before left behind: the new week enables Auto Schedule, the filled
// week is edited, and the save clears Dirty so that leaving asks nothing.
TEST(WeekFlowUi, NewAutoScheduleChangeSaveAndExitThroughTheWindows) {
    test::UiTestApp ui;
    test::WriteSmallBusiness(ui.app);
    ASSERT_TRUE(StartProgram(ui.app.ctx));
    ASSERT_TRUE(LoadStartupTables(ui.app.ctx));
    EXPECT_FALSE(ui.main.action(u"mnuAutoSched"_s)->isEnabled());

    bool shown = false;
    // The handler accepts the dialog with the values it opens with. It has to be waiting before
    // the trigger, which does not return until the dialog is closed.
    test::WhenModal<SchdInfo>(shown, [](SchdInfo& d) { ClickOk(d); });
    ui.main.action(u"mnuNew"_s)->trigger();
    ASSERT_TRUE(shown);
    MainSchd* schd = ui.main.scheduleWindow();
    ASSERT_NE(schd, nullptr);
    EXPECT_EQ(ui.app.grid.caption(), u"Untitled"_s);
    EXPECT_TRUE(ui.main.action(u"mnuAutoSched"_s)->isEnabled());

    ui.app.prompts.answer(Msg::IdOk);  // the week will be cleared
    ui.main.action(u"mnuAutoSched"_s)->trigger();
    EXPECT_GT(ui.app.t.EmpHours[0] + ui.app.t.EmpHours[1] + ui.app.t.EmpHours[2], 0);

    // Positions 18 and 35 are half hours from midnight, 9:00a and 5:30p.
    test::WhenModal<TimeChng>(shown, [](TimeChng& d) {
        d.findChild<QComboBox*>(u"Combo1_0"_s)->setCurrentIndex(18);
        d.findChild<QComboBox*>(u"Combo1_1"_s)->setCurrentIndex(35);
        ClickOk(d);
    });
    test::ClickCell(schd->grid(), 6, 2, true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(ui.app.grid.text(6, 2), u"9:00a-5:30p"_s);
    // The edit must reach the table and not only the grid: row 6, column 2 is the second
    // employee's Monday, kept at [1][1] because both indexes count from 0.
    EXPECT_EQ(ui.app.t.Sched[1][1].start, 18);

    const QString week = ui.app.path(u"week.sch"_s);
    ui.app.prompts.chooseFile(week);
    ui.main.action(u"mnuSave"_s)->trigger();
    EXPECT_TRUE(QFile::exists(week));
    EXPECT_FALSE(ui.app.t.Dirty);
    EXPECT_EQ(schd->windowTitle(), week);

    // The spy has to be connected before Exit is triggered, as it records only signals sent after
    // that.
    QSignalSpy quit(&ui.main, &MDIMain::quitRequested);
    ui.main.action(u"mnuExit"_s)->trigger();
    EXPECT_EQ(quit.count(), 1);
    // The default "none" keeps a missing entry apart from one that holds the wrong path.
    EXPECT_EQ(ui.app.settings.ReadINIString(u" 0"_s, u"none"_s), week);
    EXPECT_TRUE(ui.app.prompts.exhausted());
}

}  // namespace
}  // namespace qv
