/*
 * Checks that the data of a department stays in step across the places that hold it: names and
 * shift requirements in the settings file, count, budgets and default department in the
 * configuration file, department numbers in the employee records, and sales, targets and week
 * files in the database under the department's name. The tests make a change through one call,
 * then compare the tables in memory with what was stored. Departments are indexed from 0 in code
 * but numbered from 1 in the settings keys. A refused or failed change must leave everything as it
 * was.
 */
#include "people/departments.h"

#include "program/data_commit.h"
#include "program/database.h"
#include "program/settings_file.h"
#include "schedule/labour_rules.h"
#include "schedule/sales.h"
#include "support/file_size_limit.h"
#include "support/people_fixture.h"
#include "support/stopped_write.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::StringLiterals;
using test::Person;

// Replaces the whole settings file. The text is flushed when ini goes out of scope, so the caller
// can read the settings right after.
void WriteIni(test::TestApp& app, const QByteArray& text) {
    QFile ini(app.path(u"QUORVANT.INI"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
}

// The fallback text tells a key that was never written from one holding an empty value.
QString Setting(test::TestApp& app, const QString& key) {
    return app.settings.ReadINIString(key, u"(missing)"_s);
}

TEST(Departments, AMissingNameReadsAsMainAndMissingRequirementsAsOne) {
    test::TestApp app;
    app.t.DeptCount = 1;
    LoadDepartments(app.ctx);
    EXPECT_EQ(app.t.DeptNames, std::vector<QString>{u"Main"_s});
    const auto req = ReadShiftRequirements(app.ctx, 0);
    for (const QString& r : req)
        EXPECT_EQ(r, u"1"_s);
}

TEST(Departments, RequirementsAreStoredUnderTheirKeyNumber) {
    test::TestApp app;
    // Department 2 (index 1), Wednesday (day 3), "Shift 2:" (shift 1).
    EXPECT_EQ(RequirementKey(1, 3 * 3 + 1), u"ShiftReq 32"_s);
    std::array<QString, 21> values;
    values.fill(u"2"_s);
    // Index 10 is day 3, shift 1. Each department has 21 keys, so for department index 1 the key
    // is 21 + 10 + 1 = 32.
    values[10] = u"7"_s;
    ASSERT_TRUE(SaveShiftRequirements(app.ctx, 1, values));
    EXPECT_EQ(Setting(app, u"ShiftReq 32"_s), u"7"_s);
    EXPECT_EQ(Setting(app, u"ShiftReq 22"_s), u"2"_s);
    // Key 21 is the last one of the first department, just below the range 22 to 42 being saved.
    EXPECT_EQ(Setting(app, u"ShiftReq 21"_s), u"(missing)"_s);
    EXPECT_EQ(ReadShiftRequirements(app.ctx, 1), values);
}

// A requirement is a number of employees; what follows a leading number is
// kept as typed ("2.5" asks for three, "2 cooks" for two).
TEST(Departments, RequirementsThatDoNotStartWithANumberAreRefusedAndNothingIsWritten) {
    // The field what is compared only for refused texts. Messages quote the text trimmed, so "  x2
    // " appears as "x2". A negative number does start with a number and therefore has a message of
    // its own.
    const struct {
        QString text;
        bool taken;
        QString what;
    } cases[] = {
        {u"abc"_s, false, u"\"abc\" is not a number of employees (Monday, Shift 2)."_s},
        {u"  x2 "_s, false, u"\"x2\" is not a number of employees (Monday, Shift 2)."_s},
        {QString(), false, u"Monday, Shift 2 has no requirement."_s},
        {u"   "_s, false, u"Monday, Shift 2 has no requirement."_s},
        {u"-1"_s, false, u"A shift requirement cannot be negative (Monday, Shift 2)."_s},
        {u"."_s, false, u"\".\" is not a number of employees (Monday, Shift 2)."_s},
        {u"0"_s, true, {}},
        {u" 2"_s, true, {}},
        {u"2.5"_s, true, {}},
        {u".5"_s, true, {}},
        {u"+3"_s, true, {}},
        {u"2 cooks"_s, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new application for each case, so that no key saved by an earlier one is found by a
        // later check.
        test::TestApp app;
        std::array<QString, 21> values;
        values.fill(u"1"_s);
        values[4] = c.text;  // Monday (day 1), "Shift 2:"
        const RequirementProblem problem = CheckShiftRequirements(values);
        // The save is called even when the check has found a problem: it must refuse by itself and
        // with the same message.
        const Status saved = SaveShiftRequirements(app.ctx, 0, values);
        if (c.taken) {
            // An index of -1 means that no problem was found.
            EXPECT_EQ(problem.index, -1);
            ASSERT_TRUE(saved);
            EXPECT_EQ(Setting(app, u"ShiftReq 5"_s), c.text);  // as typed
            continue;
        }
        EXPECT_EQ(problem.index, 4);
        EXPECT_EQ(problem.error.what, c.what);
        EXPECT_FALSE(problem.error.reason.isEmpty());
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().what, c.what);
        // Not even the good ones before it: a department's week is never half saved.
        EXPECT_EQ(Setting(app, u"ShiftReq 1"_s), u"(missing)"_s);
    }
}

TEST(Departments, OnlyTheOpenWeeksDepartmentChangesTheSharedRequirements) {
    test::TestApp app;
    app.t.WeekOpen = true;
    app.t.SchedDept = 0;
    app.t.ShiftReq.fill(u"3"_s);
    // The grid gets its rows first, because saving for the open week's department writes the
    // requirements into row 2.
    app.grid.setRowCount(20);
    std::array<QString, 21> values;
    values.fill(u"5"_s);
    ASSERT_TRUE(SaveShiftRequirements(app.ctx, 1, values));
    EXPECT_EQ(app.t.ShiftReq[0], u"3"_s);
    ASSERT_TRUE(SaveShiftRequirements(app.ctx, 0, values));
    EXPECT_EQ(app.t.ShiftReq[0], u"5"_s);
    // Column 1 is Sunday, showing its three shifts, values 0 to 2.
    EXPECT_EQ(app.grid.text(2, 1), u"  5 / 5 / 5"_s);
}

TEST(Departments, AddRefusesAnEmptyNameAndStartsANewDepartmentClean) {
    test::TestApp app;
    test::Hire(app, {}, 0);
    for (const QString& blank : {QString(), u"   "_s}) {
        const Status added = AddDepartment(app.ctx, blank);
        ASSERT_FALSE(added);
        EXPECT_FALSE(added.error().what.isEmpty());
    }
    EXPECT_EQ(app.t.DeptCount, 0);
    // A budget left behind in the record is not the new department's.
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(CfgRec::Budgets, TaggedValue::FromFloat64(99)));

    ASSERT_TRUE(AddDepartment(app.ctx, u"Sales"_s));
    EXPECT_EQ(app.t.DeptCount, 1);
    EXPECT_EQ(app.t.DeptNames, std::vector<QString>{u"Sales"_s});
    EXPECT_EQ(app.t.DeptBudgets, std::vector<double>{0.0});
    EXPECT_EQ(test::CfgRecord(app, CfgRec::DeptCount).toInt16(), 1);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::Budgets).toDouble(), 0.0);
    EXPECT_EQ(Setting(app, u"Dept 1"_s), u"Sales"_s);
    // Reading a requirement that has no key also gives "1", so the key itself is looked up: a new
    // department has its defaults written out, up to the last of its 21 keys.
    EXPECT_EQ(Setting(app, u"ShiftReq 21"_s), u"1"_s);
}

// Three departments with their names, requirements, budgets and employees.
struct ThreeDepartments {
    test::TestApp app;
    ThreeDepartments() {
        // The last argument is the department index: nobody works in Front, which makes it the one
        // department that can be removed.
        test::Hire(
            app,
            {Person(u"Adams", u"Ann", 1, 1), Person(u"Baker", u"Bob", 2, 2), Person(u"Chen", u"Cy", 3, 2)},
            3);
        // Only the ends of the key ranges are set, 22 and 42 for Kitchen, 43 and 63 for Bar, which
        // is enough to show a range moved by the wrong distance. The keys between them read as
        // "1".
        WriteIni(app,
                 "[Quorvant]\r\nDept 1=Front\r\nDept 2=Kitchen\r\nDept 3=Bar\r\n"
                 "ShiftReq 1=9\r\nShiftReq 22=2\r\nShiftReq 42=4\r\nShiftReq 43=3\r\nShiftReq 63=6\r\n");
        const std::vector<std::pair<int, TaggedValue>> cfg{
            {CfgRec::DeptCount, TaggedValue::FromInt16(3)},
            {CfgRec::Budgets, TaggedValue::FromFloat64(100)},
            {CfgRec::Budgets + 1, TaggedValue::FromFloat64(200)},
            {CfgRec::Budgets + 2, TaggedValue::FromFloat64(300)},
            {CfgRec::DefaultDept, TaggedValue::FromInt16(2)}};
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(ConfigFile(app.t.CfgFile).write(cfg));
        // The counts are read back before the names, because LoadDepartments takes the number of
        // departments from DeptCount.
        EXPECT_TRUE(LoadStartupCounts(app.t));
        EXPECT_TRUE(LoadBudgets(app.t));
        EXPECT_TRUE(LoadEmployeeDefaults(app.t));
        LoadDepartments(app.ctx);
    }
};

TEST(Departments, RemovingTheFirstOfThreeMovesEverythingOfTheOthersUp) {
    ThreeDepartments three;
    test::TestApp& app = three.app;
    // The open week is the bar's, with a copy of one of its employees.
    app.t.WeekOpen = true;
    app.t.SchedDept = 2;
    app.t.SchedEmp = {app.t.EmpTable[1]};
    ASSERT_TRUE(RemoveDepartment(app.ctx, 0));
    EXPECT_EQ(app.t.SchedDept, 1);
    EXPECT_EQ(app.t.SchedEmp[0].dept, 1);
    // The week's department number and its employee copy have changed, so the week counts as
    // unsaved.
    EXPECT_TRUE(app.t.Dirty);

    EXPECT_EQ(app.t.DeptNames, (std::vector<QString>{u"Kitchen"_s, u"Bar"_s}));
    EXPECT_EQ(test::CfgRecord(app, CfgRec::DeptCount).toInt16(), 2);
    auto kitchen = ReadShiftRequirements(app.ctx, 0);
    auto bar = ReadShiftRequirements(app.ctx, 1);
    auto freed = ReadShiftRequirements(app.ctx, 2);
    // Each requirement moves down by 21 keys: Kitchen's 22 and 42 become 1 and 21, Bar's 43 and 63
    // become 22 and 42. Front's 9 is gone.
    EXPECT_EQ(kitchen[0], u"2"_s);
    EXPECT_EQ(kitchen[20], u"4"_s);
    EXPECT_EQ(bar[0], u"3"_s);
    EXPECT_EQ(bar[20], u"6"_s);
    for (const QString& r : freed)
        EXPECT_EQ(r, u"1"_s);
    // Budgets and employees follow their departments.
    EXPECT_EQ(app.t.DeptBudgets, (std::vector<double>{200, 300}));
    EXPECT_EQ(test::CfgRecord(app, CfgRec::Budgets).toDouble(), 200);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::Budgets + 1).toDouble(), 300);
    // The freed budget record is set to zero, not merely left beyond the new count.
    EXPECT_EQ(test::CfgRecord(app, CfgRec::Budgets + 2).toDouble(), 0);
    const auto stored = test::Stored(app, 3);
    // Department indices 1, 2 and 2 each drop by one.
    EXPECT_EQ((std::array{stored[0].dept, stored[1].dept, stored[2].dept}),
              (std::array<std::int16_t, 3>{0, 1, 1}));
    EXPECT_EQ(app.t.EmpTable, stored);
    // The default department was Bar, index 2, and has to follow it to index 1 in memory and in
    // the file.
    EXPECT_EQ(app.t.EmpDefaults.dept, 1);
    EXPECT_EQ(test::CfgRecord(app, CfgRec::DefaultDept).toInt16(), 1);
}

TEST(Departments, ADepartmentWithEmployeesOrTheOpenWeekIsNotRemoved) {
    ThreeDepartments three;
    test::TestApp& app = three.app;
    // Both files are kept byte for byte, so the comparison at the end shows that a refusal leaves
    // no trace in either.
    const QByteArray cfg = test::FileBytes(app.t.CfgFile);
    const QByteArray ini = test::FileBytes(app.path(u"QUORVANT.INI"_s));

    const QString problem = RemoveDepartmentProblem(app.ctx, 2);
    EXPECT_TRUE(problem.contains(u"\"Bar\" still has 2 employees"_s)) << problem.toStdString();
    // The removal makes the same check itself and does not rely on the caller having asked for the
    // problem first.
    EXPECT_FALSE(RemoveDepartment(app.ctx, 2));
    app.t.WeekOpen = true;
    // Front has no employees, so the open week is the only ground for refusing here.
    app.t.SchedDept = 0;
    EXPECT_FALSE(RemoveDepartmentProblem(app.ctx, 0).isEmpty());
    EXPECT_FALSE(RemoveDepartment(app.ctx, 0));
    EXPECT_EQ(test::FileBytes(app.t.CfgFile), cfg);
    EXPECT_EQ(test::FileBytes(app.path(u"QUORVANT.INI"_s)), ini);
    EXPECT_EQ(app.t.DeptCount, 3);
}

TEST(Departments, AFailedRemovalPutsBackWhatItWrote) {
    ThreeDepartments three;
    test::TestApp& app = three.app;
    const QByteArray dat = test::FileBytes(app.t.DatFile);
    const QByteArray cfg = test::FileBytes(app.t.CfgFile);
    {
        // The configuration file (13 kB) can no longer be written; the
        // settings and employee files can.
        test::FileSizeLimit limit(8000);
        // Without a working limit the removal would succeed and the checks below would say nothing
        // about putting things back.
        ASSERT_TRUE(limit.active());
        const Status removed = RemoveDepartment(app.ctx, 0);
        ASSERT_FALSE(removed);
        EXPECT_TRUE(removed.error().what.contains(u"quorvant.cfg"_s));
    }
    // The employee and settings files stayed writable, so whatever the removal had already changed
    // in them must have been restored.
    EXPECT_EQ(test::FileBytes(app.t.DatFile), dat);
    EXPECT_EQ(test::FileBytes(app.t.CfgFile), cfg);
    EXPECT_EQ(Setting(app, u"Dept 1"_s), u"Front"_s);
    EXPECT_EQ(Setting(app, u"ShiftReq 1"_s), u"9"_s);
    // The tables in memory have to agree with the restored files.
    EXPECT_EQ(app.t.DeptCount, 3);
    EXPECT_EQ(app.t.EmpTable[0].dept, 1);
}

// Front becomes Deli, a name whose sales, target and saved week a department
// removed long ago left behind. Stopped before each step of its writes, as a
// kill would, or run through: the next start finds the department under one
// name or the other, and under it Front's sales, target and week file,
// nothing of the old Deli's.
TEST(Departments, ARenamedDepartmentKeepsItsSalesTargetAndWeekFilesWhereverItStops) {
    const QDate sunday(2027, 1, 3);
    const WeekSales front{500.0, {}, {}, {}, {}, {}, 250.0};
    // The result is dropped on purpose: a stopped run has no useful one, and the test judges only
    // what the next start finds.
    const auto rename = [](Context& ctx) {
        ctx.t.DeptNames[0] = u"Deli"_s;
        (void)SaveDepartments(ctx);
    };
    // A first full run only collects the names of the write steps. Their number sets how many
    // stopping points the loop below goes through.
    test::StoppingSteps counted;
    {
        ThreeDepartments three;
        three.app.ctx.writeSteps = &counted;
        rename(three.app.ctx);
    }
    // With no steps counted the loop would do a single complete run and test no stop at all.
    ASSERT_FALSE(counted.names.isEmpty());
    // The bound is inclusive: the last round, where stop equals the number of steps, runs through
    // without stopping.
    for (qsizetype stop = 0; stop <= counted.names.size(); ++stop) {
        SCOPED_TRACE(stop);
        ThreeDepartments three;
        test::TestApp& app = three.app;
        {
            // Opened in a block of its own, so the database is closed again before the rename
            // works on the same file.
            Result<std::unique_ptr<Database>> db = Database::Open(DatabaseFile(app.ctx));
            ASSERT_TRUE(db);
            ASSERT_TRUE(SetWeekSales(**db, u"Front"_s, sunday, front));
            ASSERT_TRUE(SetLabourTarget(**db, u"Front"_s, 25));
            // Front has nothing for the week after, so this leftover of the old Deli would not be
            // overwritten by any value of Front's. It goes only if the rename clears the name
            // first.
            ASSERT_TRUE(SetExpectedSales(**db, u"Deli"_s, sunday.addDays(7), 90.0));
            ASSERT_TRUE(SetLabourTarget(**db, u"Deli"_s, 40));
            ASSERT_TRUE(RecordWeekFile(**db, WeekKey{u"Front"_s, sunday}, u"front-week.sch"_s));
            ASSERT_TRUE(RecordWeekFile(**db, WeekKey{u"Deli"_s, sunday}, u"old-deli-week.sch"_s));
        }
        if (stop < counted.names.size()) {
            ASSERT_TRUE(test::RunStopped(app.ctx, test::StoppingSteps(stop), rename));
        } else {
            rename(app.ctx);
        }
        // Recovery comes before LoadDepartments, so that the names are read from settings that are
        // already settled one way or the other.
        auto next = test::TestApp::Restart(app);
        (void)RecoverDataWrites(next->ctx);
        next->t.DeptCount = 3;
        LoadDepartments(next->ctx);
        const QString name = next->t.DeptNames[0];
        ASSERT_TRUE(name == u"Front"_s || name == u"Deli"_s) << name.toStdString();
        if (stop == counted.names.size())
            EXPECT_EQ(name, u"Deli"_s);
        Result<std::unique_ptr<Database>> db = Database::Open(DatabaseFile(next->ctx));
        ASSERT_TRUE(db);
        EXPECT_EQ(*ReadWeekSales(**db, name, sunday), front);
        // 25 is Front's target; 40 would mean the old Deli's had survived.
        EXPECT_EQ(*ReadLabourTarget(**db, name), std::optional<double>(25));
        // The rules of the week after read the saved week through its name.
        EXPECT_EQ(*WeekFileOf(**db, WeekKey{name, sunday}), u"front-week.sch"_s);
        if (name == u"Deli"_s) {
            // An empty result shows that the 90 expected under the old Deli is gone.
            EXPECT_EQ(*ReadWeekSales(**db, name, sunday.addDays(7)), WeekSales{});
            // Only the complete run has to leave nothing under the old name; after a stop this is
            // not asked.
            if (stop == counted.names.size()) {
                EXPECT_EQ(*ReadLabourTarget(**db, u"Front"_s), std::nullopt);
                EXPECT_EQ(*ReadWeekSales(**db, u"Front"_s, sunday), WeekSales{});
            }
        }
    }
}

TEST(Departments, RemovingTheOnlyDepartmentLeavesNone) {
    test::TestApp app;
    test::Hire(app, {}, 0);
    ASSERT_TRUE(AddDepartment(app.ctx, u"Main"_s));
    // The last department may go too, provided that it has no employees and no open week. The
    // stored count must then be 0, or the next start would expect a department.
    ASSERT_TRUE(RemoveDepartment(app.ctx, 0));
    EXPECT_EQ(app.t.DeptCount, 0);
    EXPECT_TRUE(app.t.DeptNames.empty());
    EXPECT_EQ(test::CfgRecord(app, CfgRec::DeptCount).toInt16(), 0);
}

}  // namespace
}  // namespace qv
