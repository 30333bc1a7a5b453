/*
 * Runs the employee import and the payroll export through the command line and checks the exit
 * code, both output streams and the files left on disk. The tests put their input in the data
 * folder, call run, and then read out and err, which hold the text of the command just run. The
 * import test is a chain: the dry run and the refused import must leave the three employees alone,
 * because the later imports count on from them. The export test first makes two filled weeks with
 * the new command and then exports them together.
 */
#include "model/config_file.h"
#include "model/employee_file.h"
#include "shell/command_line.h"
#include "support/small_business_commands.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// `quorvant import employees` and `quorvant export --payroll` over a data
// folder of three employees in Sales.
class ExchangeCommandTest : public test::SmallBusinessCommands {
protected:
    // EXPECT and not ASSERT, as ASSERT can only stand in a function that returns nothing. The file
    // closes when f goes out of scope, so the bytes are on disk before a command reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = app.path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A file that cannot be opened reads as empty, so the caller's comparison fails rather than
    // this helper.
    QByteArray slurp(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Reads the count from the configuration file itself, so it shows what a command really
    // stored. A failed read gives -1, which no expected count equals.
    int storedCount() {
        const auto v = ConfigFile(app.t.CfgFile).read(CfgRec::EmpCount);
        return v ? v->toInt16() : -1;
    }
};

TEST_F(ExchangeCommandTest, ImportChecksEveryRowAndWritesAllOrNone) {
    // Tabs part the columns although the name ends in .csv. Dunn's row is good, with sales taken
    // for Sales; Eaton's fails because its pay is a word.
    const QString csv = write(u"staff.csv"_s,
                              "Surname\tForename\tPay\tDepartment\r\n"
                              "Dunn\tDi\t11.5\tsales\r\n"
                              "Eaton\tEd\tten\tSales\r\n");
    const QByteArray dat = slurp(app.t.DatFile);

    EXPECT_EQ(run({u"import"_s, u"employees"_s, csv, u"--dry-run"_s}), kExitFailed);
    EXPECT_TRUE(out.contains(u"  last        Last Name             <- \"Surname\"\n"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"  wage        Wage                  <- \"Pay\"\n"_s)) << out.toStdString();
    EXPECT_TRUE(out.endsWith(
        u"1 of 2 rows are ready to import; 1 have problems. Nothing was written (--dry-run).\n"_s));
    // Rows are counted as in the file, with the heading as row 1, so Eaton is on row 3.
    EXPECT_EQ(err, u"quorvant: Row 3, Pay: \"ten\" is no number.\n"_s);

    EXPECT_EQ(run({u"import"_s, u"employees"_s, csv}), kExitFailed);
    EXPECT_TRUE(
        err.endsWith(u"1 row has problems; nothing was imported (--skip-errors imports the others).\n"_s));
    // Dunn's good row must not be written either: the employee file still has the bytes read
    // before the first import.
    EXPECT_EQ(slurp(app.t.DatFile), dat);
    EXPECT_EQ(storedCount(), 3);

    // The Pay column mapped away, the row takes the default wage.
    EXPECT_EQ(run({u"import"_s, u"employees"_s, csv, u"--map"_s, u"wage=-"_s}), kExitOk) << err.toStdString();
    EXPECT_EQ(out, u"Imported 2 employees.\n"_s);
    EXPECT_EQ(storedCount(), 5);
    const auto stored = EmployeeFile(app.t.DatFile).readAll(5);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[4].lastName.text(), u"Eaton"_s);
    // The ID number goes on from the three employees stored before: Dunn gets 4 and Eaton 5.
    EXPECT_EQ((*stored)[4].empId, 5);

    // The same file again: both are duplicates by nothing but their names,
    // which is allowed; by their ID numbers they would not be.
    const QString ids = write(u"ids.csv"_s, "Last Name,ID\nFox,X1\nGray,X1\n");
    // Fox takes X1 first, so Gray's row is the one skipped. An import that skips rows still exits
    // with success.
    EXPECT_EQ(run({u"import"_s, u"employees"_s, ids, u"--skip-errors"_s}), kExitOk);
    EXPECT_EQ(out, u"Imported 1 employee. Skipped 1 row with problems.\n"_s);
    EXPECT_EQ(err, u"quorvant: Row 3, ID: row 2 has the ID number X1 too.\n"_s);
}

TEST_F(ExchangeCommandTest, ImportRefusesWhatMakesNoImport) {
    const QString csv = write(u"staff.csv"_s, "Last Name\nDunn\n");
    const struct {
        QStringList args;
        int exit;
        const char* said;
    } cases[] = {
        {{u"import"_s, u"staff"_s, csv}, kExitUsage, "import needs employees FILE.csv"},
        {{u"import"_s, u"employees"_s}, kExitUsage, "import needs employees FILE.csv"},
        {{u"import"_s, u"employees"_s, csv, u"--map"_s, u"colour=Last Name"_s}, kExitUsage, "Cannot map"},
        {{u"import"_s, u"employees"_s, app.path(u"none.csv"_s)}, kExitFailed, "Cannot read"},
        {{u"import"_s, u"employees"_s, write(u"open.csv"_s, "Last\n\"Dunn\n")},
         kExitFailed,
         "is never closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_TRUE(err.contains(QLatin1String(c.said))) << err.toStdString();
        EXPECT_EQ(storedCount(), 3);
    }
}

TEST_F(ExchangeCommandTest, PayrollOfSeveralWeeksAsCsvOrWorkbook) {
    QStringList weeks;
    for (const char* start : {"7/14/96", "7/21/96"}) {
        // The size is read before the append, so the files are week0.sch and week1.sch.
        const QString week = app.path(u"week%1.sch"_s.arg(weeks.size()));
        ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, QLatin1String(start), u"-o"_s, week,
                       u"--auto"_s, u"--seed"_s, u"2"_s}),
                  kExitOk)
            << err.toStdString();
        weeks << week;
    }
    const QString csv = app.path(u"pay.csv"_s);
    ASSERT_EQ(run(QStringList{u"export"_s} + weeks +
                  QStringList{u"--payroll"_s, csv, u"--columns"_s, u"week,name,regular,total"_s}),
              kExitOk)
        << err.toStdString();
    EXPECT_EQ(out, u"Exported 6 payroll rows to "_s + QDir::toNativeSeparators(csv) + u'\n');
    const QList<QByteArray> lines = slurp(csv).split('\n');
    // The totals line ends in a newline too, so the split gives one empty piece after it: 1 + 6 +
    // 1 + 1 = 9.
    ASSERT_EQ(lines.size(), 9);  // heading, 6 rows, totals, and the end
    // The headings follow the order given to --columns. The split at the newline leaves the
    // carriage return on the line.
    EXPECT_EQ(lines[0], "Week,Name,Scheduled Regular Hours,Total Pay\r");
    // Each week in its row order.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(i <= 3 ? "1996-07-14,\"" : "1996-07-21,\""))
            << lines[i].toStdString();
    // Total stands in the week column and the name column stays empty, hence the two commas before
    // the first sum.
    EXPECT_TRUE(lines[7].startsWith("Total,,")) << lines[7].toStdString();

    const QString xlsx = app.path(u"pay.xlsx"_s);
    ASSERT_EQ(run(QStringList{u"export"_s} + weeks + QStringList{u"--payroll"_s, xlsx}), kExitOk);
    // A workbook is a zip archive, which opens with these four bytes. Nothing but the file's
    // extension asks for this format here.
    EXPECT_TRUE(slurp(xlsx).startsWith("PK\x03\x04"));

    const struct {
        QStringList args;
        const char* said;
    } refused[] = {
        {QStringList{u"export"_s} + weeks + QStringList{u"--csv"_s, csv}, "several with --payroll"},
        {{u"export"_s, weeks[0], u"--payroll"_s, csv, u"--csv"_s, csv}, "--payroll goes without --csv"},
        {{u"export"_s, weeks[0], u"--payroll"_s, csv, u"--columns"_s, u"name,bonus"_s}, "bonus"},
    };
    // The weeks and the target are good in these cases, so the combination of options or the
    // unknown column is the reason for the refusal.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(run(c.args), kExitUsage);
        EXPECT_TRUE(err.contains(QLatin1String(c.said))) << err.toStdString();
    }
}

}  // namespace
}  // namespace qv
