/*
 * Drives the adding, editing and removing of employees through the calls behind the dialogs, then
 * compares the tables, the employee and configuration files and the open week's grid.
 * CreateEmployee spends an id and puts a record in the table; SaveEmployeeDialog writes record and
 * count, or CancelEmployeeDialog takes the record out again. CurEmp names the employee that
 * loading, saving and removing work on, so it must be set before them; CreateEmployee sets it
 * itself. The last tests run two programs on one folder, where stale tables must lead to a refusal
 * or to a write that keeps the other program's changes.
 */
#include "people/employees.h"

#include "model/format.h"
#include "people/availability.h"
#include "people/employee_list.h"
#include "program/schedule_grid.h"
#include "schedule/file_commands.h"
#include "schedule/week_build.h"
#include "support/file_size_limit.h"
#include "support/people_fixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

// Saves the defaults, empties them in memory and loads them again, so a test that uses them
// depends on the round trip through the file. A failed ASSERT leaves only this helper, not the
// calling test.
void WriteDefaults(test::TestApp& app) {
    Tables& t = app.t;
    t.EmpDefaults.texts = {u"7.25"_s, u"10"_s, u"40"_s, u"4"_s, u"8"_s, u"5"_s};
    t.EmpDefaults.dept = 1;
    t.EmpDefaults.options = {kFalse, kTrue, kTrue, kFalse, kFalse};  // part time, hourly
    ASSERT_TRUE(SaveEmployeeDefaults(static_cast<const Tables&>(t)));
    t.EmpDefaults = {};
    ASSERT_TRUE(LoadEmployeeDefaults(t));
}

// A new week of the department 0 over the employee table, as New Schedule
// builds it.
void OpenNewWeek(test::TestApp& app) {
    // Department and week start must be set before NewSchedule builds the week, and the employees
    // must be hired by then, as each gets a row.
    app.t.SchedDept = 0;
    app.t.WeekStart = u"03/01/26"_s;
    NewSchedule(app.ctx);
    ASSERT_TRUE(app.t.WeekOpen);
}

TEST(Employees, AddStartsFromTheDefaultsAndOkWritesRecordAndCount) {
    test::TestApp app;
    test::Hire(app, {}, 0);
    WriteDefaults(app);

    EmployeeDialogs dialogs;
    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    Tables& t = app.t;
    ASSERT_EQ(t.EmpCount, 1);
    EXPECT_EQ(t.CurEmp, 0);
    const EmployeeRecord& e = t.EmpTable[0];
    EXPECT_EQ(e.empId, 1);
    EXPECT_EQ(e.wage, 7.25F);
    EXPECT_EQ((std::array{e.fullTime, e.partTime, e.hourly, e.salaried, e.commission}),
              (std::array<std::int16_t, 5>{kFalse, kTrue, kTrue, kFalse, kFalse}));
    EXPECT_EQ(e.autoSched, kTrue);
    EXPECT_EQ(e.dept, 1);
    EXPECT_EQ((std::array{e.minWeekHours, e.maxWeekHours, e.minDayHours, e.maxDayHours, e.maxDays}),
              (std::array<std::int16_t, 5>{10, 40, 4, 8, 5}));
    for (const DayAvailability& day : e.permAvail)
        EXPECT_EQ(day, (DayAvailability{kFalse, 18, 34}));
    EXPECT_EQ(e.weekAvail, e.permAvail);
    EXPECT_EQ(dialogs.sheet.text[0], QString());
    EXPECT_EQ(dialogs.sheet.text[EmployeeSheet::kWage], u"7.25"_s);
    // The id is spent at once; the employee reaches the files with OK.
    EXPECT_EQ(test::CfgRecord(app, CfgRec::LastEmpId).toInt16(), 1);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 0);

    dialogs.sheet.text[0] = u"Smith"_s;
    ASSERT_TRUE(SaveEmployeeDialog(app.ctx, dialogs));
    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 1);
    const auto stored = test::Stored(app, 1);
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0], t.EmpTable[0]);
    // The name field is fixed at 20 characters and padded with blanks: Smith plus 15. raw() shows
    // the padding that text() leaves out.
    EXPECT_EQ(stored[0].lastName.raw(), u"Smith               "_s);
    // A record takes 512 bytes with nothing before or after it, so the size of the file tells the
    // number of records.
    EXPECT_EQ(test::FileBytes(t.DatFile).size(), 512);
}

TEST(Employees, CancelledAddLeavesTheFilesAsTheyWereButSpendsTheId) {
    test::TestApp app;
    // A new id follows the last id, not the count: 7 gives 8, and once the cancelled add has spent
    // that, the next is 9.
    test::Hire(app, {Person(u"Adams", u"Ann", 4), Person(u"Baker", u"Bob", 7)}, 7);
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    const std::vector<EmployeeRecord> table = app.t.EmpTable;

    EmployeeDialogs dialogs;
    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    EXPECT_EQ(app.t.EmpCount, 3);
    CancelEmployeeDialog(app.ctx, dialogs);

    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 2);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::LastEmpId).toInt16(), 8);
    EXPECT_EQ(app.t.EmpCount, 2);
    EXPECT_EQ(app.t.SchedEmpCount, 2);
    EXPECT_EQ(app.t.EmpTable, table);

    // The next employee gets the id after the spent one.
    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    EXPECT_EQ(app.t.EmpTable.back().empId, 9);
}

TEST(Employees, AnOpenWeekFollowsAnAddAndACancelledAdd) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Main"_s};
    app.t.DeptBudgets = {0};
    OpenNewWeek(app);
    Tables& t = app.t;
    t.Dirty = false;
    const int row = t.FirstEmpRow + 2;
    const int gridRows = app.grid.rowCount();

    EmployeeDialogs dialogs;
    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    EXPECT_EQ(t.SchedEmpCount, 3);
    EXPECT_EQ(app.grid.rowCount(), gridRows + 1);
    EXPECT_EQ(app.grid.text(row, 1), kUnavailableMark);  // a new employee is available on no day
    EXPECT_TRUE(t.Dirty);
    CancelEmployeeDialog(app.ctx, dialogs);
    EXPECT_EQ(t.SchedEmpCount, 2);
    EXPECT_EQ(t.SchedEmp.size(), 2U);
    EXPECT_EQ(t.Sched.size(), 2U);
    EXPECT_EQ(app.grid.text(row, 0), QString());
    EXPECT_EQ(app.grid.text(row, 1), QString());
    EXPECT_EQ(app.grid.rowCount(), gridRows);
    // The cancel also undoes the mark that the add made, since the week is again what it was
    // before.
    EXPECT_FALSE(t.Dirty);

    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    dialogs.sheet.text[0] = u"Chen"_s;
    dialogs.sheet.text[1] = u"Cy"_s;
    ASSERT_TRUE(SaveEmployeeDialog(app.ctx, dialogs));
    EXPECT_EQ(t.SchedEmpCount, 3);
    EXPECT_EQ(t.SchedEmp[2].empId, t.EmpTable[2].empId);
    EXPECT_EQ(app.grid.text(row, 0), u"Chen, Cy "_s);
    EXPECT_EQ(app.grid.text(row, 9), app.regional.money(0));
    EXPECT_EQ(app.grid.text(row, 13), u"Auto"_s);
    EXPECT_EQ(app.grid.text(row, 8), u"0"_s);  // its hours
    EXPECT_TRUE(t.Dirty);
}

// A new employee available Monday to Friday showed "**" on all seven days:
// his week kept the empty availability he was created with.
TEST(Employees, ANewEmployeesWeekStartsFromThePermanentAvailabilityOfHisSheet) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1)}, 1);
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Main"_s};
    app.t.DeptBudgets = {0};
    OpenNewWeek(app);
    Tables& t = app.t;
    const int row = t.FirstEmpRow + 1;

    EmployeeDialogs dialogs;
    ASSERT_TRUE(CreateEmployee(app.ctx, dialogs));
    // Days 1 to 5 are Monday to Friday, set to 9:00-17:00; Sunday (0) and Saturday (6) stay
    // unavailable, as in any new record.
    Availability weekdays = dialogs.permanent;
    for (size_t d = 1; d <= 5; ++d)
        weekdays[d] = {kTrue, 18, 34};
    // Changes the new employee's record in the table only; the write to the file waits for
    // SaveEmployeeDialog.
    StorePermanentAvailability(t, weekdays);
    dialogs.sheet.text[0] = u"Chen"_s;
    ASSERT_TRUE(SaveEmployeeDialog(app.ctx, dialogs));

    for (int d = 0; d < 7; ++d) {
        const bool away = d == 0 || d == 6;
        // Column 0 holds the name, so day d is in column d + 1: Monday in 2, Saturday in 7.
        EXPECT_EQ(app.grid.text(row, d + 1), away ? kUnavailableMark : QString()) << d;
        EXPECT_EQ(t.AvailFlag[1][static_cast<size_t>(d)], away ? kFalse : kTrue) << d;
    }
    EXPECT_EQ(app.grid.note(row, 7), u"Not available on Saturday (permanent availability)"_s);
    EXPECT_EQ(app.grid.note(row, 2), QString());
    EXPECT_EQ(test::Stored(app, 2)[1].weekAvail, weekdays);
}

TEST(Employees, RemovingTheOnlyEmployeeDeletesTheFile) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1)}, 1);
    app.t.CurEmp = 0;
    ASSERT_TRUE(RemoveEmployee(app.ctx));
    // With no employee left, the file goes away altogether instead of staying at zero bytes.
    EXPECT_FALSE(QFileInfo::exists(app.t.DatFile));
    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 0);
    EXPECT_EQ(app.t.EmpCount, 0);
    EXPECT_TRUE(app.t.EmpTable.empty());
}

TEST(Employees, RemovingAnEmployeeTakesItsRowShiftsAndCoverageOutOfTheWeek) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2), Person(u"Chen", u"Cy", 3)}, 3);
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Main"_s};
    app.t.DeptBudgets = {0};
    OpenNewWeek(app);
    Tables& t = app.t;
    // Baker works Monday's shift 1.
    t.Sched[1][1] = {kTrue, 18, 34, 1};
    // These fields are set by hand and have to agree with the shift: 18 to 34 is 16 half hours, so
    // 8 hours. Coverage is indexed by day, then by shift less one, so Monday's shift 1 is [1][0],
    // and the removal must bring it back to 0.
    t.EmpHours[1] = 8;
    t.Coverage[1][0] = 1;
    app.grid.setText(t.FirstEmpRow + 1, 2, u"9:00a-5:00p"_s);
    t.Dirty = false;

    t.CurEmp = 1;
    ASSERT_TRUE(RemoveEmployee(app.ctx));
    const auto stored = test::Stored(app, 2);
    EXPECT_EQ(stored[0].empId, 1);
    EXPECT_EQ(stored[1].empId, 3);
    EXPECT_EQ(test::FileBytes(t.DatFile).size(), 2 * 512);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 2);
    EXPECT_EQ(t.SchedEmpCount, 2);
    EXPECT_EQ(t.SchedEmp[1].empId, 3);
    EXPECT_EQ(t.Coverage[1][0], 0);
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + 1, 0), u"Chen, Cy "_s);
    // This row now belongs to Chen, who has no shift on Monday; Baker's text must not stay behind
    // under the new name.
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + 1, 2), QString());
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + 2, 0), QString());
    EXPECT_TRUE(t.Dirty);
}

// The rows left after a removal show as opening the saved week shows them:
// names, shifts, unavailable days, requirements, coverage and totals.
TEST(Employees, TheWeekLeftAfterARemovalShowsAsItsFileOpens) {
    test::TestApp app;
    std::vector<EmployeeRecord> staff = {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2),
                                         Person(u"Chen", u"Cy", 3), Person(u"Diaz", u"Di", 4)};
    staff[3].weekAvail[2].flag = kFalse;  // Diaz cannot come on Tuesday
    test::Hire(app, staff, 4);
    app.t.DeptCount = 1;
    app.t.DeptNames = {u"Main"_s};
    app.t.DeptBudgets = {0};
    OpenNewWeek(app);
    Tables& t = app.t;
    // Adams, Baker and Chen work the same Monday shift, which makes its coverage 3; taking Baker
    // out must leave 2. Diaz has no shift and brings in the mark of an unavailable day instead.
    for (size_t e : {0U, 1U, 2U}) {
        t.Sched[e][1] = {kTrue, 18, 34, 1};  // Monday 9:00a-5:00p
        t.EmpHours[e] = 8;
        t.Coverage[1][0] += 1;
    }

    t.CurEmp = 1;
    ASSERT_TRUE(RemoveEmployee(app.ctx));
    // Collects the texts row after row, so two lists are equal only if the number of rows and the
    // text of each cell agree.
    auto texts = [&app] {
        QStringList cells;
        for (int row = 0; row < app.grid.rowCount(); ++row)
            for (int col = 0; col < ScheduleGrid::kColumns; ++col)
                cells << app.grid.text(row, col);
        return cells;
    };
    const QStringList rebuilt = texts();
    const QString file = app.path(u"left.sch"_s);
    // Answers the file prompt of SaveScheduleAs, so it has to be set before that call.
    app.prompts.chooseFile(file);
    ASSERT_TRUE(SaveScheduleAs(app.ctx));
    // The grid drawn from the saved file is the measure: a cell that the removal forgot to redraw
    // would differ from it.
    OpenSchedule(app.ctx, file);
    ASSERT_TRUE(t.WeekOpen);
    EXPECT_EQ(rebuilt, texts());
}

TEST(Employees, TheWageIsTheLeadingNumberOfItsText) {
    // Reading stops where the number ends, so "7.25 an hour" gives 7.25. Leading blanks are
    // skipped, and a text that does not start with a number gives 0 instead of an error.
    const struct {
        const char16_t* text;
        float wage;
    } cases[] = {{u"7.25 an hour", 7.25F}, {u"no wage", 0}, {u"  12", 12}, {u"", 0}};
    for (const auto& c : cases) {
        EmployeeSheet sheet;
        sheet.text[EmployeeSheet::kWage] = QString::fromUtf16(c.text);
        EmployeeRecord r;
        ApplySheet(sheet, r);
        EXPECT_EQ(r.wage, c.wage) << QString::fromUtf16(c.text).toStdString();
    }
    // Texts longer than their fields are cut; the sheet shows them as stored.
    EmployeeSheet sheet;
    sheet.text[2] = u"ABC"_s;
    EmployeeRecord r;
    ApplySheet(sheet, r);
    EXPECT_EQ(SheetOf(r).text[2], u"AB"_s);
    // An empty name comes back as 20 blanks, since SheetOf shows the padded field.
    EXPECT_EQ(SheetOf(r).text[0], QString(20, u' '));
}

TEST(Employees, CancelOnAnEditedEmployeeDropsTheSubDialogsChanges) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1)}, 1);
    app.t.CurEmp = 0;
    EmployeeDialogs dialogs;
    ASSERT_TRUE(LoadEmployeeDialog(app.ctx, dialogs));
    WorkRules rules;
    LoadWorkRules(app.t, rules);
    rules.limits[1] = u"12"_s;
    // The sub-dialogs write straight into the record in the table, where limits[1] becomes the
    // most hours a week, 12. A cancel therefore has to bring back the record as the file holds it.
    StoreWorkRules(app.t, rules);
    Availability days{};
    StorePermanentAvailability(app.t, days);
    EXPECT_EQ(app.t.EmpTable[0].maxWeekHours, 12);
    CancelEmployeeDialog(app.ctx, dialogs);
    EXPECT_EQ(app.t.EmpTable[0], test::Stored(app, 1)[0]);
}

TEST(Employees, AFailedWriteSaysWhichFileAndChangesNothing) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    const QByteArray cfg = test::FileBytes(app.t.CfgFile);
    const std::vector<EmployeeRecord> table = app.t.EmpTable;
    app.t.CurEmp = 1;
    EmployeeDialogs dialogs;
    ASSERT_TRUE(LoadEmployeeDialog(app.ctx, dialogs));
    dialogs.sheet.text[0] = u"Brown"_s;
    {
        // Two records take 1024 bytes, so under a limit of 100 the employee file cannot be written
        // whole. The limit object lives only in this block.
        test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        const Status saved = SaveEmployeeDialog(app.ctx, dialogs);
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().what.contains(u"quorvant.dat"_s)) << saved.error().what.toStdString();
        EXPECT_FALSE(RemoveEmployee(app.ctx));
        EXPECT_FALSE(CreateEmployee(app.ctx, dialogs));
    }
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    EXPECT_EQ(test::FileBytes(app.t.CfgFile), cfg);
    // The name Brown must not stay in the table, and the failed add must leave neither a third
    // record nor a spent id.
    EXPECT_EQ(app.t.EmpTable, table);
    EXPECT_EQ(app.t.EmpCount, 2);
    EXPECT_EQ(app.t.LastEmpId, 2);
}

TEST(Employees, ACountThatCannotBeWrittenPutsTheRemovedRecordBack) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2), Person(u"Chen", u"Cy", 3)}, 3);
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    app.t.CurEmp = 0;
    {
        // The employee file (1.5 kB) can be written, the configuration file
        // (13 kB) cannot.
        test::FileSizeLimit limit(2000);
        ASSERT_TRUE(limit.active());
        // Three records are 1536 bytes, under the limit of 2000, so the employee file can be
        // rewritten without Adams before the count fails. It then has to be written back, or file
        // and count would disagree.
        const Status removed = RemoveEmployee(app.ctx);
        ASSERT_FALSE(removed);
        EXPECT_TRUE(removed.error().what.contains(u"quorvant.cfg"_s));
    }
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    EXPECT_EQ(app.t.EmpCount, 3);
}

TEST(Employees, AFileThatWentMissingIsReportedAndNotMadeAnew) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
    const std::vector<EmployeeRecord> table = app.t.EmpTable;
    ASSERT_TRUE(QFile::remove(app.t.DatFile));
    EmployeeList list;
    // Filling the list reads the file again; when that fails, the table must keep what it had.
    const Status filled = FillEmployeeList(app.ctx, list);
    ASSERT_FALSE(filled);
    EXPECT_TRUE(filled.error().what.contains(u"quorvant.dat"_s));
    EXPECT_EQ(app.t.EmpTable, table);
    app.t.CurEmp = 1;
    EmployeeDialogs dialogs;
    EXPECT_FALSE(LoadEmployeeDialog(app.ctx, dialogs));
    // A save that simply made a new file would leave it without the other employees, so the call
    // has to fail instead.
    EXPECT_FALSE(SaveEmployeeDialog(app.ctx, dialogs));
    EXPECT_FALSE(RemoveEmployee(app.ctx));
    EXPECT_FALSE(QFileInfo::exists(app.t.DatFile));

    // Makes the files again from the kept table, so that next only the configuration file is
    // missing.
    test::Hire(app, table, 2);
    ASSERT_TRUE(QFile::remove(app.t.CfgFile));
    const Status created = CreateEmployee(app.ctx, dialogs);
    ASSERT_FALSE(created);
    EXPECT_TRUE(created.error().what.contains(u"quorvant.cfg"_s));
    EXPECT_FALSE(RemoveEmployee(app.ctx));
    EXPECT_FALSE(SaveEmployeeDefaults(app.t, EmployeeDefaults{}));
    EXPECT_FALSE(QFileInfo::exists(app.t.CfgFile));
    EXPECT_EQ(app.t.EmpCount, 2);
    EXPECT_EQ(test::FileBytes(app.t.DatFile).size(), 2 * 512);
}

TEST(Employees, RereadingTheTableKeepsTheOpenWeeksAvailability) {
    test::TestApp app;
    test::Hire(app, {Person(u"Adams", u"Ann", 1)}, 1);
    // A week opened from a file keeps its availability in the table only.
    app.t.WeekOpen = true;
    app.t.EmpTable[0].weekAvail[2] = {kFalse, 0, 0};
    // Table and file now differ in two ways: the name must be read afresh, while Tuesday's
    // availability (day 2, with Sunday as 0) must survive the reading.
    app.t.EmpTable[0].lastName.set(u"Changed");
    EmployeeList list;
    ASSERT_TRUE(FillEmployeeList(app.ctx, list));
    EXPECT_EQ(app.t.EmpTable[0].lastName.text(), u"Adams"_s);
    EXPECT_EQ(app.t.EmpTable[0].weekAvail[2], (DayAvailability{kFalse, 0, 0}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.name(0), u"Adams, Ann "_s);
}

TEST(EmployeeList, EntriesOfOneNameStayTiedToTheirOwnEmployees) {
    // An entry is an index in this table, a row a place in the sorted list. Sorted, the rows hold
    // entries 3, 1, 0 and 2; the two Ann Smiths keep their table order.
    const std::vector<EmployeeRecord> table{Person(u"Smith", u"Ann", 1), Person(u"baker", u"Bob", 2),
                                            Person(u"Smith", u"Ann", 3), Person(u"Adams", u"Al", 4)};
    EmployeeList list;
    list.fill(table, 4);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.name(0), u"Adams, Al "_s);
    EXPECT_EQ(list.name(1), u"baker, Bob "_s);  // sorted without regard to case
    EXPECT_EQ(list.entry(2), 0);
    EXPECT_EQ(list.entry(3), 2);

    // A rename moves the entry to its place; a removal moves later entries up.
    EmployeeRecord renamed = table[0];
    renamed.lastName.set(u"Young");
    // Young goes to the end, so the rows hold entries 3, 1, 2 and 0, and rename returns the new
    // row.
    EXPECT_EQ(list.rename(0, renamed), 3);
    EXPECT_EQ(list.entry(2), 2);
    // Row 1 and entry 1 are both baker here. Entries above the removed one drop by one, as indexes
    // in the table would: 3, 2, 0 becomes 2, 1, 0.
    list.remove(1);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.entry(0), 2);  // Adams, now entry 2
    EXPECT_EQ(list.entry(1), 1);  // the other Smith, now entry 1
    EXPECT_EQ(list.rowOf(0), 2);
    EXPECT_EQ(list.add(3, Person(u"Baker", u"Bea", 9)), 1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Two programs on one data folder, each with the tables it read at its
// start; the second is made once the first has read them.
class TwoProgramsTest : public ::testing::Test {
protected:
    // The order counts: the employees must be in the folder before Restart makes a second program
    // on it. The tables are copied last, so both programs start from the same two employees and
    // last id 2.
    TwoProgramsTest() {
        test::Hire(first, {Person(u"Adams", u"Ann", 1), Person(u"Baker", u"Bob", 2)}, 2);
        second = test::TestApp::Restart(first);
        second->t = first.t;
    }

    static Status Add(test::TestApp& app, const char16_t* last) {
        EmployeeDialogs dialogs;
        if (Status created = CreateEmployee(app.ctx, dialogs); !created)
            return created;
        dialogs.sheet.text[0] = QString::fromUtf16(last);
        return SaveEmployeeDialog(app.ctx, dialogs);
    }

    // Takes the count from the configuration file, not from first.t, so it shows the folder
    // whichever program wrote last. The id is joined to the name, as in Cole3, to check both at
    // once.
    std::vector<QString> storedNames() const {
        std::vector<QString> names;
        for (const EmployeeRecord& r :
             test::Stored(first, test::CfgRecord(first, CfgRec::EmpCount).toInt16()))
            names.push_back(r.lastName.text() + QString::number(r.empId));
        return names;
    }

    test::TestApp first;
    // Held by pointer because it is made only after first has its files. Being declared after
    // first, it is destroyed before it.
    std::unique_ptr<test::TestApp> second;
};

TEST_F(TwoProgramsTest, AnEmployeeAddedByTheOtherProgramIsNeverWrittenOver) {
    ASSERT_TRUE(Add(first, u"Cole"));
    const QByteArray dat = test::FileBytes(first.t.DatFile);

    // The second program's table is one employee short: its add is refused
    // before it spends an id or writes a record.
    const Status refused = Add(*second, u"Drew");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().reason.contains(u"Another program"_s))
        << refused.error().message().toStdString();
    EXPECT_EQ(test::FileBytes(first.t.DatFile), dat);
    // Still 3, the id that Cole got; a refused add that spent one would make it 4.
    EXPECT_EQ(test::CfgRecord(first, CfgRec::LastEmpId).toInt16(), 3);

    // Its list, opened again, reads the folder as it is; then it adds after
    // the other program's employee, with an id of its own.
    EmployeeList list;
    ASSERT_TRUE(FillEmployeeList(second->ctx, list));
    EXPECT_EQ(list.size(), 3);
    ASSERT_TRUE(Add(*second, u"Drew"));
    EXPECT_EQ(storedNames(), (std::vector{u"Adams1"_s, u"Baker2"_s, u"Cole3"_s, u"Drew4"_s}));
}

TEST_F(TwoProgramsTest, AnAddOrRemoveOverTablesTheOtherProgramChangedIsRefused) {
    // Both start adding; the first finishes first.
    EmployeeDialogs dialogs;
    // Spends id 3 in the shared configuration file, which is why Cole gets 4 below although the
    // first program last read 2. The next id has to come from the file, not from a program's own
    // table.
    ASSERT_TRUE(CreateEmployee(second->ctx, dialogs));
    ASSERT_TRUE(Add(first, u"Cole"));
    dialogs.sheet.text[0] = u"Drew"_s;
    EXPECT_FALSE(SaveEmployeeDialog(second->ctx, dialogs));
    EXPECT_EQ(storedNames(), (std::vector{u"Adams1"_s, u"Baker2"_s, u"Cole4"_s}));

    // The first removes Adams; the second, still seeing him first, removes
    // its second entry, which is no longer Baker's place in the file.
    first.t.CurEmp = 0;
    ASSERT_TRUE(RemoveEmployee(first.ctx));
    CancelEmployeeDialog(second->ctx, dialogs);
    // Entry 1 is Baker in this table but Cole in the file by now. Both sides hold two employees,
    // so the count alone cannot reveal the change; the removal has to compare more than that
    // before it writes.
    second->t.CurEmp = 1;
    EXPECT_FALSE(RemoveEmployee(second->ctx));
    EXPECT_EQ(storedNames(), (std::vector{u"Baker2"_s, u"Cole4"_s}));
}

TEST_F(TwoProgramsTest, WritesOfTheWholeEmployeeFileKeepTheOtherProgramsChanges) {
    ASSERT_TRUE(Add(first, u"Cole"));
    first.t.CurEmp = 0;
    EmployeeDialogs dialogs;
    ASSERT_TRUE(LoadEmployeeDialog(first.ctx, dialogs));
    dialogs.sheet.text[EmployeeSheet::kWage] = u"12.5"_s;
    ASSERT_TRUE(SaveEmployeeDialog(first.ctx, dialogs));

    // The week's availability of Baker, from a table without Cole and with
    // Adams's old wage.
    second->t.CurEmp = 1;
    Availability week = second->t.EmpTable[1].weekAvail;
    week[3] = {kFalse, 0, 0};
    // Writing this table out whole would drop Cole and bring back the old wage, so only Baker's
    // week may go into the records that the file holds now.
    ASSERT_TRUE(SaveWeekAvailability(second->ctx, week));
    const auto stored = test::Stored(first, 3);
    EXPECT_EQ(stored[0].wage, 12.5F);
    EXPECT_EQ(stored[1].weekAvail[3], (DayAvailability{kFalse, 0, 0}));
    EXPECT_EQ(stored[2].lastName.text(), u"Cole"_s);

    // A new week is made from the employees the folder holds now.
    OpenNewWeek(*second);
    EXPECT_EQ(second->t.SchedEmpCount, 3);
    EXPECT_EQ(test::Stored(first, 3)[0].wage, 12.5F);
}

}  // namespace
}  // namespace qv
