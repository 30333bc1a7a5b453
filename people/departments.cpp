/*
 * Keeps the departments, their names and their shift requirements in step across the settings
 * file, the configuration file, the employee file, the database and the tables in ctx.t. A
 * department is an index from 0 in the tables, while its settings entries are numbered from 1, so
 * a removal has to renumber what refers to later departments. Adding, removing and saving
 * requirements stage their writes in one FileCommit and touch the tables in memory once commit()
 * has succeeded, so a failed write leaves memory as it was. Counts and department numbers are
 * changed under the data lock, which lasts until the function returns.
 */
#include "people/departments.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/number_text.h"
#include "model/tables.h"
#include "people/employees.h"
#include "people/week_rows.h"
#include "program/context.h"
#include "program/data_commit.h"
#include "program/data_lock.h"
#include "program/database.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/sales.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace qv {

namespace {

// Seven days of three shifts: requirement k belongs to day k / 3 and shift k % 3. The number is
// also the stride between departments in RequirementKey, so changing it would move the stored
// entries of every department but the first.
constexpr int kRequirements = 21;
// The count is stored as a signed 16-bit integer, and this is the largest it can hold.
constexpr int kMaxDepartments = 32767;

QString NameKey(int number) {
    return QStringLiteral("Dept") + NumberForm(number);
}

const QString kOneRequired = QStringLiteral("1");

double Budget(const Tables& t, int d) {
    return ValueAt(t.DeptBudgets, d, 0.0);
}

// The place of a department once removed is gone: with 2 removed, 5 becomes 4 and 1 stays 1. An
// index equal to removed comes back unchanged, so a caller that can meet it has to decide on its
// own where it goes.
int Followed(int index, int removed) {
    return index > removed ? index - 1 : index;
}

}  // namespace

// Rebuilds the name table for the DeptCount already in the tables, so the count must be right
// before the call; names held in memory but not yet saved are lost.
void LoadDepartments(Context& ctx) {
    Tables& t = ctx.t;
    t.DeptNames.assign(CountOf(t.DeptCount), QString());
    for (int i = 0; i < t.DeptCount; ++i)
        t.DeptNames[Ix(i)] = ctx.settings.ReadINIString(NameKey(i + 1), QStringLiteral("Main"));
}

namespace {

// The departments the table names otherwise than the settings file, where
// a name goes to one no department had and no department keeps the old
// one; names that trade places keep what is stored under each.
std::vector<DepartmentRename> Renames(const Context& ctx) {
    const Tables& t = ctx.t;
    const int n = t.deptCount();
    // The old names still stand in the settings file at this point, which is how a rename is
    // noticed. Called after the commit, this would compare the new names with themselves and find
    // nothing.
    std::vector<QString> before;
    before.reserve(Ix(n));
    for (int i = 0; i < n; ++i)
        before.push_back(ctx.settings.ReadINIString(NameKey(i + 1), QStringLiteral("Main")));
    const auto has = [](const std::vector<QString>& names, const QString& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<DepartmentRename> renames;
    for (int i = 0; i < n; ++i) {
        const QString& to = t.DeptNames[Ix(i)];
        const QString& from = before[Ix(i)];
        // "Bar" changed to "Grill" gives one rename. "Bar" and "Floor" trading places give none,
        // because each new name was already there before; moving plans one after the other would
        // mix the two.
        if (from != to && !has(before, to) && !has(t.DeptNames, from))
            renames.push_back({from, to});
    }
    return renames;
}

}  // namespace

// Stores the count and the names of the tables as they stand. The database cannot join the file
// commit, so its part is split around it: the plans are copied to new names before, and dropped
// from old names after. A failure in between therefore still finds the plans under the old names.
Status SaveDepartments(Context& ctx) {
    const Tables& t = ctx.t;
    if (Status present = CheckConfigFile(t); !present)
        return present;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    // A renamed department keeps its expected sales and target, which the
    // database keeps by name: copied to the new name before the files say
    // it, dropped from the old one after.
    const std::vector<DepartmentRename> renames = Renames(ctx);
    // Stays null when nothing was renamed or there is no database file, and a null db later skips
    // the dropping as well.
    std::unique_ptr<Database> db;
    if (const QString file = DatabaseFile(ctx);
        !renames.empty() && !file.isEmpty() && QFileInfo::exists(file)) {
        Result<std::unique_ptr<Database>> opened = Database::Open(file);
        if (!opened)
            return opened.error();
        db = std::move(opened).value();
        if (Status copied = CopyDepartmentPlans(*db, renames); !copied)
            return copied;
    }
    FileCommit commit = DataCommit(ctx);
    // A negative count is stored as 0, matching a table without departments.
    const std::pair<int, TaggedValue> count{
        CfgRec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(std::max(t.DeptCount, 0)))};
    if (Status staged = ConfigFile(t.CfgFile).write(std::span(&count, 1), commit); !staged)
        return staged;
    std::vector<SettingsChange> names;
    const int n = t.deptCount();
    names.reserve(Ix(n));
    for (int i = 0; i < n; ++i)
        names.push_back({NameKey(i + 1), t.DeptNames[Ix(i)]});
    if (Status staged = ctx.settings.writeAll(names, commit); !staged)
        return staged;
    // Count and names take effect together here; until now they were staged, and an early return
    // above leaves both files as they were.
    if (Status written = commit.commit(); !written)
        return written;
    if (db) {
        std::vector<QString> old;
        old.reserve(renames.size());
        for (const DepartmentRename& r : renames)
            old.push_back(r.from);
        // Left behind, they are no department's, and the rename stands.
        (void)DropDepartmentPlans(*db, old);
    }
    return {};
}

// Requirements of all departments lie in one run of entries numbered from 1. Department 2 with k =
// 4 (Monday, Shift 2) gives 2 * 21 + 4 + 1 = 47.
QString RequirementKey(int dept, int k) {
    return QStringLiteral("ShiftReq") + NumberForm(dept * kRequirements + k + 1);
}

// Also works for an index past the last department, where missing entries read as "1";
// RemoveDepartment relies on that to reset the block it frees.
std::array<QString, 21> ReadShiftRequirements(const Context& ctx, int dept) {
    std::array<QString, 21> values;
    for (int k = 0; k < kRequirements; ++k)
        values[Ix(k)] = ctx.settings.ReadINIString(RequirementKey(dept, k), kOneRequired);
    return values;
}

namespace {

// Takes blanks or tabs, one sign and one point before the first digit, so " 2", "-1", ".5" and "2
// cooks" pass while "", "-" and "two" do not. A minus sign is let through on purpose of the order
// of checks: CheckShiftRequirements answers it with a message of its own.
bool StartsWithNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

// For k = 10, 10 / 3 is 3 and 10 % 3 + 1 is 2, which gives "Wednesday, Shift 2".
QString RequirementPlace(int k) {
    static const std::array<const char*, 7> days{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
    return QStringLiteral("%1, Shift %2").arg(QLatin1String(days[Ix(k / 3)])).arg(k % 3 + 1);
}

}  // namespace

// Stops at the first text that fails, so the caller can put the cursor on one field. The test for
// a leading number comes first, because the test for a negative one means something only when
// there is a number to read.
RequirementProblem CheckShiftRequirements(const std::array<QString, 21>& values) {
    for (int k = 0; k < kRequirements; ++k) {
        const QString& text = values[Ix(k)];
        if (!StartsWithNumber(text)) {
            const QString what = text.trimmed().isEmpty()
                                     ? QStringLiteral("%1 has no requirement.").arg(RequirementPlace(k))
                                     : QStringLiteral("\"%1\" is not a number of employees (%2).")
                                           .arg(text.trimmed(), RequirementPlace(k));
            return {k, Error{what, QStringLiteral("Type how many employees the shift needs, such as 2.")}};
        }
        // Fewer than no employees: the coverage row would show a surplus where none is.
        if (LeadingNumber(text) < 0)
            return {
                k,
                Error{QStringLiteral("A shift requirement cannot be negative (%1).").arg(RequirementPlace(k)),
                      QStringLiteral("Type 0 or more employees.")}};
    }
    return {};
}

// Checks again even if the caller has done so, so refused texts never reach the file. The 21 texts
// are stored as typed, not as the numbers they read as.
Status SaveShiftRequirements(Context& ctx, int dept, const std::array<QString, 21>& values) {
    if (RequirementProblem problem = CheckShiftRequirements(values); problem.index >= 0)
        return problem.error;
    std::vector<SettingsChange> changes;
    changes.reserve(values.size());
    for (int k = 0; k < kRequirements; ++k)
        changes.push_back({RequirementKey(dept, k), values[Ix(k)]});
    // All 21 in one replacement of the file: never half a department's week.
    FileCommit commit = DataCommit(ctx);
    if (Status staged = ctx.settings.writeAll(changes, commit); !staged)
        return staged;
    if (Status written = commit.commit(); !written)
        return written;
    // The shared table holds the open week's department's requirements, which
    // automatic scheduling and the week's requirement row use.
    if (ctx.t.WeekOpen && ctx.t.SchedDept == dept) {
        // The table has to change before the two calls below, which show and measure the week by
        // it, and the history restarts last so that it begins from the finished state.
        ctx.t.ShiftReq = values;
        ShowRequirements(ctx);
        // What is short is measured against them.
        RecalcTotals(ctx);
        // An undone step must not bring back the old requirements.
        RestartWeekHistory(ctx);
    }
    return {};
}

QString DepartmentNameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a name for the department.");
    return {};
}

// Appends at the end, so no existing department changes its index and nothing has to be
// renumbered. The new department's entries are written in full because older ones may still lie
// past the count.
Status AddDepartment(Context& ctx, const QString& name) {
    Tables& t = ctx.t;
    if (const QString problem = DepartmentNameProblem(name); !problem.isEmpty())
        return Error{problem, {}};
    const int index = std::max(t.DeptCount, 0);
    // An index of 32767 would make the count 32768, one more than its 16-bit record can hold.
    if (index >= kMaxDepartments)
        return Error{QStringLiteral("Cannot add a department"),
                     QStringLiteral("There can be at most %1 departments.").arg(kMaxDepartments)};

    if (Status present = CheckConfigFile(t); !present)
        return present;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    // Compared while the lock is held, so that the index chosen from the count in memory is still
    // the next free one when it is written.
    if (Status same = CheckCountsUnchanged(t); !same)
        return same;
    // The settings file first: entries past the count are read by no one.
    FileCommit commit = DataCommit(ctx);
    std::vector<SettingsChange> settings;
    settings.reserve(kRequirements + 1);
    for (int k = 0; k < kRequirements; ++k)
        settings.push_back({RequirementKey(index, k), kOneRequired});
    settings.push_back({NameKey(index + 1), name});
    if (Status staged = ctx.settings.writeAll(settings, commit); !staged)
        return staged;

    // A budget left in the record by a department removed long ago is not
    // the new department's.
    const std::vector<std::pair<int, TaggedValue>> records{
        {CfgRec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(index + 1))},
        {CfgRec::Budgets + index, TaggedValue::FromFloat64(0)}};
    if (Status staged = ConfigFile(t.CfgFile).write(records, commit); !staged)
        return staged;
    if (Status written = commit.commit(); !written)
        return written;

    // Brings both tables to exactly index entries first, so that push_back lands at the new
    // department's place even if a table was shorter or longer than the count.
    t.DeptNames.resize(Ix(index));
    t.DeptBudgets.resize(Ix(index));
    t.DeptNames.push_back(name);
    t.DeptBudgets.push_back(0.0);
    t.DeptCount = index + 1;
    return {};
}

int EmployeesInDepartment(const Context& ctx, int dept) {
    const Tables& t = ctx.t;
    const std::span<const EmployeeRecord> staff(t.EmpTable.data(), SizeIn(t.EmpTable, t.EmpCount));
    return static_cast<int>(std::count_if(staff.begin(), staff.end(),
                                          [dept](const EmployeeRecord& e) { return e.dept == dept; }));
}

// Employees are reported before an open schedule, and one reason at a time. The carriage return
// starts a new line in the message.
QString RemoveDepartmentProblem(const Context& ctx, int dept) {
    const Tables& t = ctx.t;
    const QString name = t.deptName(dept);
    if (const int n = EmployeesInDepartment(ctx, dept); n > 0) {
        const QString has =
            n == 1 ? QStringLiteral("The department \"%1\" still has 1 employee.").arg(name)
                   : QStringLiteral("The department \"%1\" still has %2 employees.").arg(name).arg(n);
        return has + QLatin1Char('\r') +
               QStringLiteral("Move them to another department before deleting it.");
    }
    if (t.WeekOpen && t.SchedDept == dept)
        return QStringLiteral("The open schedule is the schedule of the department \"%1\".").arg(name) +
               QLatin1Char('\r') +
               QStringLiteral("Open or create another department's schedule before deleting it.");
    return {};
}

// The new state is worked out in copies and staged file by file; the tables follow after the
// commit. As an example, removing s = 1 of 4 departments turns 2 into 1 and 3 into 2 everywhere,
// and leaves 0 alone.
Status RemoveDepartment(Context& ctx, int s) {
    Tables& t = ctx.t;
    const int old = t.DeptCount;
    if (s < 0 || s >= old)
        return Error{QStringLiteral("There is no department %1.").arg(s + 1), {}};
    if (const QString problem = RemoveDepartmentProblem(ctx, s); !problem.isEmpty())
        return Error{problem, {}};
    const int count = old - 1;
    if (Status present = CheckConfigFile(t); !present)
        return present;
    if (Status present = CheckEmployeeFile(t, t.EmpCount); !present)
        return present;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    if (Status same = CheckCountsUnchanged(t); !same)
        return same;

    // The three files change in one commit: the settings file, the employee
    // file and the configuration file.
    FileCommit commit = DataCommit(ctx);

    // 1. The settings file: every later department's requirements and name
    // one place up; the freed last block reads as "1" again.
    std::vector<SettingsChange> settings;
    if (old > 1) {
        std::vector<std::array<QString, 21>> blocks;
        // Runs one past the last department: with old = 4 and s = 1 it reads blocks 2, 3 and 4,
        // which the next loop stores as 1, 2 and 3. Block 4 belongs to no department, so its
        // missing entries supply the "1" texts for the freed block 3.
        for (int d = s + 1; d <= old; ++d)
            blocks.push_back(ReadShiftRequirements(ctx, d));
        for (int d = s + 1; d <= old; ++d)
            for (int k = 0; k < kRequirements; ++k)
                settings.push_back({RequirementKey(d - 1, k), blocks[Ix(d - s - 1)][Ix(k)]});
        // Names are numbered from 1, unlike the blocks: with old = 4 and s = 1, entries 2 and 3
        // take the names of 3 and 4. Entry 4 keeps its text but lies past the new count.
        for (int i = s + 1; i <= count; ++i)
            settings.push_back(
                {NameKey(i), ctx.settings.ReadINIString(NameKey(i + 1), QStringLiteral("Main"))});
    }
    if (Status staged = ctx.settings.writeAll(settings, commit); !staged)
        return staged;

    // 2. The employee file: the employees of later departments follow them.
    const auto n = static_cast<std::ptrdiff_t>(SizeIn(t.EmpTable, t.EmpCount));
    // A copy, so that the shared table keeps the old numbers if a later step fails.
    std::vector<EmployeeRecord> staff(t.EmpTable.begin(), t.EmpTable.begin() + n);
    bool moved = false;
    for (EmployeeRecord& e : staff) {
        if (e.dept > s) {
            e.dept = static_cast<std::int16_t>(e.dept - 1);
            moved = true;
        }
    }
    // Without an employee in a later department the file is left out of the commit; otherwise the
    // records are rewritten from the first one on.
    if (moved) {
        if (Status staged = EmployeeFile(t.DatFile).write(0, staff, commit); !staged)
            return staged;
    }

    // 3. The configuration file: the count, the budgets one place up, the
    // freed last budget record emptied, the default department.
    std::vector<std::pair<int, TaggedValue>> records{
        {CfgRec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(count))}};
    // Record d takes the budget of d + 1. The last department has no successor, so its record is
    // emptied separately below.
    for (int d = s; d < count; ++d)
        records.emplace_back(CfgRec::Budgets + d, TaggedValue::FromFloat64(Budget(t, d + 1)));
    records.emplace_back(CfgRec::Budgets + count, TaggedValue());
    // The removed department cannot stay the default, so the first one takes over: with s = 2, a
    // default of 2 becomes 0, 5 becomes 4 and 1 stays.
    const int defaultDept = t.EmpDefaults.dept == s ? 0 : Followed(t.EmpDefaults.dept, s);
    if (defaultDept != t.EmpDefaults.dept)
        records.emplace_back(CfgRec::DefaultDept,
                             TaggedValue::FromInt16(static_cast<std::int16_t>(defaultDept)));
    if (Status staged = ConfigFile(t.CfgFile).write(records, commit); !staged)
        return staged;
    if (Status written = commit.commit(); !written)
        return written;

    // Everything is stored: the tables follow.
    std::copy(staff.begin(), staff.end(), t.EmpTable.begin());
    // The budget table may be shorter than the department count, hence the test before erasing and
    // the resize that fills or cuts it to the new count.
    if (Has(t.DeptBudgets, s))
        t.DeptBudgets.erase(t.DeptBudgets.begin() + s);
    t.DeptBudgets.resize(Ix(count));
    t.EmpDefaults.dept = static_cast<std::int16_t>(defaultDept);
    for (EmployeeRecord& e : t.SchedEmp)
        e.dept = static_cast<std::int16_t>(Followed(e.dept, s));
    // The week of department s itself was refused earlier, so just later ones need to move. The
    // week now differs from what is stored, and undoing to an older step would bring back the old
    // department number.
    if (t.WeekOpen && t.SchedDept > s) {
        t.SchedDept = static_cast<std::int16_t>(t.SchedDept - 1);
        MarkWeekChanged(t);
        RestartWeekHistory(ctx);
    }
    // Must come before LoadDepartments, which reads as many names as the count says, here from the
    // entries just moved up.
    t.DeptCount = count;
    LoadDepartments(ctx);
    return {};
}

}  // namespace qv
