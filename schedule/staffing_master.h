#pragma once

#include "schedule/staffing_patterns.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

// The master problem: one pattern per employee, no day and shift over its
// heads. The only part of the solver that knows COIN-OR: Clp solves the
// relaxation over the patterns found so far, CBC the integer week.

namespace qv::staffing {

using Clock = std::chrono::steady_clock;

// The rows a price belongs to: each day and shift's heads, then the least
// heads of the whole week, then the budget.
inline constexpr size_t kPriceRows = kWeekShifts + 2;
inline constexpr size_t kBudgetPrice = kWeekShifts + 1;
using HeadPrices = std::array<double, kPriceRows>;

// What an employee's week costs at the prices: the budget's price (never
// above 0) weighs each pattern's pay on top of the stage's own weight.
inline Weights Priced(const Weights& w, const HeadPrices& prices) {
    Weights priced = w;
    priced.pay -= std::min(prices[kBudgetPrice], 0.0);
    return priced;
}

// The integer master stops this close to the bound, well within
// kStaffingPayGap.
inline constexpr double kMasterGap = 1e-3;

// When a stage of the work must end: once the caller cancels (the flag is
// shared with the thread that waits) or its time is up.
struct SolverRun {
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;
    // Other runs go on at once in this process (then CBC's C interface,
    // which keeps state of the process's, is not used).
    bool shared = false;

    bool cancelled() const { return cancel->load(); }
    bool stopped() const { return cancelled() || Clock::now() >= deadline; }
};

// What the integer master is asked: only the employees marked free
// choose, the others keep their shifts of fixed. Patterns whose reduced
// cost shows they cannot be in a week better than startCost are left out;
// CBC starts from the free employees' shifts of start.
struct IntegerRequest {
    const StaffingWeek* fixed = nullptr;
    const std::vector<char>* free = nullptr;
    const StaffingWeek* start = nullptr;
    double startCost = 0;
    // Costs are whole numbers (heads): CBC may stop less than one away.
    bool wholeCost = false;
    // With each > 0, the free employees choose among the cheapest each of
    // every pattern their limits allow (when those are not too many), else
    // among those found.
    size_t each = 0;
    // A slack > 0 lets CBC stop that far from its bound (the free
    // employees' costs are a small part of the week's).
    double slack = 0;
};

// The master problem of one stage, as the stages use it. Its one
// implementation is in the solver module (staffing_module.h), the only code
// that links COIN-OR, so that a program that never optimizes never maps it.
class Master {
public:
    virtual ~Master() = default;

    virtual double cost(const Pattern& pattern) const = 0;
    virtual double cost(const StaffingWeek& week) const = 0;

    // The first columns: each employee's pattern of week, and the empty one
    // beside each who works in it. Their basis is the week itself, which a
    // large relaxation reaches far sooner from there than from nothing.
    virtual void start(const StaffingWeek& week) = 0;
    // Adds patterns as columns of the relaxation.
    virtual void add(std::vector<Pattern> patterns) = 0;

    // Solves the relaxation; false when it has no answer by the deadline.
    virtual bool solve(Clock::time_point deadline) = 0;

    virtual size_t columns() const = 0;
    virtual double value() const = 0;

    // The relaxation's prices: of a head in each day and shift, of the
    // heads row and of the budget's (0 without one), and of each employee's
    // row.
    virtual void prices(HeadPrices& heads, std::vector<double>& person) const = 0;

    // What the rows of the heads ask for, against their prices: the part of
    // the Lagrangian bound that is no employee's.
    virtual double asked(const HeadPrices& heads) const = 0;

    // The relaxation's answer made whole: each employee, the surest first,
    // takes the pattern of the largest share that still fits the heads left.
    virtual StaffingWeek rounded() const = 0;

    // The employees whose share of one pattern is whole in the relaxation's
    // answer, with that pattern's shifts in fixed; the others are free.
    virtual std::vector<char> fractional(StaffingWeek& fixed) const = 0;

    // Frees beside those free the most employees whose next pattern the
    // relaxation prices nearest to their own: those who can trade shifts
    // with the undecided at least cost.
    virtual void widen(std::vector<char>& free, size_t most) const = 0;

    // The best integer week over the patterns the request allows, in the
    // run's time; none when no week was found.
    virtual std::optional<StaffingWeek> integer(SolverRun& run, const IntegerRequest& request) = 0;

    virtual std::vector<int> personOf() const = 0;
};

// How the module makes a master problem: for the stage's people and
// weights, with a row of the least heads when leastHeads > 0 and one of the
// pay when the problem has a budget. The caller
// owns the answer; problem and people outlive it.
using NewMaster = Master* (*)(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w,
                              int leastHeads);
// The module's one symbol: its NewMaster, of C linkage.
inline constexpr char kNewMasterSymbol[] = "QuorvantNewMaster";

}  // namespace qv::staffing
