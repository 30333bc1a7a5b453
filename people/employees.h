#pragma once

#include "model/employee_record.h"
#include "model/result.h"
#include "model/tables.h"
#include "people/week_rows.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace qv {

struct Context;
class EmployeeList;

// The controls of the data sheet: Text1(0) .. Text1(12) (last name .. wage)
// and the five option values (full time, part time, hourly, salaried,
// commission), kTrue or kFalse each.
struct EmployeeSheet {
    static constexpr int kTexts = 13;
    static constexpr int kWage = 12;
    std::array<QString, kTexts> text;
    std::array<std::int16_t, 5> options{};
};

// The controls of the work-rule dialog: the department list's selection (-1
// for none), the automatic-scheduling check box and the five limit boxes
// (min./max. hours per week, min./max. hours per day, max. days per week).
struct WorkRules {
    int dept = -1;
    std::int16_t autoSched = kFalse;
    std::array<QString, 5> limits;
};

using Availability = std::array<DayAvailability, 7>;

// The three employee dialogs between Add or Edit and the data sheet's OK or
// Cancel: what the data sheet, the work rules and the permanent availability
// show, whether a new employee is being added, and the current entry as it
// was loaded, which Cancel puts back.
struct EmployeeDialogs {
    EmployeeSheet sheet;
    WorkRules rules;
    Availability permanent{};
    bool adding = false;
    EmployeeRecord loaded;
    AddedWeekRow added;  // the open week before an Add, which Cancel gives back
};

// The most employees the files hold (a 16-bit count).
inline constexpr int kMaxEmployees = 32767;

// A configuration file that has gone while the program runs, or an employee
// file that has gone while it should hold records, is an error: writing
// would make a new file of the few records written and lose the rest.
Status CheckConfigFile(const Tables& t);
Status CheckEmployeeFile(const Tables& t, int records);

// Under the data folder's lock, before a write made from the tables: an error
// when the configuration file's employee or department count is no longer
// the tables' (another program added or removed some since they were read),
// so that the write cannot lose that program's change.
Status CheckCountsUnchanged(const Tables& t);

// Rereads entries 0 .. EmpCount - 1 from the employee file. While a week is
// open its availability lives in the table (a week opened from a file has
// it from there), so each entry keeps the week availability it had.
Status RereadEmployeeTable(Tables& t);

// Rereads the employee table and fills list with it.
Status FillEmployeeList(Context& ctx, EmployeeList& list,
                        const std::function<bool(const EmployeeRecord&)>& keep = {});

// Record CurEmp + 1 into the current entry and into the data sheet: texts as
// stored (with their trailing blanks), the wage as a plain number.
Status LoadEmployeeDialog(Context& ctx, EmployeeDialogs& dialogs);
// The data sheet into the current entry (texts cut or blank-filled to their
// fields, the wage as the leading number of its text), written as record
// CurEmp + 1. A new employee is written here, and the employee count with
// it. A failed write changes nothing.
Status SaveEmployeeDialog(Context& ctx, EmployeeDialogs& dialogs);
// Cancel on the data sheet: a new employee is taken out again, an edited one
// gets back what was loaded (changes of the sub-dialogs included).
void CancelEmployeeDialog(Context& ctx, EmployeeDialogs& dialogs);

// The three dialogs as a new employee starts: empty texts but the default
// wage, the default options, every day unavailable from 9:00a to 5:00p,
// automatic scheduling on, the default department and limits.
void ResetEmployeeDialogs(const Tables& t, EmployeeDialogs& dialogs);
// Adds an employee at the end of the table with the next id (written to the
// configuration file at once: ids are never reused) and the reset dialogs;
// its week availability equals its permanent one and an open week gets its
// row. The record and the new count reach the files with the data sheet's
// OK. Refused when the files hold no more employees or ids.
Status CreateEmployee(Context& ctx, EmployeeDialogs& dialogs);
// Deletes the current employee from the employee file, the count in the
// configuration file, the table and the open week. A failure changes
// nothing.
Status RemoveEmployee(Context& ctx);

// The data sheet texts of a record, and the record with a sheet's values.
EmployeeSheet SheetOf(const EmployeeRecord& r);
void ApplySheet(const EmployeeSheet& sheet, EmployeeRecord& r);

// EmpDef: the defaults from the configuration file into memory and shown;
// OK writes the shown values (memory changes only when the write succeeds).
Status LoadEmployeeDefaults(Tables& t, EmployeeDefaults& shown);
Status SaveEmployeeDefaults(Tables& t, const EmployeeDefaults& shown);
// The same while holding the data folder's lock.
Status SaveEmployeeDefaults(Context& ctx, const EmployeeDefaults& shown);

}  // namespace qv
