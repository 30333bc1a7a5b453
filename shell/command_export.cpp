#include "shell/builtin_commands.h"

#include "program/context.h"
#include "reports/week_export.h"

#include <QTextStream>
#include <QTimeZone>

namespace qv {

namespace {

std::optional<QString> CheckExport(const Invocation& inv) {
    if (!inv.has(QStringLiteral("--csv")) && !inv.has(QStringLiteral("--ics")))
        return QStringLiteral("export needs --csv OUT.csv or --ics FOLDER");
    return std::nullopt;
}

int Export(CommandSession& s) {
    const Invocation& inv = s.inv();
    if (!s.openWeek(inv.files.value(0)))
        return kExitFailed;
    const Context& ctx = s.ctx();
    if (inv.has(QStringLiteral("--csv"))) {
        const QString file = Absolute(inv.value(QStringLiteral("--csv")));
        const Result<int> written = WriteWeekCsv(ctx.t, ctx.grid, file);
        if (!written)
            return s.fail(written.error().message());
        s.out() << CsvExportedText(*written, file) << Qt::endl;
    }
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
            .fileName = "WEEK.sch",
            .options = {{"--csv", true}, {"--ics", true}},
            .usage = {"export WEEK.sch [--csv OUT.csv] [--ics FOLDER]"},
            .help = {"the grid as CSV; each employee's shifts as iCalendar"},
            .check = CheckExport,
            .run = Export};
}

}  // namespace qv
