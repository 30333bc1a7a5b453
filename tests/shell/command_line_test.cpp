/*
 * Checks the command line in two layers: ParseCommandLine alone, which sorts arguments into
 * windows, help, version, command or usage error, and whole commands run over a small data folder.
 * The command tests work on real week files, which one command writes and the next reads back, and
 * compare them byte by byte or with the text of the grid that the windows' routines load. To look
 * at or change a week as the windows would, a test restarts the app over the same folder, so
 * nothing is carried over in memory. Later tests cover overtime warnings, automatic filling, CSV
 * and calendar export, failures, and the completion of an interrupted change.
 */
#include "shell/command_line.h"

#include "people/employees.h"
#include "reports/week_export.h"
#include "schedule/file_commands.h"
#include "schedule/grid_window.h"
#include "schedule/time_change.h"
#include "shell/command.h"
#include "shell/startup.h"
#include "support/small_business_commands.h"
#include "support/stopped_write.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <libical/ical.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = Invocation::Kind;

TEST(ParseCommandLine, TellsTheWindowsCommandsAndWrongArgumentsApart) {
    // The command is filled in for usage errors too when one is known or guessed, and stays empty
    // otherwise. That is what lets the right usage text be shown beside the error.
    const struct {
        QStringList args;
        Kind kind;
        const char* command;
        const char* error;  // part of the message for Usage
    } cases[] = {
        {{}, Kind::Windows, "", ""},
        {{u"week.sch"_s}, Kind::Windows, "", ""},
        {{u"--data"_s, u"d"_s, u"week.sch"_s}, Kind::Windows, "", ""},
        {{u"--help"_s}, Kind::Help, "", ""},
        {{u"show"_s, u"-h"_s}, Kind::Help, "", ""},
        {{u"--version"_s}, Kind::Version, "", ""},
        {{u"show"_s, u"w.sch"_s, u"--csv"_s}, Kind::Command, "show", ""},
        {{u"new"_s, u"--dept=Sales"_s, u"--start"_s, u"1/3/27"_s, u"-o"_s, u"w.sch"_s, u"--auto"_s},
         Kind::Command,
         "new",
         ""},
        {{u"export"_s, u"w.sch"_s, u"--ics"_s, u"cal"_s}, Kind::Command, "export", ""},
        {{u"--bogus"_s}, Kind::Usage, "", "unknown option --bogus"},
        {{u"week.sch"_s, u"--csv"_s}, Kind::Usage, "", "unknown option --csv"},
        {{u"a.sch"_s, u"b.sch"_s}, Kind::Usage, "", "one week at a time"},
        {{u"show"_s}, Kind::Usage, "show", "show needs WEEK.sch"},
        {{u"show"_s, u"w.sch"_s, u"--csv=x"_s}, Kind::Usage, "show", "--csv takes no value"},
        {{u"show"_s, u"w.sch"_s, u"--ics"_s, u"x"_s}, Kind::Usage, "show", "unknown option --ics"},
        {{u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"1/3/27"_s}, Kind::Usage, "new", "new needs -o"},
        {{u"new"_s, u"--start"_s, u"1/3"_s, u"--dept"_s, u"S"_s, u"-o"_s, u"w"_s},
         Kind::Usage,
         "new",
         "MM/DD/YY"},
        {{u"autoschedule"_s, u"w.sch"_s, u"--seed"_s, u"-1"_s},
         Kind::Usage,
         "autoschedule",
         "--seed needs a whole number"},
        {{u"autoschedule"_s, u"w.sch"_s, u"--seed"_s}, Kind::Usage, "autoschedule", "--seed needs a value"},
        {{u"export"_s, u"w.sch"_s}, Kind::Usage, "export", "export needs --csv"},
        // A bare word that names no file is a mistyped command, shown with
        // the usage of the one it is closest to; a name with a dot or a
        // slash is a week, whether or not it is there.
        {{u"shwo"_s, u"w.sch"_s}, Kind::Usage, "show", "unknown command \"shwo\"; did you mean show?"},
        {{u"SHOW"_s}, Kind::Usage, "show", "did you mean show?"},
        {{u"nwe"_s}, Kind::Usage, "new", "did you mean new?"},
        {{u"autoschedul"_s}, Kind::Usage, "autoschedule", "did you mean autoschedule?"},
        {{u"prnt"_s, u"--pdf"_s, u"x"_s}, Kind::Usage, "print", "did you mean print?"},
        {{u"frobnicate"_s}, Kind::Usage, "", "unknown command \"frobnicate\"; the commands are show, new"},
        {{u"sh"_s}, Kind::Usage, "", "the commands are"},
        {{u"frobnicate"_s, u"week.sch"_s}, Kind::Usage, "", "unknown command"},
        {{u"missing.sch"_s}, Kind::Windows, "", ""},
        {{u"weeks/june"_s}, Kind::Windows, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Invocation inv = ParseCommandLine(c.args);
        EXPECT_EQ(inv.kind, c.kind);
        EXPECT_EQ(inv.command, QLatin1String(c.command));
        // Each string contains the empty string, so a row with an empty error tests only the kind
        // and the command.
        EXPECT_TRUE(inv.error.contains(QLatin1String(c.error))) << inv.error.toStdString();
    }
    // The value after --data must not be taken for a week file, and the relative folder d comes
    // back as an absolute path.
    const Invocation windows = ParseCommandLine({u"--data"_s, u"d"_s, u"week.sch"_s});
    EXPECT_EQ(windows.files, QStringList{u"week.sch"_s});
    EXPECT_TRUE(QDir::isAbsolutePath(windows.dataDir));
}

// Stands in for a command's handler. The parser only has to find the command in the list, so this
// is not called by the test below.
int TakesItsOwnArguments(const QStringList&, const CommandIo&) {
    return kExitOk;
}

// A command that reads its own arguments gets everything after its name as
// given, --help too; what comes before its name is still the program's.
TEST(ParseCommandLine, ACommandThatReadsItsOwnArgumentsGetsThemUntouched) {
    // A copy of the program's own list, so the added command exists for this test only.
    std::vector<CommandSpec> commands = Commands();
    commands.push_back(
        EntryCommand("vacuum", {"vacuum [--before DATE]"}, {"old weeks"}, TakesItsOwnArguments));
    const Invocation inv = ParseCommandLine(
        {u"--data"_s, u"d"_s, u"vacuum"_s, u"--before"_s, u"01/01/27"_s, u"--help"_s, u"w.sch"_s}, commands);
    EXPECT_EQ(inv.kind, Kind::Command);
    EXPECT_EQ(inv.command, u"vacuum"_s);
    // --help and w.sch stay plain arguments here. With an ordinary command, --help would make the
    // whole line a request for help, as in show -h above.
    EXPECT_EQ(inv.arguments, (QStringList{u"--before"_s, u"01/01/27"_s, u"--help"_s, u"w.sch"_s}));
    EXPECT_TRUE(inv.files.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(inv.dataDir));
    // Before the command's name --help still belongs to the program, even though vacuum reads its
    // own arguments.
    EXPECT_EQ(ParseCommandLine({u"--help"_s, u"vacuum"_s}, commands).kind, Kind::Help);
    // The suggestion is drawn from the list passed in, so an added command can be suggested as
    // well.
    EXPECT_TRUE(ParseCommandLine({u"vacum"_s}, commands).error.contains(u"did you mean vacuum?"_s));
}

// A data folder of three employees; each command runs as `quorvant ...` would.
class CommandLineTest : public test::SmallBusinessCommands {
protected:
    // The week as the windows' own routines open it, in a run of its own.
    QString OpenedInTheWindows(const QString& file) {
        // The steps follow a start of the program: start, load the tables, load the schedule
        // window, open the week. The checks are EXPECT because a function with a result cannot use
        // ASSERT.
        auto later = test::TestApp::Restart(app);
        EXPECT_TRUE(StartProgram(later->ctx));
        EXPECT_TRUE(LoadStartupTables(later->ctx).ok());
        ScheduleWindowLoad(later->ctx);
        OpenSchedule(later->ctx, file);
        EXPECT_TRUE(later->t.WeekOpen);
        // This is the same text that show prints, which is why the tests can compare the two for
        // equality.
        return WeekAsText(later->grid);
    }

    // Gives empty bytes for a file that cannot be opened, so tests that compare two files also
    // need a check that the command writing them succeeded.
    QByteArray Slurp(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The window's warnings, in words after the week: every employee above 40
// hours, and the week over its budget.
TEST_F(CommandLineTest, ShowNamesOvertimeAndAWeekOverItsBudget) {
    const QString week = app.path(u"long.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week}), kExitOk)
        << err.toStdString();
    ASSERT_EQ(run({u"show"_s, week}), kExitOk) << err.toStdString();
    // Equality, not just a common start: a week with no shifts has no warnings after its grid.
    EXPECT_EQ(out, OpenedInTheWindows(week));

    {
        // Everyone 7:00a to 7:00p every day: 84 hours at $10, $11 and $12.
        auto later = test::TestApp::Restart(app);
        ASSERT_TRUE(StartProgram(later->ctx));
        ASSERT_TRUE(LoadStartupTables(later->ctx).ok());
        ScheduleWindowLoad(later->ctx);
        OpenSchedule(later->ctx, week);
        ASSERT_EQ(later->t.SchedEmpCount, 3);
        for (int e = 0; e < 3; ++e) {
            for (int d = 0; d < 7; ++d) {
                // The double click works on the current cell, so row and column must be set first.
                // Column 0 holds the employee, which puts Sunday at column 1.
                later->grid.currentRow = later->t.FirstEmpRow + e;
                later->grid.currentCol = d + 1;
                // The times count half hours from midnight: 14 is 7:00a and 38 is 7:00p. That is
                // (38 - 14) / 2 = 12 hours a day, or 84 for seven days.
                GridDoubleClick(later->ctx, [&] { TimeChange(later->ctx).accept(14, 38); });
            }
        }
        // The next show reads the week from disk, so the shifts must be saved before this run ends
        // with the block.
        ASSERT_TRUE(SaveSchedule(later->ctx));
    }
    ASSERT_EQ(run({u"show"_s, week}), kExitOk) << err.toStdString();
    const QString grid = OpenedInTheWindows(week);
    // The grid must come first and unchanged; only then does cutting off its length leave just the
    // warnings.
    ASSERT_TRUE(out.startsWith(grid)) << out.toStdString();
    QStringList warnings = out.mid(grid.size()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(warnings.size(), 4) << out.toStdString();
    // The amount fits time and a half above 40 hours: the wages add up to $33, and 33 x 40 + 33 x
    // 1.5 x 44 = $3,498, which is $1,498 above $2,000.
    EXPECT_EQ(warnings.takeFirst(), u"Over budget by $1,498.00."_s);
    warnings.sort();  // the rows are in the week's random order
    EXPECT_EQ(warnings, (QStringList{u"Overtime: Adams, Pat (84 hours, 44 over 40)."_s,
                                     u"Overtime: Baker, Pat (84 hours, 44 over 40)."_s,
                                     u"Overtime: Chen, Pat (84 hours, 44 over 40)."_s}));

    // A spreadsheet gets the grid alone.
    ASSERT_EQ(run({u"show"_s, week, u"--csv"_s}), kExitOk);
    EXPECT_FALSE(out.contains(u"Overtime"_s));
}

TEST_F(CommandLineTest, ANewFilledWeekOpensInTheWindowsAsShown) {
    const QString week = app.path(u"next.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week, u"--auto"_s,
                   u"--seed"_s, u"5"_s}),
              kExitOk)
        << err.toStdString();
    // Filling a week without trouble leaves the error stream empty, so a script can take any text
    // there as a notice.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    ASSERT_EQ(run({u"show"_s, week}), kExitOk) << err.toStdString();
    const QString shown = out;
    EXPECT_TRUE(shown.contains(u"7:00a-"_s)) << shown.toStdString();  // the week was filled
    EXPECT_TRUE(shown.contains(u"Payroll:  Budget: "_s));
    // The saved file, opened through the windows' routines, must give the very text that show
    // printed.
    EXPECT_EQ(OpenedInTheWindows(week), shown);

    // The same seed fills the same week.
    const QString again = app.path(u"again.sch"_s);
    // Typed as sales for the first file and Sales for this one. As the files must be equal, the
    // typed spelling cannot end up in the week.
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, again,
                   u"--auto"_s, u"--seed"_s, u"5"_s}),
              kExitOk);
    EXPECT_EQ(Slurp(again), Slurp(week));
}

// A week starts on a Sunday here too; the refusal names the Sunday to use.
TEST_F(CommandLineTest, ANewWeekThatStartsOnAnotherDayIsRefusedWithItsSunday) {
    const QString week = app.path(u"tuesday.sch"_s);
    // The date itself is well formed, so this is a failure of the command and not a usage error.
    EXPECT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"7/16/96"_s, u"-o"_s, week}),
              kExitFailed);
    EXPECT_TRUE(err.contains(u"Tuesday"_s)) << err.toStdString();
    // The Sunday is written with the regional settings in force, so the test formats 7/14/96 the
    // same way instead of spelling it out.
    EXPECT_TRUE(err.contains(app.regional.shortDate(QDate(1996, 7, 14)))) << err.toStdString();
    // The message goes to a terminal, where a carriage return would move the cursor back over the
    // line.
    EXPECT_FALSE(err.contains(u'\r'));
    EXPECT_FALSE(QFile::exists(week));
}

TEST_F(CommandLineTest, AutoscheduleRefillsASavedWeekInPlaceOrIntoAnotherFile) {
    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"7/14/96"_s, u"-o"_s, week}), kExitOk);
    const QByteArray empty = Slurp(week);
    const QString filled = app.path(u"filled.sch"_s);
    ASSERT_EQ(run({u"autoschedule"_s, week, u"-o"_s, filled, u"--seed"_s, u"1"_s}), kExitOk)
        << err.toStdString();
    // With -o the source week is only read; its bytes must be those from before the run.
    EXPECT_EQ(Slurp(week), empty);
    EXPECT_NE(Slurp(filled), empty);
    ASSERT_EQ(run({u"autoschedule"_s, week, u"--seed"_s, u"1"_s}), kExitOk);
    // Without -o the week itself is rewritten. The same empty week and seed 1 must give the same
    // bytes as the run into the other file.
    EXPECT_EQ(Slurp(week), Slurp(filled));
}

TEST_F(CommandLineTest, AutoscheduleOptimizesAndSaysWhatIsShort) {
    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"7/14/96"_s, u"-o"_s, week}), kExitOk);
    const QByteArray empty = Slurp(week);
    out.clear();
    ASSERT_EQ(run({u"autoschedule"_s, week, u"--optimize"_s, u"--seed"_s, u"1"_s}), kExitOk)
        << err.toStdString();
    EXPECT_NE(Slurp(week), empty);
    EXPECT_TRUE(out.contains(u"Pay "_s) && out.contains(u" against a budget of "_s)) << out.toStdString();

    // The labour target as the budget, asked for or left out whatever
    // Program Settings says.
    ASSERT_EQ(run({u"sales"_s, u"set"_s, u"--dept"_s, u"Sales"_s, u"--date"_s, u"07/14/96"_s, u"--amount"_s,
                   u"100"_s}),
              kExitOk)
        << err.toStdString();
    ASSERT_EQ(run({u"sales"_s, u"target"_s, u"--dept"_s, u"Sales"_s, u"--percent"_s, u"10"_s}), kExitOk);
    out.clear();
    ASSERT_EQ(run({u"autoschedule"_s, week, u"--optimize"_s, u"--budget"_s}), kExitOk) << err.toStdString();
    EXPECT_TRUE(
        out.contains(u"The labour budget $10.00 (10% of the expected sales of $100.00 on the 1 day "_s))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"Pay $0.00 against"_s)) << out.toStdString();  // no shift is that cheap
    out.clear();
    // The sales and the target are still stored, so --no-budget alone must keep the labour budget
    // out of the result.
    ASSERT_EQ(run({u"autoschedule"_s, week, u"--optimize"_s, u"--no-budget"_s}), kExitOk);
    EXPECT_FALSE(out.contains(u"labour"_s, Qt::CaseInsensitive)) << out.toStdString();
    EXPECT_FALSE(out.contains(u"Pay $0.00 against"_s)) << out.toStdString();
    // The budget options only have a meaning when optimizing, and the two contradict each other.
    // Both mistakes are usage errors, and the week file is good in each case.
    for (const auto& [args, said] :
         {std::pair{QStringList{u"autoschedule"_s, week, u"--budget"_s}, "need --optimize"},
          {QStringList{u"autoschedule"_s, week, u"--optimize"_s, u"--budget"_s, u"--no-budget"_s},
           "cannot both be given"}}) {
        EXPECT_EQ(run(args), kExitUsage);
        EXPECT_TRUE(err.contains(QLatin1String(said))) << err.toStdString();
    }
}

TEST_F(CommandLineTest, ExportsTheGridAsCsvAndEachEmployeesShiftsAsICalendar) {
    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"7/14/96"_s, u"-o"_s, week, u"--auto"_s,
                   u"--seed"_s, u"2"_s}),
              kExitOk);
    const QString csv = app.path(u"week.csv"_s);
    const QString cal = app.path(u"cal"_s);
    ASSERT_EQ(run({u"export"_s, week, u"--csv"_s, csv, u"--ics"_s, cal}), kExitOk) << err.toStdString();
    // The whole output is this one line: it counts the employees and names the CSV, although the
    // calendars were written in the same run.
    EXPECT_EQ(out, u"Exported 3 employees to "_s + QDir::toNativeSeparators(csv) + u'\n');

    const QList<QByteArray> lines = Slurp(csv).split('\n');
    ASSERT_GT(lines.size(), 6);
    // Two heading lines come before the employees: day names first, then the department with the
    // dates.
    EXPECT_TRUE(lines[0].startsWith("Employee,Sunday,Monday,")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("SALES,7/14/96,7/15/96,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[0].endsWith('\r'));

    // One calendar for each of the three employees. The list is kept for the second export, so
    // both passes read the files in the same order.
    const QStringList files = QDir(cal).entryList({u"*.ics"_s}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString();
    int events = 0;
    QStringList uids;
    for (const QString& f : files) {
        const QByteArray text = Slurp(QDir(cal).filePath(f));
        icalcomponent* parsed = icalparser_parse_string(text.constData());
        ASSERT_NE(parsed, nullptr) << f.toStdString();
        EXPECT_EQ(icalcomponent_isa(parsed), ICAL_VCALENDAR_COMPONENT);
        // libical can return a component even for faulty text and records the faults inside it, so
        // a parsed result alone does not prove the file good.
        EXPECT_EQ(icalcomponent_count_errors(parsed), 0) << text.toStdString();
        // libical keeps the place in the list inside the component, so the first and next calls
        // must ask for the same kind.
        for (icalcomponent* ev = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(parsed, ICAL_VEVENT_COMPONENT)) {
            ++events;
            // The text belongs to the parsed component; QString takes a copy, which outlives the
            // free below.
            uids << QString::fromUtf8(icalcomponent_get_uid(ev));
            const icaltimetype start = icalcomponent_get_dtstart(ev);
            EXPECT_EQ(start.year, 1996);
            EXPECT_EQ(start.month, 7);
            // The week runs from Sunday the 14th to Saturday the 20th.
            EXPECT_GE(start.day, 14);
            EXPECT_LE(start.day, 20);
            EXPECT_EQ(start.hour, 7);  // shift 1 starts at 7:00a
            // An event that ended at or before its start would compare as 0 or above.
            EXPECT_LT(icaltime_compare(start, icalcomponent_get_dtend(ev)), 0);
        }
        icalcomponent_free(parsed);
    }
    // Without this, calendars with no events at all would pass the checks in the loop.
    EXPECT_GT(events, 0);

    // A second export of the same week names the same events.
    ASSERT_EQ(run({u"export"_s, week, u"--ics"_s, cal}), kExitOk);
    QStringList again;
    for (const QString& f : files) {
        icalcomponent* parsed = icalparser_parse_string(Slurp(QDir(cal).filePath(f)).constData());
        for (icalcomponent* ev = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(parsed, ICAL_VEVENT_COMPONENT))
            again << QString::fromUtf8(icalcomponent_get_uid(ev));
        icalcomponent_free(parsed);
    }
    // Calendar programs match events by their UID, so a stable one lets a repeated import update a
    // shift instead of adding it twice.
    EXPECT_EQ(again, uids);
    uids.removeDuplicates();
    // The UIDs must differ across all three files, not just within one, or shifts of different
    // employees would be taken for the same event.
    EXPECT_EQ(uids.size(), events);
}

TEST_F(CommandLineTest, FailuresSayWhyExitNonZeroAndWriteNothing) {
    QFile text(app.path(u"notes.sch"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some text, not a week\n");
    text.close();
    // The cases that would write a week share this one target, so a file left by any of them shows
    // up in the check after it.
    const QString out1 = app.path(u"out.sch"_s);
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{u"show"_s, app.path(u"missing.sch"_s)}, kExitFailed, "missing.sch: no such file"},
        {{u"show"_s, app.path(u"notes.sch"_s)}, kExitFailed, "not a valid"},
        {{u"autoschedule"_s, app.path(u"notes.sch"_s), u"-o"_s, out1}, kExitFailed, "not a valid"},
        {{u"new"_s, u"--dept"_s, u"Deli"_s, u"--start"_s, u"7/14/96"_s, u"-o"_s, out1},
         kExitFailed,
         "No department is named \"Deli\"; the departments are: Sales"},
        {{u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"13/14/96"_s, u"-o"_s, out1},
         kExitFailed,
         "month"},
        {{u"--data"_s, app.path(u"nowhere"_s), u"show"_s, app.path(u"notes.sch"_s)},
         kExitFailed,
         "Configuration file (QUORVANT.CFG) does not exist."},
        {{u"show"_s}, kExitUsage, "show needs WEEK.sch"},
    };
    // A start date with month 13 has the right shape, so it gets past the parser and fails in the
    // command with kExitFailed. A missing file name is found by the parser and gives kExitUsage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(run(c.args), c.code);
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << err.toStdString();
        // Errors belong on the error stream alone, so that redirected output never holds a message
        // in place of a week.
        EXPECT_TRUE(out.isEmpty());
        EXPECT_FALSE(QFile::exists(out1));
    }
}

// A removal stopped between its two renames left an employee file of two
// employees beside a count of three; the next command finishes it first, so
// the new week has no blank employee, and says so on its error stream.
TEST_F(CommandLineTest, EveryCommandFirstFinishesAChangeAStoppedProgramLeft) {
    {
        auto stopped = test::TestApp::Restart(app);
        ASSERT_TRUE(LoadStartupTables(stopped->ctx));
        // Picks the first employee, Adams, for removal; the ID numbers 2 and 3 are the ones that
        // must remain.
        stopped->t.CurEmp = 0;
        ASSERT_TRUE(test::RunStopped(stopped->ctx, test::StoppingSteps(-1, u"replace quorvant.cfg"_s),
                                     [](Context& ctx) { (void)RemoveEmployee(ctx); }));
    }
    const QString week = app.path(u"week.sch"_s);
    ASSERT_EQ(run({u"new"_s, u"--dept"_s, u"Sales"_s, u"--start"_s, u"07/14/96"_s, u"-o"_s, week}), kExitOk)
        << err.toStdString();
    // The notice must come before anything else, as the repair has to be done before the command
    // reads the employees.
    EXPECT_TRUE(err.startsWith(u"quorvant: A change that was interrupted has been completed in "_s))
        << err.toStdString();
    EXPECT_TRUE(err.contains(u"quorvant.cfg"_s));
    // A fresh start reads the tables from disk, which shows that the repair was stored and not
    // just made in the command's memory.
    auto later = test::TestApp::Restart(app);
    ASSERT_TRUE(LoadStartupTables(later->ctx));
    ASSERT_EQ(later->t.EmpCount, 2);
    // Employees move up in the table after a removal, but each keeps its ID number.
    EXPECT_EQ(later->t.EmpTable[0].empId, 2);
    EXPECT_EQ(later->t.EmpTable[1].empId, 3);

    ASSERT_EQ(run({u"show"_s, week}), kExitOk);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();  // nothing was left to do
    EXPECT_FALSE(out.contains(u"Adams"_s));
}

TEST(CalendarFileName, NoStoredNameReachesOutsideTheFolder) {
    // The number in front keeps two employees apart even if their names come out the same.
    EXPECT_EQ(CalendarFileName(7, u"Adams"_s, u"Pat"_s), u"7-Adams-Pat.ics"_s);
    // Dots and slashes at the start are dropped and a slash inside becomes an underscore, so the
    // result is a single file name.
    EXPECT_EQ(CalendarFileName(8, u"../../etc"_s, u"x/y"_s), u"8-etc-x_y.ics"_s);
    // An empty first name leaves no dash behind, and the dot at the end of Jr. goes.
    EXPECT_EQ(CalendarFileName(9, u"O'Brien Jr."_s, u""_s), u"9-O_Brien_Jr.ics"_s);
    // Letters outside ASCII become underscores inside a name and vanish at its end: Zoë turns into
    // Zo.
    EXPECT_EQ(CalendarFileName(10, u"Müller"_s, u"Zoë"_s), u"10-M_ller-Zo.ics"_s);
}

}  // namespace
}  // namespace qv
