#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

namespace qv {

struct Context;

// quorvant export WEEK.sch... --payroll OUT.csv|OUT.xlsx [--columns LIST],
// over a started program whose tables are loaded: one row per employee and
// week. Without --columns the columns last chosen in the window. Returns the
// exit status.
int RunPayrollCommand(Context& ctx, const QStringList& files, const QMap<QString, QString>& options,
                      QTextStream& out, QTextStream& err);

}  // namespace qv
