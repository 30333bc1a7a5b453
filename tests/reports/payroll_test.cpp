/*
 * Follows a department's budget from the typed text to the configuration file and the open week.
 * ParseBudget and BudgetText convert between text and amount in the regional form. LoadPayroll
 * copies the selected department's record into DeptBudgets, and SavePayroll parses the text,
 * stores it and refreshes the grid's summary. The budget lives both in the file and in the table,
 * so the tests compare the two after each step, failures included.
 */
#include "reports/payroll.h"

#include "model/config_file.h"
#include "model/tables.h"
#include "program/schedule_grid.h"
#include "support/file_size_limit.h"
#include "support/test_app.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ParseBudget, MoneyInTheRegionalFormAndWhatIsRefused) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // An empty text counts as a budget of zero, not as an error. Grouping and currency signs are
    // accepted in the form of the given locale, while negative amounts are refused in either
    // notation.
    const struct {
        const QLocale& locale;
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {us, "", 0.0},
        {us, "   ", 0.0},
        {us, "1250", 1250.0},
        {us, "1,250.50", 1250.5},
        {us, "$1,250.05", 1250.05},
        {us, " 99.9 ", 99.9},
        {us, "0", 0.0},
        {us, "abc", std::nullopt},
        {us, "12 hours", std::nullopt},
        {us, "-5", std::nullopt},
        {us, "($5.00)", std::nullopt},
        {us, "1.005", std::nullopt},  // more than two decimals
        {us, "1.2.3", std::nullopt},
        {de, "1.250,50", 1250.5},
        {de, "1250,5 \u20AC", 1250.5},
        {de, "1250.50", std::nullopt},  // a US decimal point in a German setting is no amount
    };
    for (const auto& c : cases) {
        const Result<double> r = ParseBudget(QString::fromUtf8(c.text), c.locale);
        if (c.amount) {
            ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message().toStdString();
            EXPECT_DOUBLE_EQ(*r, *c.amount) << c.text;
        } else {
            EXPECT_FALSE(r.ok()) << c.text;
            EXPECT_FALSE(r.error().what.isEmpty());
        }
    }
    // Whole amounts show no decimals and others show two, without grouping.
    EXPECT_EQ(BudgetText(1250.5, us), QStringLiteral("1250.50"));
    EXPECT_EQ(BudgetText(1000, us), QStringLiteral("1000"));
    EXPECT_EQ(BudgetText(1250.5, de), QStringLiteral("1250,50"));
    // What the dialog shows reads back as the same amount.
    EXPECT_DOUBLE_EQ(*ParseBudget(BudgetText(1234.56, de), de), 1234.56);
}

struct PayrollTest : ::testing::Test {
    PayrollTest() {
        app.t.DeptCount = 2;
        app.t.DeptNames = {QStringLiteral("Main"), QStringLiteral("Deli")};
        app.t.DeptBudgets = {0, 0};
        ConfigFile cfg(app.t.CfgFile);
        // The 300 goes into the file while the table holds 0, so a test can tell which of them was
        // read. Records count departments from zero, starting at Budgets.
        EXPECT_TRUE(cfg.write(CfgRec::Budgets + 1, TaggedValue::FromFloat64(300)).ok());
        app.t.SelectedDept = 1;
    }
    // Opens the file afresh on each call, so it reports what is stored there and not what the
    // table holds.
    double stored(int d) const { return ConfigFile(app.t.CfgFile).read(CfgRec::Budgets + d)->toDouble(); }
    test::TestApp app;
};

TEST_F(PayrollTest, LoadReadsTheRecordIntoTheTableAndCancelLeavesItThere) {
    const Result<QString> text = LoadPayroll(app.ctx);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, QStringLiteral("300"));
    EXPECT_EQ(app.t.DeptBudgets[1], 300);
    EXPECT_EQ(stored(1), 300);
}

TEST_F(PayrollTest, OkStoresTheBudgetAndTheOpenWeekShowsItAtOnce) {
    app.t.WeekOpen = true;
    // The open week belongs to the selected department, the one whose budget is being changed.
    app.t.SchedDept = 1;
    app.grid.setRowCount(15);
    ASSERT_TRUE(SavePayroll(app.ctx, QStringLiteral("1,250.75")).ok());
    EXPECT_EQ(app.t.DeptBudgets[1], 1250.75);
    EXPECT_EQ(stored(1), 1250.75);
    // The neighbouring department's record must not be touched.
    EXPECT_EQ(stored(0), 0);
    EXPECT_EQ(app.grid.summary(0), QStringLiteral("$1,250.75"));
    // The same amount appears here as a negative one, in parentheses.
    EXPECT_EQ(app.grid.summary(2), QStringLiteral("($1,250.75)"));
}

TEST_F(PayrollTest, ARefusedTextOrAFailedWriteChangesNothing) {
    // LoadPayroll isn't called here, so the table is set by hand to match the file.
    app.t.DeptBudgets[1] = 300;
    const Status refused = SavePayroll(app.ctx, QStringLiteral("-20"));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(app.t.DeptBudgets[1], 300);

    const QByteArray before = [&] {
        QFile f(app.t.CfgFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        // One byte less than the file's present size, so that writing it out in full can't
        // succeed. The limit object lives only inside this block.
        test::FileSizeLimit limit(before.size() - 1);
        if (!limit.active())
            GTEST_SKIP() << "cannot limit file sizes here";
        const Status failed = SavePayroll(app.ctx, QStringLiteral("5000"));
        EXPECT_FALSE(failed.ok());
    }
    EXPECT_EQ(app.t.DeptBudgets[1], 300);
    QFile f(app.t.CfgFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing all bytes also catches a file that was cut short or partly rewritten.
    EXPECT_EQ(f.readAll(), before);
}

}  // namespace
}  // namespace qv
