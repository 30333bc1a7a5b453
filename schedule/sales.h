#pragma once

#include "model/result.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qv {

class Database;
struct Context;
class Regional;
struct Tables;

// The sales a department expects on each day of a week, Sunday first;
// nothing for a day none was entered for.
using WeekSales = std::array<std::optional<double>, 7>;

// A typed money amount in the regional form of locale (currency symbol and
// group separators optional). Refused with the reason: no amount, a negative
// one, more than two decimals, or one beyond what a week of sales can be.
Result<double> ParseSalesAmount(const QString& text, const QLocale& locale);

// Expected sales of a department's day, kept by department name and date;
// nothing clears that day's amount.
Status SetExpectedSales(Database& db, const QString& dept, QDate day, std::optional<double> amount);
// The seven days of a week at once, in one transaction.
Status SetWeekSales(Database& db, const QString& dept, QDate sunday, const WeekSales& sales);
Result<WeekSales> ReadWeekSales(Database& db, const QString& dept, QDate sunday);
struct DaySales {
    QDate day;
    double amount = 0;
};
// Every day of a department with expected sales, by date.
Result<std::vector<DaySales>> ListSales(Database& db, const QString& dept);

// A department's target labour percentage (pay as a percentage of sales);
// nothing removes it.
Status SetLabourTarget(Database& db, const QString& dept, std::optional<double> percent);
Result<std::optional<double>> ReadLabourTarget(Database& db, const QString& dept);
// What the database keeps by department name (its sales and target, the
// files of its saved weeks, which the rules of the week after read, and the
// warnings accepted for them) given to another name (what that name had
// before goes), all pairs in one transaction; DropDepartmentPlans then
// takes those of names no department has any more. A rename copies before
// its files change and drops after, so that whichever step fails or is
// cut short, the department's name in the files has its plans.
struct DepartmentRename {
    QString from;
    QString to;
};
Status CopyDepartmentPlans(Database& db, const std::vector<DepartmentRename>& renames);
Status DropDepartmentPlans(Database& db, const std::vector<QString>& names);
// Percentages a target may take.
inline constexpr double kMostTargetPercent = 1000;
// A typed target ("22.5", "22.5%") in the numbers of locale; empty or "off"
// is none. Refused with the reason outside the range.
Result<std::optional<double>> ParseTargetPercent(const QString& text, const QLocale& locale);
// The Departments dialog's target of department dept: the text it starts
// with, and the text kept on OK.
Result<QString> LabourTargetText(Context& ctx, int dept);
Status SaveLabourTarget(Context& ctx, int dept, const QString& text);

// Pay against sales for the open week: each day's pay is the share of every
// employee's week pay (overtime included) that his hours of the day make,
// so the days add up to WeekPay. A percentage is known only where sales are
// known and above 0; the week's uses the days with sales, and their pay.
struct LabourFigures {
    WeekSales sales;
    std::array<double, 7> dayPay{};
    std::array<std::optional<double>, 7> dayPercent;
    std::optional<double> weekPercent;
    // The days the week's percentage compares: their sales and their pay.
    double comparedSales = 0;
    double comparedPay = 0;
    std::optional<double> target;
    bool over(std::optional<double> percent) const;
    bool weekOver() const { return over(weekPercent); }
};
LabourFigures WeekLabour(const Tables& t, const WeekSales& sales, std::optional<double> target);

// The expected sales and target of the open week's department, read from
// the data folder's database; a folder without one knows neither, and
// reading never creates it.
struct WeekSalesPlan {
    WeekSales sales;
    std::optional<double> target;
};
Result<WeekSalesPlan> LoadWeekSales(const Context& ctx);
// The open week's figures as the strip and the report show them; a
// database that cannot be read leaves them not known.
LabourFigures OpenWeekLabour(const Context& ctx);

// The Expected Sales dialog of the open week: its seven amounts as texts
// in the regional form (empty where not known), and OK, which keeps the
// seven at once. Refused, with nothing kept: no open week with a valid date
// and department, or a text that is no amount (the error names the day,
// badDay its index).
Result<std::array<QString, 7>> WeekSalesTexts(const Context& ctx);
Status SaveWeekSales(Context& ctx, const std::array<QString, 7>& texts, int* badDay = nullptr);

// Whether Optimize Schedule takes the target as its budget (Program
// Settings, off unless ticked), kept in the database's preferences.
bool UsesLabourBudget(const Context& ctx);
Status SetUsesLabourBudget(const Context& ctx, bool on);
// The budget Optimize Schedule keeps the week's pay within: the target
// percentage of the sales expected on the days of the week whose sales are
// known. The days without sales add nothing to it, so the week's labour
// percentage, which compares only those days, stays within the target too.
// Without a target or sales known there is no budget, and unused says why.
struct LabourBudget {
    std::optional<double> amount;
    std::optional<double> target;
    double sales = 0;
    int days = 0;  // whose sales are known
    QString unused;
};
LabourBudget WeekLabourBudget(const Result<WeekSalesPlan>& plan);

// How the week made under the budget came out: its pay; the heads it
// leaves short that a week over the budget fills, and that week's pay
// (the optimized week without the budget where it was looked for, else
// the automatic filling); and whether any week keeps within the budget.
struct BudgetOutcome {
    double pay = 0;
    int headsShort = 0;
    double fullPay = 0;
    bool kept = true;
    bool againstOptimized = false;
};
// Optimize Schedule's words on the budget: what it is and why, the pay
// against it and the heads it leaves short; or why there is none.
QString LabourBudgetNote(const LabourBudget& budget, const BudgetOutcome& outcome, const Regional& regional);

// "31.5%", or "not known" for a percentage without sales.
QString LabourPercentText(std::optional<double> percent, const Regional& regional);
// "Labour 31.5%, above the target of 25%" for the screen reader beside the
// mark; empty when not above the target.
QString AboveTargetNote(std::optional<double> percent, std::optional<double> target,
                        const Regional& regional);

}  // namespace qv
