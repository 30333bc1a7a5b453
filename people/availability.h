#pragma once

#include "model/result.h"
#include "people/employees.h"

#include <QString>

#include <array>

namespace qv {

struct Context;
struct Tables;
class EmployeeList;

// The 49 entries of every From and To list: entry s is the text of slot s.
std::array<QString, 49> SlotListTexts();

// The work rules of the current employee into the dialog's controls, and
// back: the limits as the leading number of each text, taken as a whole
// number (0 when a text has none). A department list without a selection
// leaves the department as it was.
void LoadWorkRules(const Tables& t, WorkRules& rules);
void StoreWorkRules(Tables& t, const WorkRules& rules);

// The permanent and the week availability of the current employee. The
// stores change only the table; the data sheet's OK writes the permanent
// availability, SaveWeekAvailability writes the week's.
void LoadPermanentAvailability(const Tables& t, Availability& shown);
void StorePermanentAvailability(Tables& t, const Availability& shown);
void LoadWeekAvailability(const Tables& t, Availability& shown);
// The current employee's week availability, then every entry of the table
// written back to the employee file. A failed write changes nothing.
Status SaveWeekAvailability(Context& ctx, const Availability& shown);

// The temporary-availabilities list: the employee table reread and listed;
// for a week stored in a schedule file, each entry's week availability from
// that file (values the file could not keep come from the permanent
// availability, as opening the week gives them). A week changed since it
// was last saved keeps the availability it has: the file holds older values.
Status LoadAvailabilityList(Context& ctx, EmployeeList& list);

}  // namespace qv
