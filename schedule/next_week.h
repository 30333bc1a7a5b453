#pragma once

#include <QString>

#include <optional>

namespace qv {

struct Context;

// What Copy to Next Week carried over, and what it left behind and why.
struct NextWeekCopy {
    QString weekStart;     // the new week's starting date, as WeekStart holds it
    int copied = 0;        // shifts in the new week
    int goneEmployee = 0;  // shifts of employees no longer in the employee file
    int unavailable = 0;   // shifts on a day the employee is no longer available
    int timeOff = 0;       // shifts on a day the employee has off
    int archived = 0;      // shifts of employees archived since
};

// Schedule > Copy to Next Week: asks about unsaved changes, then makes a
// new, unsaved week seven days after the open one for the same department,
// as New Schedule does, and gives every employee still on file the open
// week's shifts on the days they are available in the new week. Hours, pay,
// coverage and requirements are those of the new week. The open week's file
// is not touched. Nothing when no week is open, its date cannot be read, or
// the user kept the open week.
std::optional<NextWeekCopy> CopyToNextWeek(Context& ctx);

// The summary the command shows: how many shifts came over, how many were
// dropped and why.
QString NextWeekMessage(const NextWeekCopy& copy);

}  // namespace qv
