#include "schedule/staffing_model.h"

#include <Cbc_C_Interface.h>
#include <Clp_C_Interface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// The week is solved by column generation. Every employee's week is one of
// the weeks his own limits allow (a "pattern": the shifts he works and their
// lengths); the master problem picks one pattern per employee so that no day
// and shift gets more heads than it asks for. Its linear relaxation is solved
// by Clp over the patterns found so far; each round, every employee's best
// pattern at the round's prices of a head is found by a small dynamic
// program over his days, and added when it would lower the cost. The prices
// also give a lower bound on every week's cost (the Lagrangian bound), which
// is what proves a week optimal, or within a gap of it. The relaxation's
// answer leaves few employees undecided; CBC decides them among their
// patterns (the others keeping theirs), or everybody when that fails.
//
// Two stages, as the priorities ask: first the most heads, then, keeping
// those heads, the least pay with the fairness measure as a small extra cost.

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kInfinity = std::numeric_limits<double>::max();
// Fairness weighs this much per half hour below an employee's weekly
// minimum: enough to choose among weeks of the same pay, too little to buy
// it with pay.
constexpr double kFairnessWeight = 0.05;
// No week is longer than seven days of a whole day.
constexpr int kLongestWeek = 7 * 48;
// The relaxation counts as solved when its bound is this close.
constexpr double kRelaxationGap = 1e-5;
// The integer master stops this close to the bound, well within
// kStaffingPayGap.
constexpr double kMasterGap = 1e-3;

// The day and shift of a choice, as the rows of heads count them.
size_t HeadsRow(const StaffingChoice& ch) {
    return static_cast<size_t>(ch.day) * 3 + static_cast<size_t>(ch.shift);
}

double PayOf(const StaffingEmployee& e, int worked) {
    const double h = worked * 0.5;
    if (e.hourly)
        return h > 40 ? (h + (h - 40) * 0.5) * e.wage : h * e.wage;
    return h > 0 ? e.wage : 0;
}

// The hours each employee works in a week.
std::vector<int> WeekSlots(const StaffingProblem& p, const StaffingWeek& week) {
    std::vector<int> worked(p.staff.size(), 0);
    for (size_t c = 0; c < p.choices.size() && c < week.size(); ++c)
        worked[static_cast<size_t>(p.choices[c].emp)] += week[c];
    return worked;
}

// What a week of one employee costs in a stage: pay and time below his
// minimum, each with its weight. A head's worth is counted in its price.
struct Weights {
    double pay = 0;
    double fairness = 0;
    double head = 0;
};

double CostOf(const StaffingEmployee& e, int slots, const Weights& w) {
    double cost = 0;
    if (w.pay != 0)
        cost += w.pay * PayOf(e, slots);
    if (w.fairness != 0)
        cost += w.fairness * std::max(0, e.minWeekSlots - slots);
    return cost;
}

// An employee's shifts by day and what his week allows.
struct Person {
    int emp = 0;
    std::array<std::vector<int>, 7> byDay;  // choices, at most one per shift
    int weekSlots = 0;                      // the week's half hours, at most the longest week
    int maxDays = 0;
    bool canCut = false;  // a shift may be cut to fill the week
};

std::vector<Person> People(const StaffingProblem& p) {
    std::vector<int> where(p.staff.size(), -1);
    std::vector<Person> people;
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        if (where[e] < 0) {
            where[e] = static_cast<int>(people.size());
            people.emplace_back();
            people.back().emp = ch.emp;
        }
        people[static_cast<size_t>(where[e])].byDay[static_cast<size_t>(ch.day)].push_back(
            static_cast<int>(c));
    }
    for (Person& person : people) {
        const StaffingEmployee& emp = p.staff[static_cast<size_t>(person.emp)];
        person.maxDays = std::clamp(emp.maxDays, 0, 7);
        std::array<int, 7> longest{};
        bool cuttable = false;
        for (size_t d = 0; d < 7; ++d) {
            for (int c : person.byDay[d]) {
                const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
                longest[d] = std::max(longest[d], ch.length);
                cuttable = cuttable || (ch.minCut > 0 && ch.minCut < ch.length);
            }
        }
        std::sort(longest.begin(), longest.end(), std::greater<>());
        int most = 0;
        for (int d = 0; d < person.maxDays; ++d)
            most += longest[static_cast<size_t>(d)];
        person.weekSlots = std::clamp(emp.weekSlots, 0, std::min(most, kLongestWeek));
        // Only a week that would run over its hours is cut.
        person.canCut = cuttable && most > emp.weekSlots;
    }
    return people;
}

// One employee's week: the shifts he works (a choice each) and their half
// hours.
struct Pattern {
    int person = 0;
    int slots = 0;
    std::vector<std::pair<int, int>> shifts;
};

// The best pattern of one employee at given prices, by a dynamic program
// over his days whose states are the shifts and half hours so far.
class Pricer {
public:
    // value[c]: what a head in choice c is worth. Returns the best pattern's
    // worth less its cost.
    double best(const StaffingProblem& p, const Person& person, const double* value, const Weights& w,
                Pattern& out) {
        const StaffingEmployee& emp = p.staff[static_cast<size_t>(person.emp)];
        whole(p, person, value, -1, states_);
        const State* top = nullptr;
        double topValue = -kInfinity;
        for (const State& s : states_) {
            const double v = s.value - CostOf(emp, s.slots, w);
            if (v > topValue) {
                topValue = v;
                top = &s;
            }
        }
        out.shifts.clear();
        unpack(p, person, *top, out);
        if (!person.canCut)
            return topValue;

        // A cut shift fills the week to its hours exactly: the other days
        // bring the rest.
        const int full = emp.weekSlots;
        const double fullCost = CostOf(emp, full, w);
        int cutChoice = -1;
        State cutRest;
        for (int d = 0; d < 7; ++d) {
            const std::vector<int>& options = person.byDay[static_cast<size_t>(d)];
            bool any = false;
            for (int c : options) {
                const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
                any = any || (ch.minCut > 0 && ch.minCut < ch.length);
            }
            if (!any)
                continue;
            whole(p, person, value, d, rest_);
            for (int c : options) {
                const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
                if (ch.minCut <= 0 || ch.minCut >= ch.length)
                    continue;
                for (const State& s : rest_) {
                    const int left = full - s.slots;
                    if (s.count + 1 > person.maxDays || left < ch.minCut || left >= ch.length)
                        continue;
                    const double v = s.value + value[c] - fullCost;
                    if (v > topValue) {
                        topValue = v;
                        cutChoice = c;
                        cutRest = s;
                    }
                }
            }
        }
        if (cutChoice >= 0) {
            out.shifts.clear();
            unpack(p, person, cutRest, out);
            out.shifts.emplace_back(cutChoice, full - cutRest.slots);
            // In the order of the choices, as every pattern lists them.
            std::sort(out.shifts.begin(), out.shifts.end());
            out.slots = full;
        }
        return topValue;
    }

private:
    struct State {
        int count = 0;
        int slots = 0;
        double value = 0;
        std::uint32_t pick = 0;  // three bits a day: 0 none, else the option + 1
    };

    // Every best whole-shift week by (shifts, half hours), leaving out day
    // skip.
    void whole(const StaffingProblem& p, const Person& person, const double* value, int skip,
               std::vector<State>& out) {
        // index_ is all -1 between calls.
        const int width = person.weekSlots + 1;
        const auto cells = static_cast<size_t>(person.maxDays + 1) * static_cast<size_t>(width);
        if (index_.size() < cells)
            index_.resize(cells, -1);
        out.assign(1, State{});
        for (int d = 0; d < 7; ++d) {
            const std::vector<int>& options = person.byDay[static_cast<size_t>(d)];
            if (d == skip || options.empty())
                continue;
            next_ = out;
            for (size_t i = 0; i < next_.size(); ++i)
                index_[cell(next_[i].count, next_[i].slots, width)] = static_cast<int>(i);
            for (const State& s : out) {
                if (s.count >= person.maxDays)
                    continue;
                for (size_t o = 0; o < options.size(); ++o) {
                    const int c = options[o];
                    const int slots = s.slots + p.choices[static_cast<size_t>(c)].length;
                    if (slots > person.weekSlots)
                        continue;
                    const State grown{s.count + 1, slots, s.value + value[c],
                                      s.pick | static_cast<std::uint32_t>(o + 1) << (3 * d)};
                    int& at = index_[cell(grown.count, slots, width)];
                    if (at < 0) {
                        at = static_cast<int>(next_.size());
                        next_.push_back(grown);
                    } else if (next_[static_cast<size_t>(at)].value < grown.value) {
                        next_[static_cast<size_t>(at)] = grown;
                    }
                }
            }
            for (const State& s : next_)
                index_[cell(s.count, s.slots, width)] = -1;
            std::swap(out, next_);
        }
    }

    static size_t cell(int count, int slots, int width) {
        return static_cast<size_t>(count) * static_cast<size_t>(width) + static_cast<size_t>(slots);
    }

    static void unpack(const StaffingProblem& p, const Person& person, const State& s, Pattern& out) {
        out.slots = 0;
        for (int d = 0; d < 7; ++d) {
            const auto o = static_cast<int>((s.pick >> (3 * d)) & 7U);
            if (o == 0)
                continue;
            const int c = person.byDay[static_cast<size_t>(d)][static_cast<size_t>(o - 1)];
            const int length = p.choices[static_cast<size_t>(c)].length;
            out.shifts.emplace_back(c, length);
            out.slots += length;
        }
    }

    std::vector<int> index_;
    std::vector<State> states_;
    std::vector<State> rest_;
    std::vector<State> next_;
};

// When a stage of the work must end: once the caller cancels (the flag is
// shared with the thread that waits) or its time is up.
struct SolverRun {
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;

    bool cancelled() const { return cancel->load(); }
    bool stopped() const { return cancelled() || Clock::now() >= deadline; }
};

// Called between CBC's rounds of cuts: once the user cancelled or the time
// is up, a cut no solution meets ends the search; the best week found so far
// stays. (CBC looks at its own limit only between nodes of the search.)
void StopWhenCancelled(void* /*solver*/, void* cuts, void* data) {
    const auto* run = static_cast<const SolverRun*>(data);
    if (!run->stopped())
        return;
    const int col = 0;
    const double one = 1;
    OsiCuts_addRowCut(cuts, 1, &col, &one, 'G', 2);
}

// Runs work on a thread of its own, so that the caller keeps the screen
// alive; keepGoing is asked from the calling thread several times a second.
// False when the caller cancelled.
bool RunAside(std::atomic<bool>& cancel, const std::function<void()>& work,
              const std::function<bool()>& keepGoing) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread solver([&] {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        while (!done) {
            finished.wait_for(lock, std::chrono::milliseconds(50));
            if (done)
                break;
            lock.unlock();
            if (!cancel.load() && !keepGoing())
                cancel.store(true);
            lock.lock();
        }
    }
    solver.join();
    return !cancel.load();
}

// The patterns of a week, one per employee who takes part.
std::vector<Pattern> PatternsOf(const StaffingProblem& p, const std::vector<Person>& people,
                                const std::vector<int>& personOf, const StaffingWeek& week) {
    std::vector<Pattern> patterns(people.size());
    for (size_t i = 0; i < people.size(); ++i)
        patterns[i].person = static_cast<int>(i);
    for (size_t c = 0; c < p.choices.size(); ++c) {
        if (week[c] <= 0)
            continue;
        Pattern& pattern = patterns[static_cast<size_t>(personOf[static_cast<size_t>(p.choices[c].emp)])];
        pattern.shifts.emplace_back(static_cast<int>(c), week[c]);
        pattern.slots += week[c];
    }
    return patterns;
}

// Every pattern one employee's limits allow, into out, unless there are
// more than kEveryPatternMost of them.
constexpr size_t kEveryPatternMost = 20000;
// Of those, the integer master gives each employee this many at most, the
// cheapest at the relaxation's prices.
constexpr size_t kCandidatesMost = 200;
// An integer master of everybody over this many patterns is quick to solve.
constexpr size_t kSmallMaster = 20000;

bool EveryPattern(const StaffingProblem& p, const Person& person, int index, std::vector<Pattern>& out) {
    const int full = p.staff[static_cast<size_t>(person.emp)].weekSlots;
    Pattern pattern;
    pattern.person = index;
    bool within = true;
    std::array<bool, 7> used{};
    const auto add = [&](Pattern&& made) {
        if (out.size() >= kEveryPatternMost) {
            within = false;
            return;
        }
        std::sort(made.shifts.begin(), made.shifts.end());
        out.push_back(std::move(made));
    };
    const auto visit = [&](auto&& self, int day) -> void {
        if (!within)
            return;
        if (day == 7) {
            add(Pattern(pattern));
            // A cut shift on a day left free fills the week to its hours.
            if (!person.canCut || static_cast<int>(pattern.shifts.size()) >= person.maxDays)
                return;
            for (size_t d = 0; d < 7; ++d) {
                if (used[d])
                    continue;
                for (int c : person.byDay[d]) {
                    const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
                    const int left = full - pattern.slots;
                    if (ch.minCut <= 0 || left < ch.minCut || left >= ch.length)
                        continue;
                    Pattern cut = pattern;
                    cut.shifts.emplace_back(c, left);
                    cut.slots = full;
                    add(std::move(cut));
                }
            }
            return;
        }
        self(self, day + 1);
        if (static_cast<int>(pattern.shifts.size()) >= person.maxDays)
            return;
        for (int c : person.byDay[static_cast<size_t>(day)]) {
            const int length = p.choices[static_cast<size_t>(c)].length;
            if (pattern.slots + length > person.weekSlots)
                continue;
            pattern.shifts.emplace_back(c, length);
            pattern.slots += length;
            used[static_cast<size_t>(day)] = true;
            self(self, day + 1);
            used[static_cast<size_t>(day)] = false;
            pattern.slots -= length;
            pattern.shifts.pop_back();
        }
    };
    visit(visit, 0);
    if (!within)
        out.clear();
    return within;
}

// One stage: the master problem over the patterns found so far.
class Master {
public:
    Master(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w, int leastHeads)
        : p_(p), people_(people), w_(w), leastHeads_(leastHeads) {
        headsRow_ = static_cast<int>(people.size()) + 21;
        const int rows = headsRow_ + (leastHeads > 0 ? 1 : 0);
        lp_ = Clp_newModel();
        Clp_setLogLevel(lp_, 0);
        std::vector<double> lower(static_cast<size_t>(rows), 1.0);
        std::vector<double> upper(static_cast<size_t>(rows), 1.0);
        for (size_t k = 0; k < 21; ++k) {
            lower[people.size() + k] = -kInfinity;
            upper[people.size() + k] = std::max(p.heads[k], 0);
        }
        if (leastHeads > 0) {
            lower[static_cast<size_t>(headsRow_)] = leastHeads;
            upper[static_cast<size_t>(headsRow_)] = kInfinity;
        }
        const CoinBigIndex start = 0;
        Clp_loadProblem(lp_, 0, rows, &start, nullptr, nullptr, nullptr, nullptr, nullptr, lower.data(),
                        upper.data());
        Clp_setOptimizationDirection(lp_, 1);
    }
    ~Master() { Clp_deleteModel(lp_); }
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    double cost(const Pattern& pattern) const {
        const StaffingEmployee& emp =
            p_.staff[static_cast<size_t>(people_[static_cast<size_t>(pattern.person)].emp)];
        return CostOf(emp, pattern.slots, w_) - w_.head * static_cast<double>(pattern.shifts.size());
    }

    double cost(const StaffingWeek& week) const {
        double total = 0;
        for (const Pattern& pattern : PatternsOf(p_, people_, personOf(), week))
            total += cost(pattern);
        return total;
    }

    // Adds patterns as columns of the relaxation.
    void add(std::vector<Pattern> patterns) {
        std::vector<double> lower(patterns.size(), 0.0);
        // No upper bound: the employee's row keeps it at one, and a bound would
        // let a column sit at it with its employee's price left free.
        std::vector<double> upper(patterns.size(), kInfinity);
        std::vector<double> objective;
        std::vector<CoinBigIndex> starts{0};
        std::vector<int> rows;
        std::vector<double> values;
        for (const Pattern& pattern : patterns) {
            objective.push_back(cost(pattern));
            column(pattern, rows, values);
            starts.push_back(static_cast<CoinBigIndex>(rows.size()));
        }
        Clp_addColumns(lp_, static_cast<int>(patterns.size()), lower.data(), upper.data(), objective.data(),
                       starts.data(), rows.data(), values.data());
        for (Pattern& pattern : patterns)
            patterns_.push_back(std::move(pattern));
    }

    // Solves the relaxation; false when it has no answer by the deadline.
    // Clp measures its limit in processor time, which a busy machine stretches,
    // so it is given the work in steps and the clock is looked at between them.
    bool solve(Clock::time_point deadline) {
        const Clock::time_point begin = Clock::now();
        constexpr int kStep = 500;
        Clp_setMaximumIterations(lp_, kStep);
        bool first = solvedColumns_ == 0;
        solvedColumns_ = patterns_.size();
        for (;;) {
            const double seconds = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (seconds <= 0)
                return false;
            Clp_setMaximumSeconds(lp_, seconds);
            // The columns added keep the last answer feasible, so the primal
            // method goes on from it; a first answer, and one the steps left
            // on the way, come from the dual one.
            if (first)
                Clp_dual(lp_, 0);
            else
                Clp_primal(lp_, 0);
            if (Clp_status(lp_) != 3)
                break;
        }
        slowest_ = std::max(slowest_, Clock::now() - begin);
        return Clp_isProvenOptimal(lp_) != 0;
    }

    size_t columns() const { return patterns_.size(); }

    // The longest one solve of the relaxation took.
    Clock::duration slowest() const { return slowest_; }

    double value() const { return Clp_getObjValue(lp_); }

    // The relaxation's prices: of a head in each day and shift (21), of the
    // heads row (0 without one), and of each employee's row.
    void prices(std::array<double, 22>& heads, std::vector<double>& person) const {
        const double* dual = Clp_getRowPrice(lp_);
        for (size_t k = 0; k < 21; ++k)
            heads[k] = dual[people_.size() + k];
        heads[21] = leastHeads_ > 0 ? dual[headsRow_] : 0.0;
        person.assign(dual, dual + people_.size());
    }

    // What the rows of the heads ask for, against their prices: the part of
    // the Lagrangian bound that is no employee's.
    double asked(const std::array<double, 22>& heads) const {
        double sum = 0;
        for (size_t k = 0; k < 21; ++k)
            sum += heads[k] * std::max(p_.heads[k], 0);
        return sum + heads[21] * std::max(leastHeads_, 0);
    }

    // The relaxation's answer made whole: each employee, the surest first,
    // takes the pattern of the largest share that still fits the heads left.
    // Often the answer is whole already.
    StaffingWeek rounded() const {
        const double* x = Clp_getColSolution(lp_);
        std::vector<std::vector<std::pair<double, int>>> shares(people_.size());
        const size_t columns = std::min(solvedColumns_, patterns_.size());
        for (size_t j = 0; j < columns; ++j) {
            if (x[j] > 1e-6)
                shares[static_cast<size_t>(patterns_[j].person)].emplace_back(x[j], static_cast<int>(j));
        }
        for (auto& mine : shares)
            std::sort(mine.begin(), mine.end(), std::greater<>());
        std::vector<int> order(people_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        const auto surest = [&shares](int i) {
            const auto& mine = shares[static_cast<size_t>(i)];
            return mine.empty() ? 0.0 : mine.front().first;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return surest(a) > surest(b); });
        std::array<int, 21> left{};
        for (size_t k = 0; k < 21; ++k)
            left[k] = std::max(p_.heads[k], 0);
        StaffingWeek week(p_.choices.size(), 0);
        for (int i : order) {
            for (const auto& [share, j] : shares[static_cast<size_t>(i)]) {
                const Pattern& pattern = patterns_[static_cast<size_t>(j)];
                bool fits = true;
                for (const auto& [c, given] : pattern.shifts) {
                    const StaffingChoice& ch = p_.choices[static_cast<size_t>(c)];
                    fits = fits && left[HeadsRow(ch)] > 0;
                }
                if (!fits)
                    continue;
                for (const auto& [c, given] : pattern.shifts) {
                    const StaffingChoice& ch = p_.choices[static_cast<size_t>(c)];
                    --left[HeadsRow(ch)];
                    week[static_cast<size_t>(c)] = given;
                }
                break;
            }
        }
        return week;
    }

    // The patterns the free employees choose among in the integer master:
    // with each > 0, the cheapest each of every pattern their limits allow
    // (when those are not too many), else those found. Patterns whose reduced cost takes the
    // relaxation's value beyond startCost cannot be in a week of that cost
    // and are left out; the start's are always in.
    std::vector<Pattern> candidates(const std::vector<char>& free, const StaffingWeek& start,
                                    double startCost, size_t each) const {
        const double* dual = Clp_getRowPrice(lp_);
        const double room = startCost - value() + 1e-6 * std::max(1.0, std::abs(startCost));
        if (room < 0)
            return {};
        const auto reduced = [&](const Pattern& pattern) {
            double r = cost(pattern) - dual[pattern.person];
            for (const auto& [c, given] : pattern.shifts) {
                const StaffingChoice& ch = p_.choices[static_cast<size_t>(c)];
                r -= dual[people_.size() + HeadsRow(ch)];
                if (leastHeads_ > 0)
                    r -= dual[headsRow_];
            }
            return r;
        };
        const std::vector<Pattern> startPatterns = PatternsOf(p_, people_, personOf(), start);
        std::vector<char> listed(people_.size(), 0);
        std::vector<Pattern> out;
        if (each > 0) {
            for (size_t i = 0; i < people_.size(); ++i) {
                if (!free[i])
                    continue;
                std::vector<Pattern> all;
                if (!EveryPattern(p_, people_[i], static_cast<int>(i), all))
                    continue;
                listed[i] = 1;
                // The employee's cheapest patterns at the relaxation's prices.
                std::vector<std::pair<double, size_t>> order;
                for (size_t j = 0; j < all.size(); ++j) {
                    const double r = reduced(all[j]);
                    if (all[j].shifts == startPatterns[i].shifts)
                        out.push_back(all[j]);
                    else if (r <= room)
                        order.emplace_back(r, j);
                }
                const size_t most = std::min(order.size(), each);
                std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(most),
                                  order.end());
                for (size_t j = 0; j < most; ++j)
                    out.push_back(std::move(all[order[j].second]));
            }
        }
        std::vector<char> hasStart(people_.size(), 0);
        for (const Pattern& pattern : patterns_) {
            const auto i = static_cast<size_t>(pattern.person);
            if (!free[i] || listed[i])
                continue;
            const bool isStart = pattern.shifts == startPatterns[i].shifts;
            if ((isStart && !hasStart[i]) || reduced(pattern) <= room)
                out.push_back(pattern);
            hasStart[i] = hasStart[i] || isStart;
        }
        return out;
    }

    // The employees whose share of one pattern is whole in the relaxation's
    // answer, with that pattern's shifts in fixed; the others are free.
    std::vector<char> fractional(StaffingWeek& fixed) const {
        const double* x = Clp_getColSolution(lp_);
        std::vector<char> free(people_.size(), 1);
        fixed.assign(p_.choices.size(), 0);
        const size_t columns = std::min(solvedColumns_, patterns_.size());
        for (size_t j = 0; j < columns; ++j) {
            if (x[j] < 1 - 1e-6)
                continue;
            const Pattern& pattern = patterns_[j];
            free[static_cast<size_t>(pattern.person)] = 0;
            for (const auto& [c, given] : pattern.shifts)
                fixed[static_cast<size_t>(c)] = given;
        }
        return free;
    }

    // The best integer week over the patterns found in the time left, in
    // which only the employees marked free choose and the others keep their
    // shifts of fixed. A cost slack > 0 lets CBC stop that far from its
    // bound (the free employees' costs are a small part of the week's). CBC starts from the free employees'
    // shifts of start when that week is better than startCost; patterns whose reduced cost shows they cannot
    // be in a week better than startCost are left out. False when no week was found.
    bool integer(SolverRun& run, const StaffingWeek& fixed, const std::vector<char>& free,
                 const StaffingWeek& start, double startCost, bool wholeCost, size_t each, double slack,
                 StaffingWeek& week) {
        const std::vector<int> owner = personOf();
        std::vector<int> rowOf(people_.size(), -1);
        int freeCount = 0;
        for (size_t i = 0; i < people_.size(); ++i) {
            if (free[i])
                rowOf[i] = freeCount++;
        }
        if (freeCount == 0) {
            week = fixed;
            return true;
        }
        // What the fixed employees already fill.
        std::vector<double> lower(static_cast<size_t>(freeCount), 1.0);
        std::vector<double> upper(static_cast<size_t>(freeCount), 1.0);
        std::array<int, 21> taken{};
        int takenHeads = 0;
        for (size_t c = 0; c < p_.choices.size(); ++c) {
            const StaffingChoice& ch = p_.choices[c];
            if (fixed[c] > 0 && !free[static_cast<size_t>(owner[static_cast<size_t>(ch.emp)])]) {
                ++taken[HeadsRow(ch)];
                ++takenHeads;
            }
        }
        for (size_t k = 0; k < 21; ++k) {
            lower.push_back(-kInfinity);
            upper.push_back(std::max(p_.heads[k], 0) - taken[k]);
        }
        if (leastHeads_ > 0) {
            lower.push_back(leastHeads_ - takenHeads);
            upper.push_back(kInfinity);
        }

        const std::vector<Pattern> keep = candidates(free, start, startCost, each);
        const std::vector<Pattern> startPatterns = PatternsOf(p_, people_, owner, start);
        std::vector<int> startColumn(people_.size(), -1);
        for (size_t j = 0; j < keep.size(); ++j) {
            const auto person = static_cast<size_t>(keep[j].person);
            if (startColumn[person] < 0 && keep[j].shifts == startPatterns[person].shifts)
                startColumn[person] = static_cast<int>(j);
        }

        std::vector<CoinBigIndex> starts{0};
        std::vector<int> rows;
        std::vector<double> values;
        std::vector<double> objective;
        for (const Pattern& pattern : keep) {
            objective.push_back(cost(pattern));
            const size_t from = rows.size();
            column(pattern, rows, values);
            // The employee's row, among the free ones.
            rows[from] = rowOf[static_cast<size_t>(pattern.person)];
            for (size_t e = from + 1; e < rows.size(); ++e)
                rows[e] += freeCount - static_cast<int>(people_.size());
            starts.push_back(static_cast<CoinBigIndex>(rows.size()));
        }
        const auto columns = static_cast<int>(keep.size());
        const std::vector<double> zero(keep.size(), 0.0);
        const std::vector<double> one(keep.size(), 1.0);
        std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(Cbc_newModel(), &Cbc_deleteModel);
        Cbc_loadProblem(model.get(), columns, static_cast<int>(lower.size()), starts.data(), rows.data(),
                        values.data(), zero.data(), one.data(), objective.data(), lower.data(), upper.data());
        for (int j = 0; j < columns; ++j)
            Cbc_setInteger(model.get(), j);
        Cbc_setObjSense(model.get(), 1);
        // CBC 2.10's preprocessing can crash when it maps a solution back
        // (CglPreProcess::postProcess); the master needs none.
        Cbc_setParameter(model.get(), "preprocess", "off");
        Cbc_setParameter(model.get(), "passC", "1");
        Cbc_setParameter(model.get(), "zero", "off");
        Cbc_setParameter(model.get(), "feas", "off");
        Cbc_setParameter(model.get(), "timeMode", "elapsed");
        Cbc_setLogLevel(model.get(), 0);
        const double seconds = std::chrono::duration<double>(run.deadline - Clock::now()).count();
        Cbc_setMaximumSeconds(model.get(), std::max(seconds * 0.9, 0.05));
        if (wholeCost)
            Cbc_setAllowableGap(model.get(), 0.99);
        else if (slack > 0)
            Cbc_setAllowableGap(model.get(), slack);
        else
            Cbc_setAllowableFractionGap(model.get(), kMasterGap);
        std::vector<int> index;
        for (size_t person = 0; person < people_.size(); ++person) {
            if (startColumn[person] >= 0)
                index.push_back(startColumn[person]);
        }
        if (static_cast<int>(index.size()) == freeCount)
            Cbc_setMIPStartI(model.get(), freeCount, index.data(), one.data());
        Cbc_addCutCallback(model.get(), &StopWhenCancelled, "stop", &run);
        Cbc_solve(model.get());
        const double* best = Cbc_bestSolution(model.get());
        if (!best || run.cancelled())
            return false;
        StaffingWeek found(p_.choices.size(), 0);
        for (size_t c = 0; c < p_.choices.size(); ++c) {
            if (!free[static_cast<size_t>(owner[static_cast<size_t>(p_.choices[c].emp)])])
                found[c] = fixed[c];
        }
        for (int j = 0; j < columns; ++j) {
            if (best[j] < 0.5)
                continue;
            for (const auto& [c, given] : keep[static_cast<size_t>(j)].shifts)
                found[static_cast<size_t>(c)] = given;
        }
        week = std::move(found);
        return true;
    }

    std::vector<int> personOf() const {
        std::vector<int> of(p_.staff.size(), -1);
        for (size_t i = 0; i < people_.size(); ++i)
            of[static_cast<size_t>(people_[i].emp)] = static_cast<int>(i);
        return of;
    }

private:
    void column(const Pattern& pattern, std::vector<int>& rows, std::vector<double>& values) const {
        rows.push_back(pattern.person);
        values.push_back(1);
        for (const auto& [c, given] : pattern.shifts) {
            const StaffingChoice& ch = p_.choices[static_cast<size_t>(c)];
            rows.push_back(static_cast<int>(people_.size()) + ch.day * 3 + ch.shift);
            values.push_back(1);
        }
        if (leastHeads_ > 0 && !pattern.shifts.empty()) {
            rows.push_back(headsRow_);
            values.push_back(static_cast<double>(pattern.shifts.size()));
        }
    }

    const StaffingProblem& p_;
    const std::vector<Person>& people_;
    Weights w_;
    int leastHeads_ = 0;  // the heads row's least, 0 for none
    int headsRow_ = 0;
    Clp_Simplex* lp_ = nullptr;
    size_t solvedColumns_ = 0;  // the columns the last solve saw
    Clock::duration slowest_{};
    std::vector<Pattern> patterns_;
};

// What a head in each choice is worth at the prices of the heads.
std::vector<double> ChoiceValues(const StaffingProblem& p, const Weights& w,
                                 const std::array<double, 22>& heads) {
    std::vector<double> value(p.choices.size());
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        value[c] = w.head + heads[HeadsRow(ch)] + heads[21];
    }
    return value;
}

// Every employee's best pattern at the given worth of each choice, on
// several threads; worth[i] is that pattern's worth less its cost.
void PriceAll(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w,
              const std::vector<double>& value, std::vector<Pattern>& best, std::vector<double>& worth) {
    const size_t n = people.size();
    const size_t threads =
        std::clamp<size_t>(std::min<size_t>(std::thread::hardware_concurrency(), n / 256 + 1), 1, 8);
    best.resize(n);
    worth.assign(n, 0.0);
    const auto work = [&](size_t part) {
        Pricer pricer;
        for (size_t i = part; i < n; i += threads) {
            worth[i] = pricer.best(p, people[i], value.data(), w, best[i]);
            best[i].person = static_cast<int>(i);
        }
    };
    std::vector<std::thread> pool;
    for (size_t part = 1; part < threads; ++part)
        pool.emplace_back(work, part);
    work(0);
    for (std::thread& t : pool)
        t.join();
}

enum class StageEnd { Optimal, Stopped, Cancelled };

// One stage: the relaxation by column generation until its bound is proven
// or its share of the time is gone, then the integer master. week is the
// best week known and is only ever replaced by a better one.
StageEnd Solve(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w, int leastHeads,
               bool wholeCost, SolverRun& run, Clock::time_point relaxUntil, StaffingWeek& week) {
    Master master(p, people, w, leastHeads);
    const std::vector<int> owner = master.personOf();
    {
        std::vector<Pattern> first = PatternsOf(p, people, owner, week);
        for (size_t i = 0; i < people.size(); ++i) {
            if (!first[i].shifts.empty())
                first.push_back(Pattern{static_cast<int>(i), 0, {}});
        }
        master.add(std::move(first));
    }
    const double startCost = master.cost(week);
    // The prices are smoothed: each round prices at a point between the
    // relaxation's prices and those of the best bound so far. The
    // relaxation is highly degenerate, and its own prices jump from one
    // extreme to another while its value stays.
    constexpr double kSmoothing = 0.6;
    double bound = -kInfinity;
    std::array<double, 22> center{};
    bool centered = false;
    std::array<double, 22> heads{};
    std::vector<double> person;
    std::vector<Pattern> best;
    std::vector<double> worth;
    while (!run.stopped()) {
        if (!master.solve(run.deadline))
            return run.cancelled() ? StageEnd::Cancelled : StageEnd::Stopped;
        master.prices(heads, person);
        const std::vector<double> own = ChoiceValues(p, w, heads);
        const double z = master.value();
        std::vector<Pattern> found;
        for (const bool smooth : {true, false}) {
            if (smooth && !centered)
                continue;
            std::array<double, 22> at = heads;
            if (smooth) {
                for (size_t k = 0; k < at.size(); ++k)
                    at[k] = kSmoothing * center[k] + (1 - kSmoothing) * heads[k];
            }
            PriceAll(p, people, w, smooth ? ChoiceValues(p, w, at) : own, best, worth);
            double lagrangian = master.asked(at);
            for (double v : worth)
                lagrangian -= v;
            if (lagrangian > bound) {
                bound = lagrangian;
                center = at;
                centered = true;
            }
            // What the relaxation would gain from each pattern, at its own prices.
            for (Pattern& pattern : best) {
                const auto i = static_cast<size_t>(pattern.person);
                double reduced =
                    CostOf(p.staff[static_cast<size_t>(people[i].emp)], pattern.slots, w) - person[i];
                for (const auto& [c, given] : pattern.shifts)
                    reduced -= own[static_cast<size_t>(c)];
                if (reduced < -1e-7 * std::max(1.0, std::abs(person[i])))
                    found.push_back(std::move(pattern));
            }
            if (!found.empty())
                break;
        }
        const double scale = std::max(1.0, std::abs(z));
        if (found.empty() || z - bound <= kRelaxationGap * scale)
            break;
        // Whole counts are proven once the bound is less than one away.
        if (wholeCost && std::ceil(bound - 1e-6) >= startCost - 0.5)
            break;
        if (Clock::now() >= relaxUntil)
            break;
        master.add(std::move(found));
    }
    if (run.cancelled())
        return StageEnd::Cancelled;
    if (bound == -kInfinity)
        return StageEnd::Stopped;

    // A rounded relaxation is often as good as a week gets.
    double cost = startCost;
    {
        StaffingWeek whole = master.rounded();
        const double wholeValue = master.cost(whole);
        if (KeepsLimits(p, whole) && Score(p, whole).heads >= std::max(leastHeads, 0) &&
            wholeValue < cost - 1e-9 * std::max(1.0, std::abs(cost))) {
            week = std::move(whole);
            cost = wholeValue;
        }
    }
    const auto proven = [&](double cost) {
        if (wholeCost)
            return std::ceil(bound - 1e-6) >= cost - 0.5;
        return cost - bound <= kStaffingPayGap * std::max(1.0, std::abs(cost));
    };
    if (proven(cost) && (wholeCost || cost - bound <= kMasterGap * std::max(1.0, std::abs(cost))))
        return StageEnd::Optimal;
    // The integer master begins with a solve of its own relaxation, which
    // nothing stops: with less time left than that takes, the week stays.
    if (Clock::now() + master.slowest() * 2 >= run.deadline)
        return proven(cost) ? StageEnd::Optimal : StageEnd::Stopped;
    // The employees the relaxation leaves undecided are few (no more than
    // it has rows of heads, at a vertex), and the others keep their patterns
    // while those choose.
    const auto better = [&](StaffingWeek& found) {
        const double value = master.cost(found);
        if (!KeepsLimits(p, found) || Score(p, found).heads < std::max(leastHeads, 0) ||
            value >= cost - 1e-9 * std::max(1.0, std::abs(cost)))
            return;
        week = std::move(found);
        cost = value;
    };
    StaffingWeek fixed;
    const std::vector<char> free = master.fractional(fixed);
    StaffingWeek found;
    // Looking only for a week the bound proves, only patterns that can be
    // in one are given (a proof within kStaffingPayGap), and CBC may stop
    // within kMasterGap of the bound.
    const double target =
        std::min(cost, wholeCost ? std::ceil(bound - 1e-6) : bound + kStaffingPayGap * std::abs(bound));
    const double slack = wholeCost ? 0.0 : kMasterGap * std::abs(bound);
    const std::vector<char> everybody(people.size(), 1);
    // In order of cost: the undecided employees among their cheapest
    // patterns; everybody among the patterns found, while those are few;
    // the undecided among all their patterns; everybody, in the time left.
    enum class Try { Cheapest, Found, Every, Everybody };
    for (const Try attempt : {Try::Cheapest, Try::Found, Try::Every, Try::Everybody}) {
        if (proven(cost) || run.stopped())
            break;
        const bool all = attempt == Try::Found || attempt == Try::Everybody;
        if (attempt == Try::Found && master.columns() > kSmallMaster)
            continue;
        if (attempt == Try::Everybody &&
            (master.columns() <= kSmallMaster || Clock::now() + master.slowest() * 2 >= run.deadline))
            continue;
        const size_t each = attempt == Try::Cheapest ? kCandidatesMost
                            : attempt == Try::Every  ? kEveryPatternMost
                                                     : 0;
        if (master.integer(run, all ? week : fixed, all ? everybody : free, week, all ? cost : target,
                           wholeCost, each, all ? 0.0 : slack, found))
            better(found);
    }
    if (run.cancelled())
        return StageEnd::Cancelled;
    return proven(master.cost(week)) ? StageEnd::Optimal : StageEnd::Stopped;
}

}  // namespace

StaffingScore Score(const StaffingProblem& p, const StaffingWeek& week) {
    StaffingScore s;
    for (size_t c = 0; c < p.choices.size() && c < week.size(); ++c)
        s.heads += week[c] > 0 ? 1 : 0;
    const std::vector<int> worked = WeekSlots(p, week);
    for (size_t e = 0; e < p.staff.size(); ++e) {
        s.pay += PayOf(p.staff[e], worked[e]);
        s.shortSlots += std::max(0, p.staff[e].minWeekSlots - worked[e]);
        s.longestWeek = std::max(s.longestWeek, worked[e]);
    }
    return s;
}

bool Better(const StaffingScore& a, const StaffingScore& b) {
    if (a.heads != b.heads)
        return a.heads > b.heads;
    // Sums of the same pays in another order differ in the last digits.
    const double tolerance = 1e-9 * std::max({1.0, std::abs(a.pay), std::abs(b.pay)});
    if (std::abs(a.pay - b.pay) > tolerance)
        return a.pay < b.pay;
    if (a.shortSlots != b.shortSlots)
        return a.shortSlots < b.shortSlots;
    return a.longestWeek < b.longestWeek;
}

bool KeepsLimits(const StaffingProblem& p, const StaffingWeek& week) {
    if (week.size() != p.choices.size())
        return false;
    const size_t n = p.staff.size();
    std::vector<std::array<int, 7>> daysUsed(n, std::array<int, 7>{});
    std::vector<int> days(n, 0);
    std::vector<int> cuts(n, 0);
    std::array<int, 21> heads{};
    for (size_t c = 0; c < week.size(); ++c) {
        if (week[c] == 0)
            continue;
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        if (week[c] != ch.length) {
            if (ch.minCut <= 0 || week[c] < ch.minCut || week[c] > ch.length)
                return false;
            ++cuts[e];
        }
        ++daysUsed[e][static_cast<size_t>(ch.day)];
        ++days[e];
        ++heads[HeadsRow(ch)];
    }
    const std::vector<int> worked = WeekSlots(p, week);
    for (size_t e = 0; e < n; ++e) {
        const StaffingEmployee& emp = p.staff[e];
        if (days[e] > emp.maxDays || worked[e] > emp.weekSlots || cuts[e] > 1 ||
            (cuts[e] == 1 && worked[e] != emp.weekSlots))
            return false;
        for (int used : daysUsed[e]) {
            if (used > 1)
                return false;
        }
    }
    for (size_t k = 0; k < heads.size(); ++k) {
        if (heads[k] > std::max(p.heads[k], 0))
            return false;
    }
    return true;
}

StaffingResult SolveStaffing(const StaffingProblem& p, const StaffingWeek& start,
                             const StaffingLimits& limits, const std::function<bool(int)>& keepGoing) {
    StaffingResult result;
    result.week = start;
    result.week.resize(p.choices.size(), 0);
    if (static_cast<int>(p.choices.size()) > limits.maxChoices) {
        result.outcome = StaffingOutcome::TooBig;
        return result;
    }
    if (p.choices.empty())
        return result;

    const Clock::time_point begin = Clock::now();
    const auto total = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(limits.seconds, 0.0)));
    const auto report = [&] {
        const double part = std::chrono::duration<double>(Clock::now() - begin).count() / limits.seconds;
        return keepGoing(static_cast<int>(std::clamp(part, 0.0, 1.0) * 100));
    };
    // The caller hears of the work, and may stop it, before it starts too:
    // a small week is solved before the first wait ends.
    if (!report()) {
        result.outcome = StaffingOutcome::Cancelled;
        return result;
    }

    const StaffingWeek greedy = result.week;
    StaffingWeek week = greedy;
    const std::vector<Person> people = People(p);
    std::atomic<bool> cancel{false};
    SolverRun run{&cancel, begin + total};
    bool optimal = true;
    bool cancelled = false;
    const auto work = [&] {
        // Most weeks already fill every head that some employee can take.
        std::array<int, 21> takers{};
        for (const StaffingChoice& ch : p.choices)
            ++takers[HeadsRow(ch)];
        int most = 0;
        for (size_t k = 0; k < takers.size(); ++k)
            most += std::min(takers[k], std::max(p.heads[k], 0));
        if (Score(p, week).heads < most) {
            // The heads take up to 40 % of the time, their relaxation 60 %
            // of that; what they leave goes on to the pay.
            const Clock::time_point stageEnd = begin + total * 2 / 5;
            SolverRun heads{&cancel, stageEnd};
            const auto relaxUntil = Clock::now() + (stageEnd - Clock::now()) * 3 / 5;
            const StageEnd end = Solve(p, people, Weights{0, 0, 1}, 0, true, heads, relaxUntil, week);
            if (end == StageEnd::Cancelled) {
                cancelled = true;
                return;
            }
            optimal = end == StageEnd::Optimal;
        }
        const auto payUntil = Clock::now() + (run.deadline - Clock::now()) * 3 / 5;
        const StageEnd end = Solve(p, people, Weights{1, kFairnessWeight, 0}, Score(p, week).heads, false,
                                   run, payUntil, week);
        if (end == StageEnd::Cancelled) {
            cancelled = true;
            return;
        }
        optimal = optimal && end == StageEnd::Optimal;
    };
    if (!RunAside(cancel, work, report) || cancelled) {
        result.week = greedy;
        result.outcome = StaffingOutcome::Cancelled;
        return result;
    }
    result.week = Better(Score(p, greedy), Score(p, week)) || !KeepsLimits(p, week) ? greedy : week;
    result.outcome = optimal ? StaffingOutcome::Optimal : StaffingOutcome::TimeLimit;
    return result;
}

}  // namespace qv
