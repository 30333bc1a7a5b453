#pragma once

#include "reports/printer.h"

#include <QString>

#include <array>
#include <vector>

namespace qv {

struct Context;
struct Tables;
class Regional;
class LinePrinter;

// One row of the employee list: the formatted name and the employee it
// stands for, so that two employees of one name each print as themselves.
struct EmployeeListRow {
    QString text;
    int employee = 0;
};

// The rows of employees 0 .. EmpCount - 1, sorted by name as the list shows
// them (case aside; employees of one name in file order); those of
// ArchivedIds only when asked for.
std::vector<EmployeeListRow> EmployeeListRows(const Tables& t, bool includeArchived = false);

// The details the check boxes Check3D1(0) .. (12) tick.
namespace ListCheck {
inline constexpr int SocialSecurity = 0;
inline constexpr int Address = 1;
inline constexpr int City = 2;
inline constexpr int State = 3;
inline constexpr int Zip = 4;
inline constexpr int Phone = 5;
inline constexpr int BirthDate = 6;
inline constexpr int HireDate = 7;
inline constexpr int Wage = 8;
inline constexpr int IdNumber = 9;
inline constexpr int EmployeeType = 10;
inline constexpr int PayType = 11;
inline constexpr int Department = 12;
inline constexpr int Count = 13;
}  // namespace ListCheck
using ListChecks = std::array<bool, ListCheck::Count>;

// Which rows a department selects: exactly those of its employees.
std::vector<bool> DepartmentSelection(const Tables& t, const std::vector<EmployeeListRow>& rows, int dept);

// The department names as the settings file holds them now ("Dept 1" ..).
void ReloadDepartmentNames(Context& ctx);

// One employee's block: the name, the ticked details, an empty line.
void PrintEmployeeBlock(LinePrinter& p, const Tables& t, const Regional& regional, const EmployeeListRow& row,
                        const ListChecks& checks);
// The printed lines of a block with these details, its empty line aside.
int EmployeeBlockLines(const ListChecks& checks);
// The blocks of the selected rows, in list order, each on one page where a
// page holds it.
void LayoutEmployeeList(const Tables& t, const Regional& regional, const std::vector<EmployeeListRow>& rows,
                        const std::vector<bool>& selected, const ListChecks& checks, PrintTarget& target,
                        const std::function<bool(int)>& progress);

// OK of the list dialog: with no row selected the message, else the
// printout. True when the dialog is done (every copy printed); false when
// it stays open (nothing selected, the print dialog cancelled, the printout
// stopped or failed), so that the choices are not lost.
bool PrintEmployeeList(Context& ctx, Printer& printer, const std::vector<EmployeeListRow>& rows,
                       const std::vector<bool>& selected, const ListChecks& checks);

inline const QString kNoEmployeesSelected = QStringLiteral("No employees were selected.");

}  // namespace qv
