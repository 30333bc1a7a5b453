#pragma once

#include "schedule/staffing_patterns.h"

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
// heads of the whole week.
inline constexpr size_t kPriceRows = kWeekShifts + 1;
using HeadPrices = std::array<double, kPriceRows>;

// The integer master stops this close to the bound, well within
// kStaffingPayGap.
inline constexpr double kMasterGap = 1e-3;

// When a stage of the work must end: once the caller cancels (the flag is
// shared with the thread that waits) or its time is up.
struct SolverRun {
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;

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

class Master {
public:
    Master(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w, int leastHeads);
    ~Master();
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    double cost(const Pattern& pattern) const;
    double cost(const StaffingWeek& week) const;

    // The first columns: each employee's pattern of week, and the empty one
    // beside each who works in it. Their basis is the week itself, which a
    // large relaxation reaches far sooner from there than from nothing.
    void start(const StaffingWeek& week);
    // Adds patterns as columns of the relaxation.
    void add(std::vector<Pattern> patterns);

    // Solves the relaxation; false when it has no answer by the deadline.
    bool solve(Clock::time_point deadline);

    size_t columns() const { return patterns_.size(); }
    double value() const;

    // The relaxation's prices: of a head in each day and shift, of the
    // heads row (0 without one), and of each employee's row.
    void prices(HeadPrices& heads, std::vector<double>& person) const;

    // What the rows of the heads ask for, against their prices: the part of
    // the Lagrangian bound that is no employee's.
    double asked(const HeadPrices& heads) const;

    // The relaxation's answer made whole: each employee, the surest first,
    // takes the pattern of the largest share that still fits the heads left.
    StaffingWeek rounded() const;

    // The employees whose share of one pattern is whole in the relaxation's
    // answer, with that pattern's shifts in fixed; the others are free.
    std::vector<char> fractional(StaffingWeek& fixed) const;

    // Frees beside those free the most employees whose next pattern the
    // relaxation prices nearest to their own: those who can trade shifts
    // with the undecided at least cost.
    void widen(std::vector<char>& free, size_t most) const;

    // The best integer week over the patterns the request allows, in the
    // run's time; none when no week was found.
    std::optional<StaffingWeek> integer(SolverRun& run, const IntegerRequest& request);

    std::vector<int> personOf() const;

private:
    std::vector<Pattern> candidates(const std::vector<char>& free, const StaffingWeek& start,
                                    double startCost, size_t each) const;
    void column(const Pattern& pattern, std::vector<int>& rows, std::vector<double>& values) const;

    const StaffingProblem& p_;
    const std::vector<Person>& people_;
    Weights w_;
    int leastHeads_ = 0;  // the heads row's least, 0 for none
    int headsRow_ = 0;
    void* lp_ = nullptr;        // the relaxation, a Clp model
    size_t solvedColumns_ = 0;  // the columns the last solve saw
    bool started_ = false;      // from the basis of a week
    std::vector<Pattern> patterns_;
};

}  // namespace qv::staffing
