// The windows' start over a data folder where a program was stopped in the
// middle of a change.

#include "shell/Application.h"

#include "model/tables.h"
#include "people/employees.h"
#include "shell/startup.h"
#include "support/UiTestApp.h"
#include "support/small_business.h"
#include "support/stopped_write.h"
#include "support/test_app.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// A removal stopped between its two renames: the windows finish it before
// they read the employees, so no blank employee shows, and say so.
TEST(InterruptedWritesUi, TheWindowsFinishAStoppedRemovalAndSaySo) {
    test::TestApp folder;
    test::WriteSmallBusiness(folder);
    ASSERT_TRUE(LoadStartupTables(folder.ctx));
    folder.t.CurEmp = 0;
    ASSERT_TRUE(test::RunStopped(folder.ctx, test::StoppingSteps(-1, u"replace quorvant.cfg"_s),
                                 [](Context& ctx) { (void)RemoveEmployee(ctx); }));

    QString said;
    bool shown = false;
    test::WhenModal<QMessageBox>(shown, [&said](QMessageBox& box) {
        said = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    Application program(folder.env);
    ASSERT_FALSE(program.start());
    ASSERT_NE(program.mainWindow(), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(said.contains(u"has been completed"_s)) << said.toStdString();
    const Tables& t = program.context().t;
    ASSERT_EQ(t.EmpCount, 2);
    EXPECT_EQ(t.EmpTable[0].empId, 2);
    EXPECT_EQ(t.EmpTable[1].empId, 3);
}

}  // namespace
}  // namespace qv
