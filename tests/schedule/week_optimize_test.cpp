#include "schedule/week_optimize.h"

#include "model/employee_file.h"
#include "model/number_text.h"
#include "model/schedule_file.h"
#include "people/departments.h"
#include "program/database.h"
#include "program/optimize_setting.h"
#include "schedule/calc.h"
#include "schedule/grid_build.h"
#include "schedule/sales.h"
#include "schedule/week_build.h"
#include "support/test_app.h"
#include "support/workers.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <random>
#include <tuple>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::int16_t kT = kTrue;

void SetShift(Tables& t, int day, int shift, int startSlot, int endSlot) {
    t.ShiftTimes[static_cast<size_t>(day * 9 + shift * 3)] = static_cast<std::int16_t>(startSlot + 1);
    t.ShiftTimes[static_cast<size_t>(day * 9 + shift * 3 + 1)] = static_cast<std::int16_t>(endSlot + 1);
}

using test::Available;
using test::Worker;

// The rules of automatic scheduling, written out again from their
// description so that they check the solver's weeks without sharing its
// code: where a shift may start, how long it runs, and the limits of the
// day and the week.
testing::AssertionResult KeepsTheRules(const Tables& t) {
    for (int e = 0; e < t.SchedEmpCount; ++e) {
        const auto ei = static_cast<size_t>(e);
        const EmployeeRecord& emp = t.SchedEmp[ei];
        int days = 0;
        int worked = 0;
        int shortened = 0;
        for (int d = 0; d < 7; ++d) {
            const ShiftCell& cell = t.Sched[ei][static_cast<size_t>(d)];
            if (cell.flag == 0)
                continue;
            const auto where = [&] {
                return QStringLiteral("employee %1 day %2: ").arg(e).arg(d).toStdString();
            };
            if (emp.autoSched == 0 || emp.dept != t.SchedDept || t.AvailFlag[ei][static_cast<size_t>(d)] == 0)
                return testing::AssertionFailure() << where() << "takes no part";
            if (cell.shift < 1 || cell.shift > 3)
                return testing::AssertionFailure() << where() << "counted for shift " << cell.shift;
            const size_t at = static_cast<size_t>(d) * 9 + static_cast<size_t>(cell.shift - 1) * 3;
            const int S = t.ShiftTimes[at] - 1;
            const int E = t.ShiftTimes[at + 1] - 1;
            const int a = t.AvailStart[ei][static_cast<size_t>(d)];
            const int b = t.AvailEnd[ei][static_cast<size_t>(d)];
            int start = -1;
            if (a > S && (a - S <= 2 || E - a >= 8))
                start = a;
            else if (a <= S && S - a <= 2)
                start = S;
            else if (a < S && E - b <= 8)
                start = S;
            if (start < 0 || cell.start != start)
                return testing::AssertionFailure()
                       << where() << "starts at " << cell.start << ", not " << start;
            const int longest = std::min({b, 48, start + emp.maxDayHours * 2});
            const int length = cell.end - cell.start;
            if (cell.end > longest || length < emp.minDayHours * 2 || length <= 0)
                return testing::AssertionFailure() << where() << "runs " << cell.start << "-" << cell.end;
            shortened += cell.end < longest ? 1 : 0;
            worked += length;
            ++days;
        }
        if (days > emp.maxDays || worked > emp.maxWeekHours * 2)
            return testing::AssertionFailure()
                   << "employee " << e << " works " << days << " days, " << worked;
        // Only the week's hours cut a shift short, and only the shift that fills them.
        if (shortened > 1 || (shortened == 1 && worked != emp.maxWeekHours * 2))
            return testing::AssertionFailure() << "employee " << e << " has a shift cut short";
        if (std::abs(t.EmpHours[ei] - worked * 0.5) > 1e-6)
            return testing::AssertionFailure() << "employee " << e << " hours " << t.EmpHours[ei];
    }
    for (size_t d = 0; d < 7; ++d) {
        for (size_t s = 0; s < 3; ++s) {
            int count = 0;
            for (const WeekCells& week : t.Sched)
                count += week[d].flag != 0 && week[d].shift == static_cast<int>(s) + 1 ? 1 : 0;
            const double req = LeadingNumber(t.ShiftReq[d * 3 + s]);
            if (count != t.Coverage[d][s] || (count > 0 && count >= req + 1))
                return testing::AssertionFailure() << "day " << d << " shift " << s << " has " << count;
        }
    }
    return testing::AssertionSuccess();
}

class OptimizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tables& t = app.t;
        t.DeptNames = {u"Sales"_s, u"Kitchen"_s};
        t.DeptBudgets = {1000, 500};
        t.DeptCount = 2;
        t.SchedDept = 0;
        t.WeekStart = u"07/14/96"_s;
        t.ShiftReq.fill(u"0"_s);
        t.WeekOpen = true;
        // Sunday: 7:00a-3:00p and 3:00p-11:00p.
        SetShift(t, 0, 0, 14, 30);
        SetShift(t, 0, 1, 30, 46);
    }

    void Store(const std::vector<EmployeeRecord>& records) {
        ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, records).ok());
        app.t.EmpCount = static_cast<int>(records.size());
    }

    void AutoSchedule() {
        app.prompts.answer(Msg::IdOk);
        ASSERT_TRUE(qv::AutoSchedule(app.ctx));
    }

    void Optimize() {
        app.prompts.answer(Msg::IdOk);
        ASSERT_EQ(OptimizeSchedule(app.ctx), OptimizeEnd::Done);
    }

    QString Cell(int e, int d) const { return app.grid.text(app.t.FirstEmpRow + e, d + 1); }
    QString CoverageCell(int d) const { return app.grid.text(3, d + 1); }

    test::TestApp app;
};

TEST_F(OptimizeTest, FillsTheHeadThatTheGreedyOrderLeavesOpen) {
    // Ann could work either shift and comes first; Bob only the early one.
    EmployeeRecord ann = Worker(1, "Ann");
    Available(ann, 0, 14, 46);
    EmployeeRecord bob = Worker(2, "Bob");
    Available(bob, 0, 14, 30);
    Store({ann, bob});
    app.t.ShiftReq[0] = u"1"_s;
    app.t.ShiftReq[1] = u"1"_s;

    AutoSchedule();
    EXPECT_EQ(app.t.Coverage[0], (std::array<std::int16_t, 3>{1, 0, 0}));

    Optimize();
    EXPECT_EQ(app.t.Coverage[0], (std::array<std::int16_t, 3>{1, 1, 0}));
    EXPECT_EQ(Cell(0, 0), u"3:00p-11:00p"_s);
    EXPECT_EQ(Cell(1, 0), u"7:00a-3:00p"_s);
    EXPECT_EQ(app.t.EmpHours, (std::vector<float>{8, 8}));
    EXPECT_EQ(app.t.EmpDays, (std::vector<std::int16_t>{1, 1}));
    EXPECT_TRUE(KeepsTheRules(app.t));
    EXPECT_EQ(CoverageCell(0), u"  1 / 1 / 0"_s);
    EXPECT_TRUE(app.status.text().startsWith(u"Every required head is filled."_s))
        << app.status.text().toStdString();
    EXPECT_FALSE(app.status.cancellable);
    EXPECT_FALSE(app.status.busy);
}

TEST_F(OptimizeTest, AmongEqualCoveragePicksTheCheaperWeek) {
    EmployeeRecord dear = Worker(1, "Dear", 20);
    Available(dear, 0, 14, 30);
    EmployeeRecord cheap = Worker(2, "Cheap", 10);
    Available(cheap, 0, 14, 30);
    // A salaried employee costs his wage for any hours at all.
    EmployeeRecord salaried = Worker(3, "Salaried", 500);
    salaried.hourly = kFalse;
    salaried.salaried = kT;
    Available(salaried, 0, 14, 30);
    Store({dear, salaried, cheap});
    app.t.ShiftReq[0] = u"1"_s;

    AutoSchedule();
    EXPECT_DOUBLE_EQ(app.t.WeekPay, 160);
    Optimize();
    EXPECT_DOUBLE_EQ(app.t.WeekPay, 80);
    EXPECT_EQ(Cell(2, 0), u"7:00a-3:00p"_s);
    EXPECT_TRUE(KeepsTheRules(app.t));
    EXPECT_TRUE(app.status.text().contains(u"Pay $80.00 against a budget of $1,000.00."_s))
        << app.status.text().toStdString();
}

// Sunday asks for three heads; Ann, Bob and Cal earn 10, 12 and 15 an
// hour, 8 hours a shift. The budget is the target of Sunday's sales, the
// only day whose sales are known.
TEST_F(OptimizeTest, TheLabourBudgetHoldsThePayAndSaysWhatItLeavesShort) {
    std::vector<EmployeeRecord> staff;
    for (const auto& [id, name, wage] : {std::tuple{1, "Ann", 10.0F}, {2, "Bob", 12.0F}, {3, "Cal", 15.0F}}) {
        staff.push_back(Worker(id, name, wage));
        Available(staff.back(), 0, 14, 46);
    }
    Store(staff);
    app.t.ShiftReq[0] = u"2"_s;
    app.t.ShiftReq[1] = u"1"_s;
    app.prompts.answer(Msg::IdOk);
    ASSERT_EQ(OptimizeSchedule(app.ctx, nullptr, false), OptimizeEnd::Done);
    const double unbudgeted = app.t.WeekPay;
    ASSERT_DOUBLE_EQ(unbudgeted, 296);
    std::vector<QString> week;
    for (int e = 0; e < 3; ++e)
        week.push_back(Cell(e, 0));

    const struct {
        const char* what;
        std::optional<double> sales;
        std::optional<double> target;
        std::optional<bool> budget;  // the command's choice; none for Program Settings'
        double pay;
        const char* said;
    } cases[] = {
        {"binding", 1000.0, 20.0, true, 176,
         "The labour budget $200.00 (20% of the expected sales of $1,000.00 on the 1 day whose sales are "
         "known): pay $176.00. Keeping within it leaves 1 head short that the optimized week without it "
         "fills, for "
         "pay of $296.00."},
        {"ticked in Program Settings", 1000.0, 20.0, std::nullopt, 176, "pay $176.00."},
        {"not binding", 1000.0, 40.0, true, 296,
         "The labour budget $400.00 (40% of the expected sales of $1,000.00 on the 1 day whose sales are "
         "known): pay $296.00."},
        {"no sales", std::nullopt, 20.0, true, 296,
         "The labour target was not taken as the budget: no expected sales are known for this week."},
        {"no target", 1000.0, std::nullopt, true, 296,
         "The labour target was not taken as the budget: the department has no labour target."},
        {"left out", 1000.0, 20.0, false, 296, ""},
    };
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, true));
    for (const auto& c : cases) {
        {
            Result<std::unique_ptr<Database>> db = Database::Open(DatabaseFile(app.ctx));
            ASSERT_TRUE(db);
            ASSERT_TRUE(SetExpectedSales(**db, u"Sales"_s, QDate(1996, 7, 14), c.sales));
            ASSERT_TRUE(SetLabourTarget(**db, u"Sales"_s, c.target));
        }
        QString said;
        app.prompts.answer(Msg::IdOk);
        ASSERT_EQ(OptimizeSchedule(app.ctx, &said, c.budget), OptimizeEnd::Done) << c.what;
        EXPECT_DOUBLE_EQ(app.t.WeekPay, c.pay) << c.what;
        EXPECT_TRUE(KeepsTheRules(app.t)) << c.what;
        if (*c.said == 0)
            EXPECT_FALSE(said.contains(u"labour"_s, Qt::CaseInsensitive))
                << c.what << ": " << said.toStdString();
        else
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << c.what << ": " << said.toStdString();
        if (c.pay == unbudgeted) {
            for (int e = 0; e < 3; ++e)
                EXPECT_EQ(Cell(e, 0), week[static_cast<size_t>(e)]) << c.what;
        } else {
            // Ann and Bob, the cheapest two, one shift each; a head short.
            EXPECT_EQ(Cell(2, 0), QString()) << c.what;
            EXPECT_EQ(app.t.Coverage[0][0] + app.t.Coverage[0][1], 2) << c.what;
            EXPECT_TRUE(said.contains(u"within the budget"_s)) << said.toStdString();
        }
    }
}

TEST_F(OptimizeTest, AHeadNoOneCanFillIsMarkedAndSummedUp) {
    EmployeeRecord ann = Worker(1, "Ann");
    Available(ann, 0, 14, 46);
    Store({ann});
    app.t.ShiftReq[0] = u"2.5"_s;  // asks for three

    Optimize();
    EXPECT_EQ(CoverageCell(0), u"  1! / 0 / 0"_s);
    EXPECT_TRUE(IsShortCoverageCell(app.grid, 3, 1));
    EXPECT_FALSE(IsShortCoverageCell(app.grid, 3, 2));
    EXPECT_EQ(app.grid.mark(3, 1), u"Short: 1st Shift 1 of 3"_s);  // in words, for the ear
    EXPECT_EQ(app.grid.mark(3, 2), QString());
    EXPECT_TRUE(app.status.text().startsWith(u"2 heads short: Sunday 1st Shift 2."_s))
        << app.status.text().toStdString();

    // Every later change of the week is measured again, never left stale.
    app.grid.currentRow = app.t.FirstEmpRow;
    app.grid.currentCol = 1;
    DeleteShift(app.ctx);
    EXPECT_EQ(CoverageCell(0), u"  0! / 0 / 0"_s);
    EXPECT_EQ(app.grid.mark(3, 1), u"Short: 1st Shift 0 of 3"_s);
    EXPECT_EQ(app.status.text(),
              u"3 heads short: Sunday 1st Shift 3.  Pay $0.00 against a budget of $1,000.00."_s);
    EXPECT_EQ(app.grid.summary(1), u"$0.00"_s);

    // New requirements are measured at once.
    std::array<QString, 21> none;
    none.fill(u"0"_s);
    app.t.WeekOpen = true;
    ASSERT_TRUE(SaveShiftRequirements(app.ctx, app.t.SchedDept, none));
    EXPECT_EQ(CoverageCell(0), u"  0 / 0 / 0"_s);
    EXPECT_EQ(app.grid.mark(3, 1), QString());
    EXPECT_TRUE(app.status.text().startsWith(u"Every required head is filled."_s))
        << app.status.text().toStdString();
}

TEST_F(OptimizeTest, TheSummaryNamesTheFirstShortShiftsAndCountsTheRest) {
    Tables& t = app.t;
    t.ShiftReq.fill(u"1"_s);
    t.WeekPay = 1200;
    EXPECT_EQ(
        ShortageSummary(t, app.regional),
        u"21 heads short: Sunday 1st Shift 1, Sunday 2nd Shift 1, Sunday 3rd Shift 1, Monday 1st Shift 1 "
        u"and in 17 more shifts.  Pay $1,200.00 against a budget of $1,000.00, over budget."_s);
    t.ShiftReq.fill(u"0"_s);
    t.ShiftReq[20] = u"1"_s;
    t.SchedDept = 5;  // no such department: no budget
    EXPECT_EQ(
        ShortageSummary(t, app.regional),
        u"1 head short: Saturday 3rd Shift 1.  Pay $1,200.00 against a budget of $0.00, over budget."_s);
}

TEST_F(OptimizeTest, CancelOrDecliningKeepsTheWeekAsItWas) {
    EmployeeRecord ann = Worker(1, "Ann");
    Available(ann, 0, 14, 46);
    Store({ann});
    app.t.ShiftReq[0] = u"1"_s;
    AutoSchedule();
    app.t.Dirty = false;
    const std::vector<WeekCells> cells = app.t.Sched;
    const QString shown = Cell(0, 0);
    ASSERT_FALSE(shown.isEmpty());

    app.t.ShiftReq[1] = u"1"_s;
    // While the week is filled automatically, and at the solver's first check.
    for (int checks : {0, 10}) {
        app.status.cancelAfter = checks;
        app.status.cancelChecks = 0;
        app.prompts.answer(Msg::IdOk);
        EXPECT_EQ(OptimizeSchedule(app.ctx), OptimizeEnd::Cancelled);
        EXPECT_EQ(app.t.Sched, cells);
        EXPECT_EQ(Cell(0, 0), shown);
        EXPECT_EQ(app.status.text(), u"Ready"_s);
        EXPECT_FALSE(app.status.progressVisible);
        EXPECT_FALSE(app.status.cancellable);
    }
    app.status.cancelAfter = -1;
    app.prompts.answer(Msg::IdCancel);
    EXPECT_EQ(OptimizeSchedule(app.ctx), OptimizeEnd::Declined);
    EXPECT_EQ(app.t.Sched, cells);
    EXPECT_FALSE(app.t.Dirty);
}

TEST(StaffingModel, AWeekOutOfTimeStaysAsItStarted) {
    StaffingProblem p;
    p.staff = {StaffingEmployee{80, 5, 0, 10, true}};
    p.choices = {StaffingChoice{0, 0, 0, 14, 16, 0}, StaffingChoice{0, 1, 0, 14, 16, 0}};
    p.heads.fill(1);
    const StaffingWeek start{16, 0};
    StaffingLimits limits;
    const StaffingResult solved = SolveStaffing(p, start, limits, [](int) { return true; });
    EXPECT_EQ(solved.outcome, StaffingOutcome::Optimal);
    EXPECT_EQ(solved.week, (StaffingWeek{16, 16}));

    // No time at all: the start stays, and the answer says it is not proven.
    limits.seconds = 0;
    const StaffingResult late = SolveStaffing(p, start, limits, [](int) { return true; });
    EXPECT_EQ(late.outcome, StaffingOutcome::TimeLimit);
    EXPECT_EQ(late.week, start);
}

// The labour rules at their boundaries, on one employee. Rest: a late
// shift (7:00p-11:00p, or 3:00p-7:00p when his 12 hours cut it) and the
// next morning's 7:00a-3:00p; only one of them can be cut.
TEST(StaffingModel, RestBetweenShiftsHoldsAcrossMidnightAndACutShiftEndsSooner) {
    StaffingProblem p;
    p.staff = {StaffingEmployee{24, 2, 0, 10, true}};
    p.choices = {StaffingChoice{0, 0, 1, 30, 16, 8}, StaffingChoice{0, 1, 0, 14, 16, 8}};
    p.heads[1] = 1;
    p.heads[3] = 1;
    const struct {
        int rest;
        int heads;
        StaffingWeek week;  // when only one week has those heads
    } cases[] = {
        {0, 2, {}},
        {16, 2, {}},       // 11:00p to 7:00a is 8 hours
        {24, 2, {8, 16}},  // only after the cut one
        {25, 1, {}},
    };
    for (const auto& c : cases) {
        p.rules.minRestSlots = c.rest;
        const StaffingResult r =
            SolveStaffing(p, StaffingWeek(2, 0), StaffingLimits{}, [](int) { return true; });
        EXPECT_EQ(r.outcome, StaffingOutcome::Optimal) << "rest " << c.rest;
        EXPECT_TRUE(KeepsLimits(p, r.week)) << "rest " << c.rest;
        EXPECT_EQ(Score(p, r.week).heads, c.heads) << "rest " << c.rest;
        if (!c.week.empty())
            EXPECT_EQ(r.week, c.week) << "rest " << c.rest;
    }
}

// Days in a row, with those worked at the end of the week before: a week
// that breaks the rule (automatic scheduling's, say) is mended first.
TEST(StaffingModel, DaysInARowCountTheDaysBeforeTheWeek) {
    StaffingProblem p;
    p.staff = {StaffingEmployee{7 * 16, 7, 0, 10, true}};
    for (int d = 0; d < 7; ++d) {
        p.choices.push_back(StaffingChoice{0, d, 0, 14, 16, 0});
        p.heads[static_cast<size_t>(d * kShiftsADay)] = 1;
    }
    const StaffingWeek everyDay(7, 16);
    const struct {
        int most;
        int before;
        int heads;
    } cases[] = {{0, 5, 7}, {7, 0, 7}, {7, 1, 6}, {3, 0, 6}, {3, 1, 5}, {3, 3, 5}, {1, 0, 4}};
    for (const auto& c : cases) {
        p.rules.maxDaysInRow = c.most;
        p.staff[0].daysBefore = c.before;
        const StaffingResult r = SolveStaffing(p, everyDay, StaffingLimits{}, [](int) { return true; });
        EXPECT_EQ(r.outcome, StaffingOutcome::Optimal) << c.most << " after " << c.before;
        EXPECT_TRUE(KeepsLimits(p, r.week)) << c.most << " after " << c.before;
        EXPECT_EQ(Score(p, r.week).heads, c.heads) << c.most << " after " << c.before;
    }
    p.rules.maxDaysInRow = 3;
    p.staff[0].daysBefore = 0;
    EXPECT_FALSE(KeepsLimits(p, everyDay));
    EXPECT_EQ(WithinRules(p, everyDay), (StaffingWeek{16, 16, 16, 0, 16, 16, 16}));
}

// What the end of a search says: proven optimal, or what ended it and how
// far from the best the week may be; a gap is never shown smaller than it is.
TEST(StaffingModel, TheEndSaysWhatWasProven) {
    StaffingProblem p;
    p.staff = {StaffingEmployee{16, 1, 0, 10, true}};
    p.choices = {StaffingChoice{0, 0, 0, 14, 16, 0}};
    p.heads[0] = 1;
    const StaffingWeek week{16};  // pay 80
    const struct {
        StaffingOutcome outcome;
        int headsBound;
        std::optional<double> costBound;
        const char* said;
    } cases[] = {
        {StaffingOutcome::Optimal, 1, 80.0,
         "Proven optimal: no week fills more heads, and the pay is within 0.1 % of the best possible."},
        {StaffingOutcome::TimeLimit, 1, 79.68,  // 0.4016 % above the bound: shown as 0.5
         "The time limit of 5 s ended the search: no week fills more heads, and the pay is within 0.5 % of "
         "the best possible; a longer one (Program Settings) may find a better week."},
        {StaffingOutcome::TimeLimit, 3, std::nullopt,
         "The time limit of 5 s ended the search: another week may fill up to 2 more heads; a longer one "
         "(Program Settings) may find a better week."},
        {StaffingOutcome::WorkLimit, 2, std::nullopt,
         "The search used all the work it is given before this week was proven the best: another week may "
         "fill 1 more head."},
        {StaffingOutcome::WorkLimit, 1, std::nullopt,
         "The search used all the work it is given before this week was proven the best: no week fills more "
         "heads; the pay was not yet compared with the best possible."},
    };
    for (const auto& c : cases) {
        StaffingResult r;
        r.week = week;
        r.outcome = c.outcome;
        r.headsBound = c.headsBound;
        r.costBound = c.costBound;
        EXPECT_EQ(OptimizeNote(p, r, 5, QLocale::c()), QString::fromUtf8(c.said));
    }
}

// Without its solver module the optimizer changes nothing and says which
// file it could not load, and why.
TEST(StaffingModel, AMissingSolverModuleIsNamed) {
    StaffingProblem p;
    p.staff = {StaffingEmployee{80, 5, 0, 10, true}};
    p.choices = {StaffingChoice{0, 0, 0, 14, 16, 0}, StaffingChoice{0, 1, 0, 14, 16, 0}};
    p.heads.fill(1);
    const StaffingWeek start{16, 0};
    StaffingLimits limits;
    limits.module = "no-such-solver.so";
    const StaffingResult r = SolveStaffing(p, start, limits, [](int) { return true; });
    EXPECT_EQ(r.outcome, StaffingOutcome::NoSolver);
    EXPECT_EQ(r.week, start);
    EXPECT_NE(r.problem.find("no-such-solver.so"), std::string::npos) << r.problem;
}

// Every week of a few employees, tried one by one: the best by heads, then
// pay, then fairness.
StaffingWeek BestByHand(const StaffingProblem& p) {
    StaffingWeek week(p.choices.size(), 0);
    StaffingWeek best = week;
    std::vector<int> worked(p.staff.size(), 0);
    std::vector<int> days(p.staff.size(), 0);
    std::vector<int> cuts(p.staff.size(), 0);
    std::vector<std::array<bool, 7>> busy(p.staff.size(), std::array<bool, 7>{});
    std::array<int, 21> heads{};
    const auto visit = [&](auto&& self, size_t c) -> void {
        if (c == p.choices.size()) {
            if (KeepsLimits(p, week) && Better(Score(p, week), Score(p, best)))
                best = week;
            return;
        }
        self(self, c + 1);
        const StaffingChoice& ch = p.choices[c];
        const auto e = static_cast<size_t>(ch.emp);
        const auto k = static_cast<size_t>(ch.day * 3 + ch.shift);
        if (busy[e][static_cast<size_t>(ch.day)] || days[e] == p.staff[e].maxDays || heads[k] == p.heads[k])
            return;
        for (int given = ch.minCut > 0 ? ch.minCut : ch.length; given <= ch.length; ++given) {
            const bool cut = given < ch.length;
            if (worked[e] + given > p.staff[e].weekSlots || (cut && cuts[e] > 0))
                continue;
            week[c] = given;
            worked[e] += given;
            cuts[e] += cut ? 1 : 0;
            ++days[e];
            ++heads[k];
            busy[e][static_cast<size_t>(ch.day)] = true;
            self(self, c + 1);
            busy[e][static_cast<size_t>(ch.day)] = false;
            --heads[k];
            --days[e];
            cuts[e] -= cut ? 1 : 0;
            worked[e] -= given;
        }
        week[c] = 0;
    };
    visit(visit, 0);
    return best;
}

// A few employees over three days of two shifts; with rules, under the
// labour rules too.
StaffingProblem SmallRandomProblem(std::mt19937& rng, bool rules) {
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    StaffingProblem p;
    if (rules)
        p.rules = StaffingRules{pick(0, 1) * pick(8, 30), pick(0, 1) * pick(1, 2)};
    const int n = pick(2, 4);
    for (int e = 0; e < n; ++e) {
        p.staff.push_back(StaffingEmployee{pick(6, 30), pick(1, 3), pick(0, 20),
                                           static_cast<double>(pick(8, 20)), pick(0, 3) != 0,
                                           rules ? pick(0, 2) : 0});
        if (!p.staff.back().hourly)
            p.staff.back().wage *= 30;
        for (int d = 0; d < 3; ++d) {
            for (int s = 0; s < 2; ++s) {
                if (pick(0, 2) == 0)
                    continue;
                const int length = pick(6, 16);
                const int minCut = pick(0, 1) ? pick(2, length) : 0;
                p.choices.push_back(
                    StaffingChoice{e, d, s, 14 + s * 16, length, minCut == length ? 0 : minCut});
            }
        }
    }
    for (size_t k = 0; k < 6; ++k)
        p.heads[k] = pick(0, 2);
    return p;
}

// From round 40 on, under the labour rules too.
TEST(StaffingModel, SmallRandomWeeksAreSolvedToTheirBest) {
    std::mt19937 rng(1220);
    for (int round = 0; round < 80; ++round) {
        const StaffingProblem p = SmallRandomProblem(rng, round >= 40);
        const StaffingWeek expected = BestByHand(p);
        const StaffingResult r =
            SolveStaffing(p, StaffingWeek(p.choices.size(), 0), StaffingLimits{}, [](int) { return true; });
        ASSERT_TRUE(KeepsLimits(p, r.week)) << "round " << round;
        const StaffingScore got = Score(p, r.week);
        const StaffingScore best = Score(p, expected);
        EXPECT_EQ(r.outcome, StaffingOutcome::Optimal) << "round " << round;
        EXPECT_EQ(got.heads, best.heads) << "round " << round;
        EXPECT_NEAR(got.pay, best.pay, best.pay * 1e-3 + 1e-9) << "round " << round;
    }
}

// Under budgets from a third of the best week's pay to all of it, from the
// best week without the budget (which is over all but the last): the most
// heads within the budget, then the least pay; a budget the best week
// keeps leaves it as good as without one. (A budget makes the relaxation's
// bound weaker, so not every such week is proven the best.)
TEST(StaffingModel, SmallRandomWeeksUnderABudgetAreSolvedToTheirBest) {
    std::mt19937 rng(2712);
    for (int round = 0; round < 60; ++round) {
        StaffingProblem p = SmallRandomProblem(rng, round >= 30);
        const StaffingWeek free = BestByHand(p);
        const StaffingScore unbudgeted = Score(p, free);
        for (const double part : {0.35, 0.7, 0.95, 1.0}) {
            p.budget = unbudgeted.pay * part;
            const StaffingScore best = Score(p, BestByHand(p));
            const StaffingResult r = SolveStaffing(p, free, StaffingLimits{}, [](int) { return true; });
            const StaffingScore got = Score(p, r.week);
            ASSERT_TRUE(KeepsLimits(p, r.week)) << "round " << round << " budget " << part;
            EXPECT_LE(got.pay, *p.budget + 1e-9) << "round " << round << " budget " << part;
            EXPECT_EQ(got.heads, best.heads) << "round " << round << " budget " << part;
            EXPECT_NEAR(got.pay, best.pay, best.pay * 1e-3 + 1e-9) << "round " << round << " budget " << part;
            EXPECT_EQ(r.startHeads, unbudgeted.heads);
            if (part == 1.0) {
                EXPECT_EQ(got.heads, unbudgeted.heads) << "round " << round;
                EXPECT_NEAR(got.pay, unbudgeted.pay, unbudgeted.pay * 1e-3 + 1e-9) << "round " << round;
            }
        }
    }
}

// Without a budget no week can keep (below what the empty week pays), the
// week is solved as if there were none, and says so.
TEST(StaffingModel, ABudgetNoWeekKeepsIsLeftOut) {
    StaffingProblem p;
    p.staff = {StaffingEmployee{80, 5, 0, 10, true}};
    p.choices = {StaffingChoice{0, 0, 0, 14, 16, 0}};
    p.heads.fill(1);
    p.budget = -1;
    const StaffingResult r = SolveStaffing(p, StaffingWeek{0}, StaffingLimits{}, [](int) { return true; });
    EXPECT_FALSE(r.budgetKept);
    EXPECT_EQ(r.week, StaffingWeek{16});
}

// Cutting a week to its budget takes out the shifts that save the most
// first, and a cut shift whose employee then works less than his week.
TEST(StaffingModel, CuttingToTheBudgetSavesTheMostPayFirst) {
    StaffingProblem p;
    // Dear earns 20, Cheap 10; Cheap's Monday shift is cut to fill his 12 hours.
    p.staff = {StaffingEmployee{80, 5, 0, 20, true}, StaffingEmployee{24, 5, 0, 10, true}};
    p.choices = {StaffingChoice{0, 0, 0, 14, 16, 0}, StaffingChoice{1, 0, 0, 14, 16, 0},
                 StaffingChoice{1, 1, 0, 14, 16, 4}};
    p.heads.fill(2);
    const StaffingWeek week{16, 16, 8};  // 160 + 120
    const struct {
        double budget;
        StaffingWeek cut;
    } cases[] = {
        {280, {16, 16, 8}},
        {200, {0, 16, 8}},
        // Cheap's Sunday goes; his Monday, cut, no longer fills his week.
        {100, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        p.budget = c.budget;
        EXPECT_EQ(CutToBudget(p, week), c.cut) << c.budget;
    }
}

// A week over the size of one solve is solved by groups: together they keep
// the budget, each group spending only its share, and fill what it allows.
TEST(StaffingModel, GroupsShareTheBudget) {
    StaffingProblem p;
    for (int e = 0; e < 30; ++e) {
        p.staff.push_back(StaffingEmployee{80, 5, 0, 10.0 + e % 3, true});
        for (int d = 0; d < 2; ++d)
            p.choices.push_back(StaffingChoice{e, d, 0, 14, 16, 0});
    }
    p.heads[0] = 10;
    p.heads[3] = 10;
    p.budget = 1000;  // some 11 heads of 8 hours at 10 to 12
    StaffingLimits limits;
    limits.wholeMost = 10;
    limits.groupSize = 10;
    const StaffingResult r =
        SolveStaffing(p, StaffingWeek(p.choices.size(), 0), limits, [](int) { return true; });
    const StaffingScore got = Score(p, r.week);
    EXPECT_TRUE(KeepsLimits(p, r.week));
    EXPECT_LE(got.pay, 1000);
    EXPECT_GE(got.heads, 10);
    limits.wholeMost = 6000;
    const StaffingScore whole =
        Score(p, SolveStaffing(p, StaffingWeek(p.choices.size(), 0), limits, [](int) { return true; }).week);
    EXPECT_EQ(whole.heads, 12);  // of 8 hours at 10 an hour
    EXPECT_LE(got.heads, whole.heads);
}

// A week whose solve takes the relaxation, its rounding and the integer
// master, on several threads: two runs of the same data and seed save the
// same file, and say the same.
TEST_F(OptimizeTest, TwoRunsOfOneWeekSaveTheSameFile) {
    std::mt19937 rng(7);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Tables& t = app.t;
    for (int d = 0; d < 7; ++d) {
        SetShift(t, d, 0, 12, 28);
        SetShift(t, d, 1, 28, 44);
        SetShift(t, d, 2, 20, 36);
    }
    std::vector<EmployeeRecord> staff;
    for (int i = 0; i < 600; ++i) {
        const bool hourly = pick(0, 99) < 85;
        EmployeeRecord r =
            Worker(i + 1, "Worker", hourly ? pick(900, 3500) / 100.0F : pick(500, 1500) * 1.0F);
        r.hourly = hourly ? kT : kFalse;
        r.salaried = hourly ? kFalse : kT;
        r.dept = static_cast<std::int16_t>(pick(0, 9) < 7 ? 0 : 1);
        r.minWeekHours = static_cast<std::int16_t>(pick(0, 6) * 5);
        r.maxWeekHours = static_cast<std::int16_t>(std::max<int>(r.minWeekHours, pick(12, 50)));
        r.minDayHours = static_cast<std::int16_t>(pick(3, 6));
        r.maxDayHours = static_cast<std::int16_t>(pick(6, 10));
        r.maxDays = static_cast<std::int16_t>(pick(2, 6));
        for (int d = 0; d < 7; ++d) {
            const int from = pick(10, 30);
            if (pick(0, 9) < 8)
                Available(r, d, from, std::min(48, from + pick(10, 30)));
        }
        staff.push_back(r);
    }
    Store(staff);
    for (QString& req : t.ShiftReq)
        req = QString::number(pick(24, 90));
    // No clock may end either run: the search ends where its work does.
    ASSERT_TRUE(WriteOptimizeSeconds(app.settings, kOptimizeSecondsMost));

    QByteArray saved[2];
    QString said[2];
    for (int run = 0; run < 2; ++run) {
        app.prompts.answer(Msg::IdOk);
        ASSERT_EQ(OptimizeSchedule(app.ctx, &said[run]), OptimizeEnd::Done);
        const QString path = app.path(u"run%1.sch"_s.arg(run));
        ASSERT_TRUE(WriteScheduleFile(t, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        saved[run] = file.readAll();
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(said[0], said[1]);
    EXPECT_TRUE(said[0].contains(u"Proven optimal: no week fills more heads, and the pay is within "_s))
        << said[0].toStdString();
}

// Random businesses: the optimised week keeps every rule and never fills
// fewer heads than automatic scheduling of the same data.
TEST_F(OptimizeTest, RandomWeeksKeepTheRulesAndBeatTheGreedyWeek) {
    std::mt19937 rng(20261220);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int gained = 0;
    for (int round = 0; round < 12; ++round) {
        Tables& t = app.t;
        for (int d = 0; d < 7; ++d) {
            SetShift(t, d, 0, 12 + pick(0, 4), 28 + pick(0, 4));
            SetShift(t, d, 1, 26 + pick(0, 4), 40 + pick(0, 6));
            SetShift(t, d, 2, 36 + pick(0, 4), 47);
        }
        for (QString& req : t.ShiftReq)
            req = QString::number(pick(0, 3));
        t.ShiftReq[static_cast<size_t>(pick(0, 20))] = u"1.5"_s;
        std::vector<EmployeeRecord> staff;
        const int n = pick(3, 14);
        for (int i = 0; i < n; ++i) {
            EmployeeRecord r = Worker(i + 1, "Worker", static_cast<float>(pick(8, 20)));
            r.autoSched = pick(0, 6) ? kT : kFalse;
            r.dept = static_cast<std::int16_t>(pick(0, 5) ? 0 : 1);
            r.fullTime = pick(0, 1) ? kT : kFalse;
            r.hourly = pick(0, 4) ? kT : kFalse;
            r.minWeekHours = static_cast<std::int16_t>(pick(0, 30));
            r.maxWeekHours = static_cast<std::int16_t>(pick(6, 48));
            r.minDayHours = static_cast<std::int16_t>(pick(0, 5));
            r.maxDayHours = static_cast<std::int16_t>(pick(4, 12));
            r.maxDays = static_cast<std::int16_t>(pick(1, 6));
            for (int d = 0; d < 7; ++d) {
                if (pick(0, 4) == 0)
                    continue;
                const int from = pick(8, 40);
                Available(r, d, from, std::min(48, from + pick(4, 24)));
            }
            staff.push_back(r);
        }
        Store(staff);

        AutoSchedule();
        int greedy = 0;
        for (const auto& day : t.Coverage)
            greedy += day[0] + day[1] + day[2];
        Optimize();
        int optimised = 0;
        for (const auto& day : t.Coverage)
            optimised += day[0] + day[1] + day[2];
        EXPECT_TRUE(KeepsTheRules(t)) << "round " << round;
        EXPECT_GE(optimised, greedy) << "round " << round;
        gained += optimised - greedy;
    }
    // Not a promise for any one week, but over a dozen random ones the
    // solver fills heads the greedy order misses.
    EXPECT_GT(gained, 0);
}

}  // namespace
}  // namespace qv
