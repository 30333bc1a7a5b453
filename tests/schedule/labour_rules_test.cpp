/*
 * Checks the labour rules of a week at three levels: the warnings found in a finished week, the
 * limits kept while Auto and Optimize fill one, and the rules, week files and accepted warnings
 * stored in the database. The RuleChecks tests mostly build a one-employee week with OneRow, set
 * limits in a WeekRules and compare what CheckWeek returns. The RulesWeekTest tests use a whole
 * test application, because staff, rules and the week before reach the schedulers through files
 * and the database. There the staff has to be stored before a schedule is made.
 */
#include "schedule/labour_rules.h"

#include "model/employee_file.h"
#include "model/schedule_file.h"
#include "program/database.h"
#include "program/optimize_setting.h"
#include "program/schedule_grid.h"
#include "schedule/calc.h"
#include "schedule/rule_checks.h"
#include "schedule/week_build.h"
#include "schedule/week_optimize.h"
#include "support/test_app.h"
#include "support/workers.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::Available;
using test::Worker;

// A week of one employee with the shifts given as {start, end} slots, day by
// day from Sunday; {0, 0} is no shift. Available every day.
Tables OneRow(const std::array<std::pair<int, int>, 7>& shifts, const char* born = "") {
    Tables t;
    t.WeekStart = u"07/14/96"_s;  // a Sunday
    t.SchedEmpCount = 1;
    // The number 7 is the key under which the tests enter or look up this employee in prior,
    // daysOff and isMinor.
    EmployeeRecord r = Worker(7, "Able");
    r.birthDate.set(QString::fromLatin1(born));
    t.SchedEmp = {r};
    t.Sched.assign(1, WeekCells{});
    t.AvailFlag.assign(1, WeekInts{});
    t.AvailFlag[0].fill(kTrue);
    t.EmpHours.assign(1, 0);
    for (size_t d = 0; d < 7; ++d) {
        // A pair without length leaves the day empty, which covers kNone and the zero pairs of an
        // empty list. Hours are half the slots, so {14, 30} adds 8, and they are summed here so
        // that EmpHours agrees with the shifts.
        if (shifts[d].second > shifts[d].first) {
            t.Sched[0][d] = {kTrue, static_cast<std::int16_t>(shifts[d].first),
                             static_cast<std::int16_t>(shifts[d].second), 1};
            t.EmpHours[0] += static_cast<float>((shifts[d].second - shifts[d].first) * 0.5);
        }
    }
    return t;
}

// Reduces the warnings to day and kind in the order CheckWeek returns them, so an expected list
// has to follow that order too.
std::vector<std::pair<int, WarningKind>> Found(const Tables& t, const WeekRules& w) {
    std::vector<std::pair<int, WarningKind>> found;
    for (const RuleWarning& x : CheckWeek(t, w))
        found.emplace_back(x.day, x.kind);
    return found;
}

WeekRules With(Rule rule, double value) {
    // The other rules keep their default, off, and no week before is known, so a warning can come
    // only from the given rule or from the checks that need no rule.
    WeekRules w;
    w.sunday = QDate(1996, 7, 14);
    w.rules[rule] = {true, value};
    return w;
}

using P = std::pair<int, int>;
constexpr P kNone{0, 0};
constexpr std::pair<int, int> kDay{14, 30};    // 7:00a-3:00p
// Four hours, so that seven such days come to 28 and a long row of days brings no overtime warning
// with it; seven of kDay would be 56.
constexpr std::pair<int, int> kShort{14, 22};  // 7:00a-11:00a

// Each rule just at its limit is kept and a half hour (or a day) past it is
// broken, on the day that breaks it.
TEST(RuleChecks, EachRuleHoldsAtItsLimitAndBreaksJustPastIt) {
    using W = WarningKind;
    // Rest is counted in slots across midnight. Monday until 40 leaves 8 and Tuesday from 14 adds
    // 14, together 22 or 11 hours; from 13 it is 21 slots, 10.5 hours, and the warning falls on
    // Tuesday, the day of the later shift. In the third case a whole free day lies between, 24
    // hours.
    const struct {
        const char* name;
        Rule rule;
        double value;
        std::array<std::pair<int, int>, 7> week;
        std::vector<std::pair<int, W>> expected;
    } cases[] = {
        // Monday ends 8:00p, Tuesday starts 7:00a: exactly 11 hours.
        {"rest of exactly the minimum",
         Rule::MinRest,
         11,
         {kNone, {24, 40}, {14, 30}, kNone, kNone, kNone, kNone},
         {}},
        {"rest half an hour short",
         Rule::MinRest,
         11,
         {kNone, {24, 40}, {13, 30}, kNone, kNone, kNone, kNone},
         {{2, W::Rest}}},
        {"a day between is rest enough",
         Rule::MinRest,
         11,
         {kNone, {24, 48}, kNone, {0, 16}, kNone, kNone, kNone},
         {}},
        {"six days in a row of six",
         Rule::MaxDaysInRow,
         6,
         {kShort, kShort, kShort, kShort, kShort, kShort, kNone},
         {}},
        {"seven days in a row of six, told once",
         Rule::MaxDaysInRow,
         6,
         {kShort, kShort, kShort, kShort, kShort, kShort, kShort},
         {{6, W::DaysInRow}}},
        {"a day off starts again",
         Rule::MaxDaysInRow,
         3,
         {kShort, kShort, kShort, kNone, kShort, kShort, kShort},
         {}},
        {"eight hours of eight",
         Rule::MaxDayHours,
         8,
         {kNone, {14, 30}, kNone, kNone, kNone, kNone, kNone},
         {}},
        {"eight and a half of eight",
         Rule::MaxDayHours,
         8,
         {kNone, {14, 31}, kNone, kNone, kNone, kNone, kNone},
         {{1, W::DayHours}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tables t = OneRow(c.week);
        EXPECT_EQ(Found(t, With(c.rule, c.value)), c.expected);
        // Off, the same week breaks none of them.
        EXPECT_TRUE(Found(t, WeekRules{}).empty());
    }
}

TEST(RuleChecks, TheWeekBeforeCountsWhenItsFileIsKnown) {
    // The first element needs its type written out: a bare brace pair in that place would be taken
    // as the initializer of the array inside std::array.
    const Tables t = OneRow({P{14, 30}, kDay, kDay, kDay, kNone, kNone, kNone});
    WeekRules w = With(Rule::MaxDaysInRow, 6);
    w.rules[Rule::MinRest] = {true, 11};
    // Four days in a row with 16 hours between the shifts keep both rules as long as nothing is
    // known of last week.
    EXPECT_TRUE(Found(t, w).empty());
    // Saturday until 10:00p before a Sunday from 7:00a: 9 hours of rest;
    // three days before Sunday make Wednesday the seventh.
    w.priorKnown = true;
    // The tail holds the days worked in a row up to Saturday and the slot at which Saturday ended.
    // From 44 to Sunday's 14 there are 4 + 14 = 18 slots, the 9 hours expected below.
    w.prior[7] = WeekTail{3, 44};
    EXPECT_EQ(Found(t, w), (std::vector<std::pair<int, WarningKind>>{{0, WarningKind::Rest},
                                                                     {3, WarningKind::DaysInRow}}));
    const std::vector<RuleWarning> all = CheckWeek(t, w);
    EXPECT_FLOAT_EQ(all[0].value, 9);
    EXPECT_FLOAT_EQ(all[1].value, 7);
    // Another employee's week before says nothing of this one.
    w.prior.clear();
    w.prior[8] = WeekTail{3, 44};
    EXPECT_TRUE(Found(t, w).empty());
}

// Minors by their age on the week's Sunday, 07/14/96.
TEST(RuleChecks, MinorsAreThoseYoungerThanTheAgeOnTheWeeksSunday) {
    const QDate sunday(1996, 7, 14);
    // Somebody born on 07/14/80 turns 16 on the Sunday itself and is no longer a minor, while one
    // born a day later is still 15. With an empty, unreadable or impossible birth date nobody
    // counts as a minor.
    const struct {
        const char* born;
        int age;
        bool minor;
    } cases[] = {{"07/14/80", 16, false},
                 {"07/15/80", 16, true},
                 {"1/1/1981", 16, true},
                 {"07/14/78", 18, false},
                 {"07/15/78", 18, true},
                 {"", 16, false},
                 {"unknown", 16, false},
                 {"02/30/81", 16, false},
                 // A two-digit year is never after the Sunday: 1997 would be.
                 {"01/01/97", 16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.born);
        Tables t = OneRow({}, c.born);
        WeekRules w;
        w.sunday = sunday;
        w.rules = LabourRules::UsFederalMinors(w.rules);
        // Replaces the age that came with the preset, and has to be in place before FindMinors,
        // which decides by it.
        w.rules.minorAge = c.age;
        FindMinors(w, t);
        EXPECT_EQ(w.isMinor(7), c.minor);
    }
}

TEST(RuleChecks, AMinorsLimitsBindOnSchoolDaysTheSchoolWeekAndTheEvening) {
    using W = WarningKind;
    // Slots 32 to 38 are 4:00p to 7:00p, 3 hours. Each breaking week goes over one limit only: 33
    // to 39 is again 3 hours but ends at 7:30p, and the 3.5 hours from 31 still end at 7:00p. In
    // the last case no school day is above 3 hours, and the extra time lies on Sunday.
    const struct {
        const char* name;
        std::array<std::pair<int, int>, 7> week;
        std::vector<std::pair<int, W>> expected;
    } cases[] = {
        {"three hours each school day, until 7:00p",
         {kNone, {32, 38}, {32, 38}, {32, 38}, {32, 38}, {32, 38}, kNone},
         {}},
        {"a longer Saturday is no school day", {kNone, kNone, kNone, kNone, kNone, kNone, {14, 30}}, {}},
        {"three and a half on Monday",
         {kNone, {31, 38}, kNone, kNone, kNone, kNone, kNone},
         {{1, W::MinorSchoolDay}}},
        {"until 7:30p", {kNone, kNone, {33, 39}, kNone, kNone, kNone, kNone}, {{2, W::MinorLatestEnd}}},
        // 15 hours on school days and 3.5 on Sunday: 18.5 by Friday.
        {"above 18 in the week",
         {P{14, 21}, {32, 38}, {32, 38}, {32, 38}, {32, 38}, {32, 38}, kNone},
         {{5, W::MinorSchoolWeek}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tables grown = OneRow(c.week, "01/01/70");
        const Tables young = OneRow(c.week, "01/01/82");
        WeekRules w;
        w.sunday = QDate(1996, 7, 14);
        w.rules = LabourRules::UsFederalMinors(w.rules);
        // The minors' limits bind only those whom this call has entered in w, so it has to run
        // before the check.
        FindMinors(w, young);
        EXPECT_EQ(Found(young, w), c.expected);
        // Both tables use employee 7, so this call has to take back what the one before it
        // entered; the same shifts then break nothing.
        FindMinors(w, grown);
        EXPECT_TRUE(Found(grown, w).empty());
    }
}

TEST(RuleChecks, OvertimeAndADayNotAvailableAreToldWithEveryRuleOff) {
    // Five days of 8 hours are 40, not above it; a sixth half hour is.
    Tables t = OneRow({kNone, kDay, kDay, kDay, kDay, kDay, kNone});
    EXPECT_TRUE(Found(t, WeekRules{}).empty());
    t = OneRow({kNone, kDay, kDay, kDay, kDay, kDay, {14, 15}});
    // Wednesday keeps its shift and loses only its availability. Its warning comes first, which
    // makes the overtime all[1] below.
    t.AvailFlag[0][3] = kFalse;
    EXPECT_EQ(Found(t, WeekRules{}), (std::vector<std::pair<int, WarningKind>>{{3, WarningKind::NotAvailable},
                                                                               {6, WarningKind::Overtime}}));
    const std::vector<RuleWarning> all = CheckWeek(t, WeekRules{});
    Regional regional;
    EXPECT_EQ(WarningText(t, WeekRules{}, all[1], regional),
              u"Able, Al: Saturday: Overtime: 40.5 hours in the week (above 40)"_s);
}

// A day of time off is told where it was scheduled, and neither Auto nor
// Optimize is given it.
TEST(RuleChecks, TimeOffIsToldWhereScheduledAndNeverGiven) {
    const Tables t = OneRow({kNone, kDay, kDay, kNone, kNone, kNone, kNone});
    WeekRules w;
    // Tuesday and Wednesday are off, but only Tuesday has a shift, so only Tuesday is told.
    w.daysOff[7] = {false, false, true, true, false, false, false};
    EXPECT_EQ(Found(t, w), (std::vector<std::pair<int, WarningKind>>{{2, WarningKind::TimeOff}}));
    // KeepRules gives back the span that may be worked, or nothing. Wednesday is refused outright,
    // while Thursday returns 14 to 30 uncut.
    EXPECT_FALSE(KeepRules(t, w, 0, 3, 14, 30));
    EXPECT_EQ(KeepRules(t, w, 0, 4, 14, 30), (std::pair{14, 30}));
    StaffingProblem p;
    p.staff.resize(1);
    // Two choices alike in everything but the day, 3 and 4. ApplyRulesToProblem removes the one on
    // the day off from the problem itself.
    p.choices = {{0, 3, 0, 14, 16, 0}, {0, 4, 0, 14, 16, 0}};
    ApplyRulesToProblem(p, t, w);
    ASSERT_EQ(p.choices.size(), 1u);
    EXPECT_EQ(p.choices[0].day, 4);
}

// The cells of open warnings carry their words; an accepted or mended one
// loses its mark, and a mark nobody set is left alone.
TEST(RuleChecks, MarksFollowTheOpenWarnings) {
    // Monday until 8:00p and Tuesday from 6:30a leave 10.5 hours. Tuesday is day 2 and so column
    // 3.
    Tables t = OneRow({kNone, {24, 40}, {13, 30}, kNone, kNone, kNone, kNone});
    ScheduleGrid grid;
    grid.setRowCount(t.FirstEmpRow + 1);
    const int row = t.FirstEmpRow;
    grid.setMark(row, 6, u"other"_s);
    const WeekRules w = With(Rule::MinRest, 11);
    Regional regional;
    WarningMarks marks;
    marks.show(grid, t, w, CheckWeek(t, w), {}, regional);
    EXPECT_EQ(grid.mark(row, 3), u"Too little rest: 10.5 hours since the shift before (at least 11)"_s);
    // An accepted warning is named by employee number, day and kind. CheckWeek still returns it;
    // it is show that leaves it out and takes the mark down.
    marks.show(grid, t, w, CheckWeek(t, w), {{7, 2, WarningKind::Rest}}, regional);
    EXPECT_EQ(grid.mark(row, 3), QString());
    marks.show(grid, t, w, CheckWeek(t, w), {}, regional);
    // A grid cleared, or rebuilt in one batch, gets its marks back.
    grid.clearFrom(1);
    // The grid was cleared without WarningMarks taking part, so what it knows of its marks no
    // longer holds and has to be dropped before the next show.
    marks.forget();
    marks.show(grid, t, w, CheckWeek(t, w), {}, regional);
    EXPECT_FALSE(grid.mark(row, 3).isEmpty());
    // A start at 7:00a makes the rest 11 hours, which mends the warning. The old mark has to go
    // even though forget has just dropped the record of it.
    t.Sched[0][2].start = 14;
    marks.forget();
    marks.show(grid, t, w, CheckWeek(t, w), {}, regional);
    EXPECT_EQ(grid.mark(row, 3), QString());
    // Set anew because the grid was cleared in between; this time show runs without a forget
    // before it.
    grid.setMark(row, 6, u"other"_s);
    marks.show(grid, t, w, CheckWeek(t, w), {}, regional);
    EXPECT_EQ(grid.mark(row, 6), u"other"_s);
}

// --- keeping the rules while filling the week -----------------------------

class RulesWeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tables& t = app.t;
        t.DeptNames = {u"Sales"_s};
        t.DeptBudgets = {1000};
        t.DeptCount = 1;
        t.SchedDept = 0;
        t.WeekStart = u"07/14/96"_s;
        t.WeekOpen = true;
    }

    // The records go to the employee file, and the tables get only their count. ASSERT_TRUE
    // returns from this helper alone, so after a failed write the calling test runs on with the
    // old count.
    void Store(const std::vector<EmployeeRecord>& records) {
        ASSERT_TRUE(EmployeeFile(app.t.DatFile).write(0, records).ok());
        app.t.EmpCount = static_cast<int>(records.size());
    }

    void SetRules(const LabourRules& rules) {
        auto db = OpenRulesDatabase(app.ctx);
        ASSERT_TRUE(db) << db.error().message().toStdString();
        ASSERT_TRUE(WriteLabourRules(**db, rules));
    }

    // Random shift times, requirements and employees, some of them minors.
    void RandomWeek(std::mt19937& rng) {
        // Both ends are included. Each call advances the generator, so with a fixed seed a pick
        // added or moved here changes the weeks that follow.
        const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Tables& t = app.t;
        for (int d = 0; d < 7; ++d) {
            const int starts[] = {pick(10, 16), pick(26, 32), pick(36, 42)};
            for (int s = 0; s < 3; ++s) {
                // Each day has nine entries, three to a shift, of which the first two are filled
                // here. Start 12 gives 13 and 29, which are 16 slots or 8 hours apart; start 42
                // gives 43 and, cut at 49, only 6 slots.
                t.ShiftTimes[static_cast<size_t>(d * 9 + s * 3)] = static_cast<std::int16_t>(starts[s] + 1);
                t.ShiftTimes[static_cast<size_t>(d * 9 + s * 3 + 1)] =
                    static_cast<std::int16_t>(std::min(49, starts[s] + 17));
            }
        }
        for (QString& req : t.ShiftReq)
            req = QString::number(pick(0, 3));
        std::vector<EmployeeRecord> staff;
        const int n = pick(4, 12);
        for (int i = 0; i < n; ++i) {
            EmployeeRecord r = Worker(i + 1, "Worker", static_cast<float>(pick(8, 20)));
            r.maxWeekHours = static_cast<std::int16_t>(pick(10, 60));
            // This range and the next one meet at 4, so the least hours of a day are never above
            // the most.
            r.minDayHours = static_cast<std::int16_t>(pick(0, 4));
            r.maxDayHours = static_cast<std::int16_t>(pick(4, 14));
            r.maxDays = static_cast<std::int16_t>(pick(3, 7));
            // About one in three is a minor, 14 years old in this week; the others are 36.
            r.birthDate.set(pick(0, 2) == 0 ? u"03/03/82"_s : u"03/03/60"_s);
            for (int d = 0; d < 7; ++d) {
                // On average one day in six stays without availability. The others get at least 6
                // slots, 3 hours, and end at 48, midnight, at the latest.
                if (pick(0, 5) == 0)
                    continue;
                const int from = pick(0, 30);
                Available(r, d, from, std::min(48, from + pick(6, 30)));
            }
            staff.push_back(r);
        }
        Store(staff);
    }

    test::TestApp app;
};

// With every rule off, and with every rule on at values that never bind,
// automatic scheduling gives the very week it gives without rules.
TEST_F(RulesWeekTest, RulesThatAreOffOrNeverBindLeaveAutoScheduleAsItWas) {
    std::mt19937 rng(1225);
    // If these rules were on, they would bind hard, with one hour a day and no two days in a row.
    // An unchanged week therefore shows that the value of a rule that is off has no effect.
    LabourRules off;
    off[Rule::MinRest].value = 23;
    off[Rule::MaxDaysInRow].value = 1;
    off[Rule::MaxDayHours].value = 1;
    off.minorAge = 18;
    // These are on, but no rest is shorter than 0 hours, no week has more than 7 days in a row and
    // no day more than 24 hours.
    LabourRules slack;
    slack[Rule::MinRest] = {true, 0};
    slack[Rule::MaxDaysInRow] = {true, 7};
    slack[Rule::MaxDayHours] = {true, 24};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        RandomWeek(rng);
        // Schedules the same stored staff again and returns a copy of the shifts, since the next
        // run overwrites app.t.Sched. A null pointer stands for no rules at all.
        const auto week = [&](const WeekRules* rules) {
            ScheduleWeek(
                app.ctx, [](int) {}, rules)
                .ok();
            return app.t.Sched;
        };
        const std::vector<WeekCells> plain = week(nullptr);
        for (const LabourRules& rules : {off, slack}) {
            WeekRules w;
            w.sunday = QDate(1996, 7, 14);
            w.rules = rules;
            EXPECT_EQ(week(&w), plain);
        }
    }
}

// Every rule that is on is kept by Auto and by Optimize, the week before
// included, on random weeks.
TEST_F(RulesWeekTest, AutoAndOptimizeKeepEveryRuleThatIsOn) {
    std::mt19937 rng(1970);
    LabourRules rules = LabourRules::UsFederalMinors({});
    rules[Rule::MinRest] = {true, 12};
    rules[Rule::MaxDaysInRow] = {true, 3};
    rules[Rule::MaxDayHours] = {true, 7.5};
    SetRules(rules);
    ASSERT_TRUE(WriteOptimizeSeconds(app.settings, 1));
    int given = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        RandomWeek(rng);
        // The week before: everybody worked Thursday to Saturday until 11:00p.
        Tables before = app.t;
        ASSERT_TRUE(ReadEmployeeFile(before));
        before.SchedEmpCount = before.EmpCount;
        before.SchedEmp = before.EmpTable;
        before.Sched.assign(static_cast<size_t>(before.EmpCount), WeekCells{});
        before.EmpHours.assign(static_cast<size_t>(before.EmpCount), 0);
        // These are already the three days in a row that the rules allow, so any shift on the new
        // week's Sunday would be a fourth.
        for (WeekCells& w : before.Sched)
            w[4] = w[5] = w[6] = ShiftCell{kTrue, 30, 46, 2};
        before.WeekStart = u"07/07/96"_s;
        const QString file = app.dataPath(u"before.sch"_s);
        ASSERT_TRUE(WriteScheduleFile(before, file));
        {
            // Ties the file to the department and to its Sunday, so that the rules loaded for the
            // following week can take it into account. The inner scope lets go of db before the
            // schedulers run.
            auto db = OpenRulesDatabase(app.ctx);
            ASSERT_TRUE(db);
            ASSERT_TRUE(RecordWeekFile(**db, {u"Sales"_s, QDate(1996, 7, 7)}, file));
        }
        for (const bool optimize : {false, true}) {
            SCOPED_TRACE(optimize);
            app.prompts.answer(Msg::IdOk);
            if (optimize)
                ASSERT_EQ(OptimizeSchedule(app.ctx), OptimizeEnd::Done);
            else
                ASSERT_TRUE(AutoSchedule(app.ctx));
            const LoadedRules loaded = LoadWeekRules(app.ctx);
            ASSERT_FALSE(loaded.problem);
            // Without this, the checks below could pass simply because last week was not found.
            ASSERT_TRUE(loaded.week.priorKnown);
            // The week Auto leaves is one the optimizer may start from.
            if (!optimize) {
                const StaffingProblem problem = WeekProblem(app.t, &loaded.week);
                EXPECT_TRUE(KeepsLimits(problem, WeekOfTables(app.t, problem)));
            }
            // Overtime and days not available are told even with every rule off, so they are no
            // sign of a broken rule here.
            for (const RuleWarning& w : CheckWeek(app.t, loaded.week)) {
                EXPECT_TRUE(w.kind == WarningKind::Overtime || w.kind == WarningKind::NotAvailable)
                    << "row " << w.row << " day " << w.day << " kind " << static_cast<int>(w.kind);
            }
            // Counts the shifts of both passes over all rounds, since an empty week would keep
            // every rule too.
            for (const WeekCells& cells : app.t.Sched)
                for (const ShiftCell& c : cells)
                    given += c.flag != 0 ? 1 : 0;
        }
    }
    // The rules leave work to give.
    EXPECT_GT(given, 50);
}

// --- what the database keeps ------------------------------------------------

TEST_F(RulesWeekTest, TheDatabaseKeepsTheRulesTheWeekFilesAndTheAcceptedWarnings) {
    {
        // This handle ends with the block, so what is read afterwards comes from a database opened
        // anew.
        auto db = OpenRulesDatabase(app.ctx);
        ASSERT_TRUE(db);
        // Never set: every rule off.
        EXPECT_EQ(*ReadLabourRules(**db), LabourRules{});
        LabourRules rules = LabourRules::UsFederalMinors({});
        rules[Rule::MinRest] = {true, 10.5};
        rules.minorAge = 18;
        ASSERT_TRUE(WriteLabourRules(**db, rules));
        // A department's name is data, never part of the statement.
        const WeekKey week{u"Sales'); DROP TABLE week_files; --"_s, QDate(1996, 7, 14)};
        ASSERT_TRUE(RecordWeekFile(**db, week, u"first.sch"_s));
        ASSERT_TRUE(RecordWeekFile(**db, week, u"second.sch"_s));
        ASSERT_TRUE(SetWarningAccepted(**db, week, {7, 2, WarningKind::Rest}, true));
        ASSERT_TRUE(SetWarningAccepted(**db, week, {7, 3, WarningKind::Overtime}, true));
        // Accepting and then withdrawing leaves nothing behind: only the warning on day 2 is read
        // back.
        ASSERT_TRUE(SetWarningAccepted(**db, week, {7, 3, WarningKind::Overtime}, false));
    }
    auto db = OpenRulesDatabase(app.ctx);
    ASSERT_TRUE(db);
    LabourRules expected = LabourRules::UsFederalMinors({});
    expected[Rule::MinRest] = {true, 10.5};
    expected.minorAge = 18;
    EXPECT_EQ(*ReadLabourRules(**db), expected);
    const WeekKey week{u"Sales'); DROP TABLE week_files; --"_s, QDate(1996, 7, 14)};
    EXPECT_EQ(*WeekFileOf(**db, week), u"second.sch"_s);
    // Department and date together make the key. The same date under another name finds no file,
    // and the same department a week later has no accepted warnings.
    EXPECT_EQ(*WeekFileOf(**db, {u"Sales"_s, QDate(1996, 7, 14)}), QString());
    EXPECT_EQ(*ReadAcceptedWarnings(**db, week), (AcceptedWarnings{{7, 2, WarningKind::Rest}}));
    EXPECT_TRUE(ReadAcceptedWarnings(**db, {week.dept, QDate(1996, 7, 21)})->empty());
}

TEST_F(RulesWeekTest, AWeekFileSavedOverWithAnotherWeekSaysNothingOfTheWeekBefore) {
    Tables before = app.t;
    before.SchedEmpCount = 1;
    before.SchedEmp = {Worker(3, "Able")};
    before.Sched.assign(1, WeekCells{});
    // Saturday and Friday make two days in a row at the week's end, and slot 46 is 11:00p.
    before.Sched[0][6] = {kTrue, 30, 46, 2};
    before.Sched[0][5] = {kTrue, 30, 46, 2};
    before.EmpHours.assign(1, 16);
    before.WeekStart = u"07/07/96"_s;
    const QString file = app.dataPath(u"before.sch"_s);
    ASSERT_TRUE(WriteScheduleFile(before, file));
    const auto tails = TailsOfWeekFile(file, QDate(1996, 7, 7));
    ASSERT_TRUE(tails);
    EXPECT_EQ(tails->at(3).daysInRow, 2);
    EXPECT_EQ(tails->at(3).saturdayEnd, 46);
    // The file holds the week of July 7. Asked for another week it gives nothing, just as a
    // missing file does, so the recorded name alone is not enough to supply tails.
    EXPECT_FALSE(TailsOfWeekFile(file, QDate(1996, 6, 30)));
    EXPECT_FALSE(TailsOfWeekFile(app.dataPath(u"missing.sch"_s), QDate(1996, 7, 7)));
}

}  // namespace
}  // namespace qv
