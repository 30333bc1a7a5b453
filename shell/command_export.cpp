/*
 * Writes a saved week out for other programs: its grid as CSV, its shifts as calendars, or payroll
 * rows over one or more weeks. The check settles which outputs and how many weeks go together.
 * Payroll is then handed on whole with all the files, while CSV and calendars share the one week
 * opened here.
 */
#include "shell/builtin_commands.h"

#include "program/context.h"
#include "reports/week_export.h"
#include "shell/command_payroll.h"

#include <QTextStream>
#include <QTimeZone>

namespace qv {

namespace {

std::optional<QString> CheckExport(const Invocation& inv) {
    if (!inv.has(QStringLiteral("--csv")) && !inv.has(QStringLiteral("--ics")) &&
        !inv.has(QStringLiteral("--payroll")))
        return QStringLiteral("export needs --csv OUT.csv, --ics FOLDER or --payroll OUT");
    // The spec lets up to 1001 files through for the sake of payroll, so the limit of one week for
    // the other outputs has to be kept here.
    if (!inv.has(QStringLiteral("--payroll")) && inv.files.size() > 1)
        return QStringLiteral("export takes one week, or several with --payroll");
    return std::nullopt;
}

int Export(CommandSession& s) {
    const Invocation& inv = s.inv();
    // Payroll leaves before openWeek, since it deals with the list of weeks itself; the CSV and
    // calendar steps below are not reached with it.
    if (inv.has(QStringLiteral("--payroll")))
        return RunPayrollCommand(s.ctx(), inv.files, inv.options, s.out(), s.err());
    if (!s.openWeek(inv.files.value(0)))
        return kExitFailed;
    const Context& ctx = s.ctx();
    // Not an either-or: --csv and --ics may both be given. The CSV goes first, and if it fails no
    // calendars are written.
    if (inv.has(QStringLiteral("--csv"))) {
        const QString file = Absolute(inv.value(QStringLiteral("--csv")));
        const Result<int> written = WriteWeekCsv(ctx.t, ctx.grid, file);
        if (!written)
            return s.fail(written.error().message());
        s.out() << CsvExportedText(*written, file) << Qt::endl;
    }
    // The shifts are written for the time zone of the machine that runs the export.
    if (inv.has(QStringLiteral("--ics"))) {
        const auto written = WriteWeekCalendars(ctx.t, Absolute(inv.value(QStringLiteral("--ics"))),
                                                QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        if (!written)
            return s.fail(written.error().message());
    }
    return kExitOk;
}

}  // namespace

CommandSpec ExportCommand() {
    return {.name = "export",
            .files = 1,
            .moreFiles = 1000,
            .fileName = "WEEK.sch",
            .options = {{"--csv", true}, {"--ics", true}, {"--payroll", true}, {"--columns", true}},
            .usage = {"export WEEK.sch [--csv OUT.csv] [--ics FOLDER]",
                      "export WEEK.sch... --payroll OUT.csv|OUT.xlsx [--columns LIST]"},
            .help = {"the grid as CSV; each employee's shifts as iCalendar;",
                     "one payroll row per employee and week", "(LIST: week,id,name,department,paytype,wage,",
                     "regular,overtime,regularpay,overtimepay,total)"},
            .check = CheckExport,
            .run = Export};
}

}  // namespace qv
