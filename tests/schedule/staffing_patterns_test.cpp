#include "schedule/staffing_patterns.h"

#include <gtest/gtest.h>

#include <random>

namespace qv::staffing {
namespace {

// Every week of one employee, tried one by one: the most a week is worth at
// the given values of its choices, less its cost.
double BestWorthByHand(const StaffingProblem& p, const std::vector<double>& value, const Weights& w) {
    StaffingWeek week(p.choices.size(), 0);
    double best = -kInfinity;
    const auto visit = [&](auto&& self, size_t c) -> void {
        if (c == p.choices.size()) {
            if (!KeepsLimits(p, week))
                return;
            int slots = 0;
            double worth = 0;
            for (size_t i = 0; i < week.size(); ++i) {
                slots += week[i];
                worth += week[i] > 0 ? value[i] : 0;
            }
            best = std::max(best, worth - CostOf(p.staff[0], slots, w));
            return;
        }
        const StaffingChoice& ch = p.choices[c];
        for (int given = 0; given <= ch.length; ++given) {
            if (given > 0 && given < ch.length && (ch.minCut <= 0 || given < ch.minCut))
                continue;
            week[c] = given;
            self(self, c + 1);
        }
        week[c] = 0;
    };
    visit(visit, 0);
    return best;
}

// The pricing's dynamic program against every week, on tiny employees with
// cut shifts, pay with overtime, salaries and prices of both signs; from
// round 300 on under the rules of rest and of days in a row too.
TEST(StaffingPricing, TheBestPatternIsTheBestOfEveryWeek) {
    std::mt19937 rng(424242);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Pricer pricer;
    for (int round = 0; round < 600; ++round) {
        StaffingProblem p;
        p.staff.push_back(StaffingEmployee{pick(4, 100), pick(0, 4), pick(0, 40),
                                           static_cast<double>(pick(0, 30)), pick(0, 3) != 0});
        const bool ruled = round >= 300;
        if (ruled) {
            p.staff[0].daysBefore = pick(0, 4);
            p.rules.minRestSlots = pick(0, 1) ? pick(1, 40) : 0;
            p.rules.maxDaysInRow = pick(0, 1) ? pick(1, 4) : 0;
        }
        // Under the rules, days that follow one another and shifts late
        // enough to come near the next day's.
        const int days = ruled ? pick(2, 4) : pick(1, 3);
        for (int d = 0; d < days; ++d) {
            for (int s = 0; s < kShiftsADay; ++s) {
                if (pick(0, 2) == 0)
                    continue;
                const int length = pick(2, 16);
                const int minCut = pick(0, 1) ? pick(1, length) : 0;
                const int start = ruled ? pick(0, 48 - length) : 10 + s * 10;
                p.choices.push_back(StaffingChoice{0, d, s, start, length, minCut == length ? 0 : minCut});
            }
        }
        if (p.choices.empty())
            continue;
        p.heads.fill(kWeekShifts);
        std::vector<double> value(p.choices.size());
        for (double& v : value)
            v = pick(-200, 600) / 10.0;
        const Weights w{pick(0, 1) * 1.0, pick(0, 1) * 0.05, 0};

        const std::vector<Person> people = People(p);
        ASSERT_EQ(people.size(), 1U);
        Pattern found;
        const double worth = pricer.best(p, people[0], value.data(), w, found);
        EXPECT_NEAR(worth, BestWorthByHand(p, value, w), 1e-9) << "round " << round;

        // The pattern is a week of his, worth what was said.
        StaffingWeek week(p.choices.size(), 0);
        double itsWorth = -CostOf(p.staff[0], found.slots, w);
        int slots = 0;
        for (const auto& [c, given] : found.shifts) {
            week[static_cast<size_t>(c)] = given;
            itsWorth += value[static_cast<size_t>(c)];
            slots += given;
        }
        EXPECT_EQ(slots, found.slots) << "round " << round;
        EXPECT_TRUE(KeepsLimits(p, week)) << "round " << round;
        EXPECT_NEAR(itsWorth, worth, 1e-9) << "round " << round;
    }
}

}  // namespace
}  // namespace qv::staffing
