#pragma once

#include "model/week_shifts.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The week as a staffing problem: every shift the rules of automatic
// scheduling allow, and the limits that bind them together. It knows nothing
// of the tables, so it can be built and solved on its own.
struct StaffingChoice {
    int emp = 0;     // index into StaffingProblem::staff
    int day = 0;     // 0 to 6
    int shift = 0;   // 0 to 2
    int start = 0;   // slot
    int length = 0;  // the shift's length when nothing of the week cuts it
    // Shortest length the week's hours may cut it to (the employee's minimum
    // for a day); 0 when it can never be cut.
    int minCut = 0;

    // Where it starts and, given that many half hours, ends in the week,
    // counted from Sunday's midnight.
    int weekStart() const { return day * kDaySlots + start; }
    int weekEnd(int given) const { return weekStart() + given; }

    static constexpr int kDaySlots = 48;
};

struct StaffingEmployee {
    int weekSlots = 0;     // max. hours per week, in half hours
    int maxDays = 0;       // max. days per week
    int minWeekSlots = 0;  // min. hours per week, in half hours
    double wage = 0;       // never negative
    bool hourly = false;
    // Days in a row worked at the end of the previous week, up to its
    // Saturday; they count towards StaffingRules::maxDaysInRow.
    int daysBefore = 0;
};

// Labour rules that bind an employee's shifts to one another. Zero is no
// rule, which is what every week has unless the rules are set.
struct StaffingRules {
    // Half hours of rest at least between the end of a shift and the start
    // of the same employee's shift the next day (across midnight). Shifts
    // further apart have a free day between them, rest enough for any rule
    // of a day or less, which is the most this takes.
    int minRestSlots = 0;
    // Days worked in a row at most, counting daysBefore.
    int maxDaysInRow = 0;
};

struct StaffingProblem {
    std::vector<StaffingEmployee> staff;
    std::vector<StaffingChoice> choices;
    // The most heads day d and shift s can take, at d * 3 + s.
    std::array<int, kWeekShifts> heads{};
    StaffingRules rules;
    // The most the week's pay (overtime included) may be; none for no limit.
    std::optional<double> budget;
};

// A week: for every choice, the half hours given (0 = not given).
using StaffingWeek = std::vector<int>;

// What is compared, in this order: more heads, then less pay, then less
// time below the employees' weekly minimums, then a smaller longest week.
struct StaffingScore {
    int heads = 0;
    double pay = 0;
    int shortSlots = 0;
    int longestWeek = 0;
};
StaffingScore Score(const StaffingProblem& problem, const StaffingWeek& week);
bool Better(const StaffingScore& a, const StaffingScore& b);
// What the solver makes least once the heads are filled: the pay, with a
// small weight on the time below the employees' weekly minimums.
double StaffingCost(const StaffingProblem& problem, const StaffingWeek& week);

// True when the week keeps every limit of the problem: one shift a day, the
// days, the week's hours (a cut only for the shift that fills them), the
// heads of each day and shift, the rules and the budget.
bool KeepsLimits(const StaffingProblem& problem, const StaffingWeek& week);
// The pay is within the problem's budget (or it has none), give or take
// what sums of the same pays in another order differ by.
bool WithinBudget(const StaffingProblem& problem, double pay);

// The week cut to the problem's budget: while its pay is above it, the
// shift whose loss saves the most pay is taken out (the first such in
// the order of the choices).
StaffingWeek CutToBudget(const StaffingProblem& problem, StaffingWeek week);

// The week without the shifts that break the rules: of two shifts too close,
// the later one; of too many days in a row, the days beyond; and a cut shift
// whose employee lost another, since it no longer fills his week.
StaffingWeek WithinRules(const StaffingProblem& problem, StaffingWeek week);

enum class StaffingOutcome {
    // The most heads proven, and a cost proven within kStaffingPayGap of the
    // least any week with those heads can have.
    Optimal,
    // The time limit ended the search before that proof.
    TimeLimit,
    // The search ended before its time limit, at the end of the work it is
    // given (rounds of pricing, nodes of the integer search), without that
    // proof.
    WorkLimit,
    Cancelled,  // the caller stopped it; the week is the start
    NoSolver,   // the solver module cannot be loaded (problem says why); the week is the start
};

struct StaffingResult {
    StaffingWeek week;
    StaffingOutcome outcome = StaffingOutcome::Optimal;
    // The most heads any week can fill, as proven.
    int headsBound = 0;
    // The least cost (StaffingCost) any week of week's heads can have, as
    // proven; none when nothing was.
    std::optional<double> costBound;
    std::string problem;  // with NoSolver: the module's file and the system's reason
    // With a budget: the heads and pay of the start, within the rules,
    // before it was cut to the budget; and whether any week keeps within
    // it (when none does, the week is solved as if there were no budget).
    int startHeads = 0;
    double startPay = 0;
    bool budgetKept = true;
    // With a budget the week of the search without it did not keep: that
    // week's heads and pay.
    std::optional<StaffingScore> unbudgeted;
};

inline constexpr double kStaffingPayGap = 0.01;

struct StaffingLimits {
    double seconds = 5;
    // The solver module's file; empty for the one beside the program.
    std::string module;
    // Weeks of more employees than wholeMost are solved by groups of
    // groupSize employees.
    size_t wholeMost = 6000;
    size_t groupSize = 2000;
};

// The best week the solver finds, never worse than start (which must keep
// the limits). Unless the time limit cut it short, the same problem and
// start give the same week every run. keepGoing(percent) is called from this thread several times
// a second while the solver works; returning false cancels.
StaffingResult SolveStaffing(const StaffingProblem& problem, const StaffingWeek& start,
                             const StaffingLimits& limits, const std::function<bool(int)>& keepGoing);

}  // namespace qv
