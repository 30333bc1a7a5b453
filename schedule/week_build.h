#pragma once

#include "model/result.h"

namespace qv {

struct Context;
struct Tables;
class RandomSource;

void ResetWeekArrays(Tables& t);
Status ReadEmployeeFile(Tables& t);
void OrderEmployees(Tables& t, RandomSource& random);
void FillAvailability(Tables& t);
void ShuffleDays(Tables& t, RandomSource& random);
Status ResetWeekAvailability(Tables& t);
void ResetEmployeeAvailability(Tables& t);
void BuildEmptyWeek(Context& ctx);
void LoadShiftRequirements(Context& ctx, int dept);
// Called by the Schedule Information dialog after it set WeekStart and SchedDept.
void NewSchedule(Context& ctx);
// Asks first; false when the user declined and nothing changed.
bool AutoSchedule(Context& ctx);

}  // namespace qv
