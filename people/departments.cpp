#include "people/departments.h"

#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/number_text.h"
#include "model/tables.h"
#include "people/employees.h"
#include "people/week_rows.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "program/schedule_grid.h"
#include "program/settings_file.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"

#include <algorithm>
#include <span>
#include <vector>

namespace qv {

namespace {

constexpr int kRequirements = 21;
constexpr int kMaxDepartments = 32767;

QString NameKey(int number) {
    return QStringLiteral("Dept") + NumberForm(number);
}

const QString kOneRequired = QStringLiteral("1");

Error SettingsError(const Context& ctx) {
    return SettingsWriteError(ctx.settings);
}

// One settings entry to change, with what it held, so that a later failure
// can put it back.
struct SettingChange {
    QString key;
    QString value;
    QString old;
};

// Writes every change; after a failure puts back those already written.
Status ApplySettings(Context& ctx, const std::vector<SettingChange>& changes) {
    for (size_t i = 0; i < changes.size(); ++i) {
        if (ctx.settings.WriteINIString(changes[i].key, changes[i].value) == 0) {
            for (size_t j = 0; j < i; ++j)
                ctx.settings.WriteINIString(changes[j].key, changes[j].old);
            return SettingsError(ctx);
        }
    }
    return {};
}

void UndoSettings(Context& ctx, const std::vector<SettingChange>& changes) {
    for (const SettingChange& c : changes)
        ctx.settings.WriteINIString(c.key, c.old);
}

double Budget(const Tables& t, int d) {
    return d >= 0 && static_cast<size_t>(d) < t.DeptBudgets.size() ? t.DeptBudgets[static_cast<size_t>(d)]
                                                                   : 0.0;
}

int Followed(int index, int removed) {
    return index > removed ? index - 1 : index;
}

}  // namespace

void LoadDepartments(Context& ctx) {
    Tables& t = ctx.t;
    t.DeptNames.assign(static_cast<size_t>(std::max(t.DeptCount, 0)), QString());
    for (int i = 0; i < t.DeptCount; ++i)
        t.DeptNames[static_cast<size_t>(i)] =
            ctx.settings.ReadINIString(NameKey(i + 1), QStringLiteral("Main"));
}

Status SaveDepartments(Context& ctx) {
    const Tables& t = ctx.t;
    if (Status present = CheckConfigFile(t); !present)
        return present;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    if (Status written = ConfigFile(t.CfgFile).write(
            CfgRec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(std::max(t.DeptCount, 0))));
        !written)
        return written;
    bool ok = true;
    const int n = std::min(t.DeptCount, static_cast<int>(t.DeptNames.size()));
    for (int i = 0; i < n; ++i)
        ok = ctx.settings.WriteINIString(NameKey(i + 1), t.DeptNames[static_cast<size_t>(i)]) != 0 && ok;
    return ok ? Status() : Status(SettingsError(ctx));
}

QString RequirementKey(int dept, int k) {
    return QStringLiteral("ShiftReq") + NumberForm(dept * kRequirements + k + 1);
}

std::array<QString, 21> ReadShiftRequirements(const Context& ctx, int dept) {
    std::array<QString, 21> values;
    for (int k = 0; k < kRequirements; ++k)
        values[static_cast<size_t>(k)] = ctx.settings.ReadINIString(RequirementKey(dept, k), kOneRequired);
    return values;
}

Status SaveShiftRequirements(Context& ctx, int dept, const std::array<QString, 21>& values) {
    std::vector<SettingChange> changes;
    changes.reserve(values.size());
    const std::array<QString, 21> old = ReadShiftRequirements(ctx, dept);
    for (int k = 0; k < kRequirements; ++k)
        changes.push_back(
            {RequirementKey(dept, k), values[static_cast<size_t>(k)], old[static_cast<size_t>(k)]});
    if (Status written = ApplySettings(ctx, changes); !written)
        return written;
    // The shared table holds the open week's department's requirements, which
    // automatic scheduling and the week's requirement row use.
    if (ctx.t.WeekOpen && ctx.t.SchedDept == dept) {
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

Status AddDepartment(Context& ctx, const QString& name) {
    Tables& t = ctx.t;
    if (const QString problem = DepartmentNameProblem(name); !problem.isEmpty())
        return Error{problem, {}};
    const int index = std::max(t.DeptCount, 0);
    if (index >= kMaxDepartments)
        return Error{QStringLiteral("Cannot add a department"),
                     QStringLiteral("There can be at most %1 departments.").arg(kMaxDepartments)};

    if (Status present = CheckConfigFile(t); !present)
        return present;
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    if (Status same = CheckCountsUnchanged(t); !same)
        return same;
    // Entries past the count are read by no one, so a failure on the way
    // leaves nothing that shows.
    for (int k = 0; k < kRequirements; ++k)
        if (ctx.settings.WriteINIString(RequirementKey(index, k), kOneRequired) == 0)
            return SettingsError(ctx);
    if (ctx.settings.WriteINIString(NameKey(index + 1), name) == 0)
        return SettingsError(ctx);

    // A budget left in the record by a department removed long ago is not
    // the new department's.
    const std::vector<std::pair<int, TaggedValue>> records{
        {CfgRec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(index + 1))},
        {CfgRec::Budgets + index, TaggedValue::FromFloat64(0)}};
    if (Status written = ConfigFile(t.CfgFile).write(records); !written)
        return written;

    t.DeptNames.resize(static_cast<size_t>(index));
    t.DeptBudgets.resize(static_cast<size_t>(index));
    t.DeptNames.push_back(name);
    t.DeptBudgets.push_back(0.0);
    t.DeptCount = index + 1;
    return {};
}

int EmployeesInDepartment(const Context& ctx, int dept) {
    const Tables& t = ctx.t;
    const size_t n = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    return static_cast<int>(std::count_if(t.EmpTable.begin(),
                                          t.EmpTable.begin() + static_cast<std::ptrdiff_t>(n),
                                          [dept](const EmployeeRecord& e) { return e.dept == dept; }));
}

QString RemoveDepartmentProblem(const Context& ctx, int dept) {
    const Tables& t = ctx.t;
    const QString name = dept >= 0 && static_cast<size_t>(dept) < t.DeptNames.size()
                             ? t.DeptNames[static_cast<size_t>(dept)]
                             : QString();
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

    // 1. The settings file: every later department's requirements and name
    // one place up; the freed last block reads as "1" again.
    std::vector<SettingChange> settings;
    if (old > 1) {
        std::vector<std::array<QString, 21>> blocks;
        for (int d = s; d <= old; ++d)
            blocks.push_back(ReadShiftRequirements(ctx, d));
        for (int d = s + 1; d <= old; ++d)
            for (int k = 0; k < kRequirements; ++k)
                settings.push_back({RequirementKey(d - 1, k),
                                    blocks[static_cast<size_t>(d - s)][static_cast<size_t>(k)],
                                    blocks[static_cast<size_t>(d - 1 - s)][static_cast<size_t>(k)]});
        for (int i = s + 1; i <= count; ++i)
            settings.push_back({NameKey(i),
                                ctx.settings.ReadINIString(NameKey(i + 1), QStringLiteral("Main")),
                                ctx.settings.ReadINIString(NameKey(i), QStringLiteral("Main"))});
    }
    if (Status written = ApplySettings(ctx, settings); !written)
        return written;

    // 2. The employee file: the employees of later departments follow them.
    const size_t n = std::min(static_cast<size_t>(std::max(t.EmpCount, 0)), t.EmpTable.size());
    std::vector<EmployeeRecord> staff(t.EmpTable.begin(),
                                      t.EmpTable.begin() + static_cast<std::ptrdiff_t>(n));
    bool moved = false;
    for (EmployeeRecord& e : staff) {
        if (e.dept > s) {
            e.dept = static_cast<std::int16_t>(e.dept - 1);
            moved = true;
        }
    }
    const EmployeeFile employees(t.DatFile);
    if (moved) {
        if (Status written = employees.write(0, staff); !written) {
            UndoSettings(ctx, settings);
            return written;
        }
    }

    // 3. The configuration file: the count, the budgets one place up, the
    // freed last budget record emptied, the default department.
    std::vector<std::pair<int, TaggedValue>> records{
        {CfgRec::DeptCount, TaggedValue::FromInt16(static_cast<std::int16_t>(count))}};
    for (int d = s; d < count; ++d)
        records.emplace_back(CfgRec::Budgets + d, TaggedValue::FromFloat64(Budget(t, d + 1)));
    records.emplace_back(CfgRec::Budgets + count, TaggedValue());
    const int defaultDept = t.EmpDefaults.dept == s ? 0 : Followed(t.EmpDefaults.dept, s);
    if (defaultDept != t.EmpDefaults.dept)
        records.emplace_back(CfgRec::DefaultDept,
                             TaggedValue::FromInt16(static_cast<std::int16_t>(defaultDept)));
    if (Status written = ConfigFile(t.CfgFile).write(records); !written) {
        if (moved)
            (void)employees.write(0, std::span<const EmployeeRecord>(t.EmpTable.data(), n));
        UndoSettings(ctx, settings);
        return written;
    }

    // Everything is stored: the tables follow.
    std::copy(staff.begin(), staff.end(), t.EmpTable.begin());
    if (static_cast<size_t>(s) < t.DeptBudgets.size())
        t.DeptBudgets.erase(t.DeptBudgets.begin() + s);
    t.DeptBudgets.resize(static_cast<size_t>(count));
    t.EmpDefaults.dept = static_cast<std::int16_t>(defaultDept);
    for (EmployeeRecord& e : t.SchedEmp)
        e.dept = static_cast<std::int16_t>(Followed(e.dept, s));
    if (t.WeekOpen && t.SchedDept > s) {
        t.SchedDept = static_cast<std::int16_t>(t.SchedDept - 1);
        MarkWeekChanged(t);
        RestartWeekHistory(ctx);
    }
    t.DeptCount = count;
    LoadDepartments(ctx);
    return {};
}

}  // namespace qv
