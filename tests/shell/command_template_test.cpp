/*
 * Takes week templates through their life by way of the template command: save a filled week,
 * apply it to a run of new weeks, rename it and delete it. The first test is one long sequence in
 * which later steps use the template and the files of earlier ones. The second gives arguments
 * that must be refused, and tells mistakes in the arguments from those that only the stored data
 * or the calendar can show.
 */
#include "shell/command_line.h"

#include "support/small_business_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

using TemplateCommandTest = test::SmallBusinessCommands;

// A filled week kept as a template, applied over the year's end, and a
// second run that keeps the files made unless told to replace them.
TEST_F(TemplateCommandTest, SavedThenAppliedWeeksAreKeptUnlessReplaced) {
    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"12/20/26"_s, u"-o"_s, week, u"--auto"_s,
                   u"--seed"_s, u"3"_s}),
              kExitOk)
        << err.toStdString();
    ASSERT_EQ(run({u"template"_s, u"save"_s, week, u"Holidays"_s}), kExitOk) << err.toStdString();
    EXPECT_TRUE(out.startsWith(u"template Holidays saved with "_s)) << out.toStdString();
    // Template names are compared without regard to case, so holidays collides with Holidays.
    EXPECT_EQ(run({u"template"_s, u"save"_s, week, u"holidays"_s}), kExitFailed);
    EXPECT_TRUE(err.contains(u"exists already"_s)) << err.toStdString();
    ASSERT_EQ(run({u"template"_s, u"list"_s}), kExitOk);
    // The refused save added nothing, and the name keeps the spelling it was first saved with.
    EXPECT_EQ(out, u"Holidays\n"_s);

    const QString folder = app.path(u"season"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList apply{u"template"_s, u"apply"_s,   u"Holidays"_s, u"--dept"_s, u"sales"_s, u"--start"_s,
                            u"12/27/26"_s, u"--weeks"_s, u"2"_s,        u"-o"_s,     folder};
    ASSERT_EQ(run(apply), kExitOk) << err.toStdString();
    // Two weeks from 12/27/26 reach into the next year. With the year first in the file names,
    // sorting by name still gives the order of time.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{u"Sales 2026-12-27.sch"_s, u"Sales 2027-01-03.sch"_s}));
    EXPECT_TRUE(out.startsWith(u"Week of 12/27/26: Sales 2026-12-27.sch, "_s)) << out.toStdString();

    const QString first = QDir(folder).filePath(u"Sales 2026-12-27.sch"_s);
    {
        QFile mine(first);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        // Bytes that no filled week would have, so a kept file can be told from one written anew.
        mine.write("mine");
    }
    // A week that is already there is not an error: the run succeeds and reports the file as kept.
    ASSERT_EQ(run(apply), kExitOk) << err.toStdString();
    EXPECT_TRUE(out.contains(u"Sales 2026-12-27.sch exists and was kept."_s)) << out.toStdString();
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");
    // Closed before the next run, since Windows can refuse to replace a file that is open. Opening
    // it again also reads from the start.
    kept.close();
    // The option goes onto a copy of the list; apply itself stays as it was.
    ASSERT_EQ(run(QStringList(apply) << u"--replace"_s), kExitOk) << err.toStdString();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_NE(kept.readAll(), "mine");

    ASSERT_EQ(run({u"template"_s, u"rename"_s, u"Holidays"_s, u"Winter"_s}), kExitOk) << err.toStdString();
    // Deleting finds the new name without regard to case as well, and the list after it must be
    // empty.
    ASSERT_EQ(run({u"template"_s, u"delete"_s, u"winter"_s}), kExitOk) << err.toStdString();
    ASSERT_EQ(run({u"template"_s, u"list"_s}), kExitOk);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(TemplateCommandTest, ArgumentsThatMakeNoRunAreRefusedWithTheUsage) {
    const struct {
        QStringList args;
        int status;
        const char16_t* said;
    } cases[] = {
        {{u"template"_s, u"copy"_s}, kExitUsage, u"save, list, apply, rename or delete"},
        {{u"template"_s, u"save"_s, u"week.sch"_s}, kExitUsage, u"a week file and a name"},
        {{u"template"_s, u"apply"_s, u"X"_s, u"--dept"_s, u"Sales"_s}, kExitUsage, u"needs --start"},
        {{u"template"_s, u"apply"_s, u"X"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"13/40/27"_s,
          u"--weeks"_s, u"2"_s, u"-o"_s, u"."_s},
         kExitUsage,
         u"--start needs a date"},
        {{u"template"_s, u"apply"_s, u"X"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"01/03/27"_s,
          u"--weeks"_s, u"53"_s, u"-o"_s, u"."_s},
         kExitUsage,
         u"from 1 to 52"},
        {{u"template"_s, u"list"_s, u"--weeks"_s, u"2"_s}, kExitUsage, u"--weeks is for template apply"},
        {{u"template"_s, u"apply"_s, u"X"_s, u"--dept"_s, u"Stock"_s, u"--start"_s, u"01/03/27"_s,
          u"--weeks"_s, u"2"_s, u"-o"_s, u"."_s},
         kExitFailed,
         u"No department is named \"Stock\""},
        {{u"template"_s, u"apply"_s, u"X"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"01/04/27"_s,
          u"--weeks"_s, u"2"_s, u"-o"_s, u"."_s},
         kExitFailed,
         u"must start on a Sunday"},
        {{u"template"_s, u"delete"_s, u"X"_s}, kExitFailed, u"No template is named \"X\""},
    };
    // No template X is ever saved here, as the last case shows. The cases with department Stock
    // and with Monday 01/04/27 must still name the department and the day, so those are checked
    // before the template is looked up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_TRUE(err.contains(QString::fromUtf16(c.said))) << err.toStdString();
    }
}

}  // namespace
}  // namespace qv
