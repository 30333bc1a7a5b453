#include "shell/command_line.h"

#include "model/config_file.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QTextStream>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// The commands without a window cannot ask for the password, so protection
// keeps them out; without it the same command goes on to its own work.
TEST(PasswordCommand, AProtectedProgramRunsNoCommand) {
    for (const bool protect : {true, false}) {
        SCOPED_TRACE(protect ? "protected" : "not protected");
        test::TestApp app;
        test::WriteSmallBusiness(app);
        ASSERT_TRUE(
            ConfigFile(app.t.CfgFile).write(CfgRec::Protection, TaggedValue::FromInt16(protect ? -1 : 0)));
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        const QString week = app.path(u"missing.sch"_s);
        EXPECT_EQ(RunInvocation(ParseCommandLine({u"show"_s, week}), app.env, o, e), kExitFailed);
        EXPECT_EQ(err.contains(u"password protected"_s), protect) << err.toStdString();
        EXPECT_EQ(err.contains(u"no such file"_s), !protect) << err.toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
}

}  // namespace
}  // namespace qv
