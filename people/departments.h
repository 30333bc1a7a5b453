#pragma once

#include "model/result.h"

#include <QString>

#include <array>

namespace qv {

struct Context;

// DeptNames[i] := settings entry "Dept" + number form of i + 1 ("Dept 1"),
// "Main" when missing, for i = 0 .. DeptCount - 1.
void LoadDepartments(Context& ctx);

// The department count to configuration record 2 and every name to the
// settings file.
Status SaveDepartments(Context& ctx);

// The settings key of requirement k (day x 3 + shift) of department dept.
QString RequirementKey(int dept, int k);
// The 21 requirement texts of a department ("1" where one is missing).
std::array<QString, 21> ReadShiftRequirements(const Context& ctx, int dept);
// The first of the requirement texts that is no number of employees, and
// what is wrong with it: a text must start with a number of 0 or more
// (what follows it is kept as typed, and reads as that number). index is -1
// when all 21 can be taken.
struct RequirementProblem {
    int index = -1;
    Error error;
};
RequirementProblem CheckShiftRequirements(const std::array<QString, 21>& values);
// Writes them as department dept's, unless one is refused; the shared
// table (ShiftReq, the open week's department's requirements) and the
// week's requirement row follow when dept is the week's department.
Status SaveShiftRequirements(Context& ctx, int dept, const std::array<QString, 21>& values);

// Why a department name cannot be taken, or an empty text when it can.
QString DepartmentNameProblem(const QString& name);
// Appends a department: requirements "1", no budget, the name; the count in
// the configuration file. A failure changes neither the table nor the count.
Status AddDepartment(Context& ctx, const QString& name);

// Employees whose department is dept.
int EmployeesInDepartment(const Context& ctx, int dept);
// Why department dept cannot be removed now (it still has employees, or it
// is the open week's department), or an empty text when it can.
QString RemoveDepartmentProblem(const Context& ctx, int dept);
// Removes department dept and closes up the list: the later departments
// move up one place with their names, requirements and budgets, and the
// employees, the employee defaults and the open week follow their
// department. Refused (see RemoveDepartmentProblem) with nothing changed;
// the three files change together or not at all.
Status RemoveDepartment(Context& ctx, int dept);

}  // namespace qv
