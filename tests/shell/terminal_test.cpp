// What the built program says on a terminal without a display: a mistyped
// command, wrong arguments, the windows that cannot open, and the silence of
// a command that succeeded.

#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <sys/stat.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

class TerminalTest : public ::testing::Test {
protected:
    TerminalTest() {
        test::WriteSmallBusiness(app);
        // A terminal with no display of any kind, nor a runtime folder.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            EXPECT_FALSE(app.env.contains(QLatin1String(name))) << name;
    }

    int quorvant(const QStringList& args, const QProcessEnvironment& env) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(app.path({}));
        p.start(QStringLiteral(QV_QUORVANT), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        out = QString::fromLocal8Bit(p.readAllStandardOutput());
        err = QString::fromLocal8Bit(p.readAllStandardError());
        // An abort (Qt's, without a platform) is no exit code of ours.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int quorvant(const QStringList& args) { return quorvant(args, app.env); }

    bool newWeek() {
        return quorvant({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week}) == 0;
    }

    test::TestApp app;
    QString week = app.path(u"week.sch"_s);
    QString out, err;
};

// A word that is no command and no file is a mistyped command, told with the
// command it was likely meant to be; a wrong argument of a command shows that
// command's usage, not the whole page of --help.
TEST_F(TerminalTest, AMistypedCommandOrWrongArgumentIsRefusedWithItsUsage) {
    ASSERT_TRUE(newWeek()) << err.toStdString();
    const struct {
        QStringList args;
        QString said;
    } cases[] = {
        {{u"frobnicate"_s},
         u"quorvant: unknown command \"frobnicate\"; the commands are show, new, autoschedule, export, "
         u"import, print, publish, graph, timeoff, archive, restore, check, rules, template, sales\nUsage: quorvant [--data FOLDER] [WEEK.sch]\n"_s},
        {{u"shwo"_s, u"week.sch"_s},
         u"quorvant: unknown command \"shwo\"; did you mean show?\nUsage: quorvant show WEEK.sch [--csv]\n"_s},
        {{u"Graf"_s, u"hours"_s, u"week.sch"_s}, u"did you mean graph?\nUsage: quorvant graph KIND"_s},
        {{u"exprot"_s, u"week.sch"_s, u"--csv"_s, u"w.csv"_s}, u"did you mean export?"_s},
        {{u"show"_s}, u"quorvant: show needs WEEK.sch\nUsage: quorvant show WEEK.sch [--csv]\n"_s},
        {{u"print"_s, u"report"_s, u"week.sch"_s},
         u"quorvant: print needs --pdf\nUsage: quorvant print schedule|report|employee-schedules WEEK.sch "
         u"--pdf OUT.pdf\n"
         u"       quorvant print employees [--dept NAME|--all] [--fields LIST] [--archived] --pdf OUT.pdf\n"_s},
        {{u"--bogus"_s}, u"quorvant: unknown option --bogus\nUsage: quorvant [--data FOLDER] [WEEK.sch]\n"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(quorvant(c.args), 2);
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
        EXPECT_FALSE(err.contains(u"Commands:"_s)) << err.toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
}

// Without a display the windows say so on one line and end; Qt's own answer
// is an abort after a page of advice.
TEST_F(TerminalTest, TheWindowsWithoutADisplaySaySoOnOneLine) {
    ASSERT_TRUE(newWeek()) << err.toStdString();
    QProcessEnvironment gone = app.env;
    gone.insert(u"DISPLAY"_s, u":997"_s);  // a display no server answers
    const struct {
        QStringList args;
        QProcessEnvironment env;
        QString said;
    } cases[] = {
        {{}, app.env, u"neither DISPLAY nor WAYLAND_DISPLAY is set"_s},
        {{u"week.sch"_s}, app.env, u"neither DISPLAY nor WAYLAND_DISPLAY is set"_s},
        {{u"week.sch"_s}, gone, u":997"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString() + " " + c.env.value(u"DISPLAY"_s).toStdString());
        EXPECT_EQ(quorvant(c.args, c.env), 1);
        EXPECT_TRUE(err.startsWith(u"quorvant: "_s)) << err.toStdString();
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
}

// A command that succeeds prints nothing on standard error, also those that
// draw through Qt Gui without a runtime folder; Qt's other warnings about
// that folder still show.
TEST_F(TerminalTest, ACommandThatSucceedsIsSilentWithoutARuntimeFolder) {
    ASSERT_TRUE(newWeek()) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    const QStringList commands[] = {
        {u"show"_s, week},
        {u"print"_s, u"schedule"_s, week, u"--pdf"_s, app.path(u"week.pdf"_s)},
        {u"print"_s, u"employees"_s, u"--pdf"_s, app.path(u"employees.pdf"_s)},
        {u"graph"_s, u"hours"_s, week, u"--png"_s, app.path(u"hours.png"_s)},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        EXPECT_EQ(quorvant(command), 0);
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }

    const QString open = app.path(u"runtime"_s);
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    QProcessEnvironment env = app.env;
    env.insert(u"XDG_RUNTIME_DIR"_s, open);
    EXPECT_EQ(quorvant(commands[2], env), 0);
    EXPECT_TRUE(err.contains(u"wrong permissions on runtime directory"_s)) << err.toStdString();
}

}  // namespace
}  // namespace qv
