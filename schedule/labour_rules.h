#pragma once

#include "model/result.h"
#include "schedule/staffing_model.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace qv {

struct Context;
struct EmployeeRecord;
struct Tables;
class Database;

// The labour rules, program-wide. Each one is off until the manager sets
// it, so that with none set every week is filled as it always was.
enum class Rule {
    MinRest,          // hours between the end of one shift and the start of the next
    MaxDaysInRow,     // days, counting the end of the week before when its file is known
    MaxDayHours,      // hours a day, for everybody
    MinorSchoolDay,   // hours a minor may work on a school day (Monday to Friday)
    MinorSchoolWeek,  // hours a minor may work in a school week
    MinorLatestEnd,   // the latest end of a minor's shift, as an end slot (38 is 7:00p)
    Count_
};
inline constexpr int kRuleCount = static_cast<int>(Rule::Count_);

struct RuleSetting {
    bool on = false;
    double value = 0;
    bool operator==(const RuleSetting&) const = default;
};

struct LabourRules {
    std::array<RuleSetting, kRuleCount> rules{};
    // Who the minors' rules are for: employees younger than this on the
    // week's Sunday, 16 or 18.
    int minorAge = 16;

    LabourRules();
    const RuleSetting& operator[](Rule r) const { return rules[static_cast<size_t>(r)]; }
    RuleSetting& operator[](Rule r) { return rules[static_cast<size_t>(r)]; }
    bool on(Rule r) const { return (*this)[r].on; }
    bool minorsOn() const {
        return on(Rule::MinorSchoolDay) || on(Rule::MinorSchoolWeek) || on(Rule::MinorLatestEnd);
    }
    bool operator==(const LabourRules&) const = default;

    // The US federal rules for 14- and 15-year-olds: 3 hours on a school
    // day, 18 in a school week, done by 7:00p; the other rules as they are.
    static LabourRules UsFederalMinors(LabourRules from);
};

// The name each rule is stored and accepted under; stable across versions.
QString RuleKey(Rule r);

// The birth date the employee file holds as free text ("MM/DD/YY" or with
// the year in full); a two-digit year is the latest one not after onDay.
// Nothing when the text is no date.
std::optional<QDate> BirthDate(const QString& text, const QDate& onDay);
// Younger than age years on day.
bool YoungerThan(const QDate& born, const QDate& day, int age);

// What an employee worked at the end of the week before: the days in a row
// up to its Saturday and the end slot of that Saturday's shift.
struct WeekTail {
    int daysInRow = 0;
    int saturdayEnd = -1;  // -1: no shift that Saturday
};

// The rules as they apply to one week: the settings, the week before as far
// as its file is known, and who is a minor.
struct WeekRules {
    LabourRules rules;
    QDate sunday;
    // By employee id; an employee missing from a known week before worked
    // none of its days.
    bool priorKnown = false;
    std::unordered_map<std::int16_t, WeekTail> prior;
    // The ids of the employees the minors' rules are for.
    std::unordered_map<std::int16_t, bool> minors;
    // Time off joins the checks here: by employee id, the days of the week
    // that are off.
    std::unordered_map<std::int16_t, std::array<bool, 7>> daysOff;

    bool isMinor(std::int16_t id) const { return minors.contains(id); }
    WeekTail tail(std::int16_t id) const {
        const auto found = prior.find(id);
        return found == prior.end() ? WeekTail{} : found->second;
    }
};

// Reads and writes the rules in the program's database; rules never set
// read as off.
Result<LabourRules> ReadLabourRules(Database& db);
Status WriteLabourRules(Database& db, const LabourRules& rules);

// The database of ctx's data folder, opened; its error otherwise.
Result<std::unique_ptr<Database>> OpenRulesDatabase(const Context& ctx);

// The week's Sunday and its department's name: the keys of what the
// database keeps about a week. Nothing when the week has no valid date.
struct WeekKey {
    QString dept;
    QDate sunday;
};
std::optional<WeekKey> KeyOfWeek(const Tables& t);

// Which file holds the saved week of a department and Sunday.
Status RecordWeekFile(Database& db, const WeekKey& week, const QString& file);
Result<QString> WeekFileOf(Database& db, const WeekKey& week);
// After a save or an open: the open week's file, for the week after it.
// What cannot be recorded is left unrecorded; the week itself is saved.
void RememberWeekFile(const Context& ctx);

// The tails of every employee of the week of sunday saved in file; nothing
// when the file cannot be read or holds another week.
std::optional<std::unordered_map<std::int16_t, WeekTail>> TailsOfWeekFile(const QString& file,
                                                                          const QDate& sunday);

// The rules of ctx's open week: the settings, the week before (when its
// file is recorded and can be read) and the minors. Without a database all
// rules are off and the error says why.
struct LoadedRules {
    WeekRules week;
    std::optional<Error> problem;
};
LoadedRules LoadWeekRules(const Context& ctx);
// The minors of the open week by their birth dates on its Sunday.
void FindMinors(WeekRules& rules, const Tables& t);

// The shift that automatic scheduling gives employee e on day d, kept to
// every rule that is on: cut to the day's limits, or refused on a day off
// or when the rest before or after it, or the days in a row, would break a
// rule.
std::optional<std::pair<int, int>> KeepRules(const Tables& t, const WeekRules& rules, int e, int d, int start,
                                             int end);

// The optimizer's choices cut to the rules of each employee's days (none
// on a day off), and the minors' weeks to their school week.
void ApplyRulesToProblem(StaffingProblem& problem, const Tables& t, const WeekRules& rules);
// What the choices alone cannot hold, the rest between two days and the
// days in a row, kept by taking out of the solved week each shift that
// breaks them; the number taken out.
int DropRuleBreaks(const StaffingProblem& problem, StaffingWeek& week, const Tables& t,
                   const WeekRules& rules);

}  // namespace qv
