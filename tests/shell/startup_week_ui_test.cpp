// The week named on the command line opens as a recent-file item opens it.

#include "shell/Application.h"
#include "shell/MDIMain.h"
#include "shell/command_line.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QTextStream>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

TEST(StartupWeekUi, TheTitleNamesTheWeekAtOnce) {
    test::TestApp folder;
    test::WriteSmallBusiness(folder);
    const QString week = folder.path(u"june.sch"_s);
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    ASSERT_EQ(RunInvocation(ParseCommandLine({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s,
                                              u"-o"_s, week}),
                            folder.env, o, e),
              kExitOk)
        << err.toStdString();

    Application program(folder.env);
    program.setStartupWeek(week);
    ASSERT_EQ(program.start(), std::nullopt);
    MDIMain* main = program.mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(program.context().t.WeekOpen);
    EXPECT_EQ(main->windowTitle(), u"june.sch[*] - Quorvant"_s);
    EXPECT_FALSE(main->isWindowModified());
}

}  // namespace
}  // namespace qv
