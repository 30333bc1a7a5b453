/*
 * Tests week templates in two stages: keeping them by name in the database, and turning one into a
 * run of weekly schedule files. The early tests need just a bare database or a file name; the
 * later ones share a fixture that builds a small business on disk, starts the program on it and
 * adds an output folder. There a test stores time off or rules, saves a template, applies it from
 * a given week, and compares the returned run with the files in that folder. Whatever the run has
 * to respect must be stored before the template is applied.
 */
#include "schedule/week_templates.h"

#include "model/employee_file.h"
#include "model/schedule_file.h"
#include "model/tables.h"
#include "program/database.h"
#include "schedule/archived_employees.h"
#include "schedule/grid_window.h"
#include "schedule/labour_rules.h"
#include "schedule/time_off.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

// Qt reads a two-digit year as 19yy, so a hundred years are added: "01/03/27" parses as 1927-01-03
// and comes out as 2027-01-03, a Sunday.
QDate Day(const char* mmddyy) {
    return QDate::fromString(QString::fromLatin1(mmddyy), u"MM/dd/yy"_s).addYears(100);
}

std::string Text(const Error& e) {
    return e.message().toStdString();
}

TEST(WeekTemplates, NamesAreKeptAsTypedWhateverTheyHold) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.filePath(u"quorvant.db"_s));
    ASSERT_TRUE(db) << Text(db.error());
    // The quote and semicolon would end a statement if the name were pasted into the SQL. It has
    // to come back letter for letter, with the table still there.
    const QString sql = u"x'); DROP TABLE week_templates; --"_s;
    // A shift is the employee id, the day counted from Sunday as 0, then start and end in half
    // hours from midnight. {2, 6, 20, 36} is employee 2 on Saturday from 10:00a to 6:00p.
    const std::vector<TemplateShift> shifts{{1, 0, 14, 30}, {2, 6, 20, 36}};
    ASSERT_TRUE(SaveTemplate(**db, sql, shifts, false, 0));
    // Saved with spaces around the name and without shifts: the name is trimmed, and an empty
    // template is accepted.
    ASSERT_TRUE(SaveTemplate(**db, u"  Summer "_s, {}, false, 0));

    const auto names = TemplateNames(**db);
    ASSERT_TRUE(names) << Text(names.error());
    // The names come back sorted, not in the order saved: the SQL text went in first and is listed
    // second.
    EXPECT_EQ(*names, (QStringList{u"Summer"_s, sql}));
    const auto read = ReadTemplate(**db, sql);
    ASSERT_TRUE(read) << Text(read.error());
    EXPECT_EQ(*read, shifts);

    // A name in use, in any case, is refused unless replaced.
    const Status again = SaveTemplate(**db, u"SUMMER"_s, shifts, false, 0);
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().message().contains(u"exists already"_s));
    ASSERT_TRUE(SaveTemplate(**db, u"summer"_s, shifts, true, 0));
    // Saved as "summer" and read as "Summer". Two shifts where there were none show that both
    // spellings reach the same template.
    EXPECT_EQ(ReadTemplate(**db, u"Summer"_s)->size(), 2U);

    // The rows run in order on one database. The refused ones leave "Summer" in place, the fifth
    // makes it "SUMMER" and the last starts from that name, so moving a row changes what later
    // rows find.
    const struct {
        const char16_t* from;
        const char16_t* to;
        const char* refusal;  // nullptr when renamed
    } renames[] = {
        {u"Summer", u"x'); DROP TABLE week_templates; --", "exists already"},
        {u"Summer", u"   ", "needs a name"},
        {u"Summer", u"a\tb", "control characters"},
        {u"Winter", u"Spring", "No template"},
        {u"Summer", u"SUMMER", nullptr},  // a change of case alone
        {u"SUMMER", u"../Gabi not here", nullptr},
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(QString::fromUtf16(r.to).toStdString());
        const Status done = RenameTemplate(**db, QString::fromUtf16(r.from), QString::fromUtf16(r.to));
        if (!r.refusal) {
            EXPECT_TRUE(done) << Text(done.error());
            continue;
        }
        ASSERT_FALSE(done);
        EXPECT_TRUE(done.error().message().contains(QLatin1String(r.refusal))) << Text(done.error());
    }
    ASSERT_TRUE(DeleteTemplate(**db, sql));
    // Deleting a name that is no longer there is a failure, not a silent success.
    EXPECT_FALSE(DeleteTemplate(**db, sql));
    EXPECT_EQ(*TemplateNames(**db), QStringList{u"../Gabi not here"_s});
    // The two shifts followed the template through both renames, and the lookup still ignores
    // case.
    EXPECT_EQ(ReadTemplate(**db, u"../gabi not here"_s)->size(), 2U);
}

TEST(WeekTemplates, ADepartmentsNameNeverLeavesTheFolder) {
    // Separators, wildcards, quotes and the newline become one underscore each, and spaces and
    // dots at either end are cut. "../../etc" loses its leading dots and gives "_.._etc"; "..."
    // has nothing left and falls back to "Department". The newline at the end is replaced, not
    // trimmed as white space.
    const struct {
        const char16_t* dept;
        const char16_t* file;
    } cases[] = {
        {u"Sales Floor", u"Sales Floor 2027-01-03.sch"},
        {u"../../etc", u"_.._etc 2027-01-03.sch"},
        {u"a/b\\c:d*e?f\"g<h>i|j", u"a_b_c_d_e_f_g_h_i_j 2027-01-03.sch"},
        {u"...", u"Department 2027-01-03.sch"},
        {u" .Bar. ", u"Bar 2027-01-03.sch"},
        {u"Caf\u00e9\n", u"Caf\u00e9_ 2027-01-03.sch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.dept).toStdString());
        const QString name = TemplateWeekFileName(QString::fromUtf16(c.dept), Day("01/03/27"));
        EXPECT_EQ(name, QString::fromUtf16(c.file));
        // A separator left in the name would give the joined path a parent other than "/folder".
        EXPECT_EQ(QFileInfo(QDir(u"/folder"_s).filePath(name)).absolutePath(), u"/folder"_s);
    }
}

// The small business (Adams 1, Baker 2, Chen 3; "Sales"), a template of
// every employee on every day from 7:00a to 3:00p, applied from the year's
// last week.
class ApplyTemplateTest : public ::testing::Test {
protected:
    // The business files are written first because the start-up steps read them. The checks are
    // EXPECT since ASSERT returns from its function, which a constructor does not permit, so a
    // failed step is reported and construction goes on.
    ApplyTemplateTest() {
        test::WriteSmallBusiness(app);
        EXPECT_TRUE(StartProgram(app.ctx));
        EXPECT_TRUE(LoadStartupTables(app.ctx).ok());
        ScheduleWindowLoad(app.ctx);
        out = app.path(u"weeks"_s);
        EXPECT_TRUE(QDir().mkpath(out));
    }

    // Opens a separate connection to the database that the run reads. The caller owns it, and it
    // closes with the pointer; a failed open is reported here and gives null.
    std::unique_ptr<Database> Db() {
        auto db = Database::Open(app.dataPath(u"quorvant.db"_s));
        EXPECT_TRUE(db) << Text(db.error());
        return db ? std::move(db).value() : nullptr;
    }

    // Replaces a template of the same name. The connection is a temporary, so it is closed again
    // before the template is applied. A failed ASSERT leaves this helper, not the test that called
    // it.
    void Save(const std::vector<TemplateShift>& shifts) {
        ASSERT_TRUE(SaveTemplate(*Db(), u"Every day"_s, shifts, true, 0));
    }

    // Gives seven shifts per id whether or not the employee exists: {1, 2, 3, 9} makes 28.
    static std::vector<TemplateShift> EveryDay(std::initializer_list<int> ids) {
        std::vector<TemplateShift> shifts;
        for (int id : ids)
            for (int d = 0; d < 7; ++d)
                shifts.push_back({static_cast<std::int16_t>(id), d, 14, 30});
        return shifts;
    }

    // Plans for department 0, "Sales", with files going to the fixture's folder. Tests that expect
    // no file in the way leave ask empty.
    TemplateRun Apply(const char* first, int weeks, const AskOverwrite& ask = {}) {
        return ApplyTemplate(app.ctx, TemplatePlan{u"Every day"_s, 0, Day(first), weeks, out}, ask);
    }

    // The file's shifts, by employee id, as "day:start-end".
    std::map<int, QStringList> ShiftsIn(const QString& file) {
        std::map<int, QStringList> shifts;
        const auto week = ReadScheduleFile(file);
        EXPECT_TRUE(week) << Text(week.error());
        if (!week)
            return shifts;
        for (int e = 0; e < week->rows; ++e) {
            // Indexing makes the entry before a shift is seen, so an employee with a row but no
            // shifts maps to an empty list, while one without a row is missing from the map.
            QStringList& days = shifts[week->ids[static_cast<size_t>(e)]];
            for (int d = 0; d < 7; ++d) {
                const ShiftCell& c = week->cells[static_cast<size_t>(e)][static_cast<size_t>(d)];
                if (c.flag != 0)
                    days << u"%1:%2-%3"_s.arg(d).arg(c.start).arg(c.end);
            }
        }
        return shifts;
    }

    // A reason that did not occur gets no entry, so comparing the whole map also shows that no
    // other reason was given.
    static std::map<DropReason, int> Drops(const AppliedWeek& week) {
        std::map<DropReason, int> n;
        for (const DroppedShift& d : week.dropped)
            ++n[d.reason];
        return n;
    }

    test::TestApp app;
    QString out;
};

// Adams away Monday to Wednesday, Baker off from the Saturday past the
// year's end through the next Friday and never on Sundays, Chen archived,
// and employee 9 long gone: each dropped shift is told with its reason.
TEST_F(ApplyTemplateTest, TheWeeksAcrossTheYearsEndDropWhatCannotBeWorkedAndSayWhy) {
    {
        auto db = Db();
        // Both end dates count as off. Adams loses 12/28 to 12/30; Baker loses 01/02 in the first
        // week and 01/03 to 01/08 in the second.
        ASSERT_TRUE(AddTimeOff(
            *db, TimeOffPeriod{0, 1, Day("12/28/26"), Day("12/30/26"), TimeOffKind::Vacation, {}}));
        ASSERT_TRUE(
            AddTimeOff(*db, TimeOffPeriod{0, 2, Day("01/02/27"), Day("01/08/27"), TimeOffKind::Sick, {}}));
        ASSERT_TRUE(ArchiveEmployee(*db, 3, 0));
    }
    auto staff = EmployeeFile(app.t.DatFile).readAll(3);
    ASSERT_TRUE(staff);
    // Row 1 is Baker and day 0 is Sunday. The change goes to the employee file after the tables
    // were loaded, so the run has to take availability from the file.
    staff.value()[1].permAvail[0].flag = 0;
    ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, *staff));
    Save(EveryDay({1, 2, 3, 9}));
    // Copied after the setup, so a difference at the end can come from the run alone.
    const Tables before = app.t;

    const TemplateRun run = Apply("12/27/26", 2);
    ASSERT_FALSE(run.error) << Text(*run.error);
    ASSERT_FALSE(run.cancelled);
    ASSERT_EQ(run.weeks.size(), 2U);
    EXPECT_EQ(QFileInfo(run.weeks[0].file).fileName(), u"Sales 2026-12-27.sch"_s);
    EXPECT_EQ(QFileInfo(run.weeks[1].file).fileName(), u"Sales 2027-01-03.sch"_s);

    using R = DropReason;
    // Employee 9 and Chen lose seven days each. The days off are Adams's three and Baker's
    // Saturday, and Baker's Sunday is the one not available. 28 shifts less these 19 leave the 9
    // placed.
    EXPECT_EQ(Drops(run.weeks[0]),
              (std::map<R, int>{{R::NotOnFile, 7}, {R::Archived, 7}, {R::NotAvailable, 1}, {R::DayOff, 4}}));
    EXPECT_EQ(run.weeks[0].placed, 7 + 7 - 4 - 1);
    // Baker's Sunday is not available and a day off: the day off is told.
    EXPECT_EQ(Drops(run.weeks[1]), (std::map<R, int>{{R::NotOnFile, 7}, {R::Archived, 7}, {R::DayOff, 6}}));

    auto first = ShiftsIn(run.weeks[0].file);
    EXPECT_EQ(first[1], (QStringList{u"0:14-30"_s, u"4:14-30"_s, u"5:14-30"_s, u"6:14-30"_s}));
    EXPECT_EQ(first[2], (QStringList{u"1:14-30"_s, u"2:14-30"_s, u"3:14-30"_s, u"4:14-30"_s, u"5:14-30"_s}));
    // Chen has no row at all, not just an empty one.
    EXPECT_FALSE(first.contains(3));
    auto second = ShiftsIn(run.weeks[1].file);
    EXPECT_EQ(second[1].size(), 7);
    EXPECT_EQ(second[2], QStringList{u"6:14-30"_s});
    const auto week = ReadScheduleFile(run.weeks[1].file);
    EXPECT_EQ(week->weekStart, u"01/03/27"_s);
    // Adams has seven shifts and Baker the Saturday alone: eight shifts of eight hours, 64 in all.
    EXPECT_EQ(week->hours[0] + week->hours[1], 8 * 8);

    const QString summary = TemplateRunSummary(run, app.t);
    EXPECT_TRUE(summary.startsWith(u"Week of 12/27/26: Sales 2026-12-27.sch, 9 shifts\n"_s))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"  dropped: Adams, Pat on Monday, day off\n"_s)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"  dropped: Baker, Pat on Sunday, not available\n"_s));
    EXPECT_TRUE(summary.contains(u"  dropped: Chen, Pat on Sunday, archived\n"_s));
    // There is no employee record to take a name from, so the line shows the id.
    EXPECT_TRUE(summary.contains(u"  dropped: Employee 9 on Saturday, not on file"_s));

    // The open week and its tables are left as they were.
    EXPECT_EQ(app.t.WeekStart, before.WeekStart);
    EXPECT_EQ(app.t.SchedEmpCount, before.SchedEmpCount);
    EXPECT_EQ(app.t.Dirty, before.Dirty);
}

// At most two days in a row and six hours a day: each shift is cut to six
// hours, Tuesday makes a third day and goes, and the second week's Sunday
// follows the first week's Friday and Saturday, known from its file.
TEST_F(ApplyTemplateTest, TheRulesThatAreOnCutOrDropShiftsAcrossTheWeeks) {
    LabourRules rules;
    rules[Rule::MaxDaysInRow] = {true, 2};
    rules[Rule::MaxDayHours] = {true, 6};
    ASSERT_TRUE(WriteLabourRules(*Db(), rules));
    std::vector<TemplateShift> shifts;
    for (int d : {0, 1, 2, 5, 6})
        shifts.push_back({1, d, 14, 30});
    Save(shifts);

    const TemplateRun run = Apply("02/07/27", 2);
    ASSERT_FALSE(run.error) << Text(*run.error);
    ASSERT_EQ(run.weeks.size(), 2U);
    // A shortened shift still counts as placed, so Tuesday is the one entry here although the
    // other shifts were cut.
    ASSERT_EQ(run.weeks[0].dropped.size(), 1U);
    EXPECT_EQ(run.weeks[0].dropped[0].day, 2);
    EXPECT_EQ(run.weeks[0].dropped[0].reason, DropReason::Rule);
    ASSERT_EQ(run.weeks[1].dropped.size(), 1U);
    EXPECT_EQ(run.weeks[1].dropped[0].day, 0);
    // Six hours are 12 half hours, so a shift from 14 ends at 26 and not at 30. With Sunday
    // dropped the count of days starts again on Monday, and Monday and Tuesday both fit.
    EXPECT_EQ(ShiftsIn(run.weeks[1].file)[1],
              (QStringList{u"1:14-26"_s, u"2:14-26"_s, u"5:14-26"_s, u"6:14-26"_s}));
}

// A week file already there is the user's to keep or replace, or to stop
// the run at; the weeks made before it stay.
TEST_F(ApplyTemplateTest, AFileThereAlreadyIsNeverOverwrittenWithoutAsking) {
    Save(EveryDay({1}));
    // The middle one of the three weeks, so that skipping it and stopping at it give different
    // results.
    const QString taken = QDir(out).filePath(u"Sales 2027-01-10.sch"_s);
    const struct {
        Overwrite answer;
        // Counts entries in the run, not files written: a kept week still has its entry, so Keep
        // gives 3, while Stop leaves the one week before it.
        size_t weeks;
        bool cancelled;
        bool replaced;
    } cases[] = {
        {Overwrite::Keep, 3, false, false},
        {Overwrite::Stop, 1, true, false},
        {Overwrite::Replace, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Files made under the previous answer would raise questions of their own, so each case
        // starts with an empty folder.
        for (const QString& f : QDir(out).entryList(QDir::Files))
            QFile::remove(QDir(out).filePath(f));
        {
            QFile file(taken);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        QStringList asked;
        const TemplateRun run = Apply("01/03/27", 3, [&](const QString& file) {
            asked << QFileInfo(file).fileName();
            return c.answer;
        });
        ASSERT_FALSE(run.error) << Text(*run.error);
        // The question comes once, for the file that was in the way, and not for the free weeks.
        EXPECT_EQ(asked, QStringList{u"Sales 2027-01-10.sch"_s});
        EXPECT_EQ(run.weeks.size(), c.weeks);
        EXPECT_EQ(run.cancelled, c.cancelled);
        EXPECT_TRUE(QFileInfo::exists(QDir(out).filePath(u"Sales 2027-01-03.sch"_s)));
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll() != "mine", c.replaced);
        if (c.answer == Overwrite::Keep) {
            // Entry 1 is the week of 01/10, listed but marked as not written.
            EXPECT_FALSE(run.weeks[1].written);
            EXPECT_TRUE(
                TemplateRunSummary(run, app.t).contains(u"Sales 2027-01-10.sch exists and was kept."_s));
        }
    }
}

TEST_F(ApplyTemplateTest, ACancelledRunKeepsTheWeeksMadeAndSaysSo) {
    Save(EveryDay({1, 2}));
    // The test's status asks for the stop, so a run planned for 52 weeks ends with two.
    app.status.cancelAfter = 2;
    const TemplateRun run = Apply("12/27/26", 52);
    EXPECT_TRUE(run.cancelled);
    ASSERT_EQ(run.weeks.size(), 2U);
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{u"Sales 2026-12-27.sch"_s, u"Sales 2027-01-03.sch"_s}));
    EXPECT_TRUE(TemplateRunSummary(run, app.t).endsWith(u"Cancelled: only the weeks above were made."_s));
    // Ending early must also take down the progress display and the means to cancel.
    EXPECT_FALSE(app.status.cancellable);
    EXPECT_FALSE(app.status.progressVisible);
}

TEST_F(ApplyTemplateTest, APlanThatMakesNoWeeksIsRefusedBeforeAnyFile) {
    Save(EveryDay({1}));
    // Each plan has one fault: 01/04/27 is a Monday, 0 and 53 lie just outside the range, and the
    // others name a department, folder or template that does not exist. An empty folder stands for
    // the fixture's own and is filled in below.
    const struct {
        TemplatePlan plan;
        const char* refusal;
    } cases[] = {
        {{u"Every day"_s, 0, Day("01/04/27"), 1, {}}, "Sunday"},
        {{u"Every day"_s, 0, Day("01/03/27"), 0, {}}, "1 to 52"},
        {{u"Every day"_s, 0, Day("01/03/27"), 53, {}}, "1 to 52"},
        {{u"Every day"_s, 1, Day("01/03/27"), 1, {}}, "no such department"},
        {{u"Every day"_s, 0, Day("01/03/27"), 1, u"missing"_s}, "does not exist"},
        {{u"Winter"_s, 0, Day("01/03/27"), 1, {}}, "No template"},
    };
    // Copied because the table is const and the folder is set on the plan.
    for (auto c : cases) {
        SCOPED_TRACE(c.refusal);
        if (c.plan.folder.isEmpty())
            c.plan.folder = out;
        else
            c.plan.folder = app.path(c.plan.folder);
        const TemplateRun run = ApplyTemplate(app.ctx, c.plan, {});
        ASSERT_TRUE(run.error);
        EXPECT_TRUE(run.error->message().contains(QLatin1String(c.refusal))) << Text(*run.error);
        // Checked in the fixture's folder for each plan, so a refusal that came after the first
        // file would show.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    }
}

}  // namespace
}  // namespace qv
