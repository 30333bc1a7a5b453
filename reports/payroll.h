#pragma once

#include "model/result.h"

#include <QLocale>
#include <QString>

namespace qv {

struct Context;

// A typed money amount in the regional form of locale: group separators
// and the currency symbol may be given or left out, a blank text is 0.
// Refused with the reason: a text that is no amount, a negative amount and
// more than two decimals.
Result<double> ParseBudget(const QString& text, const QLocale& locale);

// The text the payroll dialog starts with: the amount in the regional form,
// without the currency symbol and group separators (1250.5 is "1250.50").
QString BudgetText(double amount, const QLocale& locale);

// Load of the payroll dialog: DeptBudgets[SelectedDept] from its record
// of the configuration file, as the text to show.
Result<QString> LoadPayroll(Context& ctx);

// OK of the payroll dialog: the amount becomes the selected department's
// budget, in the table and in its record; the open week's budget and
// variance show it at once. Refused, with nothing changed, when the text is
// no budget or the record cannot be written.
Status SavePayroll(Context& ctx, const QString& text);

}  // namespace qv
