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
    for (size_t d = 0; d < 6; ++d)
        t.Sched[0][d] = ShiftCell{1, 16, 32, 1};
    t.EmpHours = {48};
    return t;
}

TEST(WeekLabour, DaysShareTheWeeksPayAndAreKnownOnlyWithSales) {
    const Tables t = OvertimeWeek();
    const double weekPay = 520;  // 40 x 10 + 8 x 15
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
            sum += f.dayPay[d];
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
        EXPECT_EQ(AboveTargetNote(c.percent, c.target, regional), QString::fromUtf8(c.note))
            << c.percent.value_or(-1) << " " << c.target.value_or(-1);
        LabourFigures f;
        f.target = c.target;
        EXPECT_EQ(f.over(c.percent), *c.note != '\0');
    }
}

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
    QTemporaryDir dir;
    Result<std::unique_ptr<Database>> opened = Database::Open(dir.filePath(u"quorvant.db"_s));
    ASSERT_TRUE(opened) << opened.error().message().toStdString();
    Database& db = **opened;
    const QString odd = u"O'Brien's \"Deli\"; DROP TABLE expected_sales; --"_s;
    const QString plain = u"Deli"_s;
    const QDate sunday(2027, 1, 3);

    ASSERT_TRUE(SetExpectedSales(db, odd, sunday.addDays(1), 800));
    ASSERT_TRUE(SetWeekSales(db, plain, sunday, {100.0, 200.0, {}, {}, {}, {}, 700.0}));
    ASSERT_TRUE(SetExpectedSales(db, plain, sunday.addDays(7), 5));  // the next week
    ASSERT_FALSE(SetExpectedSales(db, plain, QDate(), 5));

    const Result<WeekSales> oddWeek = ReadWeekSales(db, odd, sunday);
    ASSERT_TRUE(oddWeek);
    EXPECT_EQ(*oddWeek, (WeekSales{std::nullopt, 800.0, {}, {}, {}, {}, {}}));
    const Result<WeekSales> plainWeek = ReadWeekSales(db, plain, sunday);
    ASSERT_TRUE(plainWeek);
    EXPECT_EQ(*plainWeek, (WeekSales{100.0, 200.0, {}, {}, {}, {}, 700.0}));

    // A week written again clears the days it leaves empty.
    ASSERT_TRUE(SetWeekSales(db, plain, sunday, WeekSales{std::nullopt, 250.0, {}, {}, {}, {}, {}}));
    EXPECT_EQ(*ReadWeekSales(db, plain, sunday), (WeekSales{std::nullopt, 250.0, {}, {}, {}, {}, {}}));
    const Result<std::vector<DaySales>> listed = ListSales(db, plain);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[1].day, sunday.addDays(7));

    ASSERT_TRUE(SetLabourTarget(db, odd, 22.5));
    EXPECT_EQ(*ReadLabourTarget(db, odd), std::optional<double>(22.5));
    EXPECT_EQ(*ReadLabourTarget(db, plain), std::nullopt);
    EXPECT_FALSE(SetLabourTarget(db, odd, 0));
    ASSERT_TRUE(SetLabourTarget(db, odd, std::nullopt));
    EXPECT_EQ(*ReadLabourTarget(db, odd), std::nullopt);
}

TEST(LabourBudget, TargetTimesTheSalesKnownAgainstThePay) {
    const Regional regional;
    LabourFigures f;
    EXPECT_TRUE(LabourBudgetNote(f, 500, regional).isEmpty());  // no target
    f.target = 20;
    EXPECT_TRUE(LabourBudgetNote(f, 500, regional).isEmpty());  // no sales
    f.comparedSales = 2000;
    EXPECT_EQ(LabourBudgetNote(f, 400, regional),
              u"Labour budget $400.00 (20% of expected sales of $2,000.00): pay $400.00."_s);
    EXPECT_EQ(
        LabourBudgetNote(f, 450.5, regional),
        u"Labour budget $400.00 (20% of expected sales of $2,000.00): pay $450.50, over it by $50.50."_s);
}

TEST(LabourBudget, OffUntilTickedAndKeptInTheDatabase) {
    test::TestApp app;
    test::WriteSmallBusiness(app);
    ASSERT_TRUE(StartProgram(app.ctx));
    EXPECT_FALSE(UsesLabourBudget(app.ctx));
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, false));
    EXPECT_FALSE(QFileInfo::exists(DatabaseFile(app.ctx)));  // nothing made to say off
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, true));
    EXPECT_TRUE(UsesLabourBudget(app.ctx));
    ASSERT_TRUE(SetUsesLabourBudget(app.ctx, false));
    EXPECT_FALSE(UsesLabourBudget(app.ctx));
}

}  // namespace
}  // namespace qv
