/*
 * Writes the payroll of the given weeks into a single file. The run settles the columns, then the
 * week files, reads them into one sheet and writes it last, so a failure before that leaves the
 * target unwritten. Refused options give kExitUsage, the other failures kExitFailed.
 */
#include "shell/command_payroll.h"

#include "program/context.h"
#include "program/database.h"
#include "reports/payroll_export.h"
#include "shell/command_line.h"

#include <QFileInfo>
#include <QTextStream>

namespace qv {

int RunPayrollCommand(Context& ctx, const QStringList& files, const QMap<QString, QString>& options,
                      QTextStream& out, QTextStream& err) {
    // Presence alone counts here, whatever the values are.
    if (options.contains(QStringLiteral("--csv")) || options.contains(QStringLiteral("--ics"))) {
        err << "quorvant: --payroll goes without --csv and --ics\n"
            << "Usage: quorvant export WEEK.sch... --payroll OUT.csv|OUT.xlsx [--columns LIST]\n";
        return kExitUsage;
    }
    std::vector<PayrollColumn> columns;
    if (options.contains(QStringLiteral("--columns"))) {
        auto chosen = PayrollColumnsOf(options.value(QStringLiteral("--columns")));
        if (!chosen) {
            err << "quorvant: " << OneLine(chosen.error().message()) << Qt::endl;
            return kExitUsage;
        }
        columns = std::move(chosen).value();
    } else {
        columns = RememberedPayrollColumns(DatabaseFile(ctx));
    }
    QStringList weeks;
    // Every name is checked before a week is read, so one missing file stops the whole run. Paths
    // go on as absolute ones, resolved against the working directory.
    for (const QString& f : files) {
        const QFileInfo info(f);
        if (!info.isFile()) {
            err << "quorvant: " << f << ": no such file" << Qt::endl;
            return kExitFailed;
        }
        weeks << info.absoluteFilePath();
    }
    const Result<PayrollSheet> sheet = ReadPayrollWeeks(ctx.t, weeks);
    if (!sheet) {
        err << "quorvant: " << OneLine(sheet.error().message()) << Qt::endl;
        return kExitFailed;
    }
    // Notes are passed on to err but neither stop the run nor change the exit status.
    for (const QString& note : sheet->notes)
        err << "quorvant: " << note << '\n';
    const QString target = QFileInfo(options.value(QStringLiteral("--payroll"))).absoluteFilePath();
    const Result<int> written = WritePayroll(*sheet, columns, target);
    if (!written) {
        err << "quorvant: " << OneLine(written.error().message()) << Qt::endl;
        return kExitFailed;
    }
    out << PayrollExportedText(*written, target) << Qt::endl;
    return kExitOk;
}

}  // namespace qv
