#include "schedule/staffing_model.h"

#include "schedule/staffing_master.h"
#include "schedule/staffing_module.h"
#include "schedule/staffing_patterns.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <queue>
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

using namespace staffing;

// Fairness weighs this much per half hour below an employee's weekly
// minimum: enough to choose among weeks of the same pay, too little to buy
// it with pay.
constexpr double kFairnessWeight = 0.05;
// The relaxation counts as solved when its bound is this close.
constexpr double kRelaxationGap = 1e-5;
// The rounds of pricing a relaxation is given at most: work, not time, so
// that a search that ends before its time limit ends the same every run.
constexpr int kMostRounds = 40;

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

// Of every pattern an undecided employee's limits allow, the integer master
// first gives him this many at most, the cheapest at the relaxation's prices.
constexpr size_t kCandidatesMost = 200;
// The employees freed beside the undecided ones, to trade shifts with them.
constexpr size_t kNeighbours = 400;
// An integer master of everybody over this many patterns is quick to solve.
constexpr size_t kSmallMaster = 20000;

// What a head in each choice is worth at the prices of the heads.
std::vector<double> ChoiceValues(const StaffingProblem& p, const Weights& w, const HeadPrices& heads) {
    std::vector<double> value(p.choices.size());
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        value[c] = w.head + heads[HeadsRow(ch)] + heads[kWeekShifts];
    }
    return value;
}

// Every employee's best pattern at the given worth of each choice, on
// several threads; worth[i] is that pattern's worth less its cost.
void PriceAll(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w,
              const std::vector<double>& value, size_t most, std::vector<Pattern>& best,
              std::vector<double>& worth) {
    const size_t n = people.size();
    const size_t threads = std::clamp<size_t>(std::min<size_t>(most, n / 256 + 1), 1, 8);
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

// One stage of the solve: what it weighs, its master problem, and the best
// bound and week known so far.
struct Stage {
    Stage(NewMaster newMaster, const StaffingProblem& problem, const std::vector<Person>& staff,
          const Weights& weights, int least, bool whole)
        : p(problem),
          people(staff),
          w(weights),
          leastHeads(least),
          wholeCost(whole),
          master(newMaster(problem, staff, weights, least)) {}

    // The cost is proven: whole counts once the bound is less than one
    // away, pay within kStaffingPayGap.
    bool proven(double value) const {
        if (wholeCost)
            return std::ceil(bound - 1e-6) >= value - 0.5;
        return value - bound <= kStaffingPayGap * std::max(1.0, std::abs(value));
    }
    // A week that keeps the limits and the heads replaces the best one
    // when it costs less.
    bool offer(StaffingWeek& found, StaffingWeek& week) {
        const double value = master->cost(found);
        if (!KeepsLimits(p, found) || Score(p, found).heads < std::max(leastHeads, 0) ||
            value >= cost - 1e-9 * std::max(1.0, std::abs(cost)))
            return false;
        week = std::move(found);
        cost = value;
        return true;
    }

    const StaffingProblem& p;
    const std::vector<Person>& people;
    Weights w;
    int leastHeads = 0;
    bool wholeCost = false;
    size_t threads = 1;  // for the pricing
    std::unique_ptr<Master> master;
    double bound = -kInfinity;
    double cost = 0;
    HeadPrices prices{};  // those of the bound
};

// The relaxation by column generation, from the patterns of week, until its
// bound is proven or kMostRounds have passed. False when it had no answer in
// the run's time.
bool Relax(Stage& stage, SolverRun& run, const StaffingWeek& week) {
    const StaffingProblem& p = stage.p;
    const std::vector<Person>& people = stage.people;
    const Weights& w = stage.w;
    Master& master = *stage.master;
    master.start(week);
    stage.cost = master.cost(week);
    // The prices are smoothed: each round prices at a point between the
    // relaxation's prices and those of the best bound so far. The
    // relaxation is highly degenerate, and its own prices jump from one
    // extreme to another while its value stays.
    constexpr double kSmoothing = 0.6;
    HeadPrices center{};
    bool centered = false;
    HeadPrices heads{};
    std::vector<double> person;
    std::vector<Pattern> best;
    std::vector<double> worth;
    for (int round = 0; round < kMostRounds && !run.stopped(); ++round) {
        if (!master.solve(run.deadline))
            return false;
        master.prices(heads, person);
        const std::vector<double> own = ChoiceValues(p, w, heads);
        const double z = master.value();
        std::vector<Pattern> found;
        for (const bool smooth : {true, false}) {
            if (smooth && !centered)
                continue;
            HeadPrices at = heads;
            if (smooth) {
                for (size_t k = 0; k < at.size(); ++k)
                    at[k] = kSmoothing * center[k] + (1 - kSmoothing) * heads[k];
            }
            PriceAll(p, people, Priced(w, smooth ? at : heads), smooth ? ChoiceValues(p, w, at) : own,
                     stage.threads, best, worth);
            double lagrangian = master.asked(at);
            for (double v : worth)
                lagrangian -= v;
            if (lagrangian > stage.bound) {
                stage.bound = lagrangian;
                center = at;
                stage.prices = at;
                centered = true;
            }
            // What the relaxation would gain from each pattern, at its own prices.
            const Weights priced = Priced(w, heads);
            for (Pattern& pattern : best) {
                const auto i = static_cast<size_t>(pattern.person);
                double reduced =
                    CostOf(p.staff[static_cast<size_t>(people[i].emp)], pattern.slots, priced) - person[i];
                for (const auto& [c, given] : pattern.shifts)
                    reduced -= own[static_cast<size_t>(c)];
                if (reduced < -1e-7 * std::max(1.0, std::abs(person[i])))
                    found.push_back(std::move(pattern));
            }
            if (!found.empty())
                break;
        }
        const double scale = std::max(1.0, std::abs(z));
        if (found.empty() || z - stage.bound <= kRelaxationGap * scale)
            break;
        if (stage.wholeCost && stage.proven(stage.cost))
            break;
        master.add(std::move(found));
    }
    return true;
}

// A rounded relaxation is often as good as a week gets.
void Round(Stage& stage, StaffingWeek& week) {
    StaffingWeek whole = stage.master->rounded();
    stage.offer(whole, week);
}

// The integer master decides the employees the relaxation leaves undecided
// (no more than it has rows of heads, at a vertex) while the others keep
// their patterns, and everybody when that does not prove the week.
void Decide(Stage& stage, SolverRun& run, StaffingWeek& week) {
    Master& master = *stage.master;
    StaffingWeek fixed;
    const std::vector<char> free = master.fractional(fixed);
    const std::vector<char> everybody(stage.people.size(), 1);
    const double bound = stage.bound;
    // Looking only for a week the bound proves, only patterns that can be
    // in one are given (a proof within kStaffingPayGap), and CBC may stop
    // within kMasterGap of the bound.
    const double target = std::min(
        stage.cost, stage.wholeCost ? std::ceil(bound - 1e-6) : bound + kStaffingPayGap * std::abs(bound));
    const double slack = stage.wholeCost ? 0.0 : kMasterGap * std::abs(bound);
    std::vector<char> wider = free;
    master.widen(wider, kNeighbours);
    // In order of cost: the undecided employees among their cheapest
    // patterns; they and their nearest neighbours among the patterns found;
    // everybody among the patterns found, while those are few; the
    // undecided among all their patterns; everybody, in the time left.
    enum class Try { Cheapest, Neighbours, Found, Every, Everybody };
    for (const Try attempt : {Try::Cheapest, Try::Neighbours, Try::Found, Try::Every, Try::Everybody}) {
        if (stage.proven(stage.cost) || run.stopped())
            break;
        const bool all = attempt == Try::Found || attempt == Try::Everybody;
        if (attempt == Try::Found && master.columns() > kSmallMaster)
            continue;
        if (attempt == Try::Everybody && master.columns() <= kSmallMaster)
            continue;
        IntegerRequest request;
        request.fixed = all ? &week : &fixed;
        request.free = all ? &everybody : attempt == Try::Neighbours ? &wider : &free;
        request.start = &week;
        request.startCost = all ? stage.cost : target;
        request.wholeCost = stage.wholeCost;
        request.each = attempt == Try::Cheapest ? kCandidatesMost
                       : attempt == Try::Every  ? kEveryPatternMost
                                                : 0;
        request.slack = all ? 0.0 : slack;
        if (std::optional<StaffingWeek> found = master.integer(run, request))
            stage.offer(*found, week);
    }
}

// The week with the cheapest shifts added that still fit its limits and
// the budget left, the cheapest first. Under a budget the patterns the
// relaxation prices are those of its fractional answer, so a head the
// budget leaves room for can lie in a pattern no round priced; this finds
// the plain ones.
StaffingWeek FillWithinBudget(const StaffingProblem& p, StaffingWeek week) {
    const size_t n = p.staff.size();
    std::vector<int> worked = WeekSlots(p, week);
    std::vector<int> days(n, 0);
    std::vector<std::array<int, 7>> on(n);
    for (auto& d : on)
        d.fill(-1);
    std::array<int, kWeekShifts> heads{};
    std::vector<std::vector<int>> mine(n);
    double pay = 0;
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        mine[e].push_back(static_cast<int>(c));
        if (week[c] > 0) {
            ++days[e];
            on[e][static_cast<size_t>(ch.day)] = static_cast<int>(c);
            ++heads[HeadsRow(ch)];
        }
    }
    for (size_t e = 0; e < n; ++e)
        pay += PayOf(p.staff[e], worked[e]);
    const double budget = p.budget ? *p.budget : kInfinity;
    const auto extra = [&](size_t c) {
        const StaffingChoice& ch = p.choices[c];
        const StaffingEmployee& emp = p.staff[static_cast<size_t>(ch.emp)];
        const int had = worked[static_cast<size_t>(ch.emp)];
        return PayOf(emp, had + ch.length) - PayOf(emp, had);
    };
    // Whether the shift, whole, joins its employee's week within his limits
    // and the rules.
    const auto fits = [&](size_t c) {
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        const auto d = static_cast<size_t>(ch.day);
        if (on[e][d] >= 0 || days[e] >= p.staff[e].maxDays || worked[e] + ch.length > p.staff[e].weekSlots ||
            heads[HeadsRow(ch)] >= std::max(p.heads[HeadsRow(ch)], 0))
            return false;
        const StaffingRules& rules = p.rules;
        if (rules.minRestSlots > 0) {
            if (d > 0 && on[e][d - 1] >= 0) {
                const auto before = static_cast<size_t>(on[e][d - 1]);
                if (ch.weekStart() - p.choices[before].weekEnd(week[before]) < rules.minRestSlots)
                    return false;
            }
            if (d < 6 && on[e][d + 1] >= 0 &&
                p.choices[static_cast<size_t>(on[e][d + 1])].weekStart() - ch.weekEnd(ch.length) <
                    rules.minRestSlots)
                return false;
        }
        if (rules.maxDaysInRow > 0) {
            size_t first = d;
            while (first > 0 && on[e][first - 1] >= 0)
                --first;
            size_t last = d;
            while (last < 6 && on[e][last + 1] >= 0)
                ++last;
            const int run =
                static_cast<int>(last - first + 1) + (first == 0 ? std::max(p.staff[e].daysBefore, 0) : 0);
            if (run > rules.maxDaysInRow)
                return false;
        }
        return true;
    };
    // The cheapest first; an employee's entries are put in again once his
    // week changes, and an entry whose price is no longer his is passed by.
    using Entry = std::pair<double, long long>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> cheapest;
    for (size_t c = 0; c < p.choices.size(); ++c) {
        if (week[c] == 0)
            cheapest.emplace(extra(c), static_cast<long long>(c));
    }
    while (!cheapest.empty()) {
        const auto [was, at] = cheapest.top();
        cheapest.pop();
        const auto c = static_cast<size_t>(at);
        if (week[c] != 0 || extra(c) != was)
            continue;
        if (pay + was > budget + 1e-9 * std::max(1.0, std::abs(budget)) || !fits(c))
            continue;
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        week[c] = ch.length;
        pay += was;
        worked[e] += ch.length;
        ++days[e];
        on[e][static_cast<size_t>(ch.day)] = static_cast<int>(c);
        ++heads[HeadsRow(ch)];
        for (int other : mine[e]) {
            if (week[static_cast<size_t>(other)] == 0)
                cheapest.emplace(extra(static_cast<size_t>(other)), other);
        }
    }
    return week;
}

// One stage: relax, round, decide. week is the best week known and is only
// ever replaced by a better one.
StageEnd Solve(NewMaster newMaster, const StaffingProblem& p, const std::vector<Person>& people,
               const Weights& w, int leastHeads, bool wholeCost, size_t threads, SolverRun& run,
               StaffingWeek& week, double& bound, HeadPrices* prices = nullptr) {
    Stage stage(newMaster, p, people, w, leastHeads, wholeCost);
    stage.threads = threads;
    const bool relaxed = Relax(stage, run, week);
    bound = stage.bound;
    if (prices)
        *prices = stage.prices;
    if (run.cancelled())
        return StageEnd::Cancelled;
    if (!relaxed || stage.bound == -kInfinity)
        return StageEnd::Stopped;

    Round(stage, week);
    const auto fill = [&] {
        if (p.budget && wholeCost) {
            StaffingWeek filled = FillWithinBudget(p, week);
            stage.offer(filled, week);
        }
    };
    fill();
    if (stage.proven(stage.cost) &&
        (wholeCost || stage.cost - stage.bound <= kMasterGap * std::max(1.0, std::abs(stage.cost))))
        return StageEnd::Optimal;
    Decide(stage, run, week);
    if (run.cancelled())
        return StageEnd::Cancelled;
    fill();
    return stage.proven(stage.master->cost(week)) ? StageEnd::Optimal : StageEnd::Stopped;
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

double StaffingCost(const StaffingProblem& p, const StaffingWeek& week) {
    const StaffingScore s = Score(p, week);
    return s.pay + kFairnessWeight * s.shortSlots;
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
    std::array<int, kWeekShifts> heads{};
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
    if (p.budget && !WithinBudget(p, Score(p, week).pay))
        return false;
    return WithinRules(p, week) == week;
}

bool WithinBudget(const StaffingProblem& p, double pay) {
    return !p.budget || pay <= *p.budget + 1e-9 * std::max(1.0, std::abs(*p.budget));
}

StaffingWeek CutToBudget(const StaffingProblem& p, StaffingWeek week) {
    week.resize(p.choices.size(), 0);
    if (!p.budget)
        return week;
    std::vector<int> worked = WeekSlots(p, week);
    double pay = 0;
    for (size_t e = 0; e < p.staff.size(); ++e)
        pay += PayOf(p.staff[e], worked[e]);
    const auto saving = [&](size_t c) {
        const StaffingEmployee& e = p.staff[static_cast<size_t>(p.choices[c].emp)];
        const int had = worked[static_cast<size_t>(p.choices[c].emp)];
        return PayOf(e, had) - PayOf(e, had - week[c]);
    };
    // Taking a shift out changes only the savings of its employee's other
    // shifts, so a saving is looked at again when it comes to the top.
    std::priority_queue<std::pair<double, long long>> most;
    for (size_t c = 0; c < week.size(); ++c) {
        if (week[c] > 0)
            most.emplace(saving(c), -static_cast<long long>(c));
    }
    while (!WithinBudget(p, pay) && !most.empty()) {
        const auto [was, at] = most.top();
        most.pop();
        const auto c = static_cast<size_t>(-at);
        const double now = saving(c);
        if (now != was) {
            most.emplace(now, at);
            continue;
        }
        pay -= now;
        worked[static_cast<size_t>(p.choices[c].emp)] -= week[c];
        week[c] = 0;
    }
    // A cut shift whose employee lost another no longer fills his week.
    for (size_t c = 0; c < week.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        if (week[c] > 0 && week[c] != ch.length &&
            worked[static_cast<size_t>(ch.emp)] != p.staff[static_cast<size_t>(ch.emp)].weekSlots) {
            worked[static_cast<size_t>(ch.emp)] -= week[c];
            week[c] = 0;
        }
    }
    return week;
}

namespace {

// How the stages over one problem ended.
struct Ending {
    bool optimal = true;
    bool cancelled = false;
    // The clock cut a stage short; only then may another run of the same
    // week end elsewhere.
    bool timeCut = false;
    int headsBound = 0;
    double costBound = -kInfinity;  // of the stages' cost, over the people with a choice
    HeadPrices prices{};            // the cost stage's, of its bound
    HeadPrices headPrices{};        // the heads stage's, of its bound (none when it did not run)
};

// The most heads the choices allow, shift by shift.
int MostHeads(const StaffingProblem& p) {
    std::array<int, kWeekShifts> takers{};
    for (const StaffingChoice& ch : p.choices)
        ++takers[HeadsRow(ch)];
    int most = 0;
    for (size_t k = 0; k < takers.size(); ++k)
        most += std::min(takers[k], std::max(p.heads[k], 0));
    return most;
}

// The most heads a budget pays for at all: the cheapest heads one by one,
// no more of each day and shift than it asks for, each at the least it can
// cost (an hourly employee's shortest shift without overtime, a salaried
// employee's wage over the most days he can work).
int BudgetHeads(const StaffingProblem& p) {
    if (!p.budget)
        return std::numeric_limits<int>::max();
    std::vector<int> offered(p.staff.size(), 0);
    for (const StaffingChoice& ch : p.choices)
        ++offered[static_cast<size_t>(ch.emp)];
    std::vector<std::pair<double, size_t>> cheapest;
    cheapest.reserve(p.choices.size());
    for (const StaffingChoice& ch : p.choices) {
        const StaffingEmployee& e = p.staff[static_cast<size_t>(ch.emp)];
        const int most = std::max(1, std::min({e.maxDays, offered[static_cast<size_t>(ch.emp)], 7}));
        const double least =
            e.hourly ? e.wage * 0.5 * (ch.minCut > 0 ? ch.minCut : ch.length) : e.wage / most;
        cheapest.emplace_back(least, HeadsRow(ch));
    }
    std::sort(cheapest.begin(), cheapest.end());
    std::array<int, kWeekShifts> left{};
    for (size_t k = 0; k < kWeekShifts; ++k)
        left[k] = std::max(p.heads[k], 0);
    double paid = 0;
    int heads = 0;
    for (const auto& [least, row] : cheapest) {
        if (left[row] == 0)
            continue;
        if (!WithinBudget(p, paid + least))
            break;
        paid += least;
        --left[row];
        ++heads;
    }
    return heads;
}

// Both stages over one problem: the most heads in up to 60 % of the time,
// then, keeping them, the least cost. week is only ever replaced by a
// better one.
Ending SolveWhole(NewMaster newMaster, const StaffingProblem& p, StaffingWeek& week,
                  const std::atomic<bool>& cancel, Clock::time_point deadline, size_t threads,
                  bool shared = false) {
    Ending end;
    const std::vector<Person> people = People(p);
    end.headsBound = std::min(MostHeads(p), BudgetHeads(p));
    const Clock::time_point begin = Clock::now();
    if (Score(p, week).heads < end.headsBound) {
        SolverRun heads{&cancel, begin + (deadline - begin) * 3 / 5, shared};
        double bound = -kInfinity;
        const StageEnd stage = Solve(newMaster, p, people, Weights{0, 0, 1}, 0, true, threads, heads, week,
                                     bound, &end.headPrices);
        if (stage == StageEnd::Cancelled) {
            end.cancelled = true;
            return end;
        }
        if (bound > -kInfinity)
            end.headsBound = std::min(end.headsBound, static_cast<int>(std::floor(-bound + 1e-6)));
        end.optimal = stage == StageEnd::Optimal;
        end.timeCut = Clock::now() >= heads.deadline;
    }
    SolverRun run{&cancel, deadline, shared};
    const StageEnd stage = Solve(newMaster, p, people, Weights{1, kFairnessWeight, 0}, Score(p, week).heads,
                                 false, threads, run, week, end.costBound, &end.prices);
    end.cancelled = stage == StageEnd::Cancelled;
    end.optimal = end.optimal && stage == StageEnd::Optimal;
    end.timeCut = end.timeCut || Clock::now() >= deadline;
    return end;
}

// Rounds of groups at most; they end sooner once a round changes nothing.
constexpr int kMostPasses = 3;

// A bound on the cost of every week that fills week's heads: the
// Lagrangian one at the groups' prices of a head, on average, which each
// group's relaxation found for heads much like the others'.
double GroupsBound(const StaffingProblem& p, const StaffingWeek& week, const HeadPrices& prices) {
    const Weights w{1, kFairnessWeight, 0};
    const std::vector<Person> people = People(p);
    std::vector<Pattern> best;
    std::vector<double> worth;
    PriceAll(p, people, Priced(w, prices), ChoiceValues(p, w, prices),
             std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8), best, worth);
    double bound = prices[kWeekShifts] * Score(p, week).heads;
    if (p.budget)
        bound += std::min(prices[kBudgetPrice], 0.0) * std::max(*p.budget, 0.0);
    for (size_t k = 0; k < kWeekShifts; ++k)
        bound += prices[k] * std::max(p.heads[k], 0);
    for (double v : worth)
        bound -= v;
    return bound;
}

// The most heads any week can fill, by the Lagrangian bound of the heads
// stage at the groups' prices on average. Without a budget every head the
// requirements ask for is worth filling and MostHeads is the bound; with
// one this is what shows how far the groups' week may be from the best.
int GroupsHeadsBound(const StaffingProblem& p, HeadPrices prices) {
    // Prices of rows that cap what a week may have are never above 0.
    for (double& price : prices)
        price = std::min(price, 0.0);
    prices[kWeekShifts] = 0;  // the heads stage has no least heads
    const Weights w{0, 0, 1};
    const std::vector<Person> people = People(p);
    std::vector<Pattern> best;
    std::vector<double> worth;
    PriceAll(p, people, Priced(w, prices), ChoiceValues(p, w, prices),
             std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8), best, worth);
    double bound = 0;
    for (size_t k = 0; k < kWeekShifts; ++k)
        bound += prices[k] * std::max(p.heads[k], 0);
    if (p.budget)
        bound += prices[kBudgetPrice] * std::max(*p.budget, 0.0);
    for (double v : worth)
        bound -= v;
    return static_cast<int>(std::floor(-bound + 1e-6));
}

// The stages' cost of a week: that of the employees with a choice.
double ChoosersCost(const StaffingProblem& p, const StaffingWeek& week) {
    std::vector<char> chooses(p.staff.size(), 0);
    for (const StaffingChoice& ch : p.choices)
        chooses[static_cast<size_t>(ch.emp)] = 1;
    const std::vector<int> worked = WeekSlots(p, week);
    double cost = 0;
    for (size_t e = 0; e < p.staff.size(); ++e) {
        if (chooses[e])
            cost += CostOf(p.staff[e], worked[e], Weights{1, kFairnessWeight, 0});
    }
    return cost;
}

// One group's part of the week: its employees' choices, and of every
// shift's heads its share.
struct Group {
    StaffingProblem p;
    std::vector<size_t> choiceOf;  // the group's choice -> the week's
    StaffingWeek week;
};

// A large week by groups of employees, each solved as a whole on a thread
// of its own. Each group gets the heads its employees fill and a share of
// those still open, by the employees it has who could take them; so the
// groups never compete and their weeks together keep every limit. Each
// round mixes the groups anew, so that heads move between them.
//
// A budget is shared the same way: each group keeps what its employees are
// paid in the week, which is within the budget, and of the budget left a
// share as large as its share of the open heads given to it (of all the
// heads it is given, once none are open). The groups' budgets add up to
// the week's, so their weeks together keep it too.
Ending SolveByGroups(NewMaster newMaster, const StaffingProblem& p, StaffingWeek& week,
                     const std::atomic<bool>& cancel, Clock::time_point deadline, size_t groupSize) {
    Ending end;
    end.optimal = false;
    end.headsBound = std::min(MostHeads(p), BudgetHeads(p));
    const size_t n = p.staff.size();
    const size_t groups = (n + groupSize - 1) / groupSize;
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    HeadPrices prices{};
    for (int pass = 0; pass < kMostPasses; ++pass) {
        if (cancel.load() || Clock::now() >= deadline)
            break;
        // Employee e's group: in the first round every groups-th employee;
        // later rounds by blocks, which meet other employees.
        const auto groupOf = [&](size_t e) {
            return pass % 2 == 0 ? (e + static_cast<size_t>(pass)) % groups : e * groups / n;
        };
        std::vector<Group> parts(groups);
        for (Group& part : parts)
            part.p.rules = p.rules;
        std::vector<std::vector<int>> staffIndex(groups);
        std::vector<int> indexIn(n, -1);
        for (size_t e = 0; e < n; ++e) {
            const size_t g = groupOf(e);
            indexIn[e] = static_cast<int>(parts[g].p.staff.size());
            parts[g].p.staff.push_back(p.staff[e]);
        }
        std::vector<std::array<int, kWeekShifts>> filled(groups, std::array<int, kWeekShifts>{});
        std::vector<std::array<int, kWeekShifts>> takers(groups, std::array<int, kWeekShifts>{});
        std::array<int, kWeekShifts> open{};
        for (size_t k = 0; k < kWeekShifts; ++k)
            open[k] = std::max(p.heads[k], 0);
        for (size_t c = 0; c < p.choices.size(); ++c) {
            StaffingChoice ch = p.choices[c];
            const auto e = static_cast<size_t>(ch.emp);
            Group& part = parts[groupOf(e)];
            ch.emp = indexIn[e];
            part.p.choices.push_back(ch);
            part.choiceOf.push_back(c);
            part.week.push_back(week[c]);
            ++takers[groupOf(e)][HeadsRow(ch)];
            if (week[c] > 0) {
                ++filled[groupOf(e)][HeadsRow(ch)];
                --open[HeadsRow(ch)];
            }
        }
        // The open heads by the largest remainder of each group's share of
        // the takers.
        for (size_t k = 0; k < kWeekShifts; ++k) {
            int all = 0;
            for (size_t g = 0; g < groups; ++g)
                all += takers[g][k];
            std::vector<std::pair<int, size_t>> rest;
            int given = 0;
            for (size_t g = 0; g < groups; ++g) {
                const long long scaled = static_cast<long long>(std::max(open[k], 0)) * takers[g][k];
                const int share = all > 0 ? static_cast<int>(scaled / all) : 0;
                parts[g].p.heads[k] = filled[g][k] + share;
                given += share;
                rest.emplace_back(all > 0 ? -static_cast<int>(scaled % all) : 0, g);
            }
            std::sort(rest.begin(), rest.end());
            for (size_t i = 0; given < std::max(open[k], 0) && i < rest.size(); ++i, ++given)
                ++parts[rest[i].second].p.heads[k];
        }
        if (p.budget) {
            std::vector<double> paid(groups, 0.0);
            std::vector<double> asked(groups, 0.0);
            std::vector<double> given(groups, 0.0);
            double allPaid = 0;
            double allAsked = 0;
            double allGiven = 0;
            for (size_t g = 0; g < groups; ++g) {
                paid[g] = Score(parts[g].p, parts[g].week).pay;
                for (size_t k = 0; k < kWeekShifts; ++k) {
                    asked[g] += parts[g].p.heads[k] - filled[g][k];
                    given[g] += parts[g].p.heads[k];
                }
                allPaid += paid[g];
                allAsked += asked[g];
                allGiven += given[g];
            }
            const double left = std::max(*p.budget - allPaid, 0.0);
            for (size_t g = 0; g < groups; ++g) {
                const double share = allAsked > 0   ? asked[g] / allAsked
                                     : allGiven > 0 ? given[g] / allGiven
                                                    : 1.0 / static_cast<double>(groups);
                parts[g].p.budget = paid[g] + left * share;
            }
        }
        // The groups leave a little of the time to putting their weeks
        // together and bounding the whole.
        const Clock::time_point groupsUntil = deadline - (deadline - Clock::now()) / 20;
        std::atomic<size_t> next{0};
        std::vector<Ending> ends(groups);
        const auto work = [&] {
            for (size_t g = next++; g < groups; g = next++)
                ends[g] = SolveWhole(newMaster, parts[g].p, parts[g].week, cancel, groupsUntil, 1, true);
        };
        std::vector<std::thread> pool;
        for (size_t t = 1; t < std::min(threads, groups); ++t)
            pool.emplace_back(work);
        work();
        for (std::thread& t : pool)
            t.join();

        StaffingWeek merged = week;
        for (const Group& part : parts) {
            for (size_t c = 0; c < part.choiceOf.size(); ++c)
                merged[part.choiceOf[c]] = part.week[c];
        }
        // What each group left of its share of the budget, put together,
        // may pay for heads that no share alone could.
        if (p.budget)
            merged = FillWithinBudget(p, std::move(merged));
        for (const Ending& e : ends) {
            end.cancelled = end.cancelled || e.cancelled;
            end.timeCut = end.timeCut || e.timeCut;
        }
        if (end.cancelled)
            return end;
        for (size_t k = 0; k < kPriceRows; ++k) {
            prices[k] = 0;
            for (const Ending& e : ends)
                prices[k] += e.prices[k] / static_cast<double>(groups);
        }
        if (!KeepsLimits(p, merged) || !Better(Score(p, merged), Score(p, week)))
            break;
        week = std::move(merged);
        if (p.budget) {
            HeadPrices heads{};
            for (const Ending& e : ends) {
                for (size_t k = 0; k < kPriceRows; ++k)
                    heads[k] += e.headPrices[k] / static_cast<double>(groups);
            }
            end.headsBound =
                std::max(std::min(end.headsBound, GroupsHeadsBound(p, heads)), Score(p, week).heads);
        }
        if (Score(p, week).heads == end.headsBound) {
            end.costBound = std::max(end.costBound, GroupsBound(p, week, prices));
            const double cost = ChoosersCost(p, week);
            if (cost - end.costBound <= kStaffingPayGap * std::max(1.0, std::abs(cost))) {
                end.optimal = true;
                break;
            }
        }
    }
    end.timeCut = end.timeCut || Clock::now() >= deadline;
    return end;
}

}  // namespace

StaffingResult SolveStaffing(const StaffingProblem& problem, const StaffingWeek& start,
                             const StaffingLimits& limits, const std::function<bool(int)>& keepGoing) {
    StaffingResult result;
    // Pay only grows with the hours: when not even the empty week keeps
    // within the budget, no week does.
    std::optional<StaffingProblem> unbudgeted;
    if (problem.budget &&
        !WithinBudget(problem, Score(problem, StaffingWeek(problem.choices.size(), 0)).pay)) {
        unbudgeted = problem;
        unbudgeted->budget.reset();
        result.budgetKept = false;
    }
    const StaffingProblem& p = unbudgeted ? *unbudgeted : problem;
    // Automatic scheduling knows nothing of the rules, nor of the budget.
    result.week = start;
    result.week.resize(p.choices.size(), 0);
    result.week = WithinRules(p, std::move(result.week));
    const StaffingScore started = Score(p, result.week);
    result.startHeads = started.heads;
    result.startPay = started.pay;
    result.week = CutToBudget(p, std::move(result.week));
    if (p.budget)
        result.week = FillWithinBudget(p, std::move(result.week));
    result.headsBound = Score(p, result.week).heads;
    if (p.choices.empty())
        return result;
    const SolverModule module = LoadSolverModule(limits.module);
    if (!module.newMaster) {
        result.outcome = StaffingOutcome::NoSolver;
        result.problem = module.problem;
        return result;
    }

    // A budget that the best week without it keeps changes nothing: that
    // week is looked for first, in up to half the time, and kept when it is
    // within the budget, so that the budget alone never gives another week
    // of the same heads and pay. Weeks solved by groups give all their time
    // to the search within the budget.
    double seconds = limits.seconds;
    int progressFrom = 0;
    if (p.budget && p.staff.size() <= std::max<size_t>(limits.wholeMost, 1)) {
        StaffingProblem open = p;
        open.budget.reset();
        StaffingLimits half = limits;
        half.seconds = limits.seconds / 2;
        const Clock::time_point began = Clock::now();
        StaffingResult free =
            SolveStaffing(open, start, half, [&](int percent) { return keepGoing(percent / 2); });
        if (free.outcome == StaffingOutcome::Cancelled) {
            result.outcome = StaffingOutcome::Cancelled;
            return result;
        }
        if (WithinBudget(p, Score(p, free.week).pay)) {
            free.startHeads = result.startHeads;
            free.startPay = result.startPay;
            return free;
        }
        result.unbudgeted = Score(p, free.week);
        seconds = std::max(0.0, limits.seconds - std::chrono::duration<double>(Clock::now() - began).count());
        progressFrom = 50;
    }

    const Clock::time_point begin = Clock::now();
    const auto total =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    const auto report = [&] {
        const double part =
            seconds > 0 ? std::chrono::duration<double>(Clock::now() - begin).count() / seconds : 1.0;
        return keepGoing(progressFrom + static_cast<int>(std::clamp(part, 0.0, 1.0) * (100 - progressFrom)));
    };
    // The caller hears of the work, and may stop it, before it starts too:
    // a small week is solved before the first wait ends.
    if (!report()) {
        result.outcome = StaffingOutcome::Cancelled;
        return result;
    }

    const StaffingWeek greedy = result.week;
    StaffingWeek week = greedy;
    std::atomic<bool> cancel{false};
    Ending end;
    const auto work = [&] {
        end = p.staff.size() > std::max<size_t>(limits.wholeMost, 1)
                  ? SolveByGroups(module.newMaster, p, week, cancel, begin + total,
                                  std::max<size_t>(limits.groupSize, 1))
                  : SolveWhole(module.newMaster, p, week, cancel, begin + total,
                               std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
    };
    if (!RunAside(cancel, work, report) || end.cancelled) {
        result.week = greedy;
        result.outcome = StaffingOutcome::Cancelled;
        return result;
    }
    result.week = Better(Score(p, greedy), Score(p, week)) || !KeepsLimits(p, week) ? greedy : week;
    result.outcome = end.optimal   ? StaffingOutcome::Optimal
                     : end.timeCut ? StaffingOutcome::TimeLimit
                                   : StaffingOutcome::WorkLimit;
    result.headsBound = std::max(end.headsBound, Score(p, result.week).heads);
    if (end.costBound > -kInfinity && Score(p, result.week).heads == Score(p, week).heads) {
        // The stages leave out the employees without a choice; what they
        // cost is the same in every week.
        result.costBound = end.costBound + StaffingCost(p, result.week) - ChoosersCost(p, result.week);
    }
    return result;
}

}  // namespace qv
