/*
 * Fills the program's tables at start-up. The counts come first because they size the tables and
 * bound the employee read; the later loads run even after a failure, and the first one is
 * returned.
 */
#include "model/config_file.h"
#include "model/employee_file.h"
#include "model/tables.h"
#include "people/departments.h"
#include "program/context.h"
#include "program/status_panel.h"
#include "shell/commands.h"
#include "shell/startup.h"

#include <algorithm>

namespace qv {

Status LoadStartupTables(Context& ctx) {
    Tables& t = ctx.t;
    ctx.status.setText(QStringLiteral("Initializing Program..."));
    t.FirstEmpRow = 5;

    // Every table is loaded as far as it can be; the first failure is what
    // the user is told about.
    Status result;
    const auto note = [&result](const Status& s) {
        if (!s && result)
            result = s;
    };

    note(LoadStartupCounts(t));
    // A negative count cast to size_t would ask for an enormous vector; -1 becomes 0 and gives
    // empty tables.
    t.EmpCount = std::max(t.EmpCount, 0);
    t.DeptCount = std::max(t.DeptCount, 0);
    t.EmpTable.assign(static_cast<size_t>(t.EmpCount), EmployeeRecord{});
    t.DeptNames.assign(static_cast<size_t>(t.DeptCount), QString());
    t.DeptBudgets.assign(static_cast<size_t>(t.DeptCount), 0.0);
    t.SchedEmpCount = t.EmpCount;

    LoadDepartments(ctx);
    note(LoadBudgets(t));
    note(LoadEmployeeDefaults(t));
    note(LoadShiftTimes(t));

    // A failed read leaves EmpTable alone, so the blank records assigned above remain.
    auto employees = EmployeeFile(t.DatFile).readAll(t.EmpCount);
    if (employees)
        t.EmpTable = std::move(employees).value();
    else
        note(employees.error());

    t.Dirty = false;
    t.WeekOpen = false;
    t.GraphDrawMode = 2;
    t.GraphPrintType = 0;

    LoadRecentFiles(ctx);
    ctx.status.setText(QStringLiteral("Ready"));
    return result;
}

}  // namespace qv
