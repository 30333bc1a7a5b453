#include "schedule/staffing_master.h"

#include <Cbc_C_Interface.h>
#include <Clp_C_Interface.h>
#include <CbcModel.hpp>
#include <CglCutGenerator.hpp>
#include <OsiClpSolverInterface.hpp>
#include <OsiCuts.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

namespace qv::staffing {

namespace {

// The integer search's work, in nodes of its tree: enough for the few
// employees the relaxation leaves undecided, few enough to end well before
// the default time limit on a large week.
constexpr int kMostNodes = 500;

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

// The master problem over Clp and CBC.
class ClpMaster final : public Master {
public:
    ClpMaster(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w, int leastHeads);
    ~ClpMaster() override;
    ClpMaster(const ClpMaster&) = delete;
    ClpMaster& operator=(const ClpMaster&) = delete;
    double cost(const Pattern& pattern) const override;
    double cost(const StaffingWeek& week) const override;
    void start(const StaffingWeek& week) override;
    void add(std::vector<Pattern> patterns) override;
    bool solve(Clock::time_point deadline) override;
    size_t columns() const override { return patterns_.size(); }
    double value() const override;
    void prices(HeadPrices& heads, std::vector<double>& person) const override;
    double asked(const HeadPrices& heads) const override;
    StaffingWeek rounded() const override;
    std::vector<char> fractional(StaffingWeek& fixed) const override;
    void widen(std::vector<char>& free, size_t most) const override;
    std::optional<StaffingWeek> integer(SolverRun& run, const IntegerRequest& request) override;
    std::vector<int> personOf() const override;

private:
    std::vector<Pattern> candidates(const std::vector<char>& free, const StaffingWeek& start,
                                    double startCost, size_t each) const;
    void column(const Pattern& pattern, std::vector<int>& rows, std::vector<double>& values) const;
    double pay(const Pattern& pattern) const;
    double reduced(const Pattern& pattern, const double* dual) const;
    const StaffingProblem& p_;
    const std::vector<Person>& people_;
    Weights w_;
    int leastHeads_ = 0;  // the heads row's least, 0 for none
    int headsRow_ = 0;
    int budgetRow_ = -1;        // the pay's row, -1 for none
    void* lp_ = nullptr;        // the relaxation, a Clp model
    size_t solvedColumns_ = 0;  // the columns the last solve saw
    bool started_ = false;      // from the basis of a week
    std::vector<Pattern> patterns_;
};

// An integer master as CBC takes it, column by column.
struct IntegerModel {
    int columns = 0;
    int rows = 0;
    const std::vector<CoinBigIndex>& starts;
    const std::vector<int>& index;
    const std::vector<double>& values;
    const std::vector<double>& lower;
    const std::vector<double>& upper;
    const std::vector<double>& objective;
    const std::vector<double>& rowLower;
    const std::vector<double>& rowUpper;
    size_t integers = 0;         // the first columns are whole
    std::vector<int> startWith;  // columns at one of a week to start from, or none
};

// CBC's search through its C interface, with its cuts and heuristics. The
// interface reads its parameters through state every search of the process
// shares, so only one such search runs at a time.
std::vector<double> Search(const IntegerModel& m, const SolverRun& run, double gap, bool fraction) {
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(Cbc_newModel(), &Cbc_deleteModel);
    Cbc_loadProblem(model.get(), m.columns, m.rows, m.starts.data(), m.index.data(), m.values.data(),
                    m.lower.data(), m.upper.data(), m.objective.data(), m.rowLower.data(), m.rowUpper.data());
    for (size_t j = 0; j < m.integers; ++j)
        Cbc_setInteger(model.get(), static_cast<int>(j));
    Cbc_setObjSense(model.get(), 1);
    // CBC 2.10's preprocessing can crash when it maps a solution back
    // (CglPreProcess::postProcess); the master needs none.
    Cbc_setParameter(model.get(), "preprocess", "off");
    Cbc_setParameter(model.get(), "passC", "1");
    Cbc_setParameter(model.get(), "zero", "off");
    Cbc_setParameter(model.get(), "feas", "off");
    Cbc_setParameter(model.get(), "timeMode", "elapsed");
    // One thread and fixed seeds: the same master gives the same week.
    Cbc_setParameter(model.get(), "randomCbcSeed", "1");
    Cbc_setParameter(model.get(), "randomSeed", "1");
    Cbc_setLogLevel(model.get(), 0);
    const double seconds = std::chrono::duration<double>(run.deadline - Clock::now()).count();
    Cbc_setMaximumSeconds(model.get(), std::max(seconds, 0.01));
    Cbc_setMaximumNodes(model.get(), kMostNodes);
    if (fraction)
        Cbc_setAllowableFractionGap(model.get(), gap);
    else
        Cbc_setAllowableGap(model.get(), gap);
    if (!m.startWith.empty()) {
        const std::vector<double> whole(m.startWith.size(), 1.0);
        Cbc_setMIPStartI(model.get(), static_cast<int>(m.startWith.size()), m.startWith.data(), whole.data());
    }
    Cbc_addCutCallback(model.get(), &StopWhenCancelled, "stop", const_cast<SolverRun*>(&run));
    Cbc_solve(model.get());
    const double* best = Cbc_bestSolution(model.get());
    if (!best)
        return {};
    return std::vector<double>(best, best + m.columns);
}

// Ends a search of CBC's C++ interface as StopWhenCancelled does.
class StopWhenStopped final : public CglCutGenerator {
public:
    explicit StopWhenStopped(const SolverRun& run) : run_(&run) {}
    void generateCuts(const OsiSolverInterface& /*solver*/, OsiCuts& cuts,
                      const CglTreeInfo /*info*/ = CglTreeInfo()) override {
        if (!run_->stopped())
            return;
        const int col = 0;
        const double one = 1;
        OsiRowCut cut;
        cut.setRow(1, &col, &one);
        cut.setLb(2);
        cut.setUb(COIN_DBL_MAX);
        cuts.insert(cut);
    }
    CglCutGenerator* clone() const override { return new StopWhenStopped(*this); }

private:
    const SolverRun* run_;
};

// CBC's branch and bound itself, which keeps all its state in its model, for
// searches that run beside others: no cuts and few heuristics, enough for
// the masters of groups, which the relaxation leaves nearly whole.
std::vector<double> SearchAlongside(const IntegerModel& m, const SolverRun& run, double gap, bool fraction) {
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(m.columns, m.rows, m.starts.data(), m.index.data(), m.values.data(), m.lower.data(),
                       m.upper.data(), m.objective.data(), m.rowLower.data(), m.rowUpper.data());
    for (size_t j = 0; j < m.integers; ++j)
        solver.setInteger(static_cast<int>(j));
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setUseElapsedTime(true);
    const double seconds = std::chrono::duration<double>(run.deadline - Clock::now()).count();
    model.setMaximumSeconds(std::max(seconds, 0.01));
    model.setMaximumNodes(kMostNodes);
    model.setRandomSeed(1);
    if (fraction)
        model.setAllowableFractionGap(gap);
    else
        model.setAllowableGap(gap);
    if (!m.startWith.empty()) {
        std::vector<double> x(static_cast<size_t>(m.columns), 0.0);
        double value = 0;
        for (int j : m.startWith) {
            x[static_cast<size_t>(j)] = 1;
            value += m.objective[static_cast<size_t>(j)];
        }
        model.setBestSolution(x.data(), m.columns, value, true);
    }
    StopWhenStopped stop(run);
    model.addCutGenerator(&stop, 1, "stop");
    model.branchAndBound();
    const double* best = model.bestSolution();
    if (!best)
        return {};
    return std::vector<double>(best, best + m.columns);
}

}  // namespace

ClpMaster::ClpMaster(const StaffingProblem& p, const std::vector<Person>& people, const Weights& w,
                     int leastHeads)
    : p_(p), people_(people), w_(w), leastHeads_(leastHeads) {
    headsRow_ = static_cast<int>(people.size()) + kWeekShifts;
    int rows = headsRow_ + (leastHeads > 0 ? 1 : 0);
    if (p.budget)
        budgetRow_ = rows++;
    lp_ = Clp_newModel();
    Clp_setLogLevel(lp_, 0);
    std::vector<double> lower(static_cast<size_t>(rows), 1.0);
    std::vector<double> upper(static_cast<size_t>(rows), 1.0);
    for (size_t k = 0; k < kWeekShifts; ++k) {
        lower[people.size() + k] = -kInfinity;
        upper[people.size() + k] = std::max(p.heads[k], 0);
    }
    if (leastHeads > 0) {
        lower[static_cast<size_t>(headsRow_)] = leastHeads;
        upper[static_cast<size_t>(headsRow_)] = kInfinity;
    }
    if (budgetRow_ >= 0) {
        lower[static_cast<size_t>(budgetRow_)] = -kInfinity;
        upper[static_cast<size_t>(budgetRow_)] = std::max(*p.budget, 0.0);
    }
    const CoinBigIndex start = 0;
    Clp_loadProblem(lp_, 0, rows, &start, nullptr, nullptr, nullptr, nullptr, nullptr, lower.data(),
                    upper.data());
    Clp_setOptimizationDirection(lp_, 1);
}
ClpMaster::~ClpMaster() {
    Clp_deleteModel(lp_);
}

double ClpMaster::cost(const Pattern& pattern) const {
    const StaffingEmployee& emp =
        p_.staff[static_cast<size_t>(people_[static_cast<size_t>(pattern.person)].emp)];
    return CostOf(emp, pattern.slots, w_) - w_.head * static_cast<double>(pattern.shifts.size());
}

double ClpMaster::cost(const StaffingWeek& week) const {
    double total = 0;
    for (const Pattern& pattern : PatternsOf(p_, people_, personOf(), week))
        total += cost(pattern);
    return total;
}

// Adds patterns as columns of the relaxation.
void ClpMaster::add(std::vector<Pattern> patterns) {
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

void ClpMaster::start(const StaffingWeek& week) {
    const size_t n = people_.size();
    std::vector<Pattern> first = PatternsOf(p_, people_, personOf(), week);
    for (size_t i = 0; i < n; ++i) {
        if (!first[i].shifts.empty())
            first.push_back(Pattern{static_cast<int>(i), 0, {}});
    }
    add(std::move(first));
    // Clp's status codes: 1 basic, 3 at the lower bound; columns first.
    const auto columns = static_cast<size_t>(Clp_numberColumns(lp_));
    const auto rows = static_cast<size_t>(Clp_numberRows(lp_));
    std::vector<unsigned char> status(columns + rows, 3);
    std::vector<double> x(columns, 0.0);
    for (size_t j = 0; j < n; ++j) {
        status[j] = 1;
        x[j] = 1;
    }
    for (size_t r = n; r < rows; ++r)
        status[columns + r] = 1;
    Clp_copyinStatus(lp_, status.data());
    Clp_setColSolution(lp_, x.data());
    started_ = true;
}

// Solves the relaxation; false when it has no answer by the deadline.
// Clp measures its limit in processor time, which a busy machine stretches,
// so it is given the work in steps and the clock is looked at between them.
bool ClpMaster::solve(Clock::time_point deadline) {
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
        // method goes on from it; a first answer without a start, and one
        // the steps left on the way, come from the dual one.
        if (first && !started_)
            Clp_dual(lp_, 0);
        else
            Clp_primal(lp_, 0);
        if (Clp_status(lp_) != 3)
            break;
    }
    return Clp_isProvenOptimal(lp_) != 0;
}

double ClpMaster::value() const {
    return Clp_getObjValue(lp_);
}

// The relaxation's prices: of a head in each day and shift (21), of the
// heads row (0 without one), and of each employee's row.
void ClpMaster::prices(HeadPrices& heads, std::vector<double>& person) const {
    const double* dual = Clp_getRowPrice(lp_);
    for (size_t k = 0; k < kWeekShifts; ++k)
        heads[k] = dual[people_.size() + k];
    heads[kWeekShifts] = leastHeads_ > 0 ? dual[headsRow_] : 0.0;
    heads[kBudgetPrice] = budgetRow_ >= 0 ? std::min(dual[budgetRow_], 0.0) : 0.0;
    person.assign(dual, dual + people_.size());
}

// What the rows of the heads ask for, against their prices: the part of
// the Lagrangian bound that is no employee's.
double ClpMaster::asked(const HeadPrices& heads) const {
    double sum = 0;
    for (size_t k = 0; k < kWeekShifts; ++k)
        sum += heads[k] * std::max(p_.heads[k], 0);
    sum += heads[kWeekShifts] * std::max(leastHeads_, 0);
    if (budgetRow_ >= 0)
        sum += std::min(heads[kBudgetPrice], 0.0) * std::max(*p_.budget, 0.0);
    return sum;
}

// The relaxation's answer made whole: each employee, the surest first,
// takes the pattern of the largest share that still fits the heads left.
// Often the answer is whole already.
StaffingWeek ClpMaster::rounded() const {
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
    std::array<int, kWeekShifts> left{};
    for (size_t k = 0; k < kWeekShifts; ++k)
        left[k] = std::max(p_.heads[k], 0);
    StaffingWeek week(p_.choices.size(), 0);
    double budgetLeft = p_.budget ? *p_.budget : kInfinity;
    for (int i : order) {
        for (const auto& [share, j] : shares[static_cast<size_t>(i)]) {
            const Pattern& pattern = patterns_[static_cast<size_t>(j)];
            const double paid = p_.budget ? pay(pattern) : 0.0;
            bool fits = paid <= budgetLeft;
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
            budgetLeft -= paid;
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
std::vector<Pattern> ClpMaster::candidates(const std::vector<char>& free, const StaffingWeek& start,
                                           double startCost, size_t each) const {
    const double* dual = Clp_getRowPrice(lp_);
    const double room = startCost - value() + 1e-6 * std::max(1.0, std::abs(startCost));
    if (room < 0)
        return {};
    const auto reduced = [&](const Pattern& pattern) { return this->reduced(pattern, dual); };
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
            std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(most), order.end());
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
std::vector<char> ClpMaster::fractional(StaffingWeek& fixed) const {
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

std::optional<StaffingWeek> ClpMaster::integer(SolverRun& run, const IntegerRequest& request) {
    const StaffingWeek& fixed = *request.fixed;
    const std::vector<char>& free = *request.free;
    const StaffingWeek& start = *request.start;
    const std::vector<int> owner = personOf();
    std::vector<int> rowOf(people_.size(), -1);
    int freeCount = 0;
    for (size_t i = 0; i < people_.size(); ++i) {
        if (free[i])
            rowOf[i] = freeCount++;
    }
    if (freeCount == 0)
        return fixed;
    // What the fixed employees already fill.
    std::vector<double> lower(static_cast<size_t>(freeCount), 1.0);
    std::vector<double> upper(static_cast<size_t>(freeCount), 1.0);
    std::array<int, kWeekShifts> taken{};
    int takenHeads = 0;
    for (size_t c = 0; c < p_.choices.size(); ++c) {
        const StaffingChoice& ch = p_.choices[c];
        if (fixed[c] > 0 && !free[static_cast<size_t>(owner[static_cast<size_t>(ch.emp)])]) {
            ++taken[HeadsRow(ch)];
            ++takenHeads;
        }
    }
    for (size_t k = 0; k < kWeekShifts; ++k) {
        lower.push_back(-kInfinity);
        upper.push_back(std::max(p_.heads[k], 0) - taken[k]);
    }
    if (leastHeads_ > 0) {
        lower.push_back(leastHeads_ - takenHeads);
        upper.push_back(kInfinity);
    }
    if (budgetRow_ >= 0) {
        // What the fixed employees are paid leaves the rest to the free ones.
        std::vector<int> worked(p_.staff.size(), 0);
        for (size_t c = 0; c < p_.choices.size(); ++c) {
            const StaffingChoice& ch = p_.choices[c];
            if (fixed[c] > 0 && !free[static_cast<size_t>(owner[static_cast<size_t>(ch.emp)])])
                worked[static_cast<size_t>(ch.emp)] += fixed[c];
        }
        double paid = 0;
        for (size_t e = 0; e < worked.size(); ++e)
            paid += worked[e] > 0 ? PayOf(p_.staff[e], worked[e]) : 0.0;
        lower.push_back(-kInfinity);
        upper.push_back(*p_.budget - paid);
    }

    const std::vector<Pattern> keep = candidates(free, start, request.startCost, request.each);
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
    // The least heads as a cost rather than a bound: a week short of them
    // costs more than any pattern, so CBC has a week from the start and
    // never spends its work proving that there is none.
    auto columns = static_cast<int>(keep.size());
    if (leastHeads_ > 0) {
        double most = 0;
        for (double c : objective)
            most = std::max(most, std::abs(c));
        objective.push_back(1 + 10 * most);
        rows.push_back(headsRow_ + freeCount - static_cast<int>(people_.size()));
        values.push_back(1);
        starts.push_back(static_cast<CoinBigIndex>(rows.size()));
        ++columns;
    }
    std::vector<double> zero(static_cast<size_t>(columns), 0.0);
    std::vector<double> one(static_cast<size_t>(columns), 1.0);
    if (leastHeads_ > 0)
        one.back() = kInfinity;
    std::vector<int> index;
    for (size_t person = 0; person < people_.size(); ++person) {
        if (startColumn[person] >= 0)
            index.push_back(startColumn[person]);
    }
    const IntegerModel integerModel{
        columns,     static_cast<int>(lower.size()),
        starts,      rows,
        values,      zero,
        one,         objective,
        lower,       upper,
        keep.size(), static_cast<int>(index.size()) == freeCount ? index : std::vector<int>{}};
    double gap = 0;
    bool fraction = false;
    if (request.wholeCost) {
        gap = 0.99;
    } else if (request.slack > 0) {
        gap = request.slack;
    } else {
        gap = kMasterGap;
        fraction = true;
    }
    const std::vector<double> solution = run.shared ? SearchAlongside(integerModel, run, gap, fraction)
                                                    : Search(integerModel, run, gap, fraction);
    const double* best = solution.empty() ? nullptr : solution.data();
    if (!best || run.cancelled())
        return std::nullopt;
    StaffingWeek found(p_.choices.size(), 0);
    for (size_t c = 0; c < p_.choices.size(); ++c) {
        if (!free[static_cast<size_t>(owner[static_cast<size_t>(p_.choices[c].emp)])])
            found[c] = fixed[c];
    }
    for (size_t j = 0; j < keep.size(); ++j) {
        if (best[j] < 0.5)
            continue;
        for (const auto& [c, given] : keep[static_cast<size_t>(j)].shifts)
            found[static_cast<size_t>(c)] = given;
    }
    return found;
}

void ClpMaster::widen(std::vector<char>& free, size_t most) const {
    const double* x = Clp_getColSolution(lp_);
    const double* dual = Clp_getRowPrice(lp_);
    std::vector<double> nearest(people_.size(), kInfinity);
    const size_t columns = std::min(solvedColumns_, patterns_.size());
    for (size_t j = 0; j < columns; ++j) {
        const auto i = static_cast<size_t>(patterns_[j].person);
        if (free[i] || x[j] > 1 - 1e-6)
            continue;
        nearest[i] = std::min(nearest[i], reduced(patterns_[j], dual));
    }
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < people_.size(); ++i) {
        if (!free[i] && nearest[i] < kInfinity)
            order.emplace_back(nearest[i], i);
    }
    const size_t take = std::min(most, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(take), order.end());
    for (size_t k = 0; k < take; ++k)
        free[order[k].second] = 1;
}

std::vector<int> ClpMaster::personOf() const {
    std::vector<int> of(p_.staff.size(), -1);
    for (size_t i = 0; i < people_.size(); ++i)
        of[static_cast<size_t>(people_[i].emp)] = static_cast<int>(i);
    return of;
}

void ClpMaster::column(const Pattern& pattern, std::vector<int>& rows, std::vector<double>& values) const {
    rows.push_back(pattern.person);
    values.push_back(1);
    for (const auto& [c, given] : pattern.shifts) {
        const StaffingChoice& ch = p_.choices[static_cast<size_t>(c)];
        rows.push_back(static_cast<int>(people_.size() + HeadsRow(ch)));
        values.push_back(1);
    }
    if (leastHeads_ > 0 && !pattern.shifts.empty()) {
        rows.push_back(headsRow_);
        values.push_back(static_cast<double>(pattern.shifts.size()));
    }
    if (budgetRow_ >= 0) {
        if (const double paid = pay(pattern); paid > 0) {
            rows.push_back(budgetRow_);
            values.push_back(paid);
        }
    }
}

double ClpMaster::pay(const Pattern& pattern) const {
    return PayOf(p_.staff[static_cast<size_t>(people_[static_cast<size_t>(pattern.person)].emp)],
                 pattern.slots);
}

// A pattern's reduced cost at the relaxation's prices of its rows.
double ClpMaster::reduced(const Pattern& pattern, const double* dual) const {
    double r = cost(pattern) - dual[pattern.person];
    for (const auto& [c, given] : pattern.shifts) {
        const StaffingChoice& ch = p_.choices[static_cast<size_t>(c)];
        r -= dual[people_.size() + HeadsRow(ch)];
        if (leastHeads_ > 0)
            r -= dual[headsRow_];
    }
    if (budgetRow_ >= 0)
        r -= std::min(dual[budgetRow_], 0.0) * pay(pattern);
    return r;
}

}  // namespace qv::staffing

extern "C" [[gnu::visibility("default")]] qv::staffing::Master* QuorvantNewMaster(
    const qv::StaffingProblem& p, const std::vector<qv::staffing::Person>& people,
    const qv::staffing::Weights& w, int leastHeads) {
    return new qv::staffing::ClpMaster(p, people, w, leastHeads);
}
static_assert(std::is_same_v<decltype(&QuorvantNewMaster), qv::staffing::NewMaster>);
