#pragma once

#include "model/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

struct Context;
struct Tables;

// The columns a payroll export can hold, in their first order.
enum class PayrollColumn {
    Week,
    IdNumber,
    Name,
    Department,
    PayType,
    Wage,
    RegularHours,
    OvertimeHours,
    RegularPay,
    OvertimePay,
    TotalPay,
};
inline constexpr int kPayrollColumns = 11;

std::vector<PayrollColumn> AllPayrollColumns();
// Its heading ("Scheduled Overtime Hours"), and the key that lists and the
// command line name it by ("overtime").
QString PayrollHeading(PayrollColumn c);
QString PayrollKey(PayrollColumn c);
// "week,id,name" into columns; an error names a key that is none. An empty
// list is refused too.
Result<std::vector<PayrollColumn>> PayrollColumnsOf(const QString& keys);
QString PayrollKeys(const std::vector<PayrollColumn>& columns);

// One employee's week. Hours are those the week's file holds, the figures
// the schedule window shows; regular and overtime pay add up to the week's
// pay by the program's own rule.
struct PayrollRow {
    QDate week;        // invalid when the stored date is none
    QString weekText;  // the date as stored
    QString idNumber;
    QString name;
    QString department;
    QString payType;  // "Hourly", "Salaried" or "Commission"
    double wage = 0;  // per hour when hourly, else per week
    double regularHours = 0;
    double overtimeHours = 0;
    double regularPay = 0;
    double overtimePay = 0;
    double totalPay = 0;
};

struct PayrollSheet {
    std::vector<PayrollRow> rows;
    // Rows of the weeks whose employee is in the employee file no more, so
    // that no hours are lost without a word.
    QStringList notes;
};

// The rows of each week file, in the order given and each in its row order,
// with the employees' terms from t's employee table.
Result<PayrollSheet> ReadPayrollWeeks(const Tables& t, const QStringList& weekFiles);

// The sheet as CSV: a heading row, one row per employee and week, and a
// totals row; numbers as plain numbers with a dot, dates as YYYY-MM-DD, texts
// as the CSV export's safe cells.
QString PayrollCsv(const PayrollSheet& sheet, const std::vector<PayrollColumn>& columns);
// The same as an Excel workbook: money and hours formatted as such, the
// week as a date, the heading row frozen and a totals row of formulas with
// their values.
Result<QByteArray> PayrollXlsx(const PayrollSheet& sheet, const std::vector<PayrollColumn>& columns);

// Writes the CSV or, for a name ending in .xlsx, the workbook; the number of
// rows written.
Result<int> WritePayroll(const PayrollSheet& sheet, const std::vector<PayrollColumn>& columns,
                         const QString& path);
// "Exported 12 payroll rows to /home/ann/pay.csv"
QString PayrollExportedText(int rows, const QString& path);

// Export Payroll's Add Week: a schedule file asked for.
std::optional<QString> AskPayrollWeek(Context& ctx);
// Export Payroll's Export: the file asked for (CSV or workbook by its name),
// the weeks read and written, the columns remembered, and what was written
// or why not said. True when written.
bool ExportPayrollCommand(Context& ctx, const QStringList& weeks, const std::vector<PayrollColumn>& columns);

// The columns last chosen (all when none were), remembered in the data
// folder's database; without the database the choice lasts for this run.
std::vector<PayrollColumn> RememberedPayrollColumns(const QString& databaseFile);
Status RememberPayrollColumns(const QString& databaseFile, const std::vector<PayrollColumn>& columns);

}  // namespace qv
