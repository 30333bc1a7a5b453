#pragma once

#include "schedule/staffing_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// The employees' side of the staffing problem: what one employee's week
// costs and which of the weeks his limits allow is worth most at given
// prices of a head. Plain C++, no solver.

namespace qv::staffing {

inline constexpr double kInfinity = std::numeric_limits<double>::max();
// No week is longer than seven days of a whole day.
inline constexpr int kLongestWeek = 7 * 48;

// The day and shift of a choice, as the rows of heads count them.
inline size_t HeadsRow(const StaffingChoice& ch) {
    return static_cast<size_t>(ch.day) * kShiftsADay + static_cast<size_t>(ch.shift);
}

double PayOf(const StaffingEmployee& e, int worked);

// The hours each employee works in a week.
std::vector<int> WeekSlots(const StaffingProblem& p, const StaffingWeek& week);

// What a week of one employee costs in a stage: pay and time below his
// minimum, each with its weight. A head's worth is counted in its price.
struct Weights {
    double pay = 0;
    double fairness = 0;
    double head = 0;
};

double CostOf(const StaffingEmployee& e, int slots, const Weights& w);

// An employee's shifts by day and what his week allows.
struct Person {
    int emp = 0;
    std::array<std::vector<int>, 7> byDay;  // choices, at most one per shift
    int weekSlots = 0;                      // the week's half hours, at most the longest week
    int maxDays = 0;
    bool canCut = false;  // a shift may be cut to fill the week
    // The problem's rules bind his shifts to one another; then runs is the
    // most days in a row he may still work, plus one (1 for no such rule).
    bool ruled = false;
    int runs = 1;
};

// The employees who have a choice, in the order of their first one.
std::vector<Person> People(const StaffingProblem& p);

// One employee's week: the shifts he works (a choice each, in the order of
// the choices) and their half hours.
struct Pattern {
    int person = 0;
    int slots = 0;
    std::vector<std::pair<int, int>> shifts;
};

// The patterns of a week, one per employee who takes part; personOf maps
// an employee of the problem to his index among people.
std::vector<Pattern> PatternsOf(const StaffingProblem& p, const std::vector<Person>& people,
                                const std::vector<int>& personOf, const StaffingWeek& week);

// Every pattern one employee's limits allow, into out, unless there are
// more than kEveryPatternMost of them (then out is empty and the answer false).
inline constexpr size_t kEveryPatternMost = 20000;
bool EveryPattern(const StaffingProblem& p, const Person& person, int index, std::vector<Pattern>& out);

// The best pattern of one employee at given prices, by a dynamic program
// over his days whose states are the shifts and half hours so far. One
// pricer serves one thread; it keeps its buffers between employees.
class Pricer {
public:
    // value[c]: what a head in choice c is worth. Returns the best pattern's
    // worth less its cost.
    double best(const StaffingProblem& p, const Person& person, const double* value, const Weights& w,
                Pattern& out);

private:
    // A state of the week under the rules: besides the shifts and half hours
    // so far, the days in a row, the option of the day before (for the rest
    // after it), and where a cut shift's length is left open, the option of
    // the day after it.
    struct RuledState {
        int count = 0;
        int slots = 0;
        int run = 0;
        int last = 0;   // 0 off, else the option + 1, kOpenCut for the cut shift
        int after = 0;  // 0 off, else the option + 1
        double value = 0;
        std::uint32_t pick = 0;
    };
    static constexpr int kOpenCut = 4;

    double ruled(const StaffingProblem& p, const Person& person, const double* value, const Weights& w,
                 Pattern& out);
    void ruledStates(const StaffingProblem& p, const Person& person, const double* value, int cutDay,
                     int cutOption, std::vector<RuledState>& out);
    std::vector<RuledState> ruledOut_;
    std::vector<RuledState> ruledNext_;

    struct State {
        int count = 0;
        int slots = 0;
        double value = 0;
        std::uint32_t pick = 0;  // three bits a day: 0 none, else the option + 1
    };

    void whole(const StaffingProblem& p, const Person& person, const double* value, int skip,
               std::vector<State>& out);
    static size_t cell(int count, int slots, int width);
    static void unpack(const StaffingProblem& p, const Person& person, const State& s, Pattern& out);

    std::vector<int> index_;
    std::vector<State> states_;
    std::vector<State> rest_;
    std::vector<State> next_;
};

}  // namespace qv::staffing
