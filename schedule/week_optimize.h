#pragma once

#include "program/optimize_setting.h"
#include "schedule/staffing_model.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace qv {

struct Context;
struct Tables;
struct WeekRules;

// The week of the tables (employees, availability, limits, requirements of
// the schedule department) as a staffing problem: every shift that the rules
// of automatic scheduling allow, kept to the labour rules of each day when
// rules are given. Employee i of the problem is row i.
StaffingProblem WeekProblem(const Tables& t, const WeekRules* rules = nullptr);
// The shifts of the tables' week as a week of that problem.
StaffingWeek WeekOfTables(const Tables& t, const StaffingProblem& problem);

enum class OptimizeEnd {
    Declined,   // the clearing question was not answered OK; nothing changed
    Cancelled,  // the user cancelled; the week is as it was
    Done,
};

// Optimize Schedule: asks the clearing question, fills the week as
// automatic scheduling does, then lets the solver find the week that fills
// the most heads, for the least pay, most fairly, within the time limit.
// When Done, summary (if given) has what the status panel sums up, on one
// line. With the labour budget (the Program Settings' choice unless
// budget says), no week the solver makes pays more than the labour target
// allows of the week's expected sales (WeekLabourBudget): it fills the
// most heads within it, then the least pay, then most fairly.
OptimizeEnd OptimizeSchedule(Context& ctx, QString* summary = nullptr, std::optional<bool> budget = {});

// What the solver's result proves, in a sentence for the status panel and
// the command line: proven optimal; or what ended the search, and how far
// from the best the week may be.
QString OptimizeNote(const StaffingProblem& problem, const StaffingResult& result, int seconds,
                     const QLocale& numbers);

// After the week was filled: from now on the coverage row marks what is
// short and the status panel sums it up (ShortageSummary), after every
// change of the week; the first time followed by note. Returns the text
// shown.
QString ShowShortage(Context& ctx, const QString& note = {});

}  // namespace qv
