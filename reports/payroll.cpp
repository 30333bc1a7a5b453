/*
 * Turns the typed weekly budget into an amount and back, and loads and saves it for the selected
 * department. SavePayroll checks the text and the department before it takes the data lock, then
 * changes the table, writes the file and recalculates the totals. Loading and saving use the same
 * money locale, so the text shown can be read back.
 */
#include "reports/payroll.h"

#include "model/config_file.h"
#include "model/regional.h"
#include "model/tables.h"
#include "program/context.h"
#include "program/data_lock.h"
#include "schedule/calc.h"

#include <cmath>

namespace qv {

namespace {

// The example amount is written in the user's locale, so it shows the decimal sign that
// ParseBudget expects.
Error NotABudget(const QString& text, const QLocale& locale) {
    return Error{QStringLiteral("\"%1\" is not an amount of money.").arg(text),
                 QStringLiteral("Type the weekly payroll budget as a number, such as %1.")
                     .arg(BudgetText(1250.75, locale))};
}

}  // namespace

Result<double> ParseBudget(const QString& text, const QLocale& locale) {
    QString s = text.trimmed();
    // An empty field counts as a budget of 0, not as an error.
    if (s.isEmpty())
        return 0.0;
    bool negative = false;
    // Accounting brackets mean a negative amount: "(50)" becomes 50 with the flag set, and is then
    // refused as negative rather than as no number.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    const QString symbol = locale.currencySymbol();
    if (!symbol.isEmpty())
        s.remove(symbol);
    // Blanks, also the locale's no-break space that groups digits, go.
    s.remove(QChar(u'\u00A0'));
    s.remove(QChar(u'\u202F'));
    s.remove(QLatin1Char(' '));
    bool ok = false;
    double v = locale.toDouble(s, &ok);
    if (!ok || !std::isfinite(v) || s.isEmpty())
        return NotABudget(text.trimmed(), locale);
    if (negative)
        v = -v;
    if (v < 0)
        return Error{QStringLiteral("A payroll budget cannot be negative."),
                     QStringLiteral("Type an amount of 0 or more.")};
    const QString decimal = locale.decimalPoint();
    // The digits are counted in the text because the double no longer shows them: "12.5" has one
    // and passes, "12.345" has three and is refused, and so is "12.500".
    const qsizetype point = s.lastIndexOf(decimal);
    if (point >= 0) {
        qsizetype digits = 0;
        for (qsizetype i = point + decimal.size(); i < s.size() && s[i].isDigit(); ++i)
            ++digits;
        if (digits > 2)
            return Error{
                QStringLiteral("A payroll budget has at most two decimals."),
                QStringLiteral("Type the amount to the cent, such as %1.").arg(BudgetText(v, locale))};
    }
    return v;
}

QString BudgetText(double amount, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Whole amounts go without decimals: 1250 gives "1250", while 1250.5 gives "1250.50" with a
    // decimal point.
    const bool whole = amount == std::floor(amount);
    return plain.toString(amount, 'f', whole ? 0 : 2);
}

Result<QString> LoadPayroll(Context& ctx) {
    Tables& t = ctx.t;
    const Status read = LoadBudget(t);
    if (!read)
        return read.error();
    return BudgetText(t.DeptBudgets[static_cast<size_t>(t.SelectedDept)], ctx.regional.moneyLocale());
}

Status SavePayroll(Context& ctx, const QString& text) {
    Tables& t = ctx.t;
    const Result<double> amount = ParseBudget(text, ctx.regional.moneyLocale());
    if (!amount)
        return amount.error();
    // The index counts from 0 and the message from 1, so index 4 is reported as department 5.
    const int d = t.SelectedDept;
    if (d < 0 || static_cast<size_t>(d) >= t.DeptBudgets.size())
        return Error{QStringLiteral("There is no department %1.").arg(d + 1), QString()};
    // The hold lasts until the function returns, so it covers the table change, the write and the
    // recalculation.
    const DataLockHold hold(ctx.lock, t);
    if (!hold)
        return hold.status();
    const double before = t.DeptBudgets[static_cast<size_t>(d)];
    t.DeptBudgets[static_cast<size_t>(d)] = *amount;
    if (Status saved = SaveBudget(t, d); !saved) {
        // The table keeps what the file still holds.
        t.DeptBudgets[static_cast<size_t>(d)] = before;
        return saved;
    }
    // Reached only after a successful save, so the totals never follow a budget that was taken
    // back.
    if (t.WeekOpen)
        RecalcTotals(ctx);
    return {};
}

}  // namespace qv
