// A week or an export written to a named pipe or a device goes there as a
// stream; the pipe or the device is never replaced by a file.

#include "shell/command_line.h"
#include "support/fifo_reader.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Each test gets its own data folder with the small business in it and a week file already made
// there, so that the commands which read a week have one.
class OutputTargets : public ::testing::Test {
protected:
    // The week is made by the program's own "new" command. A constructor cannot use the ASSERT
    // macros, so a failure here is recorded and the test body still runs.
    OutputTargets() {
        test::WriteSmallBusiness(app);
        EXPECT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week}),
                  kExitOk)
            << err.toStdString();
    }

    // Runs one command line in-process and returns its exit code. The error text stays in err,
    // emptied first so that a check sees only the latest run; standard output is dropped.
    int run(const QStringList& args) {
        err.clear();
        QString out;
        QTextStream o(&out);
        QTextStream e(&err);
        return RunInvocation(ParseCommandLine(args), app.env, o, e);
    }

    // One command line for each way of writing a file. "new" starts a week after the fixture's,
    // while the other two read the fixture's week and write to the target.
    QList<QStringList> writes(const QString& target) const {
        return {
            {u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/21/96"_s, u"-o"_s, target},
            {u"autoschedule"_s, week, u"-o"_s, target},
            {u"export"_s, week, u"--csv"_s, target},
        };
    }

    // Must stay above week, whose initialiser calls app.path(): members are initialised in the
    // order they are declared.
    test::TestApp app;
    QString week = app.path(u"week.sch"_s);
    QString err;
};

TEST_F(OutputTargets, APipeTakesTheBytesAndStaysAPipe) {
    const QString pipe = app.path(u"pipe"_s);
    for (const QStringList& command : writes(pipe)) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        QFile::remove(pipe);
        test::FifoReader reader(pipe);
        ASSERT_TRUE(reader.ready());
        EXPECT_EQ(run(command), kExitOk) << err.toStdString();
        EXPECT_FALSE(reader.bytes().isEmpty());
        struct stat st {};
        // lstat does not follow links, so a link left under the pipe's name would fail the check
        // too.
        ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

TEST_F(OutputTargets, AFullDeviceIsReportedAndKept) {
    const QString full = u"/dev/full"_s;
    struct stat before {};
    // Not every system has this device, and the test means nothing without it.
    if (::stat(QFile::encodeName(full).constData(), &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "no full device here";
    for (const QStringList& command : writes(full)) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        EXPECT_EQ(run(command), kExitFailed);
        // One line: the file, then the system's reason.
        EXPECT_TRUE(err.contains(full + u": "_s + qt_error_string(ENOSPC))) << err.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(full).constData(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        // The same device number shows that it is still the same device, not merely some character
        // device under that name.
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

}  // namespace
}  // namespace qv
