#include "shell/command_line.h"

#include "model/config_file.h"
#include "settings/password.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QTextStream>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// A protected program runs a command only after the password is given, on the
// terminal or through standard input; without protection nobody is asked.
TEST(PasswordCommand, AProtectedProgramRunsACommandOnlyWithItsPassword) {
    const struct {
        const char* name;
        bool protect;
        std::optional<QString> typed;
        bool stdinOption;
        const char* message;
    } cases[] = {
        {"not protected", false, std::nullopt, false, "no such file"},
        {"right password", true, u"secret"_s, false, "no such file"},
        {"right password on standard input", true, u"secret"_s, true, "no such file"},
        {"wrong password", true, u"Secret"_s, false, "Incorrect Password"},
        {"no terminal", true, std::nullopt, false,
         "give the password on the terminal or through --password-stdin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestApp app;
        test::WriteSmallBusiness(app);
        ASSERT_TRUE(SetPassword(app.t, u"secret"_s).ok());
        ASSERT_TRUE(
            ConfigFile(app.t.CfgFile).write(CfgRec::Protection, TaggedValue::FromInt16(c.protect ? -1 : 0)));
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        int asked = 0;
        bool fromStdin = false;
        const PasswordReader reader = [&](bool stdinOption) {
            ++asked;
            fromStdin = stdinOption;
            return c.typed;
        };
        QStringList args{u"show"_s, app.path(u"missing.sch"_s)};
        if (c.stdinOption)
            args << u"--password-stdin"_s;
        EXPECT_EQ(RunInvocation(ParseCommandLine(args), app.env, o, e, reader), kExitFailed);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        EXPECT_FALSE(err.contains(u"secret"_s));
        EXPECT_EQ(asked, c.protect ? 1 : 0);
        EXPECT_EQ(fromStdin, c.stdinOption);
        EXPECT_TRUE(out.isEmpty());
    }
}

}  // namespace
}  // namespace qv
