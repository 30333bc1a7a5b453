#pragma once

#include "model/result.h"
#include "schedule/labour_rules.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace qv {

class Database;
class Regional;
class ScheduleGrid;
struct Tables;

// What a shift of the open week breaks. The first six follow the labour
// rules that are on; overtime and a day not available are always told.
enum class WarningKind : std::uint8_t {
    TimeOff,          // scheduled on a day of time off
    Rest,             // too little rest since the shift before
    DaysInRow,        // too many days in a row
    DayHours,         // above the most hours a day
    MinorSchoolDay,   // a minor above the hours of a school day
    MinorSchoolWeek,  // a minor above the hours of a school week
    MinorLatestEnd,   // a minor working later than allowed
    Overtime,         // above 40 hours in the week
    NotAvailable,     // scheduled on a day not available (a paste puts it there)
};

// One broken rule: the employee's row, the day (0 Sunday) whose shift
// breaks it, and the figure it was found with (hours, days or an end slot).
struct RuleWarning {
    int row = 0;
    int day = 0;
    WarningKind kind = WarningKind::Rest;
    float value = 0;
    bool operator==(const RuleWarning&) const = default;
};

// Every broken rule of the open week, by row, then day, then kind.
std::vector<RuleWarning> CheckWeek(const Tables& t, const WeekRules& rules);
// Those of one row, added to out in the same order.
void CheckRow(const Tables& t, const WeekRules& rules, int e, std::vector<RuleWarning>& out);

// The stored name of a kind, for the accepted warnings.
QString WarningKey(WarningKind kind);
// "Too little rest: 9 hours since the shift before (at least 11)": the rule
// and what broke it, without the employee and the day.
QString WarningRule(const WeekRules& rules, const RuleWarning& w, const Regional& regional);
// "Doe, Ann: Tuesday: " and the rule.
QString WarningText(const Tables& t, const WeekRules& rules, const RuleWarning& w, const Regional& regional);

// The warnings a manager accepted for a week, by employee id, day and kind.
using AcceptedWarnings = std::set<std::tuple<std::int16_t, int, WarningKind>>;
std::tuple<std::int16_t, int, WarningKind> AcceptedKey(const Tables& t, const RuleWarning& w);
Result<AcceptedWarnings> ReadAcceptedWarnings(Database& db, const WeekKey& week);
Status SetWarningAccepted(Database& db, const WeekKey& week,
                          const std::tuple<std::int16_t, int, WarningKind>& key, bool accepted);

// The marks of the warnings on the grid's day cells: each cell that has an
// open warning carries its words, every other one marked before loses its
// mark. Only the rows whose warnings changed are written.
class WarningMarks {
public:
    void show(ScheduleGrid& grid, const Tables& t, const WeekRules& rules,
              const std::vector<RuleWarning>& warnings, const AcceptedWarnings& accepted,
              const Regional& regional);
    // The grid was rebuilt or cleared: the next show looks at every marked
    // cell, not only those of the rows that changed.
    void forget() { every_ = true; }

private:
    std::vector<RuleWarning> last_;  // the warnings marked, in row order
    AcceptedWarnings accepted_;
    bool every_ = false;
};

// The lines `quorvant check` prints: one a warning, the accepted ones
// saying so; open counts those not accepted.
QStringList WarningLines(const Tables& t, const WeekRules& rules, const std::vector<RuleWarning>& warnings,
                         const AcceptedWarnings& accepted, const Regional& regional, int* open = nullptr);

}  // namespace qv
