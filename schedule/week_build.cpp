#include "schedule/week_build.h"

#include "model/tables.h"
#include "schedule/random_source.h"
#include "shell/context.h"

namespace qv {

void ResetWeekArrays(Tables&) {}
Status ReadEmployeeFile(Tables&) { return {}; }
void OrderEmployees(Tables&, RandomSource&) {}
void FillAvailability(Tables&) {}
void ShuffleDays(Tables&, RandomSource&) {}
Status ResetWeekAvailability(Tables&) { return {}; }
void ResetEmployeeAvailability(Tables&) {}
void BuildEmptyWeek(Context&) {}
void LoadShiftRequirements(Context&, int) {}
void NewSchedule(Context&) {}
bool AutoSchedule(Context&) { return false; }

}  // namespace qv
