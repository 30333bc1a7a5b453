/*
 * Runs each command that changes the data folder once to the end, then again for each of its write
 * steps, stopped before that step in a child process. The full run records the step names and the
 * state before and after; every stopped run must, after a restart and repair, match one of those
 * two states. States are compared as text that is read back from the files, so nothing held only
 * in memory can hide a difference. The repair must also clear the leftover files and tell the user
 * whether the change was completed or dropped.
 */
#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/file_commit.h"
#include "people/departments.h"
#include "people/employee_import.h"
#include "people/employees.h"
#include "program/data_lock.h"
#include "program/optimize_setting.h"
#include "program/settings_file.h"
#include "settings/password.h"
#include "settings/program_settings.h"
#include "shell/startup.h"
#include "support/people_fixture.h"
#include "support/small_business.h"
#include "support/stopped_write.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace qv {
namespace {

using namespace Qt::StringLiterals;

// Three departments, Sales (Adams, Baker), Stock (nobody) and Kitchen (Chen),
// loaded as start-up loads them.
void OpenBusiness(test::TestApp& app) {
    test::WriteSmallBusiness(app);
    // Written straight to the files, before any tables are loaded. Departments count from 0 in the
    // records but from 1 in the settings file, so the budget at Budgets + 2 belongs to Dept 3,
    // Kitchen.
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(CfgRec::DeptCount, TaggedValue::FromInt16(3)));
    ASSERT_TRUE(ConfigFile(app.t.CfgFile).write(CfgRec::Budgets + 2, TaggedValue::FromFloat64(900)));
    ASSERT_TRUE(
        app.saveIni("[Quorvant]\r\nDept 1=Sales\r\nDept 2=Stock\r\nDept 3=Kitchen\r\nShiftReq 43=4\r\n"));
    auto chen = EmployeeFile(app.t.DatFile).read(2);
    ASSERT_TRUE(chen);
    EmployeeRecord moved = *chen;
    // Department 2 is Kitchen. Moving Chen there leaves Stock empty, so the command that removes
    // department 1 takes away one without employees while a department with an employee follows
    // it.
    moved.dept = 2;
    ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(2, moved));
    // Loaded last, so that the tables hold what was just written.
    ASSERT_TRUE(LoadStartupTables(app.ctx));
}

// Everything the commands below change, as start-up reads it back.
QString State(test::TestApp& app) {
    QStringList s;
    // Reloads app.t from the folder, so changes not yet saved there are lost. A failed load
    // becomes a line of the text, which then matches neither expected state and shows its reason
    // in the failure.
    if (Status loaded = LoadStartupTables(app.ctx); !loaded)
        s << u"not loaded: "_s + loaded.error().message();
    const Tables& t = app.t;
    s << u"%1 employees:"_s.arg(t.EmpCount);
    for (const EmployeeRecord& e : t.EmpTable)
        s << u"  %1 %2, dept %3"_s.arg(e.empId).arg(e.lastName.text()).arg(e.dept);
    s << u"%1 departments:"_s.arg(t.DeptCount);
    for (int d = 0; d < t.DeptCount; ++d) {
        const std::array<QString, 21> needs = ReadShiftRequirements(app.ctx, d);
        s << u"  %1, budget %2, needs %3"_s.arg(t.DeptNames[static_cast<size_t>(d)])
                 .arg(t.DeptBudgets[static_cast<size_t>(d)])
                 .arg(QStringList(needs.begin(), needs.end()).join(u' '));
    }
    QStringList times;
    for (std::int16_t v : t.ShiftTimes)
        times << QString::number(v);
    s << u"shift times "_s + times.join(u' ');
    s << u"protected %1, optimize %2 s"_s.arg(PasswordProtected(app.ctx)).arg(OptimizeSeconds(app.settings));
    const Result<bool> set = PasswordIsSet(t);
    // The outer test asks whether the password could be read at all, the inner one whether it is
    // set, so an unreadable password is not taken for none.
    s << (!set ? u"password unreadable"_s : *set ? u"password set"_s : u"no password"_s);
    return s.join(u'\n');
}

// What is in the two folders besides the program's own files.
QStringList Leftovers(const test::TestApp& app) {
    // Hidden files are listed too, since a temporary file may be one. Lists only files, not
    // folders, and does not go into subfolders.
    QStringList left;
    for (const QString& folder : {app.root, app.dataPath(QString())})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            // A stopped program's lock is taken over by the next one.
            if (name != u"quorvant.cfg"_s && name != u"quorvant.dat"_s && name != u"QUORVANT.INI"_s &&
                name != kDataLockName)
                left << name;
    return left;
}

// One change to the data folder. The full run and the stopped runs start from a fresh folder, so
// run and setUp are called many times and must do the same each time.
struct Command {
    const char* name;
    std::function<Status(Context&)> run;
    // Done, without stopping, before the command.
    std::function<Status(Context&)> setUp = [](Context&) { return Status(); };
};

// Goes the way the employee dialog does: create the record, fill in a field of the sheet, save.
Status AddEmployee(Context& ctx) {
    EmployeeDialogs dialogs;
    if (Status created = CreateEmployee(ctx, dialogs); !created)
        return created;
    dialogs.sheet.text[0] = u"Dunn"_s;
    return SaveEmployeeDialog(ctx, dialogs);
}

// The header line gives GuessMapping its column names; the two lines after it are the employees.
Status ImportTwo(Context& ctx) {
    const Result<CsvTable> csv = ParseCsv("Last Name,First Name\nDunn,Di\nEaton,Ed\n");
    const ImportCheck check = CheckImport(ctx.t, *csv, GuessMapping(csv->header));
    const Result<int> imported = ImportEmployees(ctx, check, false);
    return imported ? Status() : Status(imported.error());
}

Status RemoveTheFirst(Context& ctx) {
    ctx.t.CurEmp = 0;
    return RemoveEmployee(ctx);
}

// Removes index 0 twice, as the others move up: of three employees, two are left and then one.
Status KeepOnlyOne(Context& ctx) {
    for (int i = 0; i < 2; ++i)
        if (Status removed = RemoveTheFirst(ctx); !removed)
            return removed;
    return {};
}

// SaveDepartments takes the names from the tables, so the new one is put there first.
Status RenameDepartment(Context& ctx) {
    ctx.t.DeptNames[0] = u"Front"_s;
    return SaveDepartments(ctx);
}

Status SaveRequirements(Context& ctx) {
    std::array<QString, 21> values;
    values.fill(u"3"_s);
    return SaveShiftRequirements(ctx, 0, values);
}

Status SaveSettings(Context& ctx) {
    // Given the context's writeSteps, so that these writes are counted and stopped like those of
    // the other commands. One save carries three changes, and a stop must not leave only some of
    // them.
    ProgramSettings settings(ctx.t, ctx.settings, ctx.writeSteps);
    if (Status loaded = settings.load(); !loaded)
        return loaded;
    settings.setProtect(true);
    settings.setOptimizeSeconds(30);
    settings.StoreDayShiftTimes(2, {1, 17, 17, 33, 33, 49});
    return settings.SaveProgramSettings();
}

// A command added here must write through the context's writeSteps and change something that State
// reports, or the test fails at its checks before the loop.
const Command kCommands[] = {
    {"remove an employee",
     [](Context& ctx) {
         // Index 1 is the middle one of three, so a record follows the one removed.
         ctx.t.CurEmp = 1;
         return RemoveEmployee(ctx);
     }},
    {"remove the only employee", RemoveTheFirst, KeepOnlyOne},
    {"add an employee", AddEmployee},
    {"import employees", ImportTwo},
    {"add a department", [](Context& ctx) { return AddDepartment(ctx, u"Bakery"_s); }},
    {"remove a department", [](Context& ctx) { return RemoveDepartment(ctx, 1); }},
    {"rename a department", RenameDepartment},
    {"save shift requirements", SaveRequirements},
    {"save program settings", SaveSettings},
    {"set a password", [](Context& ctx) { return SetPassword(ctx.t, u"new"_s, ctx.writeSteps); }},
};

// Each command is stopped before each step of its writes in a child process;
// the next start-up then finds the files as they were before the command or
// as the whole command leaves them, never a mix (such as a count above the
// records, which shows a blank employee), with nothing left behind, and says
// what it put right.
TEST(InterruptedWrites, StartUpFindsEveryCommandWholeOrNotBegun) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        QString before;
        QString after;
        test::StoppingSteps counted;
        {
            test::TestApp app;
            OpenBusiness(app);
            ASSERT_TRUE(command.setUp(app.ctx));
            // Read through a restart, as the state after a stop is, so that both texts come from
            // the same loading.
            before = State(*test::TestApp::Restart(app));
            // Set only after setUp, so that just the command's own steps are counted. Made without
            // arguments, it records their names and lets them run.
            app.ctx.writeSteps = &counted;
            ASSERT_TRUE(command.run(app.ctx));
            after = State(*test::TestApp::Restart(app));
            EXPECT_EQ(Leftovers(app), QStringList());
        }
        // With equal states a lost change would pass for a finished one, and without any steps the
        // loop below would test nothing.
        ASSERT_NE(before, after);
        ASSERT_FALSE(counted.names.isEmpty());

        // Step k is the first one not done. With three steps, k = 0 stops before anything is
        // written and k = 2 after two steps.
        for (qsizetype k = 0; k < counted.names.size(); ++k) {
            SCOPED_TRACE(u"stopped before step %1, %2"_s.arg(k).arg(counted.names[k]).toStdString());
            test::TestApp app;
            OpenBusiness(app);
            ASSERT_TRUE(command.setUp(app.ctx));
            ASSERT_TRUE(test::RunStopped(app.ctx, test::StoppingSteps(k),
                                         [&command](Context& ctx) { (void)command.run(ctx); }));

            // Taken before the repair, which clears these files away; the list decides below
            // whether a message is due.
            const QStringList left = Leftovers(app);
            auto next = test::TestApp::Restart(app);
            // Queued in case the repair shows a message. It may stay unused, so the number of
            // messages is checked and not whether the answers ran out.
            next->prompts.answer(Msg::IdOk);
            RepairInterruptedWrites(next->ctx);
            EXPECT_EQ(Leftovers(app), QStringList());
            const QString found = State(*next);
            // Either state will do, since the step decides whether a change can still be finished;
            // the message must then agree with the one found.
            EXPECT_TRUE(found == before || found == after) << found.toStdString();
            for (const EmployeeRecord& e : next->t.EmpTable)
                EXPECT_NE(e.empId, 0) << "a blank employee";
            // Whatever was left is accounted for; a journal whose change was
            // done already needs no word.
            const bool unfinished = !left.isEmpty() && left != QStringList{JournalName()};
            ASSERT_EQ(next->prompts.asked.size(), unfinished ? 1u : 0u) << left.join(u' ').toStdString();
            if (unfinished) {
                const auto& said = next->prompts.asked.front();
                EXPECT_EQ(Msg::Icon(said.style), Msg::Information);
                // A folder in its final state must be reported as completed, one in its old state
                // as dropped.
                EXPECT_TRUE(said.text.contains(found == after ? u"completed"_s : u"dropped"_s))
                    << said.text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace qv
