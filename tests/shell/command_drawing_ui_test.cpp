// The commands without a window that draw: the printouts into PDF files and
// the graphs into metafiles, bitmaps, PNG images and PDF files, as
// `quorvant print` and `quorvant graph` run them.

#include "shell/CommandDrawing.h"
#include "shell/command_line.h"
#include "support/fifo_reader.h"
#include "support/file_size_limit.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTextStream>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// The file name - sends the text to standard output, and -layout keeps the words of a printed line
// together. A tool that can't be started, or takes over 30 seconds, fails the EXPECT and whatever
// was read is returned. ASSERT can't be used in a function that returns a value.
QString PdfText(const QString& path) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets its own small business and a filled week.sch, made through the same run() that
// the tests use. The fixed seed keeps the automatic filling repeatable. A constructor can't use
// ASSERT, so a failed new command is reported and the test still goes on.
class CommandDrawingTest : public ::testing::Test {
protected:
    CommandDrawingTest() {
        test::WriteSmallBusiness(app);
        EXPECT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week,
                       u"--auto"_s, u"--seed"_s, u"1"_s}),
                  kExitOk)
            << err.toStdString();
    }

    // Parses and runs one command in this process and returns its exit code. err is emptied first,
    // so it holds the messages of the latest command alone, while standard output is dropped. With
    // withDrawing false the command gets a null drawing, as in a run that cannot draw.
    int run(const QStringList& args, bool withDrawing = true) {
        err.clear();
        QString out;
        QTextStream o(&out);
        QTextStream e(&err);
        const CommandDrawing drawing = QtCommandDrawing();
        return RunInvocation(ParseCommandLine(args), app.env, o, e, ReadPasswordFromTerminal,
                             withDrawing ? &drawing : nullptr);
    }

    // app has to be declared before week, whose path is built from it. Both exist before the
    // constructor body runs the new command.
    test::TestApp app;
    QString week = app.path(u"week.sch"_s);
    QString err;
};

TEST_F(CommandDrawingTest, PrintoutsGoIntoPdfFiles) {
    const QString schedule = app.path(u"schedule.pdf"_s);
    ASSERT_EQ(run({u"print"_s, u"schedule"_s, week, u"--pdf"_s, schedule}), kExitOk) << err.toStdString();
    const QString text = PdfText(schedule);
    EXPECT_TRUE(text.contains(u"SALES"_s)) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(u"Adams, Pat"_s));
    EXPECT_TRUE(text.contains(u"7:00a-"_s));

    const QString report = app.path(u"report.pdf"_s);
    ASSERT_EQ(run({u"print"_s, u"report"_s, week, u"--pdf"_s, report}), kExitOk) << err.toStdString();
    EXPECT_FALSE(PdfText(report).isEmpty());

    const QString list = app.path(u"list.pdf"_s);
    // The department given to the new command as Sales is found as sales too, so case makes no
    // difference.
    ASSERT_EQ(run({u"print"_s, u"employees"_s, u"--dept"_s, u"sales"_s, u"--fields"_s, u"wage"_s, u"--pdf"_s,
                   list}),
              kExitOk)
        << err.toStdString();
    const QString names = PdfText(list);
    for (const QString& name : {u"Adams, Pat"_s, u"Baker, Pat"_s, u"Chen, Pat"_s})
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_TRUE(names.contains(u"Wage"_s));
}

// One page per employee: pdftotext ends each page with a form feed.
TEST_F(CommandDrawingTest, EmployeeSchedulesPrintAPageForEachEmployee) {
    const QString pdf = app.path(u"staff.pdf"_s);
    ASSERT_EQ(run({u"print"_s, u"employee-schedules"_s, week, u"--pdf"_s, pdf}), kExitOk)
        << err.toStdString();
    // The form feed after the last page would leave an empty fourth part, which SkipEmptyParts
    // drops. The count is asserted because the loop uses the page number as an index into three
    // names.
    const QStringList pages = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << pages.join(u"|").toStdString();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages[i];
        SCOPED_TRACE(page.toStdString());
        const QString name = QStringList{u"Adams, Pat"_s, u"Baker, Pat"_s, u"Chen, Pat"_s}[i];
        // All three names end in ", Pat", so a count of 1 means that nobody else is on the page.
        // The next check says whose page it is.
        EXPECT_EQ(page.count(u", Pat"_s), 1) << "one employee a page";
        EXPECT_TRUE(page.contains(name));
        EXPECT_TRUE(page.contains(u"Week Beginning: 07/14/96"_s));
        EXPECT_TRUE(page.contains(u"Saturday"_s) && page.contains(u"7/20/96"_s));
        EXPECT_TRUE(page.contains(u"7:00a-3:00p"_s) || page.contains(u"Off"_s));
        EXPECT_TRUE(page.contains(u"Week Hours"_s));
    }
}

TEST_F(CommandDrawingTest, PublishWritesThePageAndTheCalendarsOfTheWeek) {
    const QString site = app.path(u"site"_s);
    EXPECT_EQ(run({u"publish"_s, week}), kExitUsage);
    EXPECT_TRUE(err.contains(u"publish needs -o"_s)) << err.toStdString();
    // Publishing works without a drawing, while print fails in such a run.
    ASSERT_EQ(run({u"publish"_s, week, u"-o"_s, site}, false), kExitOk) << err.toStdString();
    EXPECT_EQ(QDir(site).entryList({u"*.ics"_s}, QDir::Files).size(), 3);
    QFile page(QDir(site).filePath(u"index.html"_s));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("Adams, Pat"));
    EXPECT_EQ(run({u"publish"_s, app.path(u"missing.sch"_s), u"-o"_s, site}, false), kExitFailed);
    EXPECT_TRUE(err.contains(u"missing.sch: no such file"_s)) << err.toStdString();
}

TEST_F(CommandDrawingTest, LabourByDayIsDrawnFromTheSalesExpected) {
    ASSERT_EQ(run({u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"07/15/96"_s, u"--amount"_s,
                   u"800"_s}),
              kExitOk)
        << err.toStdString();
    const QString png = app.path(u"labour.png"_s);
    ASSERT_EQ(run({u"graph"_s, u"labour"_s, week, u"--png"_s, png}), kExitOk) << err.toStdString();
    // An image that can't be read has the size 0 by 0, so this also shows that the file holds a
    // readable picture.
    EXPECT_EQ(QImage(png).size(), QSize(640, 480));
    const QString pdf = app.path(u"labour.pdf"_s);
    ASSERT_EQ(run({u"graph"_s, u"labour"_s, week, u"--pdf"_s, pdf}), kExitOk) << err.toStdString();
    EXPECT_TRUE(PdfText(pdf).contains(u"Labour % by Day - Sales"_s));
    EXPECT_EQ(run({u"graph"_s, u"labour"_s, u"--png"_s, png}), kExitUsage);
}

TEST_F(CommandDrawingTest, GraphsGoIntoMetafilesBitmapsAndPngImages) {
    const QString wmf = app.path(u"hours.wmf"_s);
    ASSERT_EQ(run({u"graph"_s, u"hours"_s, week, u"--type"_s, u"line"_s, u"--wmf"_s, wmf}), kExitOk)
        << err.toStdString();
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4), QByteArray("\xD7\xCD\xC6\x9A", 4));  // the placeable header's key

    for (const char* format : {"bmp", "png"}) {
        SCOPED_TRACE(format);
        const QString file = app.path(u"budgets."_s + QLatin1String(format));
        // format makes both the suffix and the option: bmp gives budgets.bmp and --bmp. No week is
        // passed, as graph budgets does without one.
        ASSERT_EQ(
            run({u"graph"_s, u"budgets"_s, u"--type"_s, u"pie3d"_s, u"--"_s + QLatin1String(format), file}),
            kExitOk)
            << err.toStdString();
        const QImage image(file);
        EXPECT_EQ(image.size(), QSize(640, 480));
    }

    // Printed, as the graph window prints it.
    const QString pdf = app.path(u"hours.pdf"_s);
    ASSERT_EQ(run({u"graph"_s, u"hours"_s, week, u"--pdf"_s, pdf}), kExitOk) << err.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Employee Hours"_s)) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(u"Adams"_s));
}

TEST_F(CommandDrawingTest, DrawingCommandsFailClearlyAndWriteNothing) {
    const QString pdf = app.path(u"out.pdf"_s);
    // The kExitFailed rows are well formed and fail on what they meet: no drawing, no such file,
    // no such department. The kExitUsage rows are refused for the words of the command itself.
    const struct {
        QStringList args;
        bool withDrawing;
        int code;
        const char* message;
    } cases[] = {
        {{u"print"_s, u"schedule"_s, week, u"--pdf"_s, pdf},
         false,
         kExitFailed,
         "print cannot draw in this run"},
        {{u"print"_s, u"schedule"_s, app.path(u"gone.sch"_s), u"--pdf"_s, pdf},
         true,
         kExitFailed,
         "no such file"},
        {{u"print"_s, u"employees"_s, u"--dept"_s, u"Deli"_s, u"--pdf"_s, pdf},
         true,
         kExitFailed,
         "No department is named \"Deli\""},
        {{u"print"_s, u"schedule"_s, u"--pdf"_s, pdf}, true, kExitUsage, "print schedule needs WEEK.sch"},
        {{u"print"_s, u"poster"_s, u"--pdf"_s, pdf},
         true,
         kExitUsage,
         "print needs schedule, report, employee-schedules or employees"},
        {{u"print"_s, u"employees"_s, u"--fields"_s, u"shoe"_s, u"--pdf"_s, pdf},
         true,
         kExitUsage,
         "--fields knows"},
        {{u"graph"_s, u"pay"_s, u"--png"_s, pdf}, true, kExitUsage, "graph pay needs WEEK.sch"},
        {{u"graph"_s, u"budgets"_s, u"--type"_s, u"donut"_s, u"--png"_s, pdf},
         true,
         kExitUsage,
         "--type knows"},
        {{u"graph"_s, u"budgets"_s, u"--png"_s, pdf, u"--bmp"_s, pdf}, true, kExitUsage, "one of --wmf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(run(c.args, c.withDrawing), c.code);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        // All rows name the same path, so a file left by one row would also fail the rows after
        // it.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// Every printout and graph file is written whole or not at all: a disk that
// fills up keeps the old file and says why, and a pipe or a device takes the
// output as a stream and is never replaced by a file.
class OutputTargetTest : public CommandDrawingTest {
protected:
    // The option and not the suffix picks the format, so one file name serves for PDF, PNG and
    // metafile alike.
    QList<QStringList> outputs(const QString& file) const {
        return {
            {u"print"_s, u"schedule"_s, week, u"--pdf"_s, file},
            {u"print"_s, u"report"_s, week, u"--pdf"_s, file},
            {u"print"_s, u"employees"_s, u"--pdf"_s, file},
            {u"print"_s, u"employees"_s, u"--dept"_s, u"sales"_s, u"--fields"_s, u"ssn"_s, u"--pdf"_s, file},
            {u"graph"_s, u"hours"_s, week, u"--png"_s, file},
            {u"graph"_s, u"budgets"_s, u"--wmf"_s, file},
        };
    }
};

TEST_F(OutputTargetTest, AFullDiskKeepsTheOldFileAndSaysSo) {
    const QString file = app.path(u"out.pdf"_s);
    for (const QStringList& command : outputs(file)) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("the last printout");
        old.close();
        int code = 0;
        {
            // The old text is 17 bytes and fits under the limit of 64. The outputs are longer (the
            // pipe test expects over 100 bytes), so writing them breaks off part way. The inner
            // block ends the limit before the checks.
            test::FileSizeLimit full(64);
            ASSERT_TRUE(full.active());
            code = run(command);
        }
        EXPECT_EQ(code, kExitFailed);
        EXPECT_TRUE(err.contains(u"Cannot write "_s + file)) << err.toStdString();
        // Going over a file size limit gives EFBIG, not the ENOSPC of a disk that is really full.
        // The message has to carry the system's own reason.
        EXPECT_TRUE(err.contains(qt_error_string(EFBIG))) << err.toStdString();
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the last printout");
    }
}

TEST_F(OutputTargetTest, APipeGetsTheOutputAndAFullDeviceIsReported) {
    for (const QStringList& command : outputs(app.path(u"pipe"_s))) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        QFile::remove(app.path(u"pipe"_s));
        // Opening a pipe for writing normally waits until someone reads it, so the reader has to
        // be ready before the command runs.
        test::FifoReader reader(app.path(u"pipe"_s));
        ASSERT_TRUE(reader.ready());
        EXPECT_EQ(run(command), kExitOk) << err.toStdString();
        EXPECT_GT(reader.bytes().size(), 100);
        // An output written beside the pipe and renamed over it would leave a regular file here.
        EXPECT_TRUE(QFileInfo(app.path(u"pipe"_s)).exists() && !QFileInfo(app.path(u"pipe"_s)).isFile());
    }
    const QFileInfo full(u"/dev/full"_s);
    if (!full.exists() || full.isFile())
        GTEST_SKIP() << "no full device here";
    // /dev/full can be opened like a file, but writing to it fails with ENOSPC.
    for (const QStringList& command : outputs(full.filePath())) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        EXPECT_EQ(run(command), kExitFailed);
        EXPECT_TRUE(err.contains(qt_error_string(ENOSPC))) << err.toStdString();
        // QFileInfo caches what it has read, and full was asked before the commands ran, so a new
        // one looks at the device again.
        EXPECT_FALSE(QFileInfo(full.filePath()).isFile());
    }
}

}  // namespace
}  // namespace qv
