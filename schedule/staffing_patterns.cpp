/*
 * Splits the staffing problem into weeks of one employee and finds the week worth most at given
 * head prices. People groups the choices by employee and day and derives the limits that
 * EveryPattern, which lists weeks exhaustively, and Pricer, which searches them by dynamic
 * programming, both rely on. Pricer::best settles the best week of whole shifts first, then tries
 * to beat it with one shift cut to fill the hours; it hands over to ruled when rules link the
 * days. EveryPattern tests ruled weeks with WithinRules. The pricer's searches share index_, which
 * each must leave at -1 throughout.
 */
#include "schedule/staffing_patterns.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace qv {

// Goes through each employee's days once, in order, and judges a shift against the shifts kept so
// far, so a dropped shift no longer counts against the next day. With maxDaysInRow 5 and
// daysBefore 3, work on all seven days keeps Sunday and Monday, drops Tuesday and counts again
// from one on Wednesday.
StaffingWeek WithinRules(const StaffingProblem& p, StaffingWeek week) {
    const StaffingRules& rules = p.rules;
    // Without a rule the week comes back untouched, cut shifts included.
    if (rules.minRestSlots <= 0 && rules.maxDaysInRow <= 0)
        return week;
    const size_t n = p.staff.size();
    // Each employee's shift of each day, if one.
    std::vector<std::array<int, 7>> on(n);
    for (auto& days : on)
        days.fill(-1);
    for (size_t c = 0; c < week.size() && c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        if (week[c] > 0 && on[static_cast<size_t>(ch.emp)][static_cast<size_t>(ch.day)] < 0)
            on[static_cast<size_t>(ch.emp)][static_cast<size_t>(ch.day)] = static_cast<int>(c);
    }
    for (size_t e = 0; e < n; ++e) {
        // The run carries over from the previous week, so even Sunday's shift can be one day too
        // many.
        int run = std::max(p.staff[e].daysBefore, 0);
        int previous = -1;  // the shift of the day before, if one
        bool dropped = false;
        for (size_t d = 0; d < 7; ++d) {
            const int c = on[e][d];
            if (c < 0) {
                run = 0;
                previous = -1;
                continue;
            }
            const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
            // The rest is measured from the half hours actually given, since a cut shift ends
            // earlier than its full length. A shift from slot 32 of Sunday given 16 ends at 48;
            // one at slot 12 of Monday starts at 60, which leaves 12 half hours and is too close
            // for a minimum of 20.
            const bool tooClose = previous >= 0 && rules.minRestSlots > 0 &&
                                  ch.weekStart() - p.choices[static_cast<size_t>(previous)].weekEnd(
                                                       week[static_cast<size_t>(previous)]) <
                                      rules.minRestSlots;
            const bool tooMany = rules.maxDaysInRow > 0 && run + 1 > rules.maxDaysInRow;
            if (tooClose || tooMany) {
                week[static_cast<size_t>(c)] = 0;
                on[e][d] = -1;
                dropped = true;
                // The dropped day is now a day off: the run ends here, and the next day has no
                // shift before it to rest from.
                run = 0;
                previous = -1;
                continue;
            }
            ++run;
            previous = c;
        }
        if (!dropped)
            continue;
        // A given length other than the choice's own marks a cut shift, which was allowed only
        // because it filled the week. Taking it out needs no second pass over the rules, as a
        // further free day can only shorten runs and widen gaps.
        for (int c : on[e]) {
            if (c >= 0 && week[static_cast<size_t>(c)] != p.choices[static_cast<size_t>(c)].length)
                week[static_cast<size_t>(c)] = 0;
        }
    }
    return week;
}

namespace staffing {

// Worked is in half hours. An hourly employee gets half the wage on top for each hour above 40: 90
// half hours are 45 hours, paid as 47.5. Any other employee costs the full wage as soon as he
// works at all, and nothing in a week without work.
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

// Depends on the employee and his total half hours, not on which shifts make them up. The pricer
// relies on this: it may compare weeks of equal half hours by their worth alone and take off the
// cost at the end. An employee without shifts is still charged for his whole weekly minimum.
double CostOf(const StaffingEmployee& e, int slots, const Weights& w) {
    double cost = 0;
    if (w.pay != 0)
        cost += w.pay * PayOf(e, slots);
    if (w.fairness != 0)
        cost += w.fairness * std::max(0, e.minWeekSlots - slots);
    return cost;
}

namespace {

// The state whose worth less its cost is the most, and that net worth; the
// first of equals.
template <class S>
std::pair<const S*, double> MostWorth(const std::vector<S>& states, const StaffingEmployee& emp,
                                      const Weights& w) {
    // The callers dereference this pointer, so states must not be empty; it points into the vector
    // and is good only until that is refilled.
    const S* top = nullptr;
    double topValue = -kInfinity;
    for (const S& s : states) {
        const double v = s.value - CostOf(emp, s.slots, w);
        if (v > topValue) {
            topValue = v;
            top = &s;
        }
    }
    return {top, topValue};
}

}  // namespace

std::vector<Person> People(const StaffingProblem& p) {
    std::vector<int> where(p.staff.size(), -1);
    std::vector<Person> people;
    for (size_t c = 0; c < p.choices.size(); ++c) {
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        // The person is made at his first choice, which gives the order of people; later choices
        // find him through where.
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
        // The longest shift of each day, largest first, so that the sum over maxDays bounds the
        // half hours he could work. With 16 on five days, 8 on a sixth and maxDays 5, that is 80.
        std::sort(longest.begin(), longest.end(), std::greater<>());
        int most = 0;
        for (int d = 0; d < person.maxDays; ++d)
            most += longest[static_cast<size_t>(d)];
        // Lowering the limit to what the shifts can reach loses no week of whole shifts and keeps
        // the pricer's tables small, since their width is weekSlots + 1. Hours of 90 with a
        // reachable 80 become 80.
        person.weekSlots = std::clamp(emp.weekSlots, 0, std::min(most, kLongestWeek));
        // Only a week that would run over its hours is cut.
        person.canCut = cuttable && most > emp.weekSlots;
        const StaffingRules& rules = p.rules;
        const int before = std::max(emp.daysBefore, 0);
        // The longest run possible is the days before plus all seven of this week. A limit at or
        // above that cannot bind, so it is left out and adds no states: with 2 days before, a
        // limit of 9 is dropped and one of 8 is kept.
        const bool dayRule = rules.maxDaysInRow > 0 && rules.maxDaysInRow < before + 7;
        person.ruled = rules.minRestSlots > 0 || dayRule;
        person.runs = dayRule ? rules.maxDaysInRow + 1 : 1;
    }
    return people;
}

// The patterns of a week, one per employee who takes part.
std::vector<Pattern> PatternsOf(const StaffingProblem& p, const std::vector<Person>& people,
                                const std::vector<int>& personOf, const StaffingWeek& week) {
    // Every person gets a pattern, an empty one if the week gives him nothing, so patterns and
    // people share their indexes. The week must have an entry for every choice.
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

// Walks the days depth first, trying each day off and then with each of its shifts, and adds a
// pattern once all seven are decided. The limit is measured on the size of out and a failure
// clears it, so out should come in empty.
bool EveryPattern(const StaffingProblem& p, const Person& person, int index, std::vector<Pattern>& out) {
    // The employee's own hours rather than person.weekSlots, which may have been lowered: a cut
    // shift has to fill the week to exactly this.
    const int full = p.staff[static_cast<size_t>(person.emp)].weekSlots;
    Pattern pattern;
    pattern.person = index;
    bool within = true;
    std::array<bool, 7> used{};
    StaffingProblem one;
    if (person.ruled) {
        one.staff = {p.staff[static_cast<size_t>(person.emp)]};
        one.rules = p.rules;
    }
    const auto add = [&](Pattern&& made) {
        if (out.size() >= kEveryPatternMost) {
            within = false;
            return;
        }
        // Days are visited in order and a cut shift is appended last, so the list need not follow
        // the order of the choices until it is sorted.
        std::sort(made.shifts.begin(), made.shifts.end());
        if (person.ruled) {
            // The pattern as a week of one employee, checked as every week is.
            one.choices.clear();
            StaffingWeek week;
            for (const auto& [c, given] : made.shifts) {
                one.choices.push_back(p.choices[static_cast<size_t>(c)]);
                one.choices.back().emp = 0;
                week.push_back(given);
            }
            // WithinRules only ever sets shifts to zero, so a week that comes back equal broke no
            // rule.
            if (WithinRules(one, week) != week)
                return;
        }
        out.push_back(std::move(made));
    };
    const auto visit = [&](auto&& self, int day) -> void {
        if (!within)
            return;
        if (day == 7) {
            // A copy is handed over, because the walk goes on using the working pattern.
            add(Pattern(pattern));
            // A cut shift on a day left free fills the week to its hours.
            if (!person.canCut || static_cast<int>(pattern.shifts.size()) >= person.maxDays)
                return;
            for (size_t d = 0; d < 7; ++d) {
                if (used[d])
                    continue;
                for (int c : person.byDay[d]) {
                    const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
                    // With hours of 76 and 64 taken by whole shifts, 12 are left: a shift of 16
                    // with minCut 8 is given 12. Where left reaches the full length the shift fits
                    // whole, and the walk itself covers that week.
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
            // The step is undone in reverse, so the next option starts from the same pattern as
            // this one.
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

// value[c]: what a head in choice c is worth. Returns the best pattern's
// worth less its cost.
double Pricer::best(const StaffingProblem& p, const Person& person, const double* value, const Weights& w,
                    Pattern& out) {
    // The tables of whole keep no trace of which shift came the day before, so weeks under rules
    // need the larger states of ruled.
    if (person.ruled)
        return ruled(p, person, value, w, out);
    const StaffingEmployee& emp = p.staff[static_cast<size_t>(person.emp)];
    // Keeps the best worth for each pair of shift count and half hours. That loses nothing, as
    // both the limits still to come and the cost depend on these two alone.
    whole(p, person, value, -1, states_);
    auto [top, topValue] = MostWorth(states_, emp, w);
    // unpack appends, so the shifts of an earlier call have to go first. The person field of out
    // is not set here.
    out.shifts.clear();
    unpack(p, person, *top, out);
    if (!person.canCut)
        return topValue;

    // A cut shift fills the week to its hours exactly: the other days
    // bring the rest.
    const int full = emp.weekSlots;
    // Every week with a cut shift has the same total, so one cost serves all of them.
    const double fullCost = CostOf(emp, full, w);
    int cutChoice = -1;
    State cutRest;
    for (int d = 0; d < 7; ++d) {
        const std::vector<int>& options = person.byDay[static_cast<size_t>(d)];
        // The table without this day is built only if the day has a shift that can be cut.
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
                // A cut shift fills a head just as a whole one does, so it earns the full
                // value[c].
                const double v = s.value + value[c] - fullCost;
                // Strictly more is needed, so on equal worth the whole-shift week or the earlier
                // cut stays and the answer does not waver.
                if (v > topValue) {
                    topValue = v;
                    cutChoice = c;
                    // Copied by value, since rest_ is refilled for the next day.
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

// Every best whole-shift week by (shifts, half hours), leaving out day
// skip.
void Pricer::whole(const StaffingProblem& p, const Person& person, const double* value, int skip,
                   std::vector<State>& out) {
    // index_ is all -1 between calls.
    const int width = person.weekSlots + 1;
    // One cell for each shift count from 0 to maxDays and each total from 0 to weekSlots. A cell
    // holds the position in next_ of its best state so far, or -1.
    const auto cells = static_cast<size_t>(person.maxDays + 1) * static_cast<size_t>(width);
    if (index_.size() < cells)
        index_.resize(cells, -1);
    out.assign(1, State{});
    for (int d = 0; d < 7; ++d) {
        const std::vector<int>& options = person.byDay[static_cast<size_t>(d)];
        if (d == skip || options.empty())
            continue;
        // Starting from a copy of the states is the day off: each carries over unchanged. They are
        // entered in the index first so that weeks working this day compete with them.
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
                // The option goes into pick as o + 1 in the day's three bits, so 0 can mean off.
                // The second option of day 2 adds 2 << 6, or 128; seven days take 21 bits.
                const State grown{s.count + 1, slots, s.value + value[c],
                                  s.pick | static_cast<std::uint32_t>(o + 1) << (3 * d)};
                int& at = index_[cell(grown.count, slots, width)];
                if (at < 0) {
                    at = static_cast<int>(next_.size());
                    next_.push_back(grown);
                } else if (next_[static_cast<size_t>(at)].value < grown.value) {
                    // Replaced in place, so the index stays right; on equal worth the state found
                    // first remains.
                    next_[static_cast<size_t>(at)] = grown;
                }
            }
        }
        // Only the cells in use are reset, which is cheaper than clearing the table. One left
        // behind would point a later day, or another employee with a different width, at an
        // unrelated state.
        for (const State& s : next_)
            index_[cell(s.count, s.slots, width)] = -1;
        std::swap(out, next_);
    }
}

// Slots must stay below width, or two states would share a cell: with width 81, 2 shifts of 32
// half hours in total land at 194.
size_t Pricer::cell(int count, int slots, int width) {
    return static_cast<size_t>(count) * static_cast<size_t>(width) + static_cast<size_t>(slots);
}

void Pricer::unpack(const StaffingProblem& p, const Person& person, const State& s, Pattern& out) {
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

// Like best, but a cut shift is chosen before the other days are searched, one search for each
// shift that can be cut, because the rest rule ties it to its neighbours.
double Pricer::ruled(const StaffingProblem& p, const Person& person, const double* value, const Weights& w,
                     Pattern& out) {
    const StaffingEmployee& emp = p.staff[static_cast<size_t>(person.emp)];
    // Rebuilds out from nothing, so it can be called again for each better week. A cutDay of -1
    // matches no day and gives every shift its full length.
    const auto unpack = [&](const RuledState& s, int cutDay, int cutLength) {
        out.shifts.clear();
        out.slots = 0;
        for (int d = 0; d < 7; ++d) {
            const auto o = static_cast<int>((s.pick >> (3 * d)) & 7U);
            if (o == 0)
                continue;
            const int c = person.byDay[static_cast<size_t>(d)][static_cast<size_t>(o - 1)];
            const int given = d == cutDay ? cutLength : p.choices[static_cast<size_t>(c)].length;
            out.shifts.emplace_back(c, given);
            out.slots += given;
        }
    };
    ruledStates(p, person, value, -1, 0, ruledOut_);
    auto [top, topValue] = MostWorth(ruledOut_, emp, w);
    // Has to come before the next ruledStates call, which overwrites the states top points into.
    unpack(*top, -1, 0);
    if (!person.canCut)
        return topValue;

    // A cut shift fills the week to its hours; its length, and so the rest
    // after it, is known only once the other days are.
    const int full = emp.weekSlots;
    const double fullCost = CostOf(emp, full, w);
    const int rest = p.rules.minRestSlots;
    for (int d = 0; d < 7; ++d) {
        const std::vector<int>& options = person.byDay[static_cast<size_t>(d)];
        for (size_t o = 0; o < options.size(); ++o) {
            const StaffingChoice& ch = p.choices[static_cast<size_t>(options[o])];
            if (ch.minCut <= 0 || ch.minCut >= ch.length)
                continue;
            ruledStates(p, person, value, d, static_cast<int>(o), ruledOut_);
            for (const RuledState& s : ruledOut_) {
                // The open shift was counted with no half hours, so s.slots is what the other days
                // take and the remainder is its length.
                const int left = full - s.slots;
                if (left < ch.minCut || left >= ch.length)
                    continue;
                // The rest before the cut shift was checked during the search, as its start is
                // fixed; the rest after it waits until its end is known. Starting at slot 32 with
                // 12 left it ends at 44, so a shift at slot 14 of the next day (62) leaves 18. A
                // nonzero after means that day exists.
                if (s.after > 0 && rest > 0) {
                    const StaffingChoice& next = p.choices[static_cast<size_t>(
                        person.byDay[static_cast<size_t>(d) + 1][static_cast<size_t>(s.after - 1)])];
                    if (next.weekStart() - ch.weekEnd(left) < rest)
                        continue;
                }
                // The head of the cut shift is already in s.value, since the search worked that
                // day.
                const double v = s.value - fullCost;
                if (v > topValue) {
                    topValue = v;
                    unpack(s, d, left);
                }
            }
        }
    }
    return topValue;
}

// Finds the best state for each combination of count, half hours, run, last and after, which
// together decide what may still follow. With cutDay set, that day must be worked with cutOption
// and adds no half hours; if that is impossible, out ends up empty.
void Pricer::ruledStates(const StaffingProblem& p, const Person& person, const double* value, int cutDay,
                         int cutOption, std::vector<RuledState>& out) {
    const StaffingEmployee& emp = p.staff[static_cast<size_t>(person.emp)];
    const int rest = p.rules.minRestSlots;
    const int width = person.weekSlots + 1;
    const auto cellOf = [&](const RuledState& s) {
        // The five fields are the digits of one number, each below its own base: run below runs,
        // last up to kOpenCut, after below 4. This holds for at most three options a day, which
        // also keeps kOpenCut apart from a real option.
        return (((static_cast<size_t>(s.count) * static_cast<size_t>(width) + static_cast<size_t>(s.slots)) *
                     static_cast<size_t>(person.runs) +
                 static_cast<size_t>(s.run)) *
                    (kOpenCut + 1) +
                static_cast<size_t>(s.last)) *
                   4 +
               static_cast<size_t>(s.after);
    };
    const size_t cells = static_cast<size_t>(person.maxDays + 1) * static_cast<size_t>(width) *
                         static_cast<size_t>(person.runs) * (kOpenCut + 1) * 4;
    // index_ is all -1 between calls.
    if (index_.size() < cells)
        index_.resize(cells, -1);
    const auto keep = [&](const RuledState& grown) {
        int& at = index_[cellOf(grown)];
        if (at < 0) {
            at = static_cast<int>(ruledNext_.size());
            ruledNext_.push_back(grown);
        } else if (ruledNext_[static_cast<size_t>(at)].value < grown.value) {
            ruledNext_[static_cast<size_t>(at)] = grown;
        }
    };
    const bool dayRule = person.runs > 1;
    RuledState first;
    // A run already past the limit is held at the limit, which keeps the cell in range and still
    // forces a day off first. With a limit of 5 and 8 days before, run starts at 5.
    first.run = dayRule ? std::min(std::max(emp.daysBefore, 0), person.runs - 1) : 0;
    out.assign(1, first);
    for (int d = 0; d < 7; ++d) {
        const std::vector<int>& options = person.byDay[static_cast<size_t>(d)];
        ruledNext_.clear();
        for (const RuledState& s : out) {
            // A day off clears run and last, so states that differed only in these meet in one
            // cell and the better survives. The cut day gets no such branch.
            if (d != cutDay) {
                RuledState off = s;
                off.run = 0;
                off.last = 0;
                keep(off);
            }
            // As runs is the limit plus one, this stops the day that would exceed it: with a limit
            // of 5, a state at run 5 can only take the day off.
            if (s.count >= person.maxDays || (dayRule && s.run + 1 >= person.runs))
                continue;
            for (size_t o = 0; o < options.size(); ++o) {
                if (d == cutDay && static_cast<int>(o) != cutOption)
                    continue;
                const int c = options[o];
                const StaffingChoice& ch = p.choices[static_cast<size_t>(c)];
                const int slots = s.slots + (d == cutDay ? 0 : ch.length);
                if (slots > person.weekSlots)
                    continue;
                // After the open cut shift the end is not known yet, so the check is left to
                // ruled. Any other shift has its full length here.
                if (rest > 0 && s.last > 0 && s.last != kOpenCut) {
                    const StaffingChoice& before = p.choices[static_cast<size_t>(
                        person.byDay[static_cast<size_t>(d) - 1][static_cast<size_t>(s.last - 1)])];
                    if (ch.weekStart() - before.weekEnd(before.length) < rest)
                        continue;
                }
                RuledState grown = s;
                ++grown.count;
                grown.slots = slots;
                grown.run = dayRule ? s.run + 1 : 0;
                grown.last = d == cutDay ? kOpenCut : static_cast<int>(o) + 1;
                // Remembers the shift right after the cut one. It stays in the state through the
                // later days, and remains 0 if that day is off.
                if (s.last == kOpenCut)
                    grown.after = static_cast<int>(o) + 1;
                grown.value += value[c];
                grown.pick |= static_cast<std::uint32_t>(o + 1) << (3 * d);
                keep(grown);
            }
        }
        // Uses the states just kept, before the swap, to put index_ back to -1 for the next day
        // and the next search.
        for (const RuledState& s : ruledNext_)
            index_[cellOf(s)] = -1;
        std::swap(out, ruledNext_);
    }
}

}  // namespace staffing
}  // namespace qv
