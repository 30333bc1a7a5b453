#include "schedule/staffing_model.h"

#include <Cbc_C_Interface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

// CBC reads bounds at or beyond this as none.
constexpr double kInfinity = std::numeric_limits<double>::max();
constexpr int kOvertimeSlots = 80;        // 40 hours
constexpr double kFairnessWeight = 0.05;  // per half hour
constexpr int kHeuristicColumnsMost = 20000;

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

// The linear program, filled row by row, handed to the solver column-wise.
class Program {
public:
    int addCol(double lower, double upper, bool integer) {
        lower_.push_back(lower);
        upper_.push_back(upper);
        integer_.push_back(integer);
        return static_cast<int>(lower_.size()) - 1;
    }
    void addRow(const std::vector<std::pair<int, double>>& terms, double lower, double upper) {
        const int row = static_cast<int>(rowLower_.size());
        for (const auto& [col, value] : terms)
            entries_.push_back({col, row, value});
        rowLower_.push_back(lower);
        rowUpper_.push_back(upper);
    }
    int cols() const { return static_cast<int>(lower_.size()); }

    struct Row {
        std::vector<std::pair<int, double>> terms;
        double lower;
        double upper;
    };

    // A new solver model with this program, an objective and more rows.
    // relaxed: every column continuous, for the linear relaxation alone.
    Cbc_Model* load(const std::vector<double>& objective, const std::vector<Row>& extra, bool relaxed = false) const {
        std::vector<Entry> entries = entries_;
        std::vector<double> rowLower = rowLower_;
        std::vector<double> rowUpper = rowUpper_;
        for (const Row& r : extra) {
            const int row = static_cast<int>(rowLower.size());
            for (const auto& [col, value] : r.terms)
                entries.push_back({col, row, value});
            rowLower.push_back(r.lower);
            rowUpper.push_back(r.upper);
        }
        std::vector<int> starts(static_cast<size_t>(cols()) + 1, 0);
        for (const Entry& e : entries)
            ++starts[static_cast<size_t>(e.col) + 1];
        for (size_t c = 1; c < starts.size(); ++c)
            starts[c] += starts[c - 1];
        std::vector<int> next(starts.begin(), starts.end() - 1);
        std::vector<int> rows(entries.size());
        std::vector<double> values(entries.size());
        for (const Entry& e : entries) {
            const auto at = static_cast<size_t>(next[static_cast<size_t>(e.col)]++);
            rows[at] = e.row;
            values[at] = e.value;
        }
        std::vector<CoinBigIndex> bigStarts(starts.begin(), starts.end());

        Cbc_Model* model = Cbc_newModel();
        Cbc_loadProblem(model, cols(), static_cast<int>(rowLower.size()), bigStarts.data(), rows.data(),
                        values.data(), lower_.data(), upper_.data(), objective.data(), rowLower.data(),
                        rowUpper.data());
        for (int c = 0; c < cols(); ++c) {
            if (integer_[static_cast<size_t>(c)] && !relaxed)
                Cbc_setInteger(model, c);
        }
        Cbc_setObjSense(model, 1);
        // CBC 2.10's preprocessing can crash when it maps a solution back
        // (CglPreProcess::postProcess); the models are small enough without.
        Cbc_setParameter(model, "preprocess", "off");
        // One round of cuts at the root, then the diving heuristics and the
        // feasibility pump: on these weeks the default spends its whole time
        // on cuts at the root without a better week.
        Cbc_setParameter(model, "passC", "1");
        Cbc_setParameter(model, "diveO", "2");
        Cbc_setParameter(model, "pumpT", "1");
        // On tens of thousands of shifts one pass of the pump, or of the
        // search around the first week, takes longer than the whole time
        // limit, and the solver does not look at the clock while they run.
        if (cols() > kHeuristicColumnsMost) {
            Cbc_setParameter(model, "feas", "off");
            Cbc_setParameter(model, "heur", "off");
            Cbc_setParameter(model, "cuts", "off");
        }
        Cbc_setLogLevel(model, 0);
        return model;
    }

private:
    struct Entry {
        int col;
        int row;
        double value;
    };
    std::vector<double> lower_;
    std::vector<double> upper_;
    std::vector<bool> integer_;
    std::vector<Entry> entries_;
    std::vector<double> rowLower_;
    std::vector<double> rowUpper_;
};

// The columns of the problem: for each choice a whole shift, and for those
// the week may cut, a cut shift with its length; per employee the overtime
// hours and whether a weekly wage is paid; the fairness measures.
struct Columns {
    std::vector<int> whole;   // per choice
    std::vector<int> cut;     // per choice, -1 when it cannot be cut
    std::vector<int> cutLen;  // per choice, -1 likewise
    std::vector<int> overtime;
    std::vector<int> paid;
    std::vector<int> shortfall;
};

struct Built {
    Program program;
    Columns cols;
    std::vector<std::pair<int, double>> heads;
    std::vector<std::pair<int, double>> pay;
    std::vector<std::pair<int, double>> fairness;
};

Built Build(const StaffingProblem& p) {
    Built b;
    Program& lp = b.program;
    Columns& cols = b.cols;
    const size_t n = p.staff.size();

    std::vector<std::vector<int>> byEmp(n);
    for (size_t c = 0; c < p.choices.size(); ++c)
        byEmp[static_cast<size_t>(p.choices[c].emp)].push_back(static_cast<int>(c));

    // An employee whose longest possible week stays within his hours is
    // never cut, and never reaches overtime beyond that week.
    std::vector<int> longestWeek(n, 0);
    for (size_t e = 0; e < n; ++e) {
        std::array<int, 7> day{};
        for (int c : byEmp[e]) {
            const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
            day[static_cast<size_t>(ch.day)] = std::max(day[static_cast<size_t>(ch.day)], ch.length);
        }
        std::sort(day.begin(), day.end(), std::greater<>());
        const int days = std::clamp(p.staff[e].maxDays, 0, 7);
        for (int d = 0; d < days; ++d)
            longestWeek[e] += day[static_cast<size_t>(d)];
    }

    cols.whole.assign(p.choices.size(), -1);
    cols.cut.assign(p.choices.size(), -1);
    cols.cutLen.assign(p.choices.size(), -1);
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        cols.whole[c] = lp.addCol(0, 1, true);
        if (ch.minCut > 0 && ch.minCut < ch.length &&
            longestWeek[static_cast<size_t>(ch.emp)] > p.staff[static_cast<size_t>(ch.emp)].weekSlots) {
            cols.cut[c] = lp.addCol(0, 1, true);
            cols.cutLen[c] = lp.addCol(0, ch.length - 1, false);
        }
    }

    cols.overtime.assign(n, -1);
    cols.paid.assign(n, -1);
    cols.shortfall.assign(n, -1);
    for (size_t e = 0; e < n; ++e) {
        if (byEmp[e].empty())
            continue;
        const StaffingEmployee& emp = p.staff[e];
        const int most = std::min(longestWeek[e], emp.weekSlots);
        if (emp.hourly && most > kOvertimeSlots && emp.wage > 0)
            cols.overtime[e] = lp.addCol(0, (most - kOvertimeSlots) * 0.5, false);
        if (!emp.hourly && emp.wage > 0)
            cols.paid[e] = lp.addCol(0, 1, true);
        if (emp.minWeekSlots > 0)
            cols.shortfall[e] = lp.addCol(0, emp.minWeekSlots, false);
    }

    using Terms = std::vector<std::pair<int, double>>;
    const auto given = [&cols](int c, Terms& terms) {
        terms.emplace_back(cols.whole[static_cast<size_t>(c)], 1);
        if (cols.cut[static_cast<size_t>(c)] >= 0)
            terms.emplace_back(cols.cut[static_cast<size_t>(c)], 1);
    };
    const auto hours = [&cols, &p](int c, Terms& terms, double factor) {
        terms.emplace_back(cols.whole[static_cast<size_t>(c)],
                           p.choices[static_cast<size_t>(c)].length * factor);
        if (cols.cutLen[static_cast<size_t>(c)] >= 0)
            terms.emplace_back(cols.cutLen[static_cast<size_t>(c)], factor);
    };

    for (size_t e = 0; e < n; ++e) {
        const std::vector<int>& mine = byEmp[e];
        if (mine.empty())
            continue;
        const StaffingEmployee& emp = p.staff[e];

        // One shift a day; a weekly wage is paid once any day has a shift.
        std::array<Terms, 7> day;
        for (int c : mine)
            given(c, day[static_cast<size_t>(p.choices[static_cast<size_t>(c)].day)]);
        for (Terms& terms : day) {
            if (terms.empty())
                continue;
            if (cols.paid[e] >= 0) {
                terms.emplace_back(cols.paid[e], -1);
                lp.addRow(terms, -kInfinity, 0);
            } else if (terms.size() > 1) {
                lp.addRow(terms, -kInfinity, 1);
            }
        }

        Terms all;
        Terms worked;
        Terms cuts;
        for (int c : mine) {
            given(c, all);
            hours(c, worked, 1);
            if (cols.cut[static_cast<size_t>(c)] >= 0)
                cuts.emplace_back(cols.cut[static_cast<size_t>(c)], 1);
        }
        lp.addRow(all, -kInfinity, std::max(emp.maxDays, 0));
        if (longestWeek[e] > emp.weekSlots)
            lp.addRow(worked, -kInfinity, std::max(emp.weekSlots, 0));

        // A shift is cut only by the week's hours, so the week is full after
        // it, and only one shift can be the one that fills it.
        if (!cuts.empty()) {
            lp.addRow(cuts, -kInfinity, 1);
            Terms full = worked;
            for (const auto& [col, one] : cuts)
                full.emplace_back(col, -emp.weekSlots * one);
            lp.addRow(full, 0, kInfinity);
            for (int c : mine) {
                const auto ci = static_cast<size_t>(c);
                if (cols.cut[ci] < 0)
                    continue;
                const StaffingChoice& ch = p.choices[ci];
                lp.addRow({{cols.cutLen[ci], 1}, {cols.cut[ci], -ch.minCut}}, 0, kInfinity);
                lp.addRow({{cols.cutLen[ci], 1}, {cols.cut[ci], -(ch.length - 1)}}, -kInfinity, 0);
            }
        }

        if (cols.overtime[e] >= 0) {
            Terms over = {{cols.overtime[e], 1}};
            for (const auto& [col, v] : worked)
                over.emplace_back(col, -v * 0.5);
            lp.addRow(over, -40, kInfinity);
        }

        // Pay, and the fairness measures.
        if (emp.hourly && emp.wage > 0) {
            for (const auto& [col, v] : worked)
                b.pay.emplace_back(col, v * 0.5 * emp.wage);
            if (cols.overtime[e] >= 0)
                b.pay.emplace_back(cols.overtime[e], 0.5 * emp.wage);
        } else if (cols.paid[e] >= 0) {
            b.pay.emplace_back(cols.paid[e], emp.wage);
        }
        if (cols.shortfall[e] >= 0) {
            Terms below = worked;
            below.emplace_back(cols.shortfall[e], 1);
            lp.addRow(below, emp.minWeekSlots, kInfinity);
            b.fairness.emplace_back(cols.shortfall[e], 1);
        }
    }

    std::array<Terms, 21> cover;
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        given(static_cast<int>(c), cover[static_cast<size_t>(ch.day * 3 + ch.shift)]);
    }
    for (size_t k = 0; k < cover.size(); ++k) {
        if (static_cast<int>(cover[k].size()) > p.heads[k])
            lp.addRow(cover[k], -kInfinity, std::max(p.heads[k], 0));
        for (const auto& term : cover[k])
            b.heads.push_back(term);
    }
    return b;
}

// The integer columns' values of a week, for the solver's first solution.
void StartFrom(Cbc_Model* model, const StaffingProblem& p, const Columns& cols, const StaffingWeek& week) {
    std::vector<int> index;
    std::vector<double> value;
    std::vector<bool> paid(p.staff.size(), false);
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const int given = c < week.size() ? week[c] : 0;
        if (given <= 0)
            continue;
        const bool whole = given == p.choices[c].length || cols.cut[c] < 0;
        index.push_back(whole ? cols.whole[c] : cols.cut[c]);
        value.push_back(1);
        paid[static_cast<size_t>(p.choices[c].emp)] = true;
    }
    for (size_t e = 0; e < p.staff.size(); ++e) {
        if (cols.paid[e] >= 0 && paid[e]) {
            index.push_back(cols.paid[e]);
            value.push_back(1);
        }
    }
    Cbc_setMIPStartI(model, static_cast<int>(index.size()), index.data(), value.data());
}

StaffingWeek WeekOf(const StaffingProblem& p, const Columns& cols, const double* x) {
    StaffingWeek week(p.choices.size(), 0);
    for (size_t c = 0; c < p.choices.size(); ++c) {
        if (x[cols.whole[c]] > 0.5)
            week[c] = p.choices[c].length;
        else if (cols.cut[c] >= 0 && x[cols.cut[c]] > 0.5)
            week[c] = static_cast<int>(std::lround(x[cols.cutLen[c]]));
    }
    return week;
}

// A week built from the shifts in the order given, each added whole, or cut
// to the week's last hours, while the limits allow it.
StaffingWeek FillInOrder(const StaffingProblem& p, const std::vector<int>& order) {
    const size_t n = p.staff.size();
    StaffingWeek week(p.choices.size(), 0);
    std::vector<std::array<bool, 7>> busy(n, std::array<bool, 7>{});
    std::vector<int> days(n, 0);
    std::vector<int> worked(n, 0);
    std::vector<bool> full(n, false);
    std::array<int, 21> heads{};
    for (int c : order) {
        const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
        const auto e = static_cast<size_t>(ch.emp);
        const auto k = static_cast<size_t>(ch.day * 3 + ch.shift);
        const StaffingEmployee& emp = p.staff[e];
        if (full[e] || busy[e][static_cast<size_t>(ch.day)] || days[e] >= emp.maxDays || heads[k] >= p.heads[k])
            continue;
        const int left = emp.weekSlots - worked[e];
        int given = 0;
        if (ch.length <= left)
            given = ch.length;
        else if (ch.minCut > 0 && left >= ch.minCut)
            given = left;
        if (given <= 0)
            continue;
        week[static_cast<size_t>(c)] = given;
        busy[e][static_cast<size_t>(ch.day)] = true;
        ++days[e];
        worked[e] += given;
        full[e] = given < ch.length || worked[e] == emp.weekSlots;
        ++heads[k];
    }
    return week;
}

// What a solver run shares with the thread that waits for it.
struct SolverRun {
    std::atomic<bool> cancel{false};
    Clock::time_point deadline;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

// Called between the solver's rounds of cuts: once the user cancelled or the
// time is up, a cut no solution meets ends the search; the best week found
// so far stays.
void StopWhenCancelled(void* /*solver*/, void* cuts, void* data) {
    const auto* run = static_cast<const SolverRun*>(data);
    // The solver's own limit is only looked at between nodes of the search.
    if (!run->cancel.load() && Clock::now() < run->deadline)
        return;
    const int col = 0;
    const double one = 1;
    OsiCuts_addRowCut(cuts, 1, &col, &one, 'G', 2);
}

struct Stage {
    std::vector<double> objective;
    std::vector<Program::Row> extra;
    bool integerObjective = false;
    double fractionGap = 0;
    // What the week the stage starts from scores; the solver looks only for
    // better ones.
    double startValue = 0;
};

enum class StageEnd { Optimal, Stopped, Cancelled };

// One solve on its own thread, so that the caller keeps the screen alive.
// Solves on a thread of its own, so that the caller keeps the screen alive;
// false when the caller cancelled.
bool Run(Cbc_Model* model, Clock::time_point deadline, const std::function<bool()>& keepGoing) {
    SolverRun run;
    run.deadline = deadline;
    Cbc_addCutCallback(model, &StopWhenCancelled, "cancel", &run);
    std::thread solver([&run, model] {
        Cbc_solve(model);
        const std::lock_guard lock(run.mutex);
        run.done = true;
        run.finished.notify_all();
    });
    {
        std::unique_lock lock(run.mutex);
        while (!run.done) {
            run.finished.wait_for(lock, std::chrono::milliseconds(50));
            if (run.done)
                break;
            lock.unlock();
            if (!run.cancel.load() && !keepGoing())
                run.cancel.store(true);
            lock.lock();
        }
    }
    solver.join();
    return !run.cancel.load();
}

// The linear relaxation's shifts, taken in the order of their values, then
// the cheapest others: often a far better first week for the search than
// the greedy one. Keeps week unless the rounded one is better.
bool RoundRelaxation(const Built& b, const StaffingProblem& p, const std::vector<double>& pay,
                     const Program::Row& filled, StaffingWeek& week, Clock::time_point deadline,
                     const std::function<bool()>& keepGoing) {
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(b.program.load(pay, {filled}, true), &Cbc_deleteModel);
    const double seconds = std::chrono::duration<double>(deadline - Clock::now()).count();
    Cbc_setMaximumSeconds(model.get(), std::max(seconds * 0.85, 0.05));
    if (!Run(model.get(), deadline, keepGoing))
        return false;
    if (!Cbc_isProvenOptimal(model.get()))
        return true;
    const double* x = Cbc_getColSolution(model.get());
    std::vector<double> value(p.choices.size(), 0.0);
    std::vector<double> cost(p.choices.size(), 0.0);
    for (size_t c = 0; c < p.choices.size(); ++c) {
        value[c] = x[b.cols.whole[c]] + (b.cols.cut[c] >= 0 ? x[b.cols.cut[c]] : 0.0);
        const StaffingEmployee& emp = p.staff[static_cast<size_t>(p.choices[c].emp)];
        cost[c] = emp.hourly ? emp.wage * p.choices[c].length : emp.wage;
    }
    std::vector<int> order(p.choices.size());
    for (size_t c = 0; c < order.size(); ++c)
        order[c] = static_cast<int>(c);
    std::stable_sort(order.begin(), order.end(), [&](int a, int z) {
        const auto ai = static_cast<size_t>(a);
        const auto zi = static_cast<size_t>(z);
        const bool aTaken = value[ai] > 0.5;
        const bool zTaken = value[zi] > 0.5;
        if (aTaken != zTaken)
            return aTaken;
        if (std::abs(value[ai] - value[zi]) > 1e-6)
            return value[ai] > value[zi];
        return cost[ai] < cost[zi];
    });
    StaffingWeek rounded = FillInOrder(p, order);
    if (KeepsLimits(p, rounded) && Score(p, rounded).heads >= Score(p, week).heads &&
        Better(Score(p, rounded), Score(p, week)))
        week = std::move(rounded);
    return true;
}

StageEnd Solve(const Built& b, const StaffingProblem& p, const Stage& stage, StaffingWeek& week,
               Clock::time_point deadline, const std::function<bool()>& keepGoing) {
    std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)> model(b.program.load(stage.objective, stage.extra),
                                                           &Cbc_deleteModel);
    const double seconds = std::chrono::duration<double>(deadline - Clock::now()).count();
    // The solver overruns its limit by the step it is in; it is told less.
    Cbc_setMaximumSeconds(model.get(), std::max(seconds * 0.85, 0.05));
    // Counts are whole, so a bound less than one away proves the best; pay
    // and fairness are proven well enough within a fraction of the answer.
    if (stage.integerObjective)
        Cbc_setAllowableGap(model.get(), 0.99);
    Cbc_setAllowableFractionGap(model.get(), stage.fractionGap);
    // Handing a week of tens of thousands of shifts to the solver as its
    // first solution costs it more than the time limit; it is told what that
    // week scores instead.
    if (b.program.cols() > kHeuristicColumnsMost)
        Cbc_setCutoff(model.get(),
                      stage.startValue -
                          (stage.integerObjective ? 0.5 : 1e-6 * std::max(1.0, std::abs(stage.startValue))));
    else
        StartFrom(model.get(), p, b.cols, week);
    if (!Run(model.get(), deadline, keepGoing))
        return StageEnd::Cancelled;
    const double* best = Cbc_bestSolution(model.get());
    if (best) {
        StaffingWeek found = WeekOf(p, b.cols, best);
        if (KeepsLimits(p, found) && !Better(Score(p, week), Score(p, found)))
            week = std::move(found);
    }
    return Cbc_isProvenOptimal(model.get()) ? StageEnd::Optimal : StageEnd::Stopped;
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
        ++heads[static_cast<size_t>(ch.day * 3 + ch.shift)];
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
    const auto total =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.seconds));
    const Clock::time_point deadline = begin + total;
    const auto report = [&] {
        const double part = std::chrono::duration<double>(Clock::now() - begin).count() / limits.seconds;
        return keepGoing(static_cast<int>(std::clamp(part, 0.0, 1.0) * 100));
    };
    // Each stage may take its share of what is left; time a stage does not
    // need goes on to the next.
    const auto stageDeadline = [&](double share) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>((deadline - Clock::now()) * share);
    };

    Built b = Build(p);
    const StaffingWeek greedy = result.week;
    StaffingWeek week = result.week;
    bool optimal = true;
    const auto fail = [&] {
        result.week = greedy;
        result.outcome = StaffingOutcome::Cancelled;
        return result;
    };

    const auto objective = [&b](const std::vector<std::pair<int, double>>& terms, double sign) {
        std::vector<double> obj(static_cast<size_t>(b.program.cols()), 0.0);
        for (const auto& [col, v] : terms)
            obj[static_cast<size_t>(col)] += sign * v;
        return obj;
    };

    // The caller hears of the work, and may stop it, before each stage too:
    // a small week is solved before the first wait ends.
    if (!report())
        return fail();
    // Most weeks already fill every head that some employee can take.
    std::array<int, 21> takers{};
    for (const StaffingChoice& ch : p.choices)
        ++takers[static_cast<size_t>(ch.day * 3 + ch.shift)];
    int most = 0;
    for (size_t k = 0; k < takers.size(); ++k)
        most += std::min(takers[k], std::max(p.heads[k], 0));
    if (Score(p, week).heads < most) {
        Stage heads{objective(b.heads, -1), {}, true, 0, -static_cast<double>(Score(p, week).heads)};
        const StageEnd end = Solve(b, p, heads, week, stageDeadline(0.4), report);
        if (end == StageEnd::Cancelled)
            return fail();
        optimal = optimal && end == StageEnd::Optimal;
    }

    const Program::Row filled{b.heads, static_cast<double>(Score(p, week).heads), kInfinity};
    // Fairness weighs a tenth of a currency unit per hour below an employee's
    // weekly minimum: enough to choose among weeks of the same pay, too
    // little to buy it with pay.
    std::vector<std::pair<int, double>> payAndFairness = b.pay;
    for (const auto& [col, v] : b.fairness)
        payAndFairness.emplace_back(col, v * kFairnessWeight);
    if (!report())
        return fail();
    if (!RoundRelaxation(b, p, objective(b.pay, 1), filled, week, stageDeadline(0.6), report))
        return fail();
    // The rounded week may fill more heads than the search for heads found.
    const StaffingScore before = Score(p, week);
    const Program::Row keepFilled{b.heads, static_cast<double>(before.heads), kInfinity};
    Stage pay{objective(payAndFairness, 1),
              {keepFilled},
              false,
              0.01,
              before.pay + before.shortSlots * kFairnessWeight};
    if (!report())
        return fail();
    const StageEnd end = Solve(b, p, pay, week, deadline, report);
    if (end == StageEnd::Cancelled)
        return fail();
    optimal = optimal && end == StageEnd::Optimal;

    result.week = Better(Score(p, greedy), Score(p, week)) ? greedy : week;
    result.outcome = optimal ? StaffingOutcome::Optimal : StaffingOutcome::TimeLimit;
    return result;
}

}  // namespace qv
