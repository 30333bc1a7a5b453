/*
 * Checks how a week's pay is set against its expected sales. The pay of a schedule in the tables
 * is shared over the days and becomes a percentage where sales are known, and a labour target
 * turns the same sales into a budget with a note in words. Typed amounts are parsed by locale, and
 * sales, targets and the budget switch are kept in the database. The arithmetic and the note texts
 * are tested on values built in memory; the storage tests open a database of their own or start a
 * whole test program.
 */
#include "schedule/sales.h"

#include "model/regional.h"
#include "model/tables.h"
#include "program/database.h"
#include "shell/startup.h"
#include "support/small_business.h"
#include "support/test_app.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace Qt::Literals::StringLiterals;

EmployeeRecord Hourly(float wage) {
    EmployeeRecord e;
    e.wage = wage;
    e.hourly = kTrue;
    return e;
}

// One employee at $10 an hour: 8 hours Sunday to Friday, so 48 hours and
// 8 of them at time and a half.
Tables OvertimeWeek() {
    Tables t;
    t.SchedEmpCount = 1;
    t.SchedEmp = {Hourly(10)};
    t.Sched.assign(1, WeekCells{});
    // Cells 16 to 32 are 16 half hours, so 8 hours a day. Day 6, Saturday, keeps its empty cell,
    // which is why the cases below expect 0 percent for it and not an unknown figure.
    for (size_t d = 0; d < 6; ++d)
        t.Sched[0][d] = ShiftCell{1, 16, 32, 1};
    // The total is set by hand and has to agree with the cells above: 6 days x 8 hours = 48.
    t.EmpHours = {48};
    return t;
}

TEST(WeekLabour, DaysShareTheWeeksPayAndAreKnownOnlyWithSales) {
    const Tables t = OvertimeWeek();
    const double weekPay = 520;  // 40 x 10 + 8 x 15
    // All six days have equal hours, so each bears 520 / 6 = 86.67 of the pay, overtime included.
    // On sales of 1,000 that is 8.67%, written as weekPay / 6 / 10; on 433 it is about 20%.
    const struct {
        const char* what;
        WeekSales sales;
        std::array<std::optional<double>, 7> days;
        std::optional<double> week;
    } cases[] = {
        {"no sales", {}, {}, std::nullopt},
        {"sales of 0 are no sales", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {}, std::nullopt},
        {"every day",
         {1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0, 1000.0},
         {weekPay / 6 / 10, weekPay / 6 / 10, weekPay / 6 / 10, weekPay / 6 / 10, weekPay / 6 / 10,
          weekPay / 6 / 10, 0.0},
         weekPay / 7000 * 100},
        // The week counts only the days whose sales are known, with their pay.
        {"Sunday alone", {433.0, {}, {}, {}, {}, {}, {}}, {weekPay / 6 / 4.33}, weekPay / 6 / 4.33},
    };
    for (const auto& c : cases) {
        const LabourFigures f = WeekLabour(t, c.sales, std::nullopt);
        double sum = 0;
        for (size_t d = 0; d < 7; ++d) {
            // Pay is summed for days without sales too: missing sales hide the percentage, not the
            // pay, so the sum has to be 520 in every case.
            sum += f.dayPay[d];
            // This has to stop the test on a mismatch, because the next check dereferences the
            // figure whenever the case expects one.
            ASSERT_EQ(f.dayPercent[d].has_value(), c.days[d].has_value()) << c.what << " day " << d;
            if (c.days[d])
                EXPECT_NEAR(*f.dayPercent[d], *c.days[d], 1e-9) << c.what << " day " << d;
        }
        EXPECT_NEAR(sum, weekPay, 1e-9) << c.what;
        ASSERT_EQ(f.weekPercent.has_value(), c.week.has_value()) << c.what;
        if (c.week)
            EXPECT_NEAR(*f.weekPercent, *c.week, 1e-9) << c.what;
    }
}

// The comparison uses the rounded figure a reader sees, with one decimal: 25.04 becomes 25 and is
// not above 25, while 31.46 becomes 31.5 and is.
TEST(WeekLabour, AboveTheTargetAsShownIsMarkedInWords) {
    const Regional regional;
    EXPECT_EQ(LabourPercentText(std::nullopt, regional), u"not known"_s);
    EXPECT_EQ(LabourPercentText(31.4567, regional), u"31.5%"_s);
    const struct {
        std::optional<double> percent;
        std::optional<double> target;
        const char* note;
    } cases[] = {
        {31.46, 25.0, "Labour 31.5%, above the target of 25%"},
        {25.04, 25.0, ""},  // shown as 25%: not above
        {20.0, 25.0, ""},
        {std::nullopt, 25.0, ""},  // no sales: not known, never above
        {90.0, std::nullopt, ""},  // no target
    };
    for (const auto& c : cases) {
        // A missing percentage or target is printed as -1 in a failure message.
        EXPECT_EQ(AboveTargetNote(c.percent, c.target, regional), QString::fromUtf8(c.note))
            << c.percent.value_or(-1) << " " << c.target.value_or(-1);
        LabourFigures f;
        f.target = c.target;
        // An empty note in the table also stands for "not over", so the words and the flag are
        // held to the same answer in each case.
        EXPECT_EQ(f.over(c.percent), *c.note != '\0');
    }
}

// The locale decides what the separators mean: "1.250,50" is 1250.5 in German, while "1.234" in US
// English has three decimals and is refused. Blanks and a currency sign are accepted, parentheses
// count as a minus sign, and 0 is a valid amount.
TEST(ParseSalesAmount, RefusesWhatIsNoAmountOfSalesWithTheReason) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct {
        QLocale locale;
        const char* text;
        double amount;        // when accepted
        const char* refusal;  // nullptr when accepted
    } cases[] = {
        {us, "1,250.50", 1250.5, nullptr},        {us, " $99 ", 99, nullptr},
        {de, "1.250,50 €", 1250.5, nullptr},      {us, "0", 0, nullptr},
        {us, "", 0, "is not an amount"},          {us, "lots", 0, "is not an amount"},
        {us, "-5", 0, "cannot be negative"},      {us, "($5.00)", 0, "cannot be negative"},
        {us, "1.234", 0, "at most two decimals"}, {us, "1e300", 0, "more than this program can count"},
    };
    for (const auto& c : cases) {
        const Result<double> r = ParseSalesAmount(QString::fromUtf8(c.text), c.locale);
        // The refusal column chooses the branch: with nullptr the amount must match exactly,
        // otherwise only part of the message is compared and the amount is not looked at.
        if (!c.refusal) {
            ASSERT_TRUE(r) << c.text << ": " << r.error().message().toStdString();
            EXPECT_EQ(*r, c.amount) << c.text;
        } else {
            ASSERT_FALSE(r) << c.text;
            EXPECT_TRUE(r.error().message().contains(QLatin1String(c.refusal)))
                << r.error().message().toStdString();
        }
    }
}

// Names with quotes and SQL of their own are kept as names.
TEST(ExpectedSales, KeptByDepartmentAndDayWhateverTheName) {
    // Declared before the database so that it is destroyed after it: the file is closed by the
    // time the directory is removed.
    QTemporaryDir dir;
    Result<std::unique_ptr<Database>> opened = Database::Open(dir.filePath(u"quorvant.db"_s));
    ASSERT_TRUE(opened) << opened.error().message().toStdString();
    Database& db = **opened;
    const QString odd = u"O'Brien's \"Deli\"; DROP TABLE expected_sales; --"_s;
    const QString plain = u"Deli"_s;
    // A Sunday, so it is index 0 of a WeekSales. The 800 stored for the day after has to come back
    // at index 1.
    const QDate sunday(2027, 1, 3);

    ASSERT_TRUE(SetExpectedSales(db, odd, sunday.addDays(1), 800));
    ASSERT_TRUE(SetWeekSales(db, plain, sunday, {100.0, 200.0, {}, {}, {}, {}, 700.0}));
    ASSERT_TRUE(SetExpectedSales(db, plain, sunday.addDays(7), 5));  // the next week
    // A null date belongs to no day and is refused.
    ASSERT_FALSE(SetExpectedSales(db, plain, QDate(), 5));

    const Result<WeekSales> oddWeek = ReadWeekSales(db, odd, sunday);
    ASSERT_TRUE(oddWeek);
    EXPECT_EQ(*oddWeek, (WeekSales{std::nullopt, 800.0, {}, {}, {}, {}, {}}));
    const Result<WeekSales> plainWeek = ReadWeekSales(db, plain, sunday);
    ASSERT_TRUE(plainWeek);
    // The 5 stored for the following Sunday must not show up here, nor the 800 of the other
    // department.
    EXPECT_EQ(*plainWeek, (WeekSales{100.0, 200.0, {}, {}, {}, {}, 700.0}));

    // A week written again clears the days it leaves empty.
    ASSERT_TRUE(SetWeekSales(db, plain, sunday, WeekSales{std::nullopt, 250.0, {}, {}, {}, {}, {}}));
    EXPECT_EQ(*ReadWeekSales(db, plain, sunday), (WeekSales{std::nullopt, 250.0, {}, {}, {}, {}, {}}));
    const Result<std::vector<DaySales>> listed = ListSales(db, plain);
    ASSERT_TRUE(listed);
    // The rewrite left only Monday's 250 of the first week; with the 5 of the next week that makes
    // two entries, the later day last.
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[1].day, sunday.addDays(7));

    ASSERT_TRUE(SetLabourTarget(db, odd, 22.5));
    EXPECT_EQ(*ReadLabourTarget(db, odd), std::optional<double>(22.5));
    EXPECT_EQ(*ReadLabourTarget(db, plain), std::nullopt);
    // A target of 0 is refused. Taking a target away is done with an empty optional, as in the
    // next step.
    EXPECT_FALSE(SetLabourTarget(db, odd, 0));
    ASSERT_TRUE(SetLabourTarget(db, odd, std::nullopt));
    EXPECT_EQ(*ReadLabourTarget(db, odd), std::nullopt);
}

TEST(LabourBudget, TargetTimesTheSalesKnownOrWhyThereIsNone) {
    const Regional regional;
    // The budget takes the result of reading, not just the plan, so a failed read becomes a reason
    // in the note, with the error's detail after its message.
    const Result<WeekSalesPlan> unreadable = Error{u"Cannot read quorvant.db"_s, u"file is not a database"_s};
    EXPECT_EQ(WeekLabourBudget(unreadable).unused,
              u"its expected sales cannot be read (Cannot read quorvant.db: file is not a database)."_s);
    const struct {
        const char* what;
        WeekSalesPlan plan;
        std::optional<double> amount;
        int days;
        const char* unused;
    } cases[] = {
        {"no target",
         {{500.0, {}, {}, {}, {}, {}, {}}, std::nullopt},
         std::nullopt,
         1,
         "the department has no labour target."},
        {"no sales", {{}, 20.0}, std::nullopt, 0, "no expected sales are known for this week."},
        // A day of no sales is known: it adds nothing, as a day without sales.
        {"two days", {{1500.0, {}, 0.0, {}, {}, 500.0, {}}, 20.0}, 400.0, 3, ""},
    };
    for (const auto& c : cases) {
        const LabourBudget b = WeekLabourBudget(c.plan);
        EXPECT_EQ(b.amount, c.amount) << c.what;
        EXPECT_EQ(b.days, c.days) << c.what;
        EXPECT_EQ(b.unused, QString::fromUtf8(c.unused)) << c.what;
    }
}

TEST(LabourBudget, TheNoteGivesTheBudgetThePayAndTheHeadsItLeavesShort) {
    const Regional regional;
    LabourBudget week;
    week.amount = 400;
    week.target = 20;
    week.sales = 2000;
    week.days = 7;
    // Differs only in its days: a full 7 leaves the day count out of the note, fewer than 7 puts
    // it in.
    LabourBudget partWeek = week;
    partWeek.days = 5;
    // Without an amount the note gives this reason and leaves out the pay of the outcome.
    LabourBudget none;
    none.unused = u"no expected sales are known for this week."_s;
    // The outcome starts with the pay, the heads left short and the pay that would fill them. A
    // false fourth value gives the "No week keeps within" wording; a true fifth one names the
    // optimized week instead of the automatic filling. Pay above the amount adds the difference:
    // 450.50 - 400 = 50.50.
    const struct {
        LabourBudget budget;
        BudgetOutcome outcome;
        const char* said;
    } cases[] = {
        {week,
         {400, 0, 400, true},
         "The labour budget $400.00 (20% of the expected sales of $2,000.00): pay $400.00."},
        {partWeek,
         {390, 1, 430, true},
         "The labour budget $400.00 (20% of the expected sales of $2,000.00 on the 5 days whose sales are "
         "known): pay $390.00. Keeping within it leaves 1 head short that the automatic filling fills, for "
         "pay of $430.00."},
        {week,
         {320, 3, 560, true, true},
         "The labour budget $400.00 (20% of the expected sales of $2,000.00): pay $320.00. Keeping within it "
         "leaves 3 heads short that the optimized week without it fills, for pay of $560.00."},
        {week,
         {450.5, 0, 450.5, true},
         "The labour budget $400.00 (20% of the expected sales of $2,000.00): pay $450.50, over it by "
         "$50.50."},
        {week,
         {450, 0, 450, false},
         "No week keeps within the labour budget $400.00 (20% of the expected sales of $2,000.00); this week "
         "fills the most heads, for pay of $450.00."},
        {none,
         {450, 0, 450, true},
         "The labour target was not taken as the budget: no expected sales are known for this week."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabourBudgetNote(c.budget, c.outcome, regional), QString::fromUtf8(c.said));
}

TEST(LabourBudget, OffUntilTickedAndKeptInTheDatabase) {
    test::TestApp app;
    test::WriteSmallBusiness(app);
    ASSERT_TRUE(StartProgram(app.ctx));
    EXPECT_FALSE(UsesLabourBudget(app.ctx));
    // Has to come before the switch is first turned on: it shows that storing "off" when nothing
    // is stored creates no database file.
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, false));
    EXPECT_FALSE(QFileInfo::exists(DatabaseFile(app.ctx)));  // nothing made to say off
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, true));
    EXPECT_TRUE(UsesLabourBudget(app.ctx));
    // Now a stored "on" exists, so turning it off has to replace that value.
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, false));
    EXPECT_FALSE(UsesLabourBudget(app.ctx));
}

}  // namespace
}  // namespace qv
