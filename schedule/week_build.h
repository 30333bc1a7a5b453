#pragma once

#include "model/result.h"

#include <functional>
#include <optional>

namespace qv {

struct Context;
struct Tables;
struct EmployeeRecord;
class RandomSource;
struct WeekRules;

void ResetWeekArrays(Tables& t);
Status ReadEmployeeFile(Tables& t);
void OrderEmployees(Tables& t, RandomSource& random);
void FillAvailability(Tables& t);
void ShuffleDays(Tables& t, RandomSource& random);
// Every employee's week availability back to the permanent one, in the
// employee table; true when the employee file then needs writing, which
// WriteWeekAvailability does.
bool ResetWeekAvailability(Tables& t);
Status WriteWeekAvailability(const Tables& t);
void BuildEmptyWeek(Context& ctx);
void LoadShiftRequirements(Context& ctx, int dept);
// The open week's rows, shifts, requirements, coverage and totals from the
// tables, as opening it shows them; also after a change of its employees.
void ShowWeek(Context& ctx);
// Called by the Schedule Information dialog after it set WeekStart and SchedDept.
void NewSchedule(Context& ctx);
// Asks first; false when the user declined and nothing changed.
bool AutoSchedule(Context& ctx);
// The question both ways of filling the week ask first; true for OK.
bool AskToClearWeek(Context& ctx);
// Automatic scheduling after its question: the week rebuilt from the
// employee file and filled by the rules below. progress(percent) hears 10
// to 100. Every labour rule that is on in rules is kept. Returns the
// employee file's read; on failure the week is built from the employee
// table as it was.
Status ScheduleWeek(Context& ctx, const std::function<void(int)>& progress, const WeekRules* rules = nullptr);

// The rules of automatic scheduling, shared by everything that fills a week.
// Employee e takes part on day d: marked for automatic scheduling, of the
// schedule department and available that day.
bool TakesPart(const Tables& t, int e, int d);
struct ShiftOffer {
    int start = 0;
    int end = 0;
};
// The shift the rules give an employee available from slot a to slot b for
// a shift from slot S to slot E, with hours and days already given this
// week: the start slot rules, then the end at the availability's end, cut to
// the week's and the day's limits; nothing when a limit or a rule refuses.
std::optional<ShiftOffer> OfferShift(const EmployeeRecord& emp, int a, int b, int S, int E, double hours,
                                     int days);

}  // namespace qv
