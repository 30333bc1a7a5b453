/*
 * Runs the "show" command in-process on a password-protected data folder and tells from the error
 * text how far it came. The week file it asks for does not exist, so even an admitted run fails:
 * "no such file" means the password check was passed, another message that the run stopped there.
 * A callback stands in for the terminal and standard input. The second test also passes a fake
 * clock, so that waits are recorded and can be added up.
 */
#include "shell/command_line.h"

#include "model/config_file.h"
#include "settings/password.h"
#include "support/fake_clock.h"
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
    // An empty typed means that the reader has no password to give. "Secret" differs from the
    // right one only in case, so the comparison must heed case.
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
        // A password is stored in every case, also the unprotected one, which shows that the
        // Protection record decides whether to ask, not the presence of a password.
        ASSERT_TRUE(SetPassword(app.t, u"secret"_s).ok());
        // The record holds -1 for on and 0 for off.
        ASSERT_TRUE(
            ConfigFile(app.t.CfgFile).write(CfgRec::Protection, TaggedValue::FromInt16(c.protect ? -1 : 0)));
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        int asked = 0;
        bool fromStdin = false;
        // Counts the calls and keeps the flag it was given, so that the checks below can tell
        // whether the command asked and from which source.
        const PasswordReader reader = [&](bool stdinOption) {
            ++asked;
            fromStdin = stdinOption;
            return c.typed;
        };
        QStringList args{u"show"_s, app.path(u"missing.sch"_s)};
        if (c.stdinOption)
            args << u"--password-stdin"_s;
        // The exit code is the same for all cases, so only the message tells an admitted run from
        // a refused one.
        EXPECT_EQ(RunInvocation(ParseCommandLine(args), app.env, o, e, reader), kExitFailed);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        EXPECT_FALSE(err.contains(u"secret"_s));
        EXPECT_EQ(asked, c.protect ? 1 : 0);
        // Where nobody is asked, fromStdin keeps its false, which matches that case's stdinOption.
        EXPECT_EQ(fromStdin, c.stdinOption);
        EXPECT_TRUE(out.isEmpty());
    }
}

// Every command is a run of its own; wrong passwords of the runs before make
// the next one wait, and it says so before it waits.
TEST(PasswordCommand, WrongPasswordsOfEarlierRunsMakeTheNextOneWait) {
    test::TestApp app;
    test::WriteSmallBusiness(app);
    ASSERT_TRUE(SetPassword(app.t, u"secret"_s).ok());
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(CfgRec::Protection, TaggedValue::FromInt16(-1)));
    // One folder and one clock serve all the runs, while each RunInvocation starts anew; the count
    // of wrong passwords has to outlive the run that made it.
    test::FakeClock clock;
    // The wait is in milliseconds and doubles with each wrong password: none, 1000, 2000, 4000.
    // The right password still waits 4000 for the three before it, then clears the count, so the
    // last wrong one waits 0 again.
    const struct {
        const char* typed;
        qint64 waited;
        const char* message;
    } runs[] = {
        {"Secret", 0, "Incorrect Password"},     {"SECRET", 1000, "Incorrect Password"},
        {"secret!", 2000, "Incorrect Password"}, {"secret", 4000, "no such file"},
        {"wrong", 0, "Incorrect Password"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.typed);
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        const PasswordReader reader = [&r](bool) {
            return std::optional<QString>(QString::fromUtf8(r.typed));
        };
        // The clock's list grows over all the runs; only entries from this index on belong to this
        // one.
        const size_t sleeps = clock.sleeps.size();
        EXPECT_EQ(RunInvocation(ParseCommandLine({u"show"_s, app.path(u"missing.sch"_s)}), app.env, o, e,
                                reader, nullptr, &clock),
                  kExitFailed);
        EXPECT_TRUE(err.contains(QLatin1String(r.message))) << err.toStdString();
        qint64 waited = 0;
        for (size_t i = sleeps; i < clock.sleeps.size(); ++i)
            waited += clock.sleeps[i];
        EXPECT_EQ(waited, r.waited);
        // For 2000 the text is "this try waits 2 s". A run without a wait must not say "waits 0
        // s".
        EXPECT_EQ(err.contains(u"this try waits %1 s"_s.arg(r.waited / 1000)), r.waited > 0)
            << err.toStdString();
    }
}

}  // namespace
}  // namespace qv
