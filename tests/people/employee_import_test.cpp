/*
 * Follows a CSV file of employees from its bytes to stored records. ParseCsv splits the text,
 * GuessMapping ties headings to fields, and CheckImport turns rows into records and problems
 * without writing. ImportEmployees then takes that check and updates the files, the tables and the
 * rows of an open week. A check is made against the tables as they stand, so OpenShop has to run
 * first, and a check that the files have since outrun must be refused. Rows are numbered as in the
 * file, with the heading as row 1.
 */
#include "people/employee_import.h"

#include "model/config_file.h"
#include "model/format.h"
#include "people/employees.h"
#include "program/schedule_grid.h"
#include "schedule/week_build.h"
#include "support/people_fixture.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

// Two employees (ids 1 and 2, last id 5), two departments, and defaults
// that a field without a column takes.
void OpenShop(test::TestApp& app) {
    // Ann's numbers are there to clash with: a later test gives the same Social Security number
    // without dashes and the same ID number in lower case, and both must count as hers.
    EmployeeRecord ann = Person(u"Adams", u"Ann", 1);
    ann.socialSecurity.set(u"123-45-6789");
    ann.idNumber.set(u"A-1");
    test::Hire(app, {ann, Person(u"Baker", u"Bob", 2)}, 5);
    Tables& t = app.t;
    t.DeptCount = 2;
    t.DeptNames = {u"Sales"_s, u"Kitchen"_s};
    t.DeptBudgets = {0, 0};
    // In order: wage, fewest and most hours a week, fewest and most hours a day, most days a week.
    // A row without such cells comes out with 7.25, 10, 40, 4, 8 and 5.
    t.EmpDefaults.texts = {u"7.25"_s, u"10"_s, u"40"_s, u"4"_s, u"8"_s, u"5"_s};
    t.EmpDefaults.dept = 1;
    // Full time, part time, hourly, salaried and commission, in this order.
    t.EmpDefaults.options = {kFalse, kTrue, kTrue, kFalse, kFalse};
}

// Uses the guessed mapping, so the headings a test writes also decide which fields are filled. The
// app is const because a check only reads the tables; writing is left to ImportEmployees.
ImportCheck Check(const test::TestApp& app, const QByteArray& csvBytes) {
    const Result<CsvTable> csv = ParseCsv(csvBytes);
    EXPECT_TRUE(csv);
    return CheckImport(app.t, *csv, GuessMapping(csv->header));
}

// One problem a line, so that a failure shows them as text.
std::string Problems(const ImportCheck& check) {
    QStringList texts;
    for (const ImportProblem& p : check.problems)
        texts << p.text();
    return texts.join(u'\n').toStdString();
}

TEST(EmployeeImport, HeadingsFindTheirFields) {
    const QStringList header{u"Employee #"_s, u"Surname"_s, u"Given Name"_s, u"Name"_s,     u"S.S.N."_s,
                             u"Pay Rate"_s,   u"DOB"_s,     u"Dept."_s,      u"Pay Type"_s, u"Notes"_s};
    const ImportMapping m = GuessMapping(header);
    EXPECT_EQ(m[ImportField::IdNumber], 0);
    EXPECT_EQ(m[ImportField::LastName], 1);  // "Surname" before a bare "Name"
    EXPECT_EQ(m[ImportField::FirstName], 2);
    EXPECT_EQ(m[ImportField::SocialSecurity], 4);
    EXPECT_EQ(m[ImportField::Wage], 5);
    EXPECT_EQ(m[ImportField::BirthDate], 6);
    EXPECT_EQ(m[ImportField::Department], 7);
    EXPECT_EQ(m[ImportField::PayType], 8);
    EXPECT_EQ(m[ImportField::City], -1);

    // The command line's pairs, by heading or column number; a column fills
    // one field.
    ImportMapping mapped = m;
    // Column numbers count from 1 while the mapping counts from 0, so city=10 gives 9, the Notes
    // column. Headings match without regard to case (name finds Name at 3), and a dash unties a
    // field from its column.
    ASSERT_TRUE(ApplyMappingText(header, u"last=name, city=10, id=-"_s, mapped));
    EXPECT_EQ(mapped[ImportField::LastName], 3);
    EXPECT_EQ(mapped[ImportField::City], 9);
    EXPECT_EQ(mapped[ImportField::IdNumber], -1);
    const Status unknownField = ApplyMappingText(header, u"colour=Notes"_s, mapped);
    ASSERT_FALSE(unknownField);
    EXPECT_TRUE(unknownField.error().reason.contains(u"paytype"_s));
    const Status unknownColumn = ApplyMappingText(header, u"city=Town"_s, mapped);
    ASSERT_FALSE(unknownColumn);
    EXPECT_TRUE(unknownColumn.error().reason.startsWith(u"The file has no column \"Town\""_s));
}

TEST(EmployeeImport, EveryProblemIsNamedByRowColumnAndReason) {
    test::TestApp app;
    OpenShop(app);
    // Semicolons separate the cells, which leaves the comma in 12,50 free to be a decimal sign.
    // Chen is row 2 and the nameless employee row 9; the blank line gives neither a record nor a
    // problem but still counts as row 8.
    const ImportCheck check =
        Check(app,
              "Last Name;First Name;SSN;ID;Wage;Hire Date;Department;Pay Type;Max. Days/Week\n"
              "Chen;Cy;;;12,50;2021-03-15;kitchen;Salaried;5\n"  // right
              "Doe;Di;123456789;;x;02/30/2021;Stock;Weekly;8\n"  // four problems
              "Eaton;Ed;;a-1;;;;;\n"                             // an existing ID number
              "A name far too long for its field;;;;;;;;\n"      // 33 characters
              "Fox;Fay;555-11-2222;F9;;;;;\n"                    // right
              "Gray;Gus;555112222;f9;;;;;\n"                     // the SSN and ID of row 6
              ";;;;;;;;\n"                                       // blank, skipped
              ";;;;9;;;;\n");                                    // no name
    // The order is compared too. Row 3 shows that checking goes on after a row's first problem, so
    // one pass names them all.
    EXPECT_EQ(
        Problems(check),
        QStringList(
            {
                u"Row 3, SSN: an employee with Social Security number 123456789 exists already."_s,
                u"Row 3, Wage: \"x\" is no number."_s,
                u"Row 3, Hire Date: \"02/30/2021\" is no date (month/day/year)."_s,
                u"Row 3, Department: there is no department \"Stock\"."_s,
                u"Row 3, Pay Type: \"Weekly\" is not Hourly, Salaried or Commission."_s,
                u"Row 3, Max. Days/Week: \"8\" is no whole number from 0 to 7."_s,
                u"Row 4, ID: an employee with ID number a-1 exists already."_s,
                u"Row 5, Last Name: \"A name far too long for its field\" is longer than the field's 20 "
                "characters."_s,
                u"Row 7, SSN: row 6 has the Social Security number 555112222 too."_s,
                u"Row 7, ID: row 6 has the ID number f9 too."_s,
                u"Row 9: The employee has no name."_s,
            })
            .join(u'\n')
            .toStdString());
    // Counts rows, not problems: rows 3, 4, 5, 7 and 9 are bad, though together they give eleven
    // problems. A clash within the file is charged to the later row, so row 6 stays good.
    EXPECT_EQ(check.badRows, 5);
    EXPECT_EQ(check.goodRows, (std::vector<int>{2, 6}));
    ASSERT_EQ(check.records.size(), 2U);

    // What the cells give, and what fields without a cell take.
    const EmployeeRecord& chen = check.records[0];
    EXPECT_EQ(chen.wage, 12.5F);
    EXPECT_EQ(chen.hireDate.text(), u"03/15/21"_s);
    EXPECT_EQ(chen.dept, 1);
    // The defaults say hourly, so a Salaried cell must clear that flag as well as set its own.
    EXPECT_EQ((std::array{chen.hourly, chen.salaried, chen.commission}),
              (std::array<std::int16_t, 3>{kFalse, kTrue, kFalse}));
    EXPECT_EQ(chen.maxDays, 5);
    const EmployeeRecord& fox = check.records[1];
    EXPECT_EQ(fox.wage, 7.25F);
    EXPECT_EQ(fox.dept, 1);
    EXPECT_EQ((std::array{fox.fullTime, fox.partTime, fox.hourly}),
              (std::array<std::int16_t, 3>{kFalse, kTrue, kTrue}));
    EXPECT_EQ((std::array{fox.minWeekHours, fox.maxWeekHours, fox.minDayHours, fox.maxDayHours, fox.maxDays}),
              (std::array<std::int16_t, 5>{10, 40, 4, 8, 5}));
    EXPECT_EQ(fox.autoSched, kTrue);
    // Times are counted in half hours from midnight: 18 is 9:00 and 34 is 17:00. The flag is off,
    // so the day is unavailable although it keeps its hours.
    for (const DayAvailability& day : fox.permAvail)
        EXPECT_EQ(day, (DayAvailability{kFalse, 18, 34}));
    EXPECT_EQ(fox.weekAvail, fox.permAvail);
}

TEST(EmployeeImport, CellsOfEveryRegionReadAsTheirValues) {
    struct Case {
        const char* cell;
        float wage;
    };
    // Where both signs occur, the last one is the decimal sign: 1,234.50 and 1.234,50 are both
    // 1234.5. A lone comma is settled by the digits after it: two make 12,50 into 12.5, three make
    // 1,250 into 1250.
    const Case wages[] = {{"12.50", 12.5F},      {"$12.50", 12.5F},     {"12,50 €", 12.5F},
                          {"1,234.50", 1234.5F}, {"1.234,50", 1234.5F}, {"1,250", 1250.0F},
                          {"0", 0.0F},           {".5", 0.5F}};
    test::TestApp app;
    OpenShop(app);
    for (const Case& c : wages) {
        SCOPED_TRACE(c.cell);
        // Tabs separate the cells, since a comma would split values such as 12,50 in two.
        const ImportCheck check = Check(app, QByteArray("Last\tWage\nX\t") + c.cell + "\n");
        ASSERT_EQ(check.records.size(), 1U) << Problems(check);
        EXPECT_EQ(check.records[0].wage, c.wage);
    }
    // A negative number is refused as a wage, and 1e400 is past the range even of a double.
    const char* notWages[] = {"12.5.0x", "-3", "ten", "1e400"};
    for (const char* cell : notWages) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(Check(app, QByteArray("Last\tWage\nX\t") + cell + "\n").badRows, 1);
    }
    struct DateCase {
        const char* cell;
        const char* stored;  // nullptr: no date
    };
    // The separator decides the order: slashes mean month/day/year, dots day.month.year and dashes
    // year-month-day. 02/29 stands in 2024, a leap year, but not in 2023, and 13/01/2020 is
    // refused instead of being turned round into 13 January.
    const DateCase dates[] = {{"7/4/1996", "07/04/96"},   {"1996-07-04", "07/04/96"},
                              {"04.07.1996", "07/04/96"}, {"02/29/2024", "02/29/24"},
                              {"02/29/2023", nullptr},    {"13/01/2020", nullptr},
                              {"July 4", nullptr},        {"1/2/345", nullptr}};
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.cell);
        const ImportCheck check = Check(app, QByteArray("Last,Birth Date\nX,") + c.cell + "\n");
        if (c.stored) {
            ASSERT_EQ(check.records.size(), 1U);
            EXPECT_EQ(check.records[0].birthDate.text(), QLatin1String(c.stored));
        } else {
            EXPECT_EQ(check.badRows, 1);
        }
    }
}

TEST(EmployeeImport, EachDaysAvailabilityReadsAsItsSlots) {
    struct Case {
        const char* cell;
        std::optional<DayAvailability> day;  // none: a problem
    };
    // A time becomes its hours times two, so 17:30 gives 35. Midnight as an end is 48, not 0,
    // which keeps the end after the start. 5pm-9am runs backwards, 9:15 falls between two half
    // hours and 13pm is no hour, so each is a problem.
    const Case cases[] = {
        {"9:00a-5:30p", DayAvailability{kTrue, 18, 35}},
        {"9am - 5pm", DayAvailability{kTrue, 18, 34}},
        {"09:00-17:30", DayAvailability{kTrue, 18, 35}},
        {"12:00a-12:00p", DayAvailability{kTrue, 0, 24}},
        {"6p-12a", DayAvailability{kTrue, 36, 48}},  // to midnight
        {"0:00-24:00", DayAvailability{kTrue, 0, 48}},
        {"off", DayAvailability{kFalse, 18, 34}},
        {"5pm-9am", std::nullopt},
        {"9:15a-5p", std::nullopt},
        {"13pm-2pm", std::nullopt},
        {"mornings", std::nullopt},
    };
    test::TestApp app;
    OpenShop(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const ImportCheck check = Check(app, QByteArray("Last,Tuesday\nX,") + c.cell + "\n");
        if (!c.day) {
            EXPECT_EQ(check.badRows, 1);
            continue;
        }
        ASSERT_EQ(check.records.size(), 1U) << Problems(check);
        const EmployeeRecord& r = check.records[0];
        EXPECT_EQ(r.permAvail[2], *c.day);
        EXPECT_EQ(r.permAvail[1], (DayAvailability{kFalse, 18, 34}));  // Monday: no column, the default
        EXPECT_EQ(r.weekAvail, r.permAvail);
    }
}

TEST(EmployeeImport, AllRowsAreWrittenInOneGoWithTheNextIds) {
    test::TestApp app;
    OpenShop(app);
    // The shop's last id is 5 although only 1 and 2 are in use, so the new employees must get 6, 7
    // and 8; counting on from the highest id in the table would give 3.
    const ImportCheck check = Check(app, "Last Name,First Name,Wage\nChen,Cy,9\nDunn,Di,11\nEaton,Ed,13\n");
    ASSERT_TRUE(check.problems.empty());
    const Result<int> imported = ImportEmployees(app.ctx, check, false);
    ASSERT_TRUE(imported) << imported.error().message().toStdString();
    EXPECT_EQ(*imported, 3);

    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 5);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::LastEmpId).toInt16(), 8);
    const std::vector<EmployeeRecord> stored = test::Stored(app, 5);
    ASSERT_EQ(stored.size(), 5U);
    EXPECT_EQ(stored[0].lastName.text(), u"Adams"_s);
    EXPECT_EQ(DisplayName(stored[3]), u"Dunn, Di "_s);
    EXPECT_EQ((std::array{stored[2].empId, stored[3].empId, stored[4].empId}),
              (std::array<std::int16_t, 3>{6, 7, 8}));
    EXPECT_EQ(stored[4].wage, 13.0F);
    EXPECT_EQ(app.t.EmpCount, 5);
    EXPECT_EQ(app.t.EmpTable, stored);
    EXPECT_EQ(app.t.LastEmpId, 8);
}

TEST(EmployeeImport, NothingIsWrittenWhileARowIsWrongUnlessTheWrongOnesAreSkipped) {
    test::TestApp app;
    OpenShop(app);
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    const QByteArray cfg = test::FileBytes(app.t.CfgFile);
    const ImportCheck check = Check(app, "Last Name,Wage\nChen,9\nDunn,lots\n");
    ASSERT_EQ(check.badRows, 1);

    // With false, one bad row holds back the good ones too: Chen's row is right, yet it must not
    // be written.
    const Result<int> refused = ImportEmployees(app.ctx, check, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, u"1 rows have problems; nothing was imported."_s);
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    EXPECT_EQ(test::FileBytes(app.t.CfgFile), cfg);
    EXPECT_EQ(app.t.EmpCount, 2);

    const Result<int> skipped = ImportEmployees(app.ctx, check, true);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(*skipped, 1);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::EmpCount).toInt16(), 3);
    EXPECT_EQ(test::Stored(app, 3)[2].lastName.text(), u"Chen"_s);
    EXPECT_EQ(ImportedText(1, 1), u"Imported 1 employee. Skipped 1 row with problems."_s);
}

TEST(EmployeeImport, AChangeByAnotherProgramRefusesTheImport) {
    test::TestApp app;
    OpenShop(app);
    // The check itself passes. The conflict arises afterwards, so ImportEmployees has to look at
    // the stored count again before it writes.
    const ImportCheck check = Check(app, "Last Name\nChen\n");
    // Another program added an employee since the table was read.
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(CfgRec::EmpCount, TaggedValue::FromInt16(3)));
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    const Result<int> imported = ImportEmployees(app.ctx, check, false);
    ASSERT_FALSE(imported);
    EXPECT_TRUE(imported.error().reason.startsWith(u"Another program has added or removed employees"_s));
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    EXPECT_EQ(app.t.EmpCount, 2);
}

TEST(EmployeeImport, RowsPastTheFilesRoomAreProblems) {
    test::TestApp app;
    OpenShop(app);
    Tables& t = app.t;
    // Leaves room for one employee: Chen in row 2 fits, Dunn in row 3 and Eaton in row 4 do not.
    // The table is resized along with the count so that the two agree.
    t.EmpCount = kMaxEmployees - 1;
    t.EmpTable.resize(static_cast<size_t>(t.EmpCount));
    ImportCheck check = Check(app, "Last Name\nChen\nDunn\nEaton\n");
    EXPECT_EQ(check.records.size(), 1U);
    EXPECT_EQ(check.badRows, 2);
    ASSERT_EQ(check.problems.size(), 2U);
    EXPECT_EQ(check.problems[0].row, 3);
    EXPECT_TRUE(check.problems[0].reason.startsWith(u"The employee file holds at most 32767 employees"_s));

    // Ids run out before the count does.
    t.EmpCount = 2;
    t.EmpTable.resize(2);
    // One id is left: Chen takes 32767, the largest 16-bit signed integer, and there is none for
    // Dunn.
    t.LastEmpId = 32766;
    check = Check(app, "Last Name\nChen\nDunn\n");
    EXPECT_EQ(check.records.size(), 1U);
    EXPECT_EQ(check.badRows, 1);
}

TEST(EmployeeImport, AFileOfManyWrongRowsListsTheFirstProblemsAndCountsTheRest) {
    test::TestApp app;
    OpenShop(app);
    QByteArray csv = "Last Name,Wage\n";
    for (int i = 0; i < 1500; ++i)
        csv += "X,none\n";
    const ImportCheck check = Check(app, csv);
    // Problems past the limit of the list are still counted: 1500 less the 500 unlisted leaves
    // 1000 listed. So badRows, not the length of the list, tells how many rows are wrong.
    EXPECT_EQ(check.badRows, 1500);
    ASSERT_EQ(check.problems.size(), static_cast<size_t>(kListedImportProblems));
    EXPECT_EQ(check.unlistedProblems, 500);
    EXPECT_EQ(check.problems.back().row, kListedImportProblems + 1);
}

TEST(EmployeeImport, AnOpenWeekGetsARowForEveryImportedEmployee) {
    test::TestApp app;
    OpenShop(app);
    Tables& t = app.t;
    // The week is for department 0, Sales. Chen belongs to it and Dunn of Kitchen does not, but
    // both get a row.
    t.SchedDept = 0;
    t.WeekStart = u"03/01/26"_s;
    NewSchedule(app.ctx);
    ASSERT_TRUE(t.WeekOpen);
    // Cleared so that the last check shows the import itself marking the week as changed.
    t.Dirty = false;
    const ImportCheck check = Check(app, "Last Name,First Name,Department\nChen,Cy,Sales\nDunn,Di,Kitchen\n");
    ASSERT_TRUE(ImportEmployees(app.ctx, check, false));
    EXPECT_EQ(t.SchedEmpCount, 4);
    ASSERT_EQ(t.SchedEmp.size(), 4U);
    ASSERT_EQ(t.Sched.size(), 4U);
    EXPECT_EQ(t.SchedEmp[3].empId, t.EmpTable[3].empId);
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + 2, 0), u"Chen, Cy "_s);
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + 3, 0), u"*Dunn, Di "_s);  // of another department
    EXPECT_EQ(app.grid.text(t.FirstEmpRow + 3, 8), u"0"_s);
    EXPECT_TRUE(t.Dirty);
}

}  // namespace
}  // namespace qv
